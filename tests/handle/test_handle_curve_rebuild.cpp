// The rebuild a curve drag runs, on a curve record laid out by hand: the
// samples, handles, flags, arrows and handle points of its nodes as they
// stand; the per-section sample counts the curves share; a node at x = y = 0.
#include <gtest/gtest.h>

#include <vector>

#include "tests/handle/handle_curve_drag.h"
#include "tools/手柄Tarnix/curve_drag.h"

namespace handle_test {
namespace {

class CurveRebuild : public HandleCurveDrag {
 protected:
  // curve_block_0 with nodes at points, flags on every node, its handle
  // set sized as the curve sizing sizes it.
  卍贝兹2次& lay_out(const std::vector<D3>& points) {
    卍贝兹2次& c = curve_block_0;
    for (const D3& p : points) bezier2_append(c, 卍Vector{float(p.x), float(p.y), float(p.z), 0.0f});
    c.placed_nodes = c.isize;
    c.handle_set.capacity = 300;
    std::vector<int> all;
    for (int k = 0; k < c.isize; ++k) all.push_back(k);
    bool2_build_from_vector(c.node_flags, all, -1);
    return c;
  }
};

TEST_F(CurveRebuild, ThreeNodesAndFourSamplesASection) {
  卍贝兹2次& c = lay_out({{0, 0, 1}, {2, 1, 1}, {4, 0, 2}});
  rebuild_curve_path(c, 4);
  EXPECT_EQ(c.samples.size(), 9u);
  expect_curve_rebuilt(c, 4, "three nodes");
  EXPECT_EQ(c.line_set.polylines_used, 8);
}

// The counts of the sections that have one stay: a changed setting reaches
// only sections past them.
TEST_F(CurveRebuild, KeepsTheSectionCountsThatExist) {
  卍贝兹2次& c = lay_out({{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
  rebuild_curve_path(c, 4);
  ASSERT_EQ(c.samples.size(), 13u);
  rebuild_curve_path(c, 6);
  EXPECT_EQ(c.samples.size(), 13u);
  expect_curve_rebuilt(c, 4, "the counts kept");
}

// A node at x = y = 0 keeps its own handle entry (stored with 1e-5), so that
// entry j stays node j.
TEST_F(CurveRebuild, NodeAtTheOriginKeepsItsHandleEntry) {
  卍贝兹2次& c = lay_out({{-2, 1, 0}, {0, 0, 0.5}, {2, 1, 0}});
  rebuild_curve_path(c, 3);
  ASSERT_EQ(c.handle_set.used, 3);
  EXPECT_EQ(c.handle_set.points[1].x, 1e-5f);
  EXPECT_EQ(c.handle_set.points[1].y, 1e-5f);
  EXPECT_EQ(c.handle_set.points[1].z, 0.5f);
  EXPECT_EQ(c.handle_set.points[2].x, 2.0f);
}

}  // namespace
}  // namespace handle_test
