// The curve edit with its handles, through the exports in the order the
// script side calls them: the curve sizing, the start, a redraw, then the
// steps of the handle tool for every window event with a redraw after each
// (hover a node, press, move, release), and the apply. An inner node slides
// on its path's plane, an end node in the plane through it facing the
// viewer; the curve, its face and, in plane mode -1, the neighbouring
// path's curve and vertices follow at every event; the apply puts the
// dragged path on its rebuilt curve.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/handle/handle_curve_drag.h"
#include "tests/support/capture.h"

namespace handle_test {
namespace {

// The top view: 6.25 pixels per unit across, 3.125 up.
D3 top_view_point(int px, int py) { return {(px - 100) / 6.25, (py - 50) / 3.125, 0.0}; }

const std::vector<PixelStep> kSteps = {{4, 0}, {9, 3}, {-6, 7}, {12, -5}};

TEST_F(HandleCurveDrag, InnerNodeFollowsTheMouseOnItsPlaneAndTheApplyTakesTheRebuiltCurve) {
  MeshObject mo = make_curve_shape(l_shape(), identity_mat(), false, 0);
  start_curve_edit(mo, 2);
  // Seven points a path, a node on every second: nodes 0 to 3, five
  // samples a section.
  ASSERT_EQ(curve_block_0.isize, 4);
  ASSERT_EQ(curve_block_0.samples.size(), 16u);
  const std::vector<D3> nodes = curve_tool_test::node_positions(curve_block_0);
  const std::vector<卍Vector> other = curve_block_1.samples;
  const std::array<int, 2> press = node_pixel(0, 2);

  CurveDrag d;
  d.path = 0;
  d.node = 2;
  d.steps = kSteps;
  const D3 end = drag(mo, d);

  // In the top view the node has moved by the mouse's world movement.
  const PixelStep last = kSteps.back();
  const D3 moved = top_view_point(press[0] + last.dx, press[1] + last.dy) - top_view_point(press[0], press[1]);
  expect_d3(end, nodes[2] + moved, 1e-5, "the node");
  EXPECT_GT(dlen(moved), 1.0);
  for (int q : {0, 1, 3}) expect_d3(d3c(curve_block_0.nodes[q].position), nodes[std::size_t(q)], 0.0, "another node");
  EXPECT_TRUE(same_points(curve_block_1.samples, other)) << "the other curve";

  apply_and_check_curve(mo, 0);
}

// Plane mode -1: the corner shared by the two paths is dragged; at every
// event the neighbouring curve goes through it and path 1's vertices lie
// evenly on that curve. After the release and the apply the corner vertex
// is on both curves.
TEST_F(HandleCurveDrag, SharedEndNodeCarriesTheNeighbourInPlaneModeMinus1) {
  MeshObject mo = make_curve_shape(l_shape(), identity_mat(), false, 0);
  start_curve_edit(mo, 2, 0, -1);
  const int corner = path(0).back();
  ASSERT_EQ(corner, path(1).front());
  const D3 g0 = d3c(bezier2_front(curve_block_0)->position);
  const std::array<int, 2> press = node_pixel(0, 3);

  CurveDrag d;
  d.plane_mode = -1;
  d.carries = true;
  d.steps = kSteps;
  const D3 end = drag(mo, d);
  const PixelStep last = kSteps.back();
  expect_d3(end, g0 + top_view_point(press[0] + last.dx, press[1] + last.dy) - top_view_point(press[0], press[1]),
            1e-5, "the corner node");

  apply_and_check_curve(mo, 0);
  const D3 at = d3(vertex_positions(mo)[std::size_t(corner)]);
  expect_d3(at, end, 1e-5, "the corner vertex");
  expect_d3(at, d3c(curve_block_0.samples.back()), 1e-5, "on curve 0");
  expect_d3(at, d3c(curve_block_1.samples.front()), 1e-5, "on curve 1");
}

// Three paths in plane mode 0, path 0 with a node off its plane (vertex 2
// lifted; the plane goes through vertices 0, 3 and 6). Its last node, the
// point the loaded pointers give the plane, is dragged: the plane goes
// through the other end instead, so the first move flattens the lifted
// node onto it and the grabbed node follows the mouse.
TEST_F(HandleCurveDrag, EndNodeTheLoadedPlaneGoesThroughFlattensTheCurveThroughTheOtherEnd) {
  const ShapeCase shape = u_shape();
  th::MeshDesc desc = th::grid_desc(kEditNx, kEditNx);
  desc.verts = bent_positions(shape, 0.0f, true);
  const int lifted = shape.sides[0][2];
  desc.verts[std::size_t(lifted)][2] += 0.5f;
  MeshObject mo = make(desc, chain_of(shape));
  start_curve_edit(mo, 3);
  ASSERT_EQ(curve_block_0.isize, 4);
  ASSERT_GT(curve_block_0.nodes[1].position.z, 0.4f);
  CurveDrag d;
  d.steps = kSteps;
  drag(mo, d);
  EXPECT_NEAR(curve_block_0.nodes[1].position.z, 0.0f, 1e-6) << "the lifted node on the plane";
}

// A neighbouring path of two vertices: its curve is the segment between
// its two nodes, and the write-back puts the path's two vertices on them.
TEST_F(HandleCurveDrag, TwoNodeNeighbourTakesTheNodePositions) {
  const ShapeCase shape{"ShortL", {edit_row(1, 7, 1), edit_col(1, 1, 2)}, {0.8f, 0.0f}, false, false, -1, 2};
  MeshObject mo = make_curve_shape(shape, moved_mat(), false, 0);
  start_curve_edit(mo, 2, 0, -1);
  ASSERT_EQ(curve_block_1.isize, 2);
  const std::array<int, 2> at = node_pixel(0, 3);
  ev().set_tool_args(0, -1);
  ev().move(at[0], at[1]);
  ev().press(LEFTMOUSE);
  ASSERT_EQ(handle_tool_state.grabbed_index, 3);
  const Co far_end = vertex_positions(mo)[std::size_t(path(1).back())];
  for (const PixelStep& step : kSteps) {
    SCOPED_TRACE(step.dx);
    ev().move(at[0] + step.dx, at[1] + step.dy);
    const std::vector<Co> now = vertex_positions(mo);
    expect_d3(d3c(curve_block_1.nodes[0].position), d3c(bezier2_front(curve_block_0)->position), 0.0, "carried");
    for (int i = 0; i < 2; ++i) {
      expect_d3(d3(to_world(moved_mat(), now[std::size_t(path(1)[std::size_t(i)])])),
                d3c(curve_block_1.nodes[i].position), 1e-5, "vertex " + std::to_string(i));
    }
    EXPECT_EQ(now[std::size_t(path(1).back())], far_end);
  }
  ev().release(LEFTMOUSE);
}

// What a curve drag does under other plane modes, path sets, objects and
// views.
struct CurveDragCase {
  const char* name;
  ShapeCase shape;
  int source;
  Mat m;
  bool key;
  th::View3DDesc (*view)();
  CurveDrag drag;
};
void PrintTo(const CurveDragCase& c, std::ostream* os) { *os << c.name; }

CurveDrag inner(int path, int node, int plane_mode = 0, double tol = 1e-5) {
  CurveDrag d;
  d.path = path;
  d.node = node;
  d.plane_mode = plane_mode;
  d.steps = kSteps;
  d.tol = tol;
  return d;
}
CurveDrag end_node(int path, int node, int plane_mode, int auto_axis = 0, bool carries = false, double tol = 1e-5) {
  CurveDrag d = inner(path, node, plane_mode, tol);
  d.auto_axis = auto_axis;
  d.carries = carries;
  return d;
}
// The corner of an L's two paths in plane mode -1.
CurveDrag corner(double tol = 1e-5) { return end_node(0, -1, -1, 0, true, tol); }

const char kRefusalLine[] =
    "★★★ ΔΔ拖乚: the object's world matrix has no inverse: the neighbouring path's vertices not written\n";

int count_of(const std::string& text, const std::string& line) {
  int n = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size())) ++n;
  return n;
}

class CurveDragCases : public HandleCurveDrag, public ::testing::WithParamInterface<CurveDragCase> {};

TEST_P(CurveDragCases, NodeFollowsByOffsetAndThePathsFollowTheirCurves) {
  const CurveDragCase& c = GetParam();
  make_view_file(c.view());
  MeshObject mo = make_curve_shape(c.shape, c.m, c.key, c.source);
  start_curve_edit(mo, c.shape.paths, c.source, c.drag.plane_mode, c.drag.auto_axis);
  const int k = c.drag.path;
  const int n = overlay_curve(k).isize;
  const int j = c.drag.node < 0 ? n - 1 : c.drag.node;
  const int kn = j == 0 ? k - 1 : k + 1;
  std::vector<std::vector<卍Vector>> samples;
  for (int p = 0; p < 4; ++p) samples.push_back(overlay_curve(p).samples);
  const MeshBytes bytes = mesh_bytes(mo, c.key);
  const bool singular = tool_object_matrix_singular;
  EXPECT_EQ(singular, !c.drag.written);
  const D3 g0 = d3c(overlay_curve(k).nodes[j].position);

  test_support::ConsoleCapture console;
  const D3 end = drag(mo, c.drag);
  console.finish();
  EXPECT_EQ(count_of(console.out(), kRefusalLine), singular ? 1 : 0) << console.out();
  EXPECT_GT(dlen(end - g0), 0.3) << "the node moved";
  for (int p = 0; p < 4; ++p) {
    if (p != k && !(c.drag.carries && p == kn)) {
      EXPECT_TRUE(same_points(overlay_curve(p).samples, samples[std::size_t(p)])) << p;
    }
  }
  if (c.drag.auto_axis != 0) {
    const D3 normal = d3f(网传G.blocks[k].plane_normal);
    expect_d3(normal, nearest_axis(normal), 0.0, "the path's normal is an axis");
  }
  expect_only_positions_changed(mo, c.key, bytes);

  if (singular) {
    const std::vector<Co> pre = positions(mo);
    Δ应用曲线1块(nullptr, mo.object(), 0, -1);
    EXPECT_EQ(positions(mo), pre) << "the apply writes nothing either";
    return;
  }
  apply_and_check_curve(mo, k);
  if (c.drag.carries) {
    const Co at = to_world(c.m, positions(mo)[std::size_t(j == 0 ? path(k).front() : path(k).back())]);
    expect_d3(d3(at), end, 2e-4, "the corner vertex on the dragged curve");
    const 卍贝兹2次& nb = overlay_curve(kn);
    expect_d3(d3(at), d3c(j == 0 ? nb.samples.back() : nb.samples.front()), 2e-4, "and on the neighbour's");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Variants, CurveDragCases,
    ::testing::Values(
        CurveDragCase{"PlaneMode0TwoPathsAutoAxis", l_shape(), 0, identity_mat(), false, top_view, end_node(1, -1, 0, 1)},
        CurveDragCase{"ThreePathsLastNodeTiltedView", u_shape(), 0, identity_mat(), false, tilted_view, end_node(2, -1, 0)},
        CurveDragCase{"ThreePathsFirstNode", u_shape(), 0, identity_mat(), false, tilted_view, end_node(0, 0, 0)},
        CurveDragCase{"PlaneModeMinus1UnlinkedEnd", l_shape(), 0, identity_mat(), false, tilted_view,
                      end_node(0, 0, -1)},
        CurveDragCase{"FourPathsInnerNode", ring_shape(), 0, identity_mat(), false, top_view, inner(2, 1)},
        CurveDragCase{"FourPathsCorner", ring_shape(), 0, identity_mat(), false, tilted_view, end_node(1, -1, -1, 0, true)},
        CurveDragCase{"SeparateChains", two_rows_shape(), 1, identity_mat(), false, top_view, end_node(0, -1, -1)},
        CurveDragCase{"MovedObject", l_shape(), 0, moved_mat(), false, top_view, corner()},
        CurveDragCase{"RotatedObject", l_shape(), 0, rotated_mat(), false, top_view, corner()},
        CurveDragCase{"UnevenlyScaledInnerNode", l_shape(), 0, sheared_mat(), false, tilted_view, inner(0, 1)},
        CurveDragCase{"UnevenlyScaledCorner", l_shape(), 0, sheared_mat(), false, tilted_view, corner()},
        CurveDragCase{"ShapeKey", l_shape(), 0, identity_mat(), true, top_view, corner()},
        CurveDragCase{"SingularObjectMatrix", l_shape(), 0, flat_z_mat(), false, top_view,
                      [] {
                        CurveDrag d = corner();
                        d.written = false;
                        return d;
                      }()},
        CurveDragCase{"TiltedView", l_shape(), 0, identity_mat(), false, tilted_view, corner()},
        CurveDragCase{"PerspectiveView", l_shape(), 0, identity_mat(), false, perspective_view, corner(1e-4)},
        CurveDragCase{"PerspectiveViewInnerNode", l_shape(), 0, identity_mat(), false, perspective_view,
                      inner(1, 1, 0, 1e-4)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace handle_test
