// The curve drag where the records or the object leave it less to work
// with: an end node grabbed by the press that loads its path, links the
// records do not hold, and an object matrix without an inverse over two
// drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/handle/handle_curve_drag.h"
#include "tests/support/capture.h"

namespace handle_test {
namespace {

const std::vector<PixelStep> kSteps = {{5, 2}, {-3, 6}, {8, -4}};

// A press on an end node of another path than the loaded one (no move over
// it first) loads that path; the node stays where it is while the mouse
// does.
TEST_F(HandleCurveDrag, EndNodeDoesNotJumpAfterAGrabThatLoadsAnotherPath) {
  make_view_file(perspective_view());
  MeshObject mo = make_curve_shape(ring_shape(), identity_mat(), false, 0);
  start_curve_edit(mo, 4);
  // The last node of path 2 (its first is path 1's last, which the hit
  // test takes first).
  const int last = curve_block_2.isize - 1;
  const std::array<int, 2> first = node_pixel(0, 1), other = node_pixel(2, last);
  ev().move(first[0], first[1]);
  ev().move(first[0], first[1]);
  ASSERT_EQ(handle_tool_state.loaded_path, 0);
  const D3 grabbed = d3c(curve_block_2.nodes[last].position);
  ev().set_event(LEFTMOUSE, KM_PRESS, other[0], other[1]);
  ev().step();
  ASSERT_EQ(handle_tool_state.grabbed_index, last);
  ASSERT_EQ(handle_tool_state.loaded_path, 2);
  expect_d3(d3c(curve_block_2.nodes[last].position), grabbed, 1e-5, "the press");
  ev().move(other[0], other[1]);
  ev().move(other[0], other[1]);
  expect_d3(d3c(curve_block_2.nodes[last].position), grabbed, 1e-5, "no jump");
}

// A link the records do not hold ends the carry over there: the grabbed
// corner still follows the mouse, the neighbour's curve and every vertex
// stay.
struct LinkCase {
  const char* name;
  void (*drop)();
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class MissingLink : public HandleCurveDrag, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(MissingLink, EndsTheCarryOver) {
  MeshObject mo = make_curve_shape(l_shape(), identity_mat(), false, 0);
  start_curve_edit(mo, 2, 0, -1);
  GetParam().drop();
  const std::vector<卍Vector> neighbour = curve_block_1.samples;
  CurveDrag d;
  d.plane_mode = -1;
  d.steps = kSteps;
  drag(mo, d);
  EXPECT_TRUE(same_points(curve_block_1.samples, neighbour));
}

INSTANTIATE_TEST_SUITE_P(
    Links, MissingLink,
    ::testing::Values(LinkCase{"JoinedNode", [] { bezier2_front(curve_block_0)->joined_node = nullptr; }},
                      LinkCase{"PathPoint", [] { bezier2_front(curve_block_0)->path_point = nullptr; }},
                      LinkCase{"JointPoint", [] { 网传G.blocks[0].path_points.back().joint_point = nullptr; }},
                      LinkCase{"OwnerBlock", [] { 网传G.blocks[1].path_points.front().owner_block = nullptr; }},
                      LinkCase{"Owner", [] { curve_block_1.nodes[0].owner = nullptr; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Under an object matrix without an inverse the neighbour's curve follows,
// its vertices do not, and the console says so once in each drag.
TEST_F(HandleCurveDrag, SingularObjectMatrixWritesNoVertexAndSaysSoOncePerDrag) {
  MeshObject mo = make_curve_shape(l_shape(), flat_z_mat(), false, 0);
  start_curve_edit(mo, 2, 0, -1);
  ASSERT_TRUE(tool_object_matrix_singular);
  CurveDrag d;
  d.plane_mode = -1;
  d.carries = true;
  d.written = false;
  d.steps = kSteps;
  test_support::ConsoleCapture console;
  drag(mo, d);
  drag(mo, d);
  console.finish();
  const std::string line =
      "★★★ ΔΔ拖乚: the object's world matrix has no inverse: the neighbouring path's vertices not written\n";
  std::size_t count = 0;
  for (std::size_t at = console.out().find(line); at != std::string::npos; at = console.out().find(line, at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 2u) << console.out();
}

}  // namespace
}  // namespace handle_test
