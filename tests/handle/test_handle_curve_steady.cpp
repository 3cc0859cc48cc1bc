// A curve node stays with the mouse in every view: events at a still mouse
// move nothing, and one long move and many small ones to the same pixel
// give the same edit. Checked for an inner node, an end node that ends the
// chain (plane mode 0, three paths) and the corner two paths share in plane
// mode -1 (which carries the neighbouring path's curve and vertices) in the
// top view, a tilted orthographic and a perspective view. A press (with its
// release) that does not move changes no node and no vertex, also on the
// other end of a curve whose end an earlier drag took off the path's plane,
// in plane modes -1 and 0, with one path and with three.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/handle/handle_curve_drag.h"

namespace handle_test {
namespace {

// A tolerance of 1e-4 of the scene's size (the edit grid's side).
constexpr double kSceneTol = 1e-4 * kEditNx;

// One bent row across the grid, as a path of its own.
ShapeCase one_row_shape() { return {"Row", {edit_row(4, 1, 7)}, {0.8f}, false, false, -1, 1}; }

// What an edit left: the nodes of every curve and every vertex.
struct EditState {
  std::vector<std::vector<D3>> nodes;
  std::vector<Co> verts;
};

double gap(const Co& a, const Co& b) { return dlen(d3(a) - d3(b)); }

// The largest distance between the same node, and between the same vertex,
// of two states.
struct Gaps {
  double node = 0, vertex = 0;
};
Gaps gaps(const EditState& a, const EditState& b) {
  Gaps g;
  EXPECT_EQ(a.nodes.size(), b.nodes.size());
  EXPECT_EQ(a.verts.size(), b.verts.size());
  for (std::size_t k = 0; k < a.nodes.size() && k < b.nodes.size(); ++k) {
    EXPECT_EQ(a.nodes[k].size(), b.nodes[k].size());
    for (std::size_t i = 0; i < a.nodes[k].size() && i < b.nodes[k].size(); ++i) {
      g.node = std::max(g.node, dlen(a.nodes[k][i] - b.nodes[k][i]));
    }
  }
  for (std::size_t v = 0; v < a.verts.size() && v < b.verts.size(); ++v) g.vertex = std::max(g.vertex, gap(a.verts[v], b.verts[v]));
  return g;
}

class CurveSteady : public HandleCurveDrag {
 protected:
  EditState state(const MeshObject& mo) const {
    EditState s;
    for (int k = 0; k < paths_.n; ++k) s.nodes.push_back(curve_tool_test::node_positions(overlay_curve(k)));
    s.verts = positions(mo);
    return s;
  }

  // The shape on a fresh object, the curve start in plane_mode, then the
  // mouse over node j of curve k (-1: the last). Result: the node's pixel.
  std::array<int, 2> begin(const MeshObject& mo, int paths, int plane_mode, int k, int j) {
    start_curve_edit(mo, paths, 0, plane_mode);
    ev().set_tool_args(0, plane_mode);
    const int node = j < 0 ? overlay_curve(k).isize - 1 : j;
    const std::array<int, 2> at = node_pixel(k, node);
    ev().move(at[0], at[1]);
    EXPECT_EQ(handle_tool_state.hovered_index, node);
    EXPECT_EQ(handle_tool_state.current_path, k);
    ev().redraw();
    return at;
  }
  void move_and_draw(const std::array<int, 2>& at, int dx, int dy) {
    ev().move(at[0] + dx, at[1] + dy);
    ev().redraw();
  }
};

// ---- Drags of one node in three views -------------------------------------------------------

struct SteadyCase {
  const char* name;
  th::View3DDesc (*view)();
  ShapeCase (*shape)();
  int plane_mode;
  int path, node;  // node -1: the last
  int dx = 18, dy = 12;  // where the drag ends, in pixels from the press
};
void PrintTo(const SteadyCase& c, std::ostream* os) { *os << c.name; }

class SteadyDrag : public CurveSteady, public ::testing::WithParamInterface<SteadyCase> {
 protected:
  MeshObject make_case() {
    make_view_file(GetParam().view());
    return make_curve_shape(GetParam().shape(), identity_mat(), false, 0);
  }
  std::array<int, 2> begin_case(const MeshObject& mo) {
    const SteadyCase& c = GetParam();
    return begin(mo, c.shape().paths, c.plane_mode, c.path, c.node);
  }
};

// The mouse to the case's end pixel (18 across and 12 up from the press
// unless the case says otherwise), then ten more events and the release
// there.
TEST_P(SteadyDrag, FurtherEventsAtAStillMouseMoveNothing) {
  const SteadyCase& c = GetParam();
  const MeshObject mo = make_case();
  const std::array<int, 2> at = begin_case(mo);
  ev().press(LEFTMOUSE);
  ev().redraw();
  move_and_draw(at, c.dx, c.dy);
  const EditState moved = state(mo);
  for (int i = 0; i < 10; ++i) move_and_draw(at, c.dx, c.dy);
  ev().release(LEFTMOUSE);
  const Gaps g = gaps(moved, state(mo));
  EXPECT_LE(g.node, kSceneTol) << "nodes drifted";
  EXPECT_LE(g.vertex, kSceneTol) << "vertices drifted";
}

// One move to the case's end pixel, and 1-pixel moves to the same pixel
// (a staircase), each on its own object: the same nodes, the same vertices
// after the release and after the apply.
TEST_P(SteadyDrag, OneLongMoveAndManySmallOnesEndAlike) {
  const SteadyCase& c = GetParam();
  const MeshObject fast = make_case();
  const std::array<int, 2> at = begin_case(fast);
  ev().press(LEFTMOUSE);
  move_and_draw(at, c.dx, c.dy);
  ev().release(LEFTMOUSE);
  const EditState fast_drag = state(fast);
  Δ应用曲线1块(nullptr, fast.object(), 0, -1);
  const EditState fast_apply = state(fast);

  const MeshObject slow = make_curve_shape(GetParam().shape(), identity_mat(), false, 0);
  ASSERT_EQ(begin_case(slow), at);
  ev().press(LEFTMOUSE);
  const int ax = std::abs(c.dx), ay = std::abs(c.dy);
  int dx = 0, dy = 0;
  for (int i = 0; i < ax + ay; ++i) {
    // A staircase along the line to the end pixel: the step that keeps
    // nearer to it.
    const bool up = dx == ax || (dy < ay && (2 * dy + 1) * ax < (2 * dx + 1) * ay);
    (up ? dy : dx) += 1;
    move_and_draw(at, c.dx < 0 ? -dx : dx, c.dy < 0 ? -dy : dy);
  }
  ASSERT_EQ(dx, ax);
  ASSERT_EQ(dy, ay);
  ev().release(LEFTMOUSE);
  const Gaps drag_gaps = gaps(fast_drag, state(slow));
  EXPECT_LE(drag_gaps.node, kSceneTol) << "nodes after the drags";
  EXPECT_LE(drag_gaps.vertex, kSceneTol) << "vertices after the drags";
  Δ应用曲线1块(nullptr, slow.object(), 0, -1);
  const Gaps apply_gaps = gaps(fast_apply, state(slow));
  EXPECT_LE(apply_gaps.vertex, kSceneTol) << "vertices after the applies";
}

INSTANTIATE_TEST_SUITE_P(
    Views, SteadyDrag,
    ::testing::Values(SteadyCase{"InnerNodeTop", top_view, l_shape, 0, 0, 2},
                      SteadyCase{"InnerNodeTilted", tilted_view, l_shape, 0, 0, 2},
                      SteadyCase{"InnerNodePerspective", perspective_view, l_shape, 0, 0, 2},
                      SteadyCase{"ChainEndTop", top_view, u_shape, 0, 2, -1},
                      SteadyCase{"ChainEndTilted", tilted_view, u_shape, 0, 2, -1},
                      SteadyCase{"ChainEndPerspective", perspective_view, u_shape, 0, 2, -1},
                      SteadyCase{"CornerTop", top_view, l_shape, -1, 0, -1},
                      SteadyCase{"CornerTilted", tilted_view, l_shape, -1, 0, -1},
                      SteadyCase{"CornerPerspective", perspective_view, l_shape, -1, 0, -1},
                      // Straight up: the corner passes through the line of
                      // path 0's first and middle vertex.
                      SteadyCase{"CornerTopUp", top_view, l_shape, -1, 0, -1, 0, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Presses that do not move ---------------------------------------------------------------

struct PressCase {
  const char* name;
  th::View3DDesc (*view)();
  ShapeCase (*shape)();
  int plane_mode;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class EndAfterEnd : public CurveSteady, public ::testing::WithParamInterface<PressCase> {
 protected:
  // The start, path 0's last node pressed and released where it is (no
  // node, no vertex changed), then dragged off the path's plane and
  // released; last the mouse over path 0's first node.
  MeshObject drag_last_node_off() {
    const PressCase& c = GetParam();
    make_view_file(c.view());
    MeshObject mo = make_curve_shape(c.shape(), identity_mat(), false, 0);
    begin(mo, c.shape().paths, c.plane_mode, 0, -1);
    const EditState started = state(mo);
    ev().press(LEFTMOUSE);
    ev().redraw();
    ev().release(LEFTMOUSE);
    ev().redraw();
    const Gaps g = gaps(started, state(mo));
    EXPECT_EQ(g.node, 0.0) << "a press after the start moved nodes";
    EXPECT_EQ(g.vertex, 0.0) << "a press after the start moved vertices";

    const std::array<int, 2> last = node_pixel(0, overlay_curve(0).isize - 1);
    ev().press(LEFTMOUSE);
    for (int i = 1; i <= 4; ++i) move_and_draw(last, -2 * i, 3 * i);
    ev().release(LEFTMOUSE);
    ev().redraw();

    first_ = node_pixel(0, 0);
    ev().move(first_[0], first_[1]);
    ev().redraw();
    EXPECT_EQ(handle_tool_state.hovered_index, 0);
    EXPECT_EQ(handle_tool_state.current_path, 0);
    return mo;
  }
  std::array<int, 2> first_{};
};

// Neither press changes a node or a vertex.
TEST_P(EndAfterEnd, PressWithoutMoveChangesNoNodeAndNoVertex) {
  const MeshObject mo = drag_last_node_off();
  const EditState dragged = state(mo);
  ev().press(LEFTMOUSE);
  ev().redraw();
  ev().release(LEFTMOUSE);
  const Gaps g = gaps(dragged, state(mo));
  EXPECT_EQ(g.node, 0.0) << "a press on the other end moved nodes";
  EXPECT_EQ(g.vertex, 0.0) << "a press on the other end moved vertices";
}

// The first node moved by one pixel: the curve's plane still goes through
// the path's vertices, so the inner nodes, which lie on it, stay; the
// other curves and the mesh are not touched (the first node is linked to
// no other path).
TEST_P(EndAfterEnd, FirstMoveOfTheOtherEndKeepsTheInnerNodes) {
  const MeshObject mo = drag_last_node_off();
  const EditState dragged = state(mo);
  ev().press(LEFTMOUSE);
  ev().redraw();
  move_and_draw(first_, 0, 1);
  ev().release(LEFTMOUSE);
  const EditState moved = state(mo);
  double inner = 0;
  for (std::size_t i = 1; i + 1 < moved.nodes[0].size(); ++i) {
    inner = std::max(inner, dlen(moved.nodes[0][i] - dragged.nodes[0][i]));
  }
  EXPECT_LE(inner, kSceneTol) << "the inner nodes jumped";
  EXPECT_EQ(dlen(moved.nodes[0].back() - dragged.nodes[0].back()), 0.0) << "the other end";
  EXPECT_GT(dlen(moved.nodes[0].front() - dragged.nodes[0].front()), 0.0) << "the grabbed node";
  for (std::size_t k = 1; k < moved.nodes.size(); ++k) {
    for (std::size_t i = 0; i < moved.nodes[k].size(); ++i) {
      EXPECT_EQ(dlen(moved.nodes[k][i] - dragged.nodes[k][i]), 0.0) << "curve " << k << " node " << i;
    }
  }
  EXPECT_EQ(gaps(dragged, moved).vertex, 0.0) << "vertices";
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EndAfterEnd,
    ::testing::Values(PressCase{"OnePathPlaneMode0Tilted", tilted_view, one_row_shape, 0},
                      PressCase{"OnePathPlaneModeMinus1Tilted", tilted_view, one_row_shape, -1},
                      PressCase{"ThreePathsPlaneMode0Tilted", tilted_view, u_shape, 0},
                      PressCase{"ThreePathsPlaneModeMinus1Tilted", tilted_view, u_shape, -1},
                      PressCase{"OnePathPlaneMode0Perspective", perspective_view, one_row_shape, 0},
                      PressCase{"OnePathPlaneModeMinus1Perspective", perspective_view, one_row_shape, -1},
                      PressCase{"ThreePathsPlaneMode0Perspective", perspective_view, u_shape, 0},
                      PressCase{"ThreePathsPlaneModeMinus1Perspective", perspective_view, u_shape, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace handle_test
