// Hover and grab: the hit box around a drawn handle, which handle wins, the
// records a refused start leaves, the first drag target of a curve node,
// what loading a curve path does to the overlays, the 1e-5 rule of the
// marker, a grab that loads another path, handles hidden or not yet drawn,
// and overlay lists never sized.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/handle/handle_arc_drag.h"
#include "tools/手柄Tarnix/cursor_view.h"

namespace handle_test {
namespace {

class HandleGrab : public HandleArcDrag {
 protected:
  void start_curve_edit(const ShapeCase& shape) {
    mo_ = make_shape(shape, identity_mat());
    ev().size_curve_tool();
    ASSERT_EQ(start_curves(mo_), 1);
    ASSERT_EQ(网传G.i路径数, shape.paths);
    ev().redraw();
    ev().take_redraw_tag();
  }
  MeshObject mo_;
};

// The hit box is 8 pixels wide and high around the handle where it was last
// drawn, its edges excluded.
TEST_F(HandleGrab, HitBoxIsFourPixelsEachWayStrictly) {
  start_edit(make_shape(l_shape(), identity_mat()), 2);
  圆.handle_set.projected_points[0] = {100.0f, 50.0f, 0.0f, 0.0f};
  圆1.handle_set.projected_points[0] = {180.0f, 90.0f, 0.0f, 0.0f};
  for (const auto& [dx, dy, hit] : std::vector<std::tuple<int, int, bool>>{
           {0, 0, true}, {-3, 3, true}, {3, -3, true}, {-4, 0, false}, {4, 0, false}, {0, -4, false}, {0, 4, false}}) {
    ev().move(100 + dx, 50 + dy);
    EXPECT_EQ(handle_tool_state.hovered_index, hit ? 0 : -1) << dx << ", " << dy;
    if (hit) {
      EXPECT_EQ(handle_tool_state.current_path, 0);
    }
  }
}

// Within a path the last handle hit wins; of two paths the first one with a
// hit, the later path not tested at all.
TEST_F(HandleGrab, LastHandleOfTheFirstPathHitWins) {
  start_curve_edit(l_shape());
  PointDrawSet& h0 = curve_block_0.handle_set;
  PointDrawSet& h1 = curve_block_1.handle_set;
  ASSERT_GE(h0.used, 3);
  h0.projected_points[1] = {60.0f, 60.0f, 0.0f, 0.0f};
  h0.projected_points[2] = {62.0f, 61.0f, 0.0f, 0.0f};
  h1.projected_points[0] = {61.0f, 60.0f, 0.0f, 0.0f};
  ev().move(61, 60);
  EXPECT_EQ(handle_tool_state.hovered_index, 2);
  EXPECT_EQ(handle_tool_state.current_path, 0);
  expect_d3(d3c(画点G.rows[0][0]), d3c(h0.points[2]), 0.0, "the marker on the winner");
  ev().press(LEFTMOUSE);
  EXPECT_EQ(handle_tool_state.grabbed_index, 2);
  EXPECT_EQ(handle_tool_state.grabbed_tangent, 0);
  EXPECT_EQ(画点G.rows[0][1].x, 1.0f);
  EXPECT_EQ(画点G.rows[0][1].y, 0.0f);
}

// A start that refused keeps the records of the start before it (or none):
// nothing is hovered or grabbed on them.
TEST_F(HandleGrab, RecordsOfARefusedStartAreNotHovered) {
  MeshObject short_path = make(th::grid_desc(4, 2), th::grid_row(4, 0, 0, 1));
  ev().size_arc_tool();
  test_support::ConsoleCapture console;
  // The first start refuses: paths collected, tool_mode still -1.
  ASSERT_EQ(start(short_path, 1), -1);
  ASSERT_EQ(handle_tool_state.tool_mode, -1);
  ASSERT_EQ(网传G.i路径数, 1);
  圆.handle_set.used = 1;
  圆.handle_set.points.assign(1, {1, 1, 0, 0});
  圆.handle_set.projected_points.assign(1, {50, 50, 0, 0});
  ev().move(50, 50);
  ev().press(LEFTMOUSE);
  EXPECT_EQ(handle_tool_state.hovered_index, -1);
  EXPECT_EQ(handle_tool_state.grabbed_index, -1);

  // A successful start, then one that refuses: the old arcs stay drawn but
  // are not hovered.
  MeshObject mo = make_shape(l_shape(), identity_mat());
  start_edit(mo, 2);
  const std::array<int, 2> at = handle_pixel(1);
  th::clear_selection(mo.mesh);
  th::select_chain(mo.mesh, th::grid_row(kEditNx, 4, 0, 1));
  ASSERT_EQ(start(mo, 1), -1);
  ev().move(at[0], at[1]);
  ev().press(LEFTMOUSE);
  EXPECT_EQ(handle_tool_state.hovered_index, -1);
  EXPECT_EQ(handle_tool_state.grabbed_index, -1);
}

// The first drag target of a curve node: an inner node's is where the
// cursor's ray meets the path's plane (here z = 0), an end node's the point
// of the ray nearest to the node. In the top view the nodes lie at the depth
// of the ray's origin, where the cursor and its depth point coincide.
struct TargetCase {
  const char* name;
  th::View3DDesc (*view)();
};

class CurveGrabTarget : public HandleGrab, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(CurveGrabTarget, InnerNodeOnThePlaneEndNodeFacingTheViewer) {
  make_view_file(GetParam().view());
  start_curve_edit(l_shape());
  const PointDrawSet& handles = curve_block_1.handle_set;
  for (const int node : {1, handles.used - 1}) {
    SCOPED_TRACE(node);
    ev().press(MIDDLEMOUSE);
    ev().release(LEFTMOUSE);
    ev().redraw();
    const demo::RegionPoint2 drawn = ev().drawn().curve_handles[1][std::size_t(node)];
    const int px = int(std::lround(drawn.x)) + 1, py = int(std::lround(drawn.y)) - 1;
    ev().move(px, py);
    ev().press(LEFTMOUSE);
    ASSERT_EQ(handle_tool_state.grabbed_index, node);
    ASSERT_EQ(handle_tool_state.current_path, 1);
    const D3 target = d3c(drag_targets[1]);
    ASSERT_TRUE(std::isfinite(target.x) && std::isfinite(target.y) && std::isfinite(target.z));
    const TestRay ray = pixel_ray(view_desc_, px, py);
    const D3 position = d3c(curve_block_1.nodes[node].position);
    if (node == handles.used - 1) {
      expect_d3(target, ray.origin + ray.dir * ddot(position - ray.origin, ray.dir), 1e-4, "end node");
    } else {
      expect_d3(target, ray.origin + ray.dir * (-ray.origin.z / ray.dir.z), 1e-4, "inner node");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Views, CurveGrabTarget,
                         ::testing::Values(TargetCase{"TopView", top_view}, TargetCase{"TiltedView", tilted_view},
                                           TargetCase{"Perspective", perspective_view}),
                         [](const auto& info) { return std::string(info.param.name); });

// Loading a curve path marks its face and clears the markers, once.
TEST_F(HandleGrab, LoadingACurvePathMarksItsFaceOnce) {
  start_curve_edit(ring_shape());
  auto face_rgb = [](int e) { return d3c(画厶囗G.entries[std::size_t(e)][4]); };
  const D3 green = d3c(colour_dark_green), grey = d3c(colour_grey);
  for (const int k : {2, 3, 0}) {
    SCOPED_TRACE(k);
    ev().redraw();
    const demo::RegionPoint2 at = ev().drawn().curve_handles[k][1];
    ev().move(int(std::lround(at.x)), int(std::lround(at.y)));
    ASSERT_EQ(handle_tool_state.current_path, k);
    ev().take_redraw_tag();
    // The next step loads the path: its face marked, the marker cleared (and
    // written again by this step's hover).
    ev().move(int(std::lround(at.x)), int(std::lround(at.y)));
    EXPECT_EQ(current_curve, &overlay_curve(k));
    EXPECT_EQ(current_handle_set, &overlay_curve(k).handle_set);
    EXPECT_EQ(current_drag_target, &drag_targets[k]);
    EXPECT_EQ(current_point, &bezier2_front(overlay_curve(k))->position.x);
    EXPECT_EQ(current_path_normal, tool_world_plane_normals[k]);
    for (int e = 0; e < 4; ++e) expect_d3(face_rgb(e), e == k ? green : grey, 0.0, "face " + std::to_string(e));
    EXPECT_TRUE(ev().take_redraw_tag());
    // Loaded: a further step changes no face colour.
    画厶囗G.entries[std::size_t(k)][4] = colour_red;
    ev().move(int(std::lround(at.x)), int(std::lround(at.y)));
    expect_d3(face_rgb(k), d3c(colour_red), 0.0, "not loaded again");
    画厶囗G.entries[std::size_t(k)][4] = colour_dark_green;
  }
}

// The marker of a handle at world x = y = 0 keeps the 1e-5 rule, also while
// it is dragged along x = 0; the middle point itself stays exact.
TEST_F(HandleGrab, MarkerAtTheOriginIsStoredWith1e5) {
  // The grid moved so that the middle point of the arc travelling along y
  // lies at world x = y = 0.
  MeshObject mo = make_shape(l_shape(), identity_mat());
  start_edit(mo, 2);
  const int k = 圆.middle_travel.x == 0.0f ? 0 : 1;
  const 卍画圆& arc = overlay_arc(k);
  ASSERT_EQ(arc.middle_travel.x, 0.0f);
  const D3 m = d3c(arc.middle_point);
  th::set_obmat(mo.ob, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, float(-m.x), float(-m.y), 0, 1});
  ASSERT_EQ(start(mo, 0), 1);
  ev().redraw();
  ASSERT_EQ(arc.middle_point.x, 0.0f);
  ASSERT_EQ(arc.middle_point.y, 0.0f);
  const std::array<int, 2> at = handle_pixel(k);
  ev().move(at[0], at[1]);
  ASSERT_EQ(handle_tool_state.current_path, k);
  EXPECT_EQ(画点G.rows[0][0].x, 1e-5f);
  EXPECT_EQ(画点G.rows[0][0].y, 1e-5f);
  ev().press(LEFTMOUSE);
  const std::vector<PixelStep> steps = travel_steps(k, {{6, 0}});
  ev().move(at[0] + steps[0].dx, at[1] + steps[0].dy);
  EXPECT_EQ(arc.middle_point.x, 0.0f);
  EXPECT_NE(arc.middle_point.y, 0.0f);
  EXPECT_EQ(arc.handle_set.points[0].x, 1e-5f);
  EXPECT_EQ(画点G.rows[0][0].x, 1e-5f);
}

// A press on a handle of another path than the loaded one (no move over it
// first) loads that path and takes the drag target at its own depth: the
// next event at the same pixel does not move it.
TEST_F(HandleGrab, GrabThatLoadsAnotherPathDoesNotJump) {
  make_view_file(perspective_view());
  start_edit(make_shape(ring_shape(), identity_mat()), 4);
  const std::array<int, 2> first = handle_pixel(0), other = handle_pixel(2);
  ev().move(first[0], first[1]);
  ev().move(first[0], first[1]);
  ASSERT_EQ(handle_tool_state.loaded_path, 0);
  ev().set_event(LEFTMOUSE, KM_PRESS, other[0], other[1]);
  ev().step();
  ASSERT_EQ(handle_tool_state.grabbed_index, 0);
  ASSERT_EQ(handle_tool_state.loaded_path, 2);
  const D3 grabbed = d3c(圆2.middle_point);
  ev().move(other[0], other[1]);
  ev().move(other[0], other[1]);
  expect_d3(d3c(圆2.middle_point), grabbed, 1e-6, "no jump");
}

// A handle that the last hand-over could not place on the screen (at or
// behind the eye in perspective) or that no redraw has drawn yet (the
// first events after a start) has its screen copy at (0, 0): a cursor in
// the region's lower-left corner neither hovers nor grabs it, and a drag
// from there moves nothing.
struct HiddenCase {
  const char* name;
  bool curves;
  bool drawn;  // redrawn from a perspective view whose eye is among the paths; else not redrawn (top view)
};
void PrintTo(const HiddenCase& c, std::ostream* os) { *os << c.name; }

class HiddenHandle : public HandleGrab, public ::testing::WithParamInterface<HiddenCase> {
 protected:
  // Just above the grid, looking along +y: the L's row y = 1 (path 1) and
  // the vertices of path 0 below y = 2.7 lie behind the eye.
  static th::View3DDesc eye_among_the_paths_view() { return perspective_view_from({4, 3, 1.2}, {4, 9, 0}); }

  bool behind_eye(const 卍Vector& p) const { return apply(doubles(view_desc_.persmat), p.x, p.y, p.z)[3] <= 0.0; }

  const PointDrawSet& handles(int k) const {
    return GetParam().curves ? overlay_curve(k).handle_set : overlay_arc(k).handle_set;
  }

  // The arcs' middle points or the curves' nodes.
  std::vector<D3> handle_points() const {
    std::vector<D3> out;
    for (int k = 0; k < 2; ++k) {
      if (!GetParam().curves) {
        out.push_back(d3c(overlay_arc(k).middle_point));
        continue;
      }
      const 卍贝兹2次& c = overlay_curve(k);
      for (int i = 0; i < c.isize; ++i) out.push_back(d3c(c.nodes[i].position));
    }
    return out;
  }
};

TEST_P(HiddenHandle, InTheRegionsCornerIsNeitherHoveredNorGrabbed) {
  const HiddenCase& c = GetParam();
  if (c.drawn) make_view_file(eye_among_the_paths_view());
  MeshObject mo = make_shape(l_shape(), identity_mat());
  if (c.curves) {
    ev().size_curve_tool();
    ASSERT_EQ(start_curves(mo), 1);
  } else {
    ev().size_arc_tool();
    ASSERT_EQ(start(mo, 0), 1);
  }
  ASSERT_EQ(网传G.i路径数, 2);
  if (c.drawn) ev().redraw();
  int hidden = 0;
  for (int k = 0; k < 2; ++k) {
    const PointDrawSet& h = handles(k);
    for (int i = 0; i < h.used; ++i) {
      const 卍Vector& s = h.projected_points[std::size_t(i)];
      if (s.x == 0.0f && s.y == 0.0f) {
        ++hidden;
        if (c.drawn) {
          EXPECT_TRUE(behind_eye(h.points[std::size_t(i)])) << "path " << k << " handle " << i;
        }
        continue;
      }
      ASSERT_FALSE(std::fabs(s.x - 1.0f) < 8.0f && std::fabs(s.y - 1.0f) < 8.0f)
          << "path " << k << " handle " << i << " is drawn in the corner";
    }
  }
  ASSERT_GT(hidden, 0);
  const std::vector<D3> before = handle_points();
  const std::vector<Co> vertices = vertex_positions(mo);

  expect_slots(ev().move(1, 1), th::slots(0, 0, 0, kUnwritten, kUnwritten));
  EXPECT_EQ(handle_tool_state.hovered_index, -1);
  expect_slots(ev().press(LEFTMOUSE), th::slots(0, 0, 0, kUnwritten, kUnwritten));
  EXPECT_EQ(handle_tool_state.grabbed_index, -1);
  EXPECT_FALSE(handle_tool_state.is_dragging);
  ev().move(30, 20);
  ev().move(60, 45);
  ev().release(LEFTMOUSE);
  const std::vector<D3> after = handle_points();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) expect_d3(after[i], before[i], 0.0, "handle " + std::to_string(i));
  EXPECT_EQ(vertex_positions(mo), vertices);
}

INSTANTIATE_TEST_SUITE_P(Views, HiddenHandle,
                         ::testing::Values(HiddenCase{"ArcNotYetDrawn", false, false},
                                           HiddenCase{"CurveNodesNotYetDrawn", true, false},
                                           HiddenCase{"ArcBehindTheEye", false, true},
                                           HiddenCase{"CurveNodesBehindTheEye", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Overlay lists the sizing exports never sized: the marker, its colour and
// the face are not written, the drag works all the same.
TEST_F(HandleGrab, UnsizedOverlayListsAreLeftAlone) {
  MeshObject mo = make_shape(l_shape(), identity_mat());
  int h = 0, s = 0, r = 0;
  Δ定义画圆数(&h, &s, &r);
  ASSERT_EQ(start(mo, 0), 1);
  ev().redraw();
  const std::array<int, 2> at = handle_pixel(1);
  const D3 before = d3c(圆1.middle_point);
  ev().move(at[0], at[1]);
  ASSERT_EQ(handle_tool_state.hovered_index, 0);
  ev().press(LEFTMOUSE);
  const std::vector<PixelStep> steps = travel_steps(1, {{8, 0}});
  ev().move(at[0] + steps[0].dx, at[1] + steps[0].dy);
  EXPECT_GT(dlen(d3c(圆1.middle_point) - before), 1.0);
  EXPECT_TRUE(画点G.rows.empty());
  EXPECT_TRUE(画厶囗G.entries.empty());

  // The curve tool's tangent rows, recoloured at every step in tangent mode.
  start_curve_edit(l_shape());
  画点G = PointDrawSet{};
  ev().move(5, 5);
  ev().set_event(WKEY, KM_PRESS);
  ev().step();
  ev().move(6, 6);
  EXPECT_TRUE(画点G.rows.empty());
}

// ---- The cursor on a drag plane ---------------------------------------------------------------

struct PlaneCase {
  const char* name;
  D3 origin, direction, point, normal;
  bool view_facing;
  bool found;
  D3 want;
};

class CursorOnPlane : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(CursorOnPlane, MeetsThePlaneOrReportsNone) {
  const PlaneCase& c = GetParam();
  auto v = [](const D3& p) { return 卍Vector{float(p.x), float(p.y), float(p.z), 0.0f}; };
  卍Vector got{9, 9, 9, 0};
  EXPECT_EQ(cursor_to_plane_point(v(c.origin), v(c.direction), v(c.point), v(c.normal), c.view_facing, got), c.found);
  expect_d3(d3c(got), c.found ? c.want : D3{9, 9, 9}, 1e-5);
}

const double kS = std::sqrt(0.5);

INSTANTIATE_TEST_SUITE_P(
    Cases, CursorOnPlane,
    ::testing::Values(
        PlaneCase{"PlaneInFront", {0, 0, 10}, {kS, 0, -kS}, {0, 0, 0}, {0, 0, 1}, false, true, {10, 0, 0}},
        PlaneCase{"NormalReversed", {0, 0, 10}, {kS, 0, -kS}, {0, 0, 0}, {0, 0, -1}, false, true, {10, 0, 0}},
        PlaneCase{"NormalNotOfUnitLength", {0, 0, 10}, {kS, 0, -kS}, {0, 0, 0}, {0, 0, 3}, false, true, {10, 0, 0}},
        PlaneCase{"PlaneBehindTheOrigin", {0, 0, 10}, {kS, 0, -kS}, {0, 0, 12}, {0, 0, 1}, false, true, {-2, 0, 12}},
        PlaneCase{"PointAtTheOriginsDepth", {3, 4, 0}, {0, 0, -1}, {1, 1, 0}, {0, 0, 1}, false, true, {3, 4, 0}},
        PlaneCase{"ViewFacingFoot", {0, 0, 10}, {0, 0, -1}, {2, 5, 3}, {1, 0, 0}, true, true, {0, 0, 3}},
        PlaneCase{"ViewFacingAtTheOriginsDepth", {1, 2, 0}, {0, 0, -1}, {7, 7, 0}, {0, 0, 1}, true, true, {1, 2, 0}},
        PlaneCase{"RayAlongThePlane", {0, 0, 10}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, false, false, {}},
        PlaneCase{"ZeroNormal", {0, 0, 10}, {0, 0, -1}, {0, 0, 0}, {0, 0, 0}, false, false, {}},
        PlaneCase{"NoDirection", {0, 0, 10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, false, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace handle_test
