// The arc edit with its handles, through the exports in the order the script
// side calls them: the sizing exports, the start, a redraw, then the steps
// of the handle tool for every window event with a redraw after each (hover
// the middle handle, press, move, release), and the apply. The middle point
// follows the mouse along its line of travel, the arc and its face follow
// it, and the apply puts the dragged path on the dragged arc.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/handle/handle_arc_drag.h"

namespace handle_test {
namespace {

// The top view: 6.25 pixels per unit across, 3.125 up.
D3 top_view_point(int px, int py) { return {(px - 100) / 6.25, (py - 50) / 3.125, 0.0}; }

TEST_F(HandleArcDrag, MiddleHandleFollowsTheMouseAndTheApplyTakesTheDraggedArc) {
  const ShapeCase shape = l_shape();
  MeshObject mo = make_shape(shape, identity_mat());
  const std::vector<Co> at_start = vertex_positions(mo);
  start_edit(mo, 2);
  const CollectedPaths paths = CollectedPaths::take(at_start);
  const std::vector<Co> pre = vertex_positions(mo);
  const int k = 1;
  const 卍画圆& arc = overlay_arc(k);
  const D3 m0 = d3c(arc.middle_point), d = d3c(arc.middle_travel);
  // The side bulges within the view plane: its handle moves on the screen.
  EXPECT_NEAR(d.z, 0.0, 1e-6);

  // Moves along the travel's screen direction, back, and across it.
  const std::vector<PixelStep> steps = travel_steps(k, {{4, 0}, {9, 0}, {16, 0}, {-3, 0}, {16, 5}});
  const std::array<int, 2> press = handle_pixel(k);
  const D3 end = drag(k, {0, 0}, steps, 1e-5);

  // In the top view the cursor's depth does not matter: the middle point
  // has moved by the mouse's world movement along its travel.
  const PixelStep last = steps.back();
  const D3 moved = top_view_point(press[0] + last.dx, press[1] + last.dy) - top_view_point(press[0], press[1]);
  expect_d3(end, m0 + d * ddot(moved, d), 1e-5, "the last middle point");
  EXPECT_GT(dlen(end - m0), 2.0);

  apply_and_check(mo, identity_mat(), paths, k, end, pre);
}

// What a drag of one arc's middle handle does under other objects, views and
// path sets: the middle point follows the drag by offset, the apply takes
// only the dragged path.
struct DragCase {
  const char* name;
  ShapeCase shape;
  Mat m;
  th::View3DDesc (*view)();
  int path;                      // the arc dragged
  std::array<int, 2> offset;  // of the press from the drawn handle
  double tol;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class ArcDragCases : public HandleArcDrag, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ArcDragCases, MiddlePointFollowsByOffsetAndOnlyItsPathIsApplied) {
  const DragCase& c = GetParam();
  make_view_file(c.view());
  MeshObject mo = make_shape(c.shape, c.m);
  const std::vector<Co> at_start = vertex_positions(mo);
  start_edit(mo, c.shape.paths);
  const CollectedPaths paths = CollectedPaths::take(at_start);
  const std::vector<Co> pre = vertex_positions(mo);
  std::vector<D3> middles;
  for (int k = 0; k < c.shape.paths; ++k) middles.push_back(d3c(overlay_arc(k).middle_point));
  const D3 end = drag(c.path, c.offset, travel_steps(c.path, {{3, 0}, {8, 1}, {14, -2}, {6, 3}}), c.tol);
  EXPECT_GT(dlen(end - middles[std::size_t(c.path)]), 0.2) << "the handle moved";
  for (int k = 0; k < c.shape.paths; ++k) {
    if (k != c.path) expect_d3(d3c(overlay_arc(k).middle_point), middles[std::size_t(k)], 0.0, "another arc");
  }
  apply_and_check(mo, c.m, paths, c.path, end, pre);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, ArcDragCases,
    ::testing::Values(DragCase{"FourArcsDragArc2", ring_shape(), identity_mat(), top_view, 2, {1, 0}, 1e-5},
                      DragCase{"MovedObject", l_shape(), moved_mat(), top_view, 1, {0, 1}, 1e-5},
                      DragCase{"RotatedObject", l_shape(), rotated_mat(), top_view, 1, {0, 0}, 1e-5},
                      DragCase{"ScaledObject", l_shape(), scaled_mat(), top_view, 0, {1, 1}, 1e-5},
                      DragCase{"TiltedView", l_shape(), identity_mat(), tilted_view, 1, {0, 0}, 1e-5},
                      DragCase{"PerspectiveView", l_shape(), identity_mat(), perspective_view, 1, {2, -1}, 1e-4},
                      DragCase{"StraightSideScaledTiltedView", straight_ring_shape(), scaled_mat(), tilted_view, 0,
                               {0, 0}, 1e-5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace handle_test
