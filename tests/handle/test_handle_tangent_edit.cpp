// The tangent handles of a curve point through the exports, in the order the
// script side calls them: the curve sizing, the start and a redraw; a curve
// point hovered, W pressed and released over it (its handles shown), a
// redraw; one handle hovered, grabbed and slid along its line with a redraw
// after every event, which sets the node's factor and reshapes the section
// on that side; the release and the apply, which puts the path on the
// reshaped curve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/handle/handle_tangent_drag.h"

namespace handle_test {
namespace {

// Along the handle from the press: out past the end of the node's handle
// vector, back a little, across it, back past the fixed point (the handle
// stops there), further back, then forward again from the fixed point.
const std::vector<AlongAcross> kMoves = {{6, 0},    {14, 3},   {-5, 0},   {-3, -6},
                                         {-60, 0},  {-70, 4},  {-62, 0},  {-50, 2}};

TEST_F(HandleTangentDrag, InnerNodeHandleSetsTheFactorAndTheApplyTakesTheReshapedCurve) {
  make_view_file(close_top_view());
  MeshObject mo = make_curve_shape(l_shape(), identity_mat(), false, 0);
  start_curve_edit(mo, 2);
  ASSERT_EQ(curve_block_1.isize, 4);
  const int k = 1, j = 1;
  const std::array<TangentModel, 2> m = show_tangents(k, j);
  ASSERT_GT(m[0].l1, 0.3);
  ASSERT_GT(m[1].l1, 0.3);
  EXPECT_EQ(V段序V3一一画dbG.used, 2);
  EXPECT_EQ(ev().drawn().handle_segment_count, 2);

  // Over handle 2 without a press: yellow for this event only.
  const std::array<int, 2> over2 = row_pixel(2);
  const 卍Vector target_before = *current_drag_target;
  expect_slots(ev().move(over2[0], over2[1]), th::slots(0, 1, 0, kUnwritten, kUnwritten));
  EXPECT_EQ(handle_tool_state.grabbed_tangent, 2);
  EXPECT_FALSE(handle_tool_state.is_dragging);
  expect_rgb_row(画点G.rows[2], colour_yellow);
  expect_d3(d3c(*current_drag_target), d3c(target_before), 0.0, "a hover sets no drag target");
  ev().move(over2[0] + 20, over2[1] + 10);
  EXPECT_EQ(handle_tool_state.grabbed_tangent, -1);
  expect_rgb_row(画点G.rows[2], colour_cyan);
  ev().redraw();

  const double w = drag_tangent(mo, k, j, 1, handle_steps(m[0], kMoves));
  EXPECT_GT(w, 0.05);
  EXPECT_GE(stopped_events_, 2) << "the handle stopped at its fixed point";
  EXPECT_EQ(curve_block_1.nodes[j].out_weight, 1.0f) << "the other factor";

  // Shown again after the release: the handle lights up where it was left.
  const std::array<int, 2> over1 = row_pixel(1);
  ev().move(over1[0], over1[1]);
  EXPECT_EQ(handle_tool_state.grabbed_tangent, 1);
  expect_rgb_row(画点G.rows[1], colour_yellow);
  expect_d3(d3c(画点G.rows[1][0]), m[0].at(w), 2e-5, "the handle at its factor");

  apply_and_check_curve(mo, k);
}

// The drag in other views and objects, of either handle of an inner node
// and of the one handle of a first and a last node, pressed on the handle
// or beside it.
struct TangentCase {
  const char* name;
  th::View3DDesc (*view)();
  Mat m;
  int path;
  int node;    // -1: the last
  int handle;  // 1 the in handle, 2 the out handle
  std::array<int, 2> offset;
};
void PrintTo(const TangentCase& c, std::ostream* os) { *os << c.name; }

class TangentDragCases : public HandleTangentDrag, public ::testing::WithParamInterface<TangentCase> {};

TEST_P(TangentDragCases, HandleSlidesAlongItsLineAndTheFactorShapesItsSection) {
  const TangentCase& c = GetParam();
  make_view_file(c.view());
  MeshObject mo = make_curve_shape(l_shape(), c.m, false, 0);
  start_curve_edit(mo, 2);
  const int k = c.path;
  const int j = c.node < 0 ? overlay_curve(k).isize - 1 : c.node;
  const std::array<TangentModel, 2> m = show_tangents(k, j);
  const std::vector<int> shown = tangent_handles_of(tangent_case_of(j, overlay_curve(k).isize));
  ASSERT_NE(std::find(shown.begin(), shown.end(), c.handle), shown.end());
  const std::vector<卍Vector> other = overlay_curve(1 - k).samples;

  const double w = drag_tangent(mo, k, j, c.handle, handle_steps(m[std::size_t(c.handle - 1)], kMoves), c.offset);
  EXPECT_NE(w, 1.0);
  EXPECT_TRUE(same_points(overlay_curve(1 - k).samples, other)) << "the other curve";
  apply_and_check_curve(mo, k);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, TangentDragCases,
    ::testing::Values(TangentCase{"InHandleAlongAColumn", close_top_view, identity_mat(), 0, 2, 1, {0, 0}},
                      TangentCase{"OutHandleOfAnInnerNode", close_top_view, identity_mat(), 1, 2, 2, {0, 0}},
                      TangentCase{"PressedBesideTheHandle", close_top_view, identity_mat(), 1, 1, 2, {2, -2}},
                      TangentCase{"FirstNodeTiltedView", tilted_view, identity_mat(), 0, 0, 2, {0, 0}},
                      TangentCase{"LastNodePerspectiveView", perspective_view, identity_mat(), 1, -1, 1, {1, 0}},
                      TangentCase{"RotatedObject", close_top_view, rotated_mat(), 1, 2, 1, {0, 0}},
                      TangentCase{"UnevenlyScaledTiltedView", tilted_view, sheared_mat(), 1, 1, 2, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace handle_test
