/*
 * Runs one input's sequence of module calls: a drawn number selects an op, and the op draws its
 * arguments from the same input. Tool starts and applies work on the file's objects, sizing calls
 * store the reported counts in sizes_, and hand-overs allocate guarded arrays from those counts
 * for the module to fill. No order is imposed, so a hand-over may come before any sizing and then
 * uses the starting values of CallerSizes. The calls made here end in after(), which checks the
 * positions; hand-overs also check guards and counts and remember drawn pixels for the event
 * streams.
 */
#include "tests/fuzz/fuzz_session.h"

#include <climits>

#include "tests/fuzz/fuzz_exports.h"
#include "tests/fuzz/fuzz_tool_records.h"

namespace fuzz {

namespace L = th::layout;

namespace {

// 0 and 1 stand twice to come up more often: of the ten indices pick_int can draw for this table,
// four give 0 or 1. The callers pass the table lengths as literals, so adding a value means
// changing the call too.
constexpr int kSources[] = {0, 1, 0, 1, 2, -1, 256, INT_MIN, 7};
constexpr int kPlaneModes[] = {0, -1, 1, 2, -2, 255, INT_MIN};
constexpr int kBlocks[] = {-1, 0, 1, 2, 3, 4, -2, 5, 255, 256, INT_MIN, INT_MAX};

// The copy-out records: the script side keeps them for the life of the
// process and hands them back unchanged; their lists belong to the module.
PointSetCopy point_copy{};
LineSetCopy line_copy{};
ShapeSetCopy triangle_copy{};
ShapeSetCopy quad_copy{};
ListTriple marker_copy{};
ListTriple pair_copy{};

// A count written beside an array must not promise more entries than it has.
void check_count(int count, std::size_t entries, const char* what) {
  // The size is cast to int to keep the comparison signed. With 300 entries a count of 300 passes
  // and 301 fails, while a negative count is not turned into a huge unsigned one.
  if (count > static_cast<int>(entries)) fail("a hand-over count beyond the caller's array", what);
}

// The guards around a group's array and, when the array was passed, the
// count written for it.
template <class T>
void check_group(const GuardedArray<T>& array, bool passed, int count, const char* what) {
  // The guards are checked even when the module got a null pointer for this group; the count is
  // then ignored, as there was no array for it to describe.
  array.check(what);
  if (passed) check_count(count, array.size(), what);
}

// Four colour floats with guards, as the draw callback passes them.
struct Colour {
  GuardedArray<float> c{4};
  float* data() { return c.data(); }
  void check(const char* what) const { c.check(what); }
};

}  // namespace

// n must be the length of table. The draw runs from 0 to n inclusive, and the extra value n stands
// for any int at all: with n = 5, indices 0 to 4 read the table and 5 takes a raw int from the
// input.
int Session::pick_int(const int* table, int n) {
  const int i = in_.ConsumeIntegralInRange(0, n);
  return i < n ? table[i] : in_.ConsumeIntegral<int>();
}

int Session::any_flag() {
  // 256 and 257 are both non-zero but have low bytes 0 and 1, so a flag narrowed to one byte would
  // read differently from the same flag tested as an int.
  static constexpr int flags[] = {0, 1, 256, 257, -1};
  return pick_int(flags, 5);
}

void* Session::ctx() { return f_.contexts[in_.ConsumeIntegralInRange(0, 2)].ctx.addr(); }

// Needs at least one object in the file: with object_count 0 the range would run from 0 to -1,
// which the data provider does not accept.
th::Rec& Session::object() { return f_.objects[in_.ConsumeIntegralInRange(0, f_.object_count - 1)]; }

// The call is traced before the check that may fail on it.
void Session::after(const std::string& call) {
  trace_call(call);
  positions_.check(call.c_str());
}

void Session::run(int max_calls) {
  // The test on remaining bytes ends the run early. An exhausted provider returns the low end of a
  // range, so without it the loop would go on with op 0 up to max_calls. A call that uses up the
  // last bytes midway still completes, with such minimum values for its later arguments.
  for (int i = 0; i < max_calls && in_.remaining_bytes() > 0; ++i) call(in_.ConsumeIntegralInRange(0, 63));
}

void Session::call(int op) {
  // The first ops come up more often: the tools' own calls.
  constexpr int kOps = 52;
  // Draws 52 to 63 fold onto 0 to 3, three draws each: 52 becomes 0, 63 becomes 3. With its own
  // number each of those four ops has 4 of the 64 draws, where the other op numbers have one.
  if (op >= kOps) op %= 4;
  switch (op) {
    case 0:
    case 2:
      return tool_start(op / 2);  // 0 arcs, 1 curves
    case 1:
    case 3:
      // Integer division turns op 1 into tool 0 and op 3 into tool 1, the same numbering the
      // starts use.
      return tool_apply(op / 2);
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      // The subtraction gives sizing 0 to 5, where 5 falls into its default branch. The same
      // offset scheme serves the other grouped ops, so moving a case range means changing its
      // offset.
      return sizing(op - 4);
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
      return hand_over(op - 10);
    case 20:
    case 21:
    case 22:
      return clear(op - 20);
    case 23:
      return copy_out(in_.ConsumeIntegralInRange(0, 5));
    case 24:
      return weld();
    case 25:
      return mesh_counts();
    case 26:
    case 27:
      return mesh_read();
    case 28:
      return mesh_write();
    case 29:
    case 30:
    case 31:
      return mesh_faces(op - 29);
    case 32:
    case 33:
    case 34:
    case 35:
      return mesh_uv_and_weights(op - 32);
    case 36:
      return context_calls(in_.ConsumeIntegralInRange(0, 4));
    case 37:
    case 38:
      return view_calls(in_.ConsumeIntegralInRange(0, 4));
    case 39:
      return core_math(in_.ConsumeIntegralInRange(0, 3));
    case 40:
    case 41:
      return property_calls(in_.ConsumeIntegralInRange(0, 3));
    case 45:
    case 46:
    case 47:
      return event_stream();
    case 48:
      return nodes_.call();
    case 49:
      return standalone_mesh(in_.ConsumeIntegralInRange(0, 2));
    case 50:
      return standalone_curve(in_.ConsumeIntegralInRange(0, 2));
    case 51:
      return standalone_object(in_.ConsumeIntegralInRange(0, 3));
    default:
      // Reached by ops 42, 43 and 44, which have no case of their own. An op added under one of
      // these numbers takes draws away from the object calls.
      return object_calls(in_.ConsumeIntegralInRange(0, 18));
  }
}

// ---- The path tools -------------------------------------------------------------------

void Session::tool_start(int tool) {
  // Each argument is drawn in its own statement. Inside the argument list of the call the order of
  // evaluation would be unspecified, and the same input could give different arguments with
  // another compiler.
  void* c = ctx();
  th::Rec& ob = object();
  const int source = pick_int(kSources, 9);
  const int plane = pick_int(kPlaneModes, 7);
  const int axis = any_flag();
  const int hints = any_flag();
  // Every start but one of separate chains may collect the rows beside
  // the paths: from here on they may move.
  if (source != 1) positions_.allow_rows();
  // The start reads the mesh through the object's matrix and builds the
  // records from it, flattened onto the paths' planes or not.
  note_tool_extent(ob.get_floats(L::kObject_obmat, 16).data());
  const int r = tool == 0 ? iΔΔ画弧多条(c, ob.addr(), source, plane, axis, hints)
                          : iΔΔ画曲线多条(c, ob.addr(), source, plane, axis, hints);
  const std::string call = std::string(tool == 0 ? "iΔΔ画弧多条" : "iΔΔ画曲线多条") + "(source " +
                           std::to_string(source) + ", planeMode " + std::to_string(plane) + ", autoAxis " +
                           std::to_string(axis) + ") = " + std::to_string(r);
  // Noted a second time, now through the matrix the tool holds after the start. note_tool_extent
  // can only clear the in-range flag, so either reading is enough to end the finite checks on the
  // tool records for the rest of the input.
  note_tool_extent(tool_matrix());
  after(call);
  // Arcs: 1 built, 0 no path, -1 a short first path; curves: 1 or 0.
  if (r != 1 && r != 0 && (tool != 0 || r != -1)) fail("a tool start returned an unknown code", call);
}

void Session::tool_apply(int tool) {
  th::Rec& ob = object();
  const int flag = any_flag();
  // -1 is among the listed blocks, next to small indices and the ends of the int range; the
  // thirteenth draw gives any int.
  const int block = pick_int(kBlocks, 12);
  // Passes null or the first context by the toss of one bool, so that the apply is run both with
  // and without a context.
  void* unused = in_.ConsumeBool() ? nullptr : f_.contexts[0].ctx.addr();
  if (tool == 0) {
    Δ应用圆弧1块(unused, ob.addr(), flag, block);
  } else {
    Δ应用曲线1块(unused, ob.addr(), flag, block);
  }
  after(std::string(tool == 0 ? "Δ应用圆弧1块" : "Δ应用曲线1块") + "(flag " + std::to_string(flag) + ", block " +
        std::to_string(block) + ")");
}

void Session::weld() {
  th::Rec& ob = object();
  // The three initialisers run from left to right, so the flags take their input in a fixed order.
  const int by_order = any_flag(), both = any_flag(), second = any_flag();
  static constexpr int modes[] = {0, 1, 2, 3, -1};
  const int mode = pick_int(modes, 5);
  Δ桥焊接(ob.addr(), by_order, both, second, mode);
  after("Δ桥焊接(mode " + std::to_string(mode) + ")");
}

// ---- Sizing --------------------------------------------------------------------------------

void Session::sizing(int which) {
  // -7 marks an output the export did not write. If it stays, it goes into sizes_ as it is, and
  // entries() later makes an empty array of it, so a hand-over that still reports entries there
  // fails the count check.
  int a[7] = {-7, -7, -7, -7, -7, -7, -7};
  switch (which) {
    case 0:
      Δ定义画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
      sizes_.points = a[0];
      sizes_.segments = a[1];
      sizes_.polylines = a[2];
      sizes_.rows = a[3];
      sizes_.triangles = a[4];
      sizes_.quads = a[5];
      sizes_.faces = a[6];
      return after("Δ定义画数");
    case 1:
      // rows, points and faces go into the same fields the first case fills, so whichever of the
      // two sizings ran last decides the arrays of the next hand-over. The points come from the
      // fifth output here, not from the first.
      定义曲线画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
      sizes_.curve_handles = a[0];
      sizes_.curve_polylines = a[2];
      sizes_.rows = a[3];
      sizes_.points = a[4];
      sizes_.faces = a[6];
      return after("定义曲线画数");
    case 2:
      Δ定义画圆数(&a[0], &a[1], &a[2]);
      sizes_.arc_handles = a[0];
      sizes_.arc_segments = a[1];
      return after("Δ定义画圆数");
    case 3:
      Δ定义画数db(&a[0], &a[1], &a[2]);
      sizes_.markers = a[0];
      sizes_.debug_polylines = a[1];
      sizes_.debug_segments = a[2];
      return after("Δ定义画数db");
    case 4:
      Δ定义画数2d(&a[0]);
      sizes_.ticks = a[0];
      return after("Δ定义画数2d");
    default: {
      // The result is tested as an int against exactly 0 and 1, so any other non-zero value fails
      // instead of passing as true.
      const int r = iΔ打印次数();
      after("iΔ打印次数");
      if (r != 0 && r != 1) fail("iΔ打印次数 returned no bool");
      return;
    }
  }
}

// ---- Hand-over ------------------------------------------------------------------------------

namespace {

// Zero and negative reports give an empty array. Cast directly, -7 would become a size near the
// top of size_t and the allocation would fail.
std::size_t entries(int reported) { return reported > 0 ? static_cast<std::size_t>(reported) : 0; }

}  // namespace

// Plays the caller's side of a redraw: arrays of the last reported sizes are allocated, passed to
// the module, checked and released when the case returns. The module must therefore not write past
// an array even when the report behind its size is older than the latest tool start.
void Session::hand_over(int which) {
  // Now and then a group without its array: the module skips it.
  const unsigned nulls = in_.ConsumeIntegral<std::uint8_t>() < 32 ? in_.ConsumeIntegral<std::uint32_t>() : 0u;
  // A set bit withholds the group of that number: a mask of 5 leaves out groups 0 and 2. The & 31
  // keeps the shift within the width of the mask. A mask of 0 passes every array.
  auto keep = [&](int group) { return ((nulls >> (group & 31)) & 1u) == 0; };
  switch (which) {
    case 0: {
      GuardedArray<RegionPoint2> points(entries(sizes_.points));
      GuardedArray<RegionPoint2[2]> segments(entries(sizes_.segments));
      GuardedArray<RegionPoint2[4]> polylines(entries(sizes_.polylines));
      GuardedArray<RegionSlot4[4]> tris(entries(sizes_.triangles));
      GuardedArray<RegionSlot4[5]> quads(entries(sizes_.quads));
      GuardedArray<RegionSlot4[5]> faces(entries(sizes_.faces));
      // The counts sit together in one guarded array, so a count written before the first or after
      // the last is noticed too. The index into n is also the group number given to keep().
      GuardedArray<int> counts(6);
      Colour colours[3];
      int* n = counts.data();
      下上画bl(&n[0], keep(0) ? points.data() : nullptr, colours[0].data(), &n[1], keep(1) ? segments.data() : nullptr,
            colours[1].data(), &n[2], keep(2) ? polylines.data() : nullptr, colours[2].data(), &n[3],
            keep(3) ? tris.data() : nullptr, &n[4], keep(4) ? quads.data() : nullptr, &n[5],
            keep(5) ? faces.data() : nullptr);
      after("下上画bl");
      check_group(points, keep(0), n[0], "下上画bl points");
      check_group(segments, keep(1), n[1], "下上画bl segments");
      check_group(polylines, keep(2), n[2], "下上画bl polylines");
      check_group(tris, keep(3), n[3], "下上画bl triangles");
      check_group(quads, keep(4), n[4], "下上画bl quads");
      check_group(faces, keep(5), n[5], "下上画bl faces");
      counts.check("下上画bl counts");
      for (const Colour& c : colours) c.check("下上画bl colour");
      return;
    }
    case 1: {
      std::vector<GuardedArray<RegionPoint2>> handles;
      std::vector<GuardedArray<RegionPoint2[4]>> polylines;
      // Both vectors are filled completely before a data() pointer is taken, since growing a
      // vector moves its elements.
      for (int k = 0; k < 4; ++k) {
        handles.emplace_back(entries(sizes_.curve_handles));
        polylines.emplace_back(entries(sizes_.curve_polylines));
      }
      GuardedArray<RegionPoint2[2]> segments(entries(sizes_.segments));
      GuardedArray<RegionSlot4[5]> faces(entries(sizes_.faces));
      GuardedArray<int> counts(10);
      Colour colours[9];
      int* n = counts.data();
      auto h = [&](int k) { return keep(k) ? handles[std::size_t(k)].data() : nullptr; };
      // Group numbers follow the argument order: handles 0 to 3, segments 4, polylines 5 to 8,
      // faces 9. Polyline k therefore uses mask bit and count 5 + k.
      auto p = [&](int k) { return keep(5 + k) ? polylines[std::size_t(k)].data() : nullptr; };
      下上曲线画(&n[0], h(0), colours[0].data(), &n[1], h(1), colours[1].data(), &n[2], h(2), colours[2].data(), &n[3],
             h(3), colours[3].data(), &n[4], keep(4) ? segments.data() : nullptr, colours[4].data(), &n[5], p(0),
             colours[5].data(), &n[6], p(1), colours[6].data(), &n[7], p(2), colours[7].data(), &n[8], p(3),
             colours[8].data(), &n[9], keep(9) ? faces.data() : nullptr);
      after("下上曲线画");
      for (int k = 0; k < 4; ++k) {
        check_group(handles[std::size_t(k)], keep(k), n[k], "下上曲线画 handles");
        check_group(polylines[std::size_t(k)], keep(5 + k), n[5 + k], "下上曲线画 polylines");
      }
      check_group(segments, keep(4), n[4], "下上曲线画 segments");
      // Stride 1, because the four handle counts lie next to each other in n[0] to n[3]. This
      // replaces the handle pixels remembered from an earlier redraw.
      remember_drawn_handles(n, 1, handles);
      check_group(faces, keep(9), n[9], "下上曲线画 faces");
      counts.check("下上曲线画 counts");
      for (const Colour& c : colours) c.check("下上曲线画 colour");
      return;
    }
    case 2: {
      std::vector<GuardedArray<RegionPoint2>> handles;
      std::vector<GuardedArray<RegionPoint2[2]>> segments;
      for (int k = 0; k < 4; ++k) {
        handles.emplace_back(entries(sizes_.arc_handles));
        segments.emplace_back(entries(sizes_.arc_segments));
      }
      GuardedArray<int> counts(8);
      Colour colours[8];
      int* n = counts.data();
      // Handles and segments alternate in this export: handle group k has number 2k and segment
      // group k has 2k + 1, so k = 2 uses counts 4 and 5.
      auto h = [&](int k) { return keep(2 * k) ? handles[std::size_t(k)].data() : nullptr; };
      auto s = [&](int k) { return keep(2 * k + 1) ? segments[std::size_t(k)].data() : nullptr; };
      下上圆画(&n[0], h(0), colours[0].data(), &n[1], s(0), colours[1].data(), &n[2], h(1), colours[2].data(), &n[3], s(1),
            colours[3].data(), &n[4], h(2), colours[4].data(), &n[5], s(2), colours[5].data(), &n[6], h(3),
            colours[6].data(), &n[7], s(3), colours[7].data());
      after("下上圆画");
      for (int k = 0; k < 4; ++k) {
        check_group(handles[std::size_t(k)], keep(2 * k), n[2 * k], "下上圆画 handles");
        check_group(segments[std::size_t(k)], keep(2 * k + 1), n[2 * k + 1], "下上圆画 segments");
      }
      counts.check("下上圆画 counts");
      // Stride 2 skips the segment counts between the handle counts and reads n[0], n[2], n[4] and
      // n[6].
      remember_drawn_handles(n, 2, handles);
      for (const Colour& c : colours) c.check("下上圆画 colour");
      return;
    }
    case 3: {
      GuardedArray<TriangleOut> rows(entries(sizes_.rows));
      GuardedArray<int> count(1);
      下上点厶画(count.data(), keep(0) ? rows.data() : nullptr);
      after("下上点厶画");
      check_group(rows, keep(0), *count.data(), "下上点厶画");
      count.check("下上点厶画 count");
      // Without an array there are no rows to read, and the pixels remembered from the last
      // hand-over that had one stay as they are.
      if (keep(0)) remember_drawn_rows(rows.data(), *count.data(), rows.size());
      return;
    }
    case 4: {
      // No sizing case sets hints, so both arrays keep the 100 entries CallerSizes starts with.
      GuardedArray<LabelOut> labels(entries(sizes_.hints));
      GuardedArray<TextSlot> texts(entries(sizes_.hints));
      GuardedArray<int> count(1);
      const int already = any_flag();
      下上字画(count.data(), keep(0) ? labels.data() : nullptr, keep(1) ? texts.data() : nullptr, already);
      after("下上字画");
      check_group(labels, keep(0), *count.data(), "下上字画 labels");
      // Only the guards are checked here. The export writes one count, and as both arrays have the
      // same length, the check against labels covers texts when the labels are passed.
      texts.check("下上字画 texts");
      count.check("下上字画 count");
      return;
    }
    case 5:
    case 6: {
      // The two exports share the label layout but not the size: 下上数画 gets the fixed hints size,
      // 下上丅画db the marker count from Δ定义画数db.
      GuardedArray<LabelOut> labels(entries(which == 5 ? sizes_.hints : sizes_.markers));
      GuardedArray<int> count(1);
      if (which == 5) {
        下上数画(count.data(), keep(0) ? labels.data() : nullptr, any_flag());
      } else {
        下上丅画db(count.data(), keep(0) ? labels.data() : nullptr);
      }
      after(which == 5 ? "下上数画" : "下上丅画db");
      check_group(labels, keep(0), *count.data(), "labels");
      count.check("label count");
      return;
    }
    case 7: {
      GuardedArray<RegionSlot4[3]> out(entries(sizes_.debug_segments));
      GuardedArray<int> count(1);
      下上一一画db(count.data(), keep(0) ? out.data() : nullptr);
      after("下上一一画db");
      check_group(out, keep(0), *count.data(), "下上一一画db");
      count.check("下上一一画db count");
      return;
    }
    case 8: {
      GuardedArray<RegionSlot4[5]> out(entries(sizes_.debug_polylines));
      GuardedArray<int> count(1);
      下上乛画db(count.data(), keep(0) ? out.data() : nullptr);
      after("下上乛画db");
      check_group(out, keep(0), *count.data(), "下上乛画db");
      count.check("下上乛画db count");
      return;
    }
    default: {
      // This export returns no count and its array is always passed, so the guards around the
      // array are what shows a write beyond the reported ticks.
      GuardedArray<TickOut> out(entries(sizes_.ticks));
      下上一一画2d(ctx(), nullptr, out.data());
      after("下上一一画2d");
      out.check("下上一一画2d");
      return;
    }
  }
}

// ---- Copy-out and clearing --------------------------------------------------------------

void Session::copy_out(int which) {
  // Used by the last two cases alone. They write a count beside the record; no array of the caller
  // belongs to it, so its guards are checked and its value is not.
  GuardedArray<int> count(1);
  switch (which) {
    case 0:
      二画点G(&point_copy);
      return after("二画点G");
    case 1:
      二画线G(&line_copy);
      return after("二画线G");
    case 2:
      二画厶G(&triangle_copy);
      return after("二画厶G");
    case 3:
      二画囗G(&quad_copy);
      return after("二画囗G");
    case 4:
      二VV丅画G(count.data(), &marker_copy);
      after("二VV丅画G");
      return count.check("二VV丅画G count");
    default:
      二V段序V2一一卅彡画G(count.data(), &pair_copy);
      after("二V段序V2一一卅彡画G");
      return count.check("二V段序V2一一卅彡画G count");
  }
}

void Session::clear(int which) {
  // The eleven listed starts include negative values and both ends of the int range, and pick_int
  // adds any other int as a twelfth choice. The first two clears draw from this list; the third
  // takes no start.
  static constexpr int froms[] = {0, 1, 3, 5, 9, 299, 300, 1000, -1, INT_MIN, INT_MAX};
  switch (which) {
    case 0: {
      const int from = pick_int(froms, 11);
      〇画(from);
      return after("〇画(" + std::to_string(from) + ")");
    }
    case 1: {
      const int from = pick_int(froms, 11);
      〇画dr(from);
      return after("〇画dr(" + std::to_string(from) + ")");
    }
    default:
      〇画艹dr();
      return after("〇画艹dr");
  }
}

}  // namespace fuzz
