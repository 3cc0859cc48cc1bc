// The mesh, context, view, property and object exports in the call sequence.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "tests/fuzz/fuzz_exports.h"
#include "tests/fuzz/fuzz_session.h"
#include "tests/host/idprop_builder.h"

namespace fuzz {

namespace L = th::layout;

namespace {

// A polygon of k corners fans into k - 2 triangles, and one with fewer than three corners adds 0
// rather than a negative number. Sizes 4, 5 and 2 give 2 + 3 + 0 = 5. Without mesh data the count
// is 0. mesh_faces also sizes its output arrays with this result.
int fan_triangles(const FuzzFile& f) {
  if (!f.has_data) return 0;
  int n = 0;
  for (const auto& p : f.polys) n += std::max(0, int(p.size()) - 2);
  return n;
}

// n counts single floats, not vectors, so callers with triples pass n * 3. With n = 0 nothing is
// read.
void check_finite(const float* v, std::size_t n, const char* what) {
  for (std::size_t i = 0; i < n; ++i) {
    if (!std::isfinite(v[i])) fail("a non-finite value handed to the caller", what);
  }
}

}  // namespace

// ---- Mesh ------------------------------------------------------------------------------

void Session::mesh_counts() {
  th::Rec& ob = object();
  const int verts = iVertNum凸(ob.addr());
  const int polys = iPolyNum凸(ob.addr());
  const int tris = i三角面数(ob.addr());
  after("iVertNum凸, iPolyNum凸, i三角面数");
  // An object without mesh data must report zero for all three counts; fan_triangles applies the
  // same rule for the triangles.
  const int want_verts = f_.has_data ? f_.mesh.totvert : 0;
  const int want_polys = f_.has_data ? f_.mesh.totpoly : 0;
  if (verts != want_verts) fail("iVertNum凸 is not totvert");
  if (polys != want_polys) fail("iPolyNum凸 is not totpoly");
  if (tris != fan_triangles(f_)) fail("i三角面数 is not the fan triangle count");
}

void Session::mesh_read() {
  th::Rec& ob = object();
  if (in_.ConsumeBool()) {
    GuardedArray<float> m(16);
    o_f16(ob.addr(), m.data());
    after("o_f16");
    m.check("o_f16");
    // The comparison covers 64 bytes, sixteen floats of four bytes each, bit for bit: the export
    // has to copy the matrix, not recompute it, and even 0.0 against -0.0 would count as a
    // difference.
    if (std::memcmp(m.data(), ob.p + L::kObject_obmat, 64) != 0) fail("o_f16 is not obmat");
    return;
  }
  const int world = any_flag();
  const int nv = f_.has_data ? f_.mesh.totvert : 0;
  GuardedArray<float> out(std::size_t(nv) * 3);
  mv_Lf3(ob.addr(), world, out.data());
  after("mv_Lf3(world " + std::to_string(world) + ")");
  out.check("mv_Lf3");
  // Only the low byte of the flag decides here, so 256 counts as off and 257 as on. The exact
  // comparison is made for local positions alone; a world-space read is checked for writes outside
  // the array, not for its values.
  if ((world & 0xFF) == 0) {
    const std::vector<float> want = positions_.expected_read(ob);
    if (!want.empty() && std::memcmp(want.data(), out.data(), want.size() * sizeof(float)) != 0) {
      fail("mv_Lf3 read other positions than the position rule gives");
    }
  }
}

void Session::mesh_write() {
  th::Rec& ob = object();
  const int nv = f_.has_data ? f_.mesh.totvert : 0;
  const std::vector<float> now = positions_.expected_read(ob);
  // The positions as they are, some moved a little: what the script side
  // writes back after an edit of its own.
  std::vector<float> co(now.size());
  // The shift lies between -0.5 and 0.5 in steps of 1/16, which floats hold exactly. It may be 0,
  // in which case the positions are written back unchanged.
  const float d = float(in_.ConsumeIntegralInRange(-8, 8)) / 16.0f;
  const int every = in_.ConsumeIntegralInRange(1, 5);
  // i / 3 is the vertex index, so all three coordinates of a vertex move together. With every = 2,
  // vertices 0, 2, 4 and so on move; with every = 1 all of them do.
  for (std::size_t i = 0; i < co.size(); ++i) co[i] = now[i] + ((i / 3) % std::size_t(every) == 0 ? d : 0.0f);
  if (in_.ConsumeBool()) {
    // The expectation has to be worked out before the export runs, because it needs the object as
    // it stands ahead of the write.
    const PositionWatch::Expected e = positions_.expect_write(ob, co.data(), nv);
    Lf3_oCo(co.data(), ob.addr());
    trace_call("Lf3_oCo");
    positions_.check_expected(e, "Lf3_oCo");
  } else {
    static constexpr int ns[] = {0, 1, -1, INT_MIN};
    int n = pick_int(ns, 4);
    // The 1 in the list is a placeholder for a count drawn from 0 to nv; the zero, the negative
    // count and INT_MIN go to the call as they are.
    if (n == 1) n = in_.ConsumeIntegralInRange(0, nv);
    // The caller's array holds what it says, never past totvert.
    const int held = std::max(0, std::min(n, nv));
    // The watch is given the clamped count while the export gets the raw n. For nv = 8, n = 5
    // expects five vertices from co, and n = -1 or INT_MIN expects none.
    const PositionWatch::Expected e = positions_.expect_write(ob, co.data(), held);
    const int r = Lf3_oCoSafe(co.data(), n, ob.addr());
    trace_call("Lf3_oCoSafe(" + std::to_string(n) + ") = " + std::to_string(r));
    positions_.check_expected(e, "Lf3_oCoSafe");
  }
  // Both branches may have changed positions on purpose, so the watch takes the present ones as
  // its new reference; otherwise later checks would compare with positions from before this write.
  positions_.rebase();
}

void Session::mesh_faces(int which) {
  th::Rec& ob = object();
  const int triangles = any_flag();
  const int world = any_flag();
  // The element count must follow the same flag as the export, again by its low byte: a quad and a
  // pentagon make two polygons but 2 + 3 = 5 triangles. Too small an n would leave the export
  // writing past the arrays.
  const std::size_t n = std::size_t((triangles & 0xFF) != 0 ? fan_triangles(f_) : (f_.has_data ? f_.mesh.totpoly : 0));
  switch (which) {
    case 0: {
      GuardedArray<float[3]> out(n);
      mp_Lf3(ob.addr(), out.data(), world, triangles);
      after("mp_Lf3");
      out.check("mp_Lf3");
      return check_finite(&out.data()[0][0], n * 3, "mp_Lf3");
    }
    case 1: {
      std::vector<GuardedArray<float>> cells;
      // Each centre gets its own guarded cell, so an overrun is pinned to one face. All cells are
      // created before their addresses are taken, since a growing vector relocates its elements.
      for (std::size_t i = 0; i < n; ++i) cells.emplace_back(3);
      GuardedArray<float*> out(n);
      for (std::size_t i = 0; i < n; ++i) out.data()[i] = cells[i].data();
      mp_Ψ2f(ob.addr(), triangles, out.data());
      after("mp_Ψ2f");
      out.check("mp_Ψ2f pointers");
      for (const auto& c : cells) c.check("mp_Ψ2f centre");
      return;
    }
    default: {
      GuardedArray<float[3]> centres(n);
      GuardedArray<float[3]> normals(n);
      ΔΔΔ收集面丅丄(ob.addr(), triangles, world, in_.ConsumeIntegral<int>(), centres.data(), normals.data());
      after("ΔΔΔ收集面丅丄");
      centres.check("ΔΔΔ收集面丅丄 centres");
      normals.check("ΔΔΔ收集面丅丄 normals");
      check_finite(&centres.data()[0][0], n * 3, "ΔΔΔ收集面丅丄 centres");
      return check_finite(&normals.data()[0][0], n * 3, "ΔΔΔ收集面丅丄 normals");
    }
  }
}

void Session::mesh_uv_and_weights(int which) {
  // Stays null without mesh data. The cases that take the mesh then return without a call, while
  // VM_oDg takes the object and runs either way.
  void* me = f_.has_data ? f_.mesh.mesh.addr() : nullptr;
  switch (which) {
    case 0:
      if (me == nullptr) return;
      GetUV(me, any_flag());
      return after("GetUV");
    case 1:
      // The caller's lists are a C++ container it cannot make: NULL.
      if (me == nullptr) return;
      SetUV(me, nullptr);
      return after("SetUV");
    case 2:
      VM_oDg(object().addr());
      return after("VM_oDg");
    default:
      if (me == nullptr) return;
    {
      // The flags are drawn in separate declarations because C++ leaves the evaluation order of
      // function arguments open; drawn inside the call, the same input could give different flags
      // under another compiler.
      const int edges = any_flag(), uvs = any_flag(), materials = any_flag(), smooth = any_flag();
      重属性网(me, edges, uvs, materials, smooth);
    }
      return after("重属性网");
  }
}

// ---- Context and view ----------------------------------------------------------------------

void Session::context_calls(int which) {
  void* c = ctx();
  switch (which) {
    case 0:
      SetMain(c);
      return after("SetMain");
    case 1: {
      const int r = iDiffMain(c);
      after("iDiffMain");
      if (r != 0 && r != 1) fail("iDiffMain returned no bool");
      return;
    }
    case 2: {
      const int r = iDiffScene(c);
      after("iDiffScene");
      if (r < -1 || r > 1) fail("iDiffScene returned an unknown code");
      return;
    }
    case 3: {
      const int r = b凷rv3d(c, any_flag());
      after("b凷rv3d");
      if (r != 0 && r != 1) fail("b凷rv3d returned no bool");
      return;
    }
    default:
      UnlinkO(c);
      return after("UnlinkO");
  }
}

void Session::view_calls(int which) {
  float co[3] = {float(in_.ConsumeIntegralInRange(-64, 64)) / 4.0f, float(in_.ConsumeIntegralInRange(-64, 64)) / 4.0f,
                 float(in_.ConsumeIntegralInRange(-64, 64)) / 4.0f};
  switch (which) {
    case 0: {
      GuardedArray<float> out(2);
      location_3d_to_region_2d凸(f_.view.region.addr(), f_.view.rv3d.addr(), co, out.data());
      after("location_3d_to_region_2d凸");
      return out.check("location_3d_to_region_2d凸");
    }
    case 1: {
      GuardedArray<float> out(3);
      void* c = ctx();
      region_2d_to_vector_3d(c, in_.ConsumeBool() ? out.data() : nullptr);
      after("region_2d_to_vector_3d");
      return out.check("region_2d_to_vector_3d");
    }
    case 2: {
      GuardedArray<float> loc(3), up(3);
      GuardedArray<int> mouse(2);
      void* c = ctx();
      // One byte chooses which outputs are passed as null, a bit for each: 5 drops loc and mouse
      // and keeps up. The guards of all three arrays are checked in either case.
      const std::uint8_t nulls = in_.ConsumeIntegral<std::uint8_t>();
      region_2d_to_location_3d(c, co, (nulls & 1) ? nullptr : loc.data(), (nulls & 2) ? nullptr : up.data(),
                               (nulls & 4) ? nullptr : mouse.data());
      after("region_2d_to_location_3d");
      loc.check("region_2d_to_location_3d loc");
      up.check("region_2d_to_location_3d up");
      return mouse.check("region_2d_to_location_3d mouse");
    }
    case 3: {
      GuardedArray<float> out(3), inverse(16);
      GuardedArray<int> mouse(2);
      // The range reaches below zero, so negative mouse coordinates are tried too. Here mouse is
      // filled before the call, and its guards are still checked afterwards.
      mouse.data()[0] = in_.ConsumeIntegralInRange(-100, 600);
      mouse.data()[1] = in_.ConsumeIntegralInRange(-100, 600);
      void* c = ctx();
      const std::uint8_t nulls = in_.ConsumeIntegral<std::uint8_t>();
      const float clamp = float(in_.ConsumeIntegralInRange(-10, 1000));
      Δ鼠镜位(c, (nulls & 1) ? nullptr : mouse.data(), (nulls & 2) ? nullptr : out.data(),
           (nulls & 4) ? nullptr : inverse.data(), clamp);
      after("Δ鼠镜位");
      out.check("Δ鼠镜位 origin");
      inverse.check("Δ鼠镜位 inverse");
      return mouse.check("Δ鼠镜位 mouse");
    }
    default: {
      void* c = ctx();
      Δ载入v2dLIB(c, any_flag());
      return after("Δ载入v2dLIB");
    }
  }
}

// ---- Core library ---------------------------------------------------------------------------

void Session::core_math(int which) {
  // Sixteen floats hold a 4x4 matrix; the 3x3 case uses the first nine. All three arrays are
  // checked after every case, including those the chosen call was not given.
  GuardedArray<float> a(16), b(16), r(1);
  for (int i = 0; i < 16; ++i) a.data()[i] = float(in_.ConsumeIntegralInRange(-16, 16)) / 4.0f;
  switch (which) {
    case 0: {
      const int ok = ΔΔ反转f44一为f44二(reinterpret_cast<const float(*)[4]>(a.data()), reinterpret_cast<float(*)[4]>(b.data()));
      after("ΔΔ反转f44一为f44二");
      if (ok != 0 && ok != 1) fail("ΔΔ反转f44一为f44二 returned no bool");
      break;
    }
    case 1:
      工_q(a.data());
      after("工_q");
      break;
    case 2:
      f33_axis丶roll(reinterpret_cast<const float(*)[3]>(a.data()), in_.ConsumeBool() ? b.data() : nullptr, r.data());
      after("f33_axis丶roll");
      break;
    default:
      卩泄漏();
      after("卩泄漏");
      break;
  }
  a.check("core math in");
  b.check("core math out");
  r.check("core math result");
}

// ---- ID properties ----------------------------------------------------------------------------

void Session::property_calls(int which) {
  static const char* const names[] = {"ppTarnixS", "ip每节曲段数", "other", "", "oA"};
  const char* name = names[in_.ConsumeIntegralInRange(0, 4)];
  switch (which) {
    case 0: {
      // A local copy of the scene's pointer: the call receives the address of this copy, so
      // anything it stores there leaves the scene's own field alone.
      void* props = f_.scene.get_ptr(L::kID_properties);
      const int r = 卩属性(name, &props);
      after(std::string("卩属性(") + name + ")");
      if (r != 0 && r != 1) fail("卩属性 returned no bool");
      return;
    }
    case 1:
      oΔΔ返回记录另1物体指针(in_.ConsumeBool() ? f_.scene.addr() : object().addr());
      return after("oΔΔ返回记录另1物体指针");
    case 2:
      // The record watch is told of the property edit ahead of the deletion, so it already knows
      // when after() runs.
      records_.properties_edited();
      DeleteAttri(nullptr, f_.scene.addr(), name);
      return after(std::string("DeleteAttri(") + name + ")");
    default:
      records_.properties_edited();
      DeleteDict(f_.scene.addr(), name);
      return after(std::string("DeleteDict(") + name + ")");
  }
}

// ---- Objects and the hierarchy ---------------------------------------------------------------

void Session::object_calls(int which) {
  void* c = ctx();
  void* ob = object().addr();
  switch (which) {
    case 0: {
      ListTriple list = selected_objects(c);
      after("selected_objects");
      // The list's first pointer belongs to the caller and is released with free, which also
      // accepts null. This comes last, once after() has run.
      std::free(list.first);
      return;
    }
    case 1:
      充Base(c, any_flag());
      return after("充Base");
    case 2:
      Δ检查重填Mo物baceG(c, ob);
      return after("Δ检查重填Mo物baceG");
    case 3:
      if (卩o(ob) != 1) fail("卩o refused a real object");
      return after("卩o");
    case 4:
    {
      const char* name = in_.ConsumeBool() ? "Fuzz" : "Child";
      o巜c(name, c, any_flag());
    }
      return after("o巜c");
    case 5:
      ima巜s("Image", c);
      return after("ima巜s");
    case 6:
      LinkO(c, ob, in_.ConsumeBool() ? 0 : 1);
      return after("LinkO");
    case 7:
      充子(c);
      return after("充子");
    case 8:
      重充子(c);
      return after("重充子");
    case 9:
      十oSelf(c, ob);
      return after("十oSelf");
    case 10:
      链1子(c, f_.scene.addr(), ob);
      return after("链1子");
    case 11:
      一1子(f_.scene.addr(), ob);
      return after("一1子");
    case 12:
      i填空子(c, ob);
      return after("i填空子");
    case 13:
      iΔ有无效物pare(ob);
      return after("iΔ有无效物pare");
    case 14: {
      ListTriple list = VoPushChild(ob, any_flag());
      after("VoPushChild");
      std::free(list.first);
      return;
    }
    case 15: {
      GuardedArray<int> counts(2);
      void* slot = ob;
      // Drawn ahead of the call so that it always precedes the second flag, which is drawn in the
      // argument list.
      const int recursive = any_flag();
      显子(c, &slot, recursive, counts.data(), any_flag());
      after("显子");
      return counts.check("显子 counts");
    }
    case 16:
      ΔΔ灬父子层级SLIB();
      return after("ΔΔ灬父子层级SLIB");
    default:
      PTMoVpareBaseG凸(Mo父VpareG巜());
      return after("PTMoVpareBaseG凸");
  }
}

}  // namespace fuzz
