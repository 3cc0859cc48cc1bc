/*
 * Plays the script side of the module's exports for the tests. Input goes through the window's
 * wmEvent record: set_event writes it, and step runs the module on it and returns the five slots.
 * Drawing is a separate path in two stages, where the size calls ask the module for entry counts
 * and redraw sizes its buffers by them before having them filled. Call size_arc_tool or
 * size_curve_tool before redraw; both write the counts for rows and faces, so the later call
 * decides those.
 */
#include "tests/host/event_driver.h"

// The exports as the script side declares them.
#include "tests/fuzz/fuzz_exports.h"
#include "tests/host/host_layout.h"

namespace th {

namespace L = layout;

namespace {

// The order must match the arguments of slots() and the v[0] to v[4] handed over in step().
constexpr const char* kSlotNames[kSlotCount] = {"dragging", "tangentMode", "passThrough", "stepDone", "finished"};

// A negative count cast straight to size_t would become a huge size, so it gives 0.
std::size_t entry_count(int reported) { return reported > 0 ? static_cast<std::size_t>(reported) : 0; }

// The caller formats' entries as the exports' fixed-width array types.
template <class Entry, int N, class Cell>
Cell (*as_rows(Entry* e))[N] {
  // The cast below views one Entry as N cells, which only works if the sizes agree with no padding
  // left over.
  static_assert(sizeof(Entry) == N * sizeof(Cell));
  return reinterpret_cast<Cell(*)[N]>(e);
}

}  // namespace

std::string StepSlots::text() const {
  std::string s;
  for (int i = 0; i < kSlotCount; ++i) {
    if (i > 0) s += ' ';
    s += kSlotNames[i];
    s += '=';
    // A slot still holding kSlotUnwritten prints as "-", which keeps it apart from a written 0, as
    // in "dragging=1 tangentMode=-".
    s += value[i] == kSlotUnwritten ? std::string("-") : std::to_string(value[i]);
  }
  return s;
}

StepSlots slots(int dragging, int tangent_mode, int pass_through, int step_done, int finished) {
  StepSlots s;
  s.value[0] = dragging;
  s.value[1] = tangent_mode;
  s.value[2] = pass_through;
  s.value[3] = step_done;
  s.value[4] = finished;
  return s;
}

bool Redraw::guards_intact() const {
  for (int k = 0; k < 4; ++k) {
    if (!arc_handles[k].guards_intact() || !arc_segments[k].guards_intact() || !curve_handles[k].guards_intact() ||
        !curve_polylines[k].guards_intact()) {
      return false;
    }
  }
  return rows.guards_intact() && faces.guards_intact() && handle_segments.guards_intact();
}

// Uses the event record the window already has and makes one only if there is none. The starting
// position is taken from that event, relative to the region: x 340 with winrct.xmin 100 gives px_
// 240, so a press before any move stays where the event was.
EventDriver::EventDriver(Host& host, const Rec& ctx, const Rec& window, const Rec& region)
    : host_(host), ctx_(ctx), window_(window), region_(region) {
  void* ev = window_.get_ptr(L::kwmWindow_eventstate);
  event_ = ev != nullptr ? Rec{static_cast<std::byte*>(ev), L::kwmEventSize} : host_.set_event(window_, {});
  const RectI winrct = region_.get_rect(L::kARegion_winrct);
  px_ = event_.get<int>(L::kwmEvent_x) - winrct.xmin;
  py_ = event_.get<int>(L::kwmEvent_y) - winrct.ymin;
}

void EventDriver::set_event(short type, short val, int px, int py) {
  // Read anew on each call, so the same region position still maps correctly after the region has
  // moved in the window.
  const RectI winrct = region_.get_rect(L::kARegion_winrct);
  px_ = px;
  py_ = py;
  event_.set<short>(L::kwmEvent_type, type);
  event_.set<short>(L::kwmEvent_val, val);
  event_.set<int>(L::kwmEvent_x, winrct.xmin + px);
  event_.set<int>(L::kwmEvent_y, winrct.ymin + py);
}

// Keeps the last position, which is how press and release happen where the last move ended.
void EventDriver::set_event(short type, short val) { set_event(type, val, px_, py_); }

StepSlots EventDriver::step(int auto_axis, int plane_mode) {
  StepSlots s;
  int* v = s.value;
  ΔΔ拖乚(ctx_.addr(), 0, auto_axis, plane_mode, &v[0], &v[1], &v[2], &v[3], &v[4]);
  return s;
}

StepSlots EventDriver::move(int px, int py) {
  set_event(kMOUSEMOVE, kKM_NOTHING, px, py);
  return step(auto_axis_, plane_mode_);
}

StepSlots EventDriver::press(short type) {
  set_event(type, L::kKM_PRESS);
  return step(auto_axis_, plane_mode_);
}

StepSlots EventDriver::release(short type) {
  set_event(type, L::kKM_RELEASE);
  return step(auto_axis_, plane_mode_);
}

bool EventDriver::take_redraw_tag() {
  const short flags = region_.get<short>(L::kARegion_do_draw);
  // Clears the whole field, not just the bit tested, so the next call reports only tags set since
  // this one.
  region_.set<short>(L::kARegion_do_draw, 0);
  return (flags & L::kRGN_DRAW) != 0;
}

void EventDriver::size_arc_tool() {
  int a[7];
  Δ定义画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
  // Only the rows and faces of the seven counts are kept. Handles and segments come from the
  // second call, and the curve tool's sizes stay as they were.
  sizes_.rows = a[3];
  sizes_.faces = a[6];
  int handles = 0, segments = 0, rows = 0;
  Δ定义画圆数(&handles, &segments, &rows);
  sizes_.arc_handles = handles;
  sizes_.arc_segments = segments;
}

void EventDriver::size_curve_tool() {
  int a[7];
  定义曲线画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
  sizes_.curve_handles = a[0];
  sizes_.curve_polylines = a[2];
  sizes_.rows = a[3];
  sizes_.faces = a[6];
  int b[3];
  Δ定义画数db(&b[0], &b[1], &b[2]);
  sizes_.debug_segments = b[2];
}

void EventDriver::redraw() {
  Redraw& r = drawn_;
  // The exports need somewhere to write colours. The rows are shared between calls and dropped at
  // the end, so Redraw holds no colours.
  float colour[4][4];
  for (int k = 0; k < 4; ++k) {
    r.arc_handles[k].resize(entry_count(sizes_.arc_handles));
    r.arc_segments[k].resize(entry_count(sizes_.arc_segments));
    r.curve_handles[k].resize(entry_count(sizes_.curve_handles));
    r.curve_polylines[k].resize(entry_count(sizes_.curve_polylines));
  }
  r.rows.resize(entry_count(sizes_.rows));
  r.faces.resize(entry_count(sizes_.faces));
  r.handle_segments.resize(entry_count(sizes_.debug_segments));

  auto seg = [&](int k) { return as_rows<Redraw::Segment, 2, demo::RegionPoint2>(r.arc_segments[k].data()); };
  下上圆画(&r.arc_handle_count[0], r.arc_handles[0].data(), colour[0], &r.arc_segment_count[0], seg(0), colour[0],
        &r.arc_handle_count[1], r.arc_handles[1].data(), colour[1], &r.arc_segment_count[1], seg(1), colour[1],
        &r.arc_handle_count[2], r.arc_handles[2].data(), colour[2], &r.arc_segment_count[2], seg(2), colour[2],
        &r.arc_handle_count[3], r.arc_handles[3].data(), colour[3], &r.arc_segment_count[3], seg(3), colour[3]);

  // This group is passed a null array, so its count has no entries behind it and is not kept.
  int unused_count = 0;
  auto poly = [&](int k) { return as_rows<Redraw::Polyline, 4, demo::RegionPoint2>(r.curve_polylines[k].data()); };
  auto faces = as_rows<Redraw::Face, 5, demo::RegionSlot4>(r.faces.data());
  下上曲线画(&r.curve_handle_count[0], r.curve_handles[0].data(), colour[0], &r.curve_handle_count[1],
         r.curve_handles[1].data(), colour[1], &r.curve_handle_count[2], r.curve_handles[2].data(), colour[2],
         &r.curve_handle_count[3], r.curve_handles[3].data(), colour[3], &unused_count, nullptr, colour[0],
         &r.curve_polyline_count[0], poly(0), colour[0], &r.curve_polyline_count[1], poly(1), colour[1],
         &r.curve_polyline_count[2], poly(2), colour[2], &r.curve_polyline_count[3], poly(3), colour[3],
         &r.face_count, faces);

  下上点厶画(&r.row_count, r.rows.data());

  int counts[5] = {};
  // Here only the faces get a buffer; the other groups pass null. face_count and faces were also
  // given to the curve call above, so what this later call writes replaces that result.
  下上画bl(&counts[0], nullptr, colour[0], &counts[1], nullptr, colour[1], &counts[2], nullptr, colour[2], &counts[3],
        nullptr, &counts[4], nullptr, &r.face_count, faces);

  下上一一画db(&r.handle_segment_count, as_rows<Redraw::Entry3, 3, demo::RegionSlot4>(r.handle_segments.data()));
}

}  // namespace th
