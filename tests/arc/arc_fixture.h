// Fixture of the arc tool tests: the overlays, the path set and the tool
// state back in their load state around each test; a host file with a
// scene (its settings group), a window and a screen with an exact
// orthographic 3D view; meshes built on grids with selected paths; and the
// world-space checks of an arc (circle through three points, projection).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/mesh/path_set.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "BlenderLib/view/exports.h"
#include "KestoLib/math/arc.h"
#include "KestoLib/win/safe_text.h"
#include "KestoLib/画画/exports.h"
#include "KestoLib/画画/overlay_sets.h"
#include "tests/host/host.h"
#include "tests/host/idprop_builder.h"
#include "tests/host/mesh_builder.h"
#include "tests/host/view_builder.h"
#include "tests/mesh/path_fixture.h"
#include "tests/overlay/overlay_fixture.h"
#include "tests/support/capture.h"
#include "tools/圆弧/exports.h"
#include "tools/圆弧/tool_state.h"

namespace arc_test {

namespace L = th::layout;
using th::Co;
using overlay_test::Guarded;

// Positions come from float products of a few terms: their rounding only.
constexpr float kTol = 2e-5f;

// The arc records as at load (each keeps its name and its draw sets, which
// the overlay reset puts back), the fields the sampler derives included.
inline void reset_arc_records() {
  for (int k = 0; k < 4; ++k) {
    卍画圆& arc = overlay_arc(k);
    arc.path_index = -1;
    arc.start_point = arc.middle_point = arc.end_point = arc.centre = zero_vec;
    arc.arc_normal = arc.radius_vector = arc.start_from_middle = arc.end_from_middle = zero_vec;
    arc.angle = arc.angle_step = arc.radius = 0.0f;
    arc.middle_travel = zero_vec;
    arc.i总段数 = -1;
    arc.degenerate = false;
    arc.V丅圆点.clear();
    arc.colour = colour_steel_blue;
  }
}

inline void reset_tool_state() {
  handle_tool_state = HandleToolState{};
  current_arc = nullptr;
  current_curve = nullptr;
  current_path_normal = nullptr;
  current_point = nullptr;
  for (float& f : tool_object_matrix.m) f = 0.0f;
  tool_object_matrix_singular = true;
  std::memset(tool_world_plane_normals, 0, sizeof tool_world_plane_normals);
}

inline void reset_all() {
  overlay_test::reset_overlays();
  reset_arc_records();
  path_test::reset_path_state();
  reset_tool_state();
  missing_int_value = -1;
}

// Object matrices, row by row (row 3 the translation).
using Mat = std::array<float, 16>;
inline Mat identity_mat() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
inline Mat moved_mat() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3.0f, -2.0f, 1.5f, 1}; }
// 30 degrees about Z, then 45 degrees about X, then moved.
inline Mat rotated_mat() {
  const double a = 0.5235987755982988, b = 0.7853981633974483;
  const float ca = float(std::cos(a)), sa = float(std::sin(a)), cb = float(std::cos(b)), sb = float(std::sin(b));
  return {ca, sa * cb, sa * sb, 0, -sa, ca * cb, ca * sb, 0, 0, -sb, cb, 0, 0.5f, 1.0f, -1.0f, 1};
}
inline Mat scaled_mat() { return {2, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 3, 0, -1.0f, 0.25f, 2.0f, 1}; }
// Matrices without an inverse: X scaled to nothing, Z nearly so, a NaN.
inline Mat zero_scale_x_mat() { return {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}; }
inline Mat flat_z_mat() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1e-7f, 0, 0, 0, 0, 1}; }
inline Mat nan_mat() {
  Mat m = identity_mat();
  m[5] = std::numeric_limits<float>::quiet_NaN();
  return m;
}

inline Co to_world(const Mat& m, const Co& p) {
  return {p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12], p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13],
          p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14]};
}
inline Co dir_to_world(const Mat& m, const Co& d) {
  return {d[0] * m[0] + d[1] * m[4] + d[2] * m[8], d[0] * m[1] + d[1] * m[5] + d[2] * m[9],
          d[0] * m[2] + d[1] * m[6] + d[2] * m[10]};
}

inline Co co_of(const 卍Vector& v) { return {v.x, v.y, v.z}; }

// The world normal of the plane whose object-space normal is n: the cross
// product of two directions of the plane carried into world space, unit
// length, on the side of n carried as a direction (double precision).
inline Co normal_to_world(const Mat& m, const Co& n) {
  auto mapped = [&](const double d[3]) {
    std::array<double, 3> r{};
    for (int j = 0; j < 3; ++j) r[std::size_t(j)] = d[0] * m[std::size_t(j)] + d[1] * m[std::size_t(4 + j)] + d[2] * m[std::size_t(8 + j)];
    return r;
  };
  const double nn[3] = {n[0], n[1], n[2]};
  // A direction of the plane: n crossed with the axis it leans on least.
  const int least = std::fabs(nn[0]) <= std::fabs(nn[1]) && std::fabs(nn[0]) <= std::fabs(nn[2]) ? 0
                    : std::fabs(nn[1]) <= std::fabs(nn[2])                                      ? 1
                                                                                                 : 2;
  double axis[3] = {0, 0, 0};
  axis[least] = 1;
  const double t1[3] = {nn[1] * axis[2] - nn[2] * axis[1], nn[2] * axis[0] - nn[0] * axis[2],
                        nn[0] * axis[1] - nn[1] * axis[0]};
  const double t2[3] = {nn[1] * t1[2] - nn[2] * t1[1], nn[2] * t1[0] - nn[0] * t1[2], nn[0] * t1[1] - nn[1] * t1[0]};
  const std::array<double, 3> a = mapped(t1), b = mapped(t2), d = mapped(nn);
  std::array<double, 3> w = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const double l = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  const double side = w[0] * d[0] + w[1] * d[1] + w[2] * d[2] < 0 ? -1.0 : 1.0;
  return {float(side * w[0] / l), float(side * w[1] / l), float(side * w[2] / l)};
}

inline Co sub(const Co& a, const Co& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double dot(const Co& a, const Co& b) {
  return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2];
}
inline Co cross(const Co& a, const Co& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double len(const Co& a) { return std::sqrt(dot(a, a)); }

inline void expect_co(const Co& got, const Co& want, float tol = kTol) {
  EXPECT_NEAR(got[0], want[0], tol);
  EXPECT_NEAR(got[1], want[1], tol);
  EXPECT_NEAR(got[2], want[2], tol);
}
inline void expect_co(const 卍Vector& got, const Co& want, float tol = kTol) { expect_co(co_of(got), want, tol); }

// Every field of s but tool_mode at its load value.
inline void expect_drag_state_at_load(const HandleToolState& s = handle_tool_state) {
  EXPECT_FALSE(s.is_dragging);
  EXPECT_FALSE(s.mmb_passthrough);
  EXPECT_FALSE(s.tangent_handles_shown);
  EXPECT_FALSE(s.tangent_mode);
  EXPECT_EQ(s.loaded_path, -2);
  EXPECT_EQ(s.current_path, -1);
  EXPECT_EQ(s.grabbed_index, -1);
  EXPECT_EQ(s.last_hovered_index, -2);
  EXPECT_EQ(s.hovered_index, -1);
  EXPECT_EQ(s.tangent_case, -1);
  EXPECT_EQ(s.grabbed_tangent, -1);
  for (const 卍Vector& v : s.tangent_vectors) expect_co(v, {0, 0, 0}, 0.0f);
  for (const auto& l : s.tangent_lengths) EXPECT_EQ(l, (std::vector<float>{0.0f, 0.0f}));
}

// An earlier edit's drag state, every field away from its load value.
inline void dirty_drag_state() {
  HandleToolState& s = handle_tool_state;
  s.is_dragging = s.mmb_passthrough = s.tangent_handles_shown = s.tangent_mode = true;
  s.tool_mode = 1;
  s.loaded_path = 2;
  s.current_path = 2;
  s.grabbed_index = 0;
  s.last_hovered_index = 0;
  s.hovered_index = 0;
  s.tangent_case = 1;
  s.grabbed_tangent = 2;
  s.tangent_vectors[3] = 卍Vector{1, 2, 3, 4};
  s.tangent_lengths[1] = {0.5f, 2.0f};
}

// The circle through three points (double precision).
struct Circle {
  Co centre;
  double radius;
  Co normal;  // unit
};
inline Circle circle_through(const Co& p1, const Co& p2, const Co& p3) {
  const double a[3] = {double(p1[0]) - p3[0], double(p1[1]) - p3[1], double(p1[2]) - p3[2]};
  const double b[3] = {double(p2[0]) - p3[0], double(p2[1]) - p3[1], double(p2[2]) - p3[2]};
  const double axb[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const double aa = a[0] * a[0] + a[1] * a[1] + a[2] * a[2], bb = b[0] * b[0] + b[1] * b[1] + b[2] * b[2];
  const double n2 = axb[0] * axb[0] + axb[1] * axb[1] + axb[2] * axb[2];
  const double t[3] = {aa * b[0] - bb * a[0], aa * b[1] - bb * a[1], aa * b[2] - bb * a[2]};
  const double c[3] = {t[1] * axb[2] - t[2] * axb[1], t[2] * axb[0] - t[0] * axb[2], t[0] * axb[1] - t[1] * axb[0]};
  Circle circle;
  for (int i = 0; i < 3; ++i) circle.centre[i] = float(p3[i] + c[i] / (2.0 * n2));
  circle.radius = len(sub(p1, circle.centre));
  const double n = std::sqrt(n2);
  circle.normal = {float(axb[0] / n), float(axb[1] / n), float(axb[2] / n)};
  return circle;
}

// Every sample of arc on the circle through start, middle and end (world
// space), within the circle's plane; the arc runs from start to end.
inline void expect_samples_on_circle(const 卍画圆& arc, const Co& start, const Co& middle, const Co& end,
                                     double rel_tol = 2e-3) {
  const Circle c = circle_through(start, middle, end);
  expect_co(arc.start_point, start);
  expect_co(arc.middle_point, middle);
  expect_co(arc.end_point, end);
  ASSERT_EQ(arc.V丅圆点.size(), std::size_t(arc.i总段数) + 1);
  expect_co(arc.V丅圆点.front(), start);
  expect_co(arc.V丅圆点.back(), end);
  for (std::size_t i = 0; i < arc.V丅圆点.size(); ++i) {
    SCOPED_TRACE(i);
    const Co s = co_of(arc.V丅圆点[i]);
    EXPECT_NEAR(len(sub(s, c.centre)), c.radius, rel_tol * c.radius);
    EXPECT_NEAR(dot(sub(s, c.centre), c.normal), 0.0, rel_tol * c.radius);
  }
}

// The same, for a path whose vertices a to b the collector may have taken
// either way round.
inline void expect_arc_between(const 卍画圆& arc, const Co& a, const Co& middle, const Co& b,
                               double rel_tol = 2e-3) {
  const bool forward = len(sub(co_of(arc.start_point), a)) < len(sub(co_of(arc.start_point), b));
  expect_samples_on_circle(arc, forward ? a : b, middle, forward ? b : a, rel_tol);
}

// The view: px = x/16 * 100 + 100, py = y/16 * 50 + 50 in a 200 x 100
// region, exact in float for binary fractions.
constexpr float kViewScale = 0.0625f;
inline float px_of(float x) { return x * kViewScale * 100.0f + 100.0f; }
inline float py_of(float y) { return y * kViewScale * 50.0f + 50.0f; }
inline th::View3DDesc top_view() {
  return th::view3d_desc(th::ortho_persmat(kViewScale, kViewScale, kViewScale, 0, 0, 0), 0);
}

// Positions of a bent row: n vertices on the circle of radius r about
// (cx, 0, cz) in the xz plane, from angle a0 to a1 (radians), the middle
// one at angle (a0 + a1) / 2 when n is odd.
inline std::vector<Co> arc_row(int n, float cx, float cz, float r, double a0, double a1) {
  std::vector<Co> row;
  for (int i = 0; i < n; ++i) {
    const double a = a0 + (a1 - a0) * i / (n - 1);
    row.push_back({float(cx + r * std::cos(a)), 0.0f, float(cz + r * std::sin(a))});
  }
  return row;
}

// Rows 0, 2, ... 2 paths - 2 of a 6 x 4 grid bent onto the circle of
// radius 5 about (3, 0, -4) (from (0, 0, 0) through (3, 0, 1) to (6, 0, 0))
// in planes tilted off XZ (y = 0.2 z + j), vertex 1 of each lifted off its
// plane by 0.25 in y, and the last vertex by end_lift.
inline th::MeshDesc tilted_rows_desc(int paths, float end_lift = 0.0f) {
  th::MeshDesc d = th::grid_desc(6, 4);
  const std::vector<Co> row = arc_row(7, 3.0f, -4.0f, 5.0f, 2.214297435588181, 0.9272952180016122);
  for (int j = 0; j < 2 * paths; j += 2) {
    for (int i = 0; i <= 6; ++i) {
      Co p = row[std::size_t(i)];
      p[1] = 0.2f * p[2] + float(j) + (i == 1 ? 0.25f : 0.0f) + (i == 6 ? end_lift : 0.0f);
      d.verts[std::size_t(th::grid_vertex(6, i, j))] = p;
    }
  }
  return d;
}

// The arrays of 下上圆画, sized as Δ定义画圆数 reports, with guard cells.
struct ArcArrays {
  int handle_counts[4] = {77, 77, 77, 77};
  int segment_counts[4] = {77, 77, 77, 77};
  float handle_colours[4][4] = {};
  float segment_colours[4][4] = {};
  std::vector<Guarded<RegionPoint2>> handles;
  std::vector<Guarded<RegionPoint2[2]>> segments;

  ArcArrays(int handle_size, int segment_size) {
    for (int k = 0; k < 4; ++k) {
      handles.emplace_back(std::size_t(handle_size));
      segments.emplace_back(std::size_t(segment_size));
    }
  }
  void hand_over() {
    下上圆画(&handle_counts[0], handles[0].data(), handle_colours[0], &segment_counts[0], segments[0].data(),
          segment_colours[0], &handle_counts[1], handles[1].data(), handle_colours[1], &segment_counts[1],
          segments[1].data(), segment_colours[1], &handle_counts[2], handles[2].data(), handle_colours[2],
          &segment_counts[2], segments[2].data(), segment_colours[2], &handle_counts[3], handles[3].data(),
          handle_colours[3], &segment_counts[3], segments[3].data(), segment_colours[3]);
  }
  bool guards_intact() const {
    for (int k = 0; k < 4; ++k) {
      if (!handles[std::size_t(k)].guards_intact() || !segments[std::size_t(k)].guards_intact()) return false;
    }
    return true;
  }
};

// A mesh object on the test host.
struct MeshObject {
  th::MeshRecs mesh;
  th::Rec ob;
  Object* object() const { return ob.as<Object>(); }
};

// The vertices' positions: the active key's (block 1) or MVert.co.
inline std::vector<Co> vertex_positions(const MeshObject& mo, bool key = false) {
  std::vector<Co> out;
  for (int v = 0; v < mo.mesh.totvert; ++v) out.push_back(key ? mo.mesh.key_co(1, v) : mo.mesh.co(v));
  return out;
}

struct Settings {
  bool properties = true;  // the scene has ID properties
  bool group = true;       // ... with the group "ppTarnixS"
  std::optional<int> segments = 5;
};

class ArcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all();
    make_file();
  }
  void TearDown() override { reset_all(); }

  // Main, scene (with settings), window and a screen with the 3D view
  // (view: its RegionView3D; the exact orthographic top view by default);
  // with_view false gives a screen without any area.
  void make_file(const Settings& settings = {}, bool with_view = true, const th::View3DDesc& view = top_view()) {
    main_ = host_.make_main();
    scene_ = host_.add_scene(main_, "Scene");
    host_.add_view_layer(scene_, "View Layer");
    if (settings.properties) {
      th::Rec root = host_.make_idprop_group("");
      th::Host::attach_properties(scene_, root);
      if (settings.group) {
        group_ = host_.add_idprop_group(root, "ppTarnixS");
        if (settings.segments) host_.add_idprop_int(group_, U8("ip每节曲段数"), *settings.segments);
      }
    }
    th::View3DFileDesc desc;
    desc.view = view;
    view_ = views_.view3d_file(desc);
    th::Rec screen = view_.screen;
    if (!with_view) screen = host_.make_screen("Empty");
    ctx_ = host_.make_context({.window = view_.window, .screen = screen, .main = main_, .scene = scene_});
  }

  MeshObject make(const th::MeshDesc& desc, const std::vector<int>& chain, const Mat& m = identity_mat(),
                  bool closed = false) {
    MeshObject mo;
    mo.mesh = th::make_mesh(host_, "Grid", desc);
    mo.ob = th::make_mesh_object(host_, "Grid", mo.mesh);
    th::set_obmat(mo.ob, m);
    if (!chain.empty()) th::select_chain(mo.mesh, chain, closed);
    return mo;
  }

  int start(const MeshObject& mo, int source = 1, int plane_mode = 0, int auto_axis = 0, int chinese = 0) {
    return iΔΔ画弧多条(ctx_.as<bContext>(), mo.object(), source, plane_mode, auto_axis, chinese);
  }
  void size_all() {
    int a[7];
    Δ定义画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
    int h = 0, s = 0, r = 0;
    Δ定义画圆数(&h, &s, &r);
  }

  th::Host host_;
  th::ViewBuilder views_{host_};
  th::View3DFile view_;
  th::Rec main_, scene_, group_, ctx_;
  test_support::MessageBoxLog boxes_;
};

// Row j of grid_desc(nx, ny) with the positions of the row replaced.
inline th::MeshDesc grid_with_row(int nx, int ny, int j, const std::vector<Co>& row) {
  th::MeshDesc d = th::grid_desc(nx, ny);
  for (int i = 0; i <= nx && std::size_t(i) < row.size(); ++i) d.verts[std::size_t(th::grid_vertex(nx, i, j))] = row[std::size_t(i)];
  return d;
}

}  // namespace arc_test
