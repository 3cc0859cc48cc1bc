// The curve apply's choice of paths (the handle tool's last hit path and
// the block argument; curve k always goes onto path k), the two-node curve
// copied onto a two-vertex path, and the applies that write nothing: a
// world matrix without an inverse, curves not built on the collected
// paths. Every apply first takes the object's current world matrix.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/arc/apply_choice.h"
#include "tests/curve_tool/curve_fixture.h"

namespace curve_tool_test {
namespace {

using test_support::ConsoleCapture;

const char kSingularLine[] = "★★★ 应用曲线: the object's world matrix has no inverse: nothing applied\n";
const char kNotBuiltLine[] = "★★ 应用曲线: the curves were not built on the collected paths: nothing applied\n";

void expect_tool_matrix_is(const Mat& m) {
  EXPECT_EQ(std::memcmp(tool_object_matrix.m, m.data(), sizeof(float) * 16), 0) << "tool_object_matrix";
}

// ---- Which paths are applied --------------------------------------------------------------------

class CurveApplyChoice : public ApplyChoiceTest<CurveTest> {
 protected:
  int start_rows(const MeshObject& mo) override { return start_curves(mo, 1); }
  std::vector<卍Vector>& samples_of(int k) override { return overlay_curve(k).samples; }
  void apply_block(const MeshObject& mo, int block) override { apply_curves(mo, block); }
};

// current_curve is NULL throughout: the apply takes curve k for path k
// whatever it names.
TEST_P(CurveApplyChoice, AppliesExactlyTheChosenPathsFromTheirOwnCurves) {
  ASSERT_NO_FATAL_FAILURE(start_edit(transformed_mat()));
  current_curve = nullptr;
  for (int k = 0; k < 4; ++k) ASSERT_GT(overlay_curve(k).isize, 2) << k;
  expect_chosen_applied(2e-4f);
}

// The handle tool leaves current_curve on the curve it last dragged, which
// need not be the hit path's: path k still takes curve k.
TEST_P(CurveApplyChoice, CurrentCurveNamingAnotherCurveChangesNothing) {
  ASSERT_NO_FATAL_FAILURE(start_edit(transformed_mat()));
  const int hit = GetParam().current_path;
  current_curve = &overlay_curve(hit >= 0 ? (hit + 1) % 4 : 3);
  expect_chosen_applied(2e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurveApplyChoice,
    ::testing::Values(ChoiceCase{"FourAll", 4, -1, -1, {0, 1, 2, 3}}, ChoiceCase{"FourBlock0", 4, -1, 0, {0, 1, 2, 3}},
                      ChoiceCase{"FourBlock1", 4, -1, 1, {0, 1, 2, 3}}, ChoiceCase{"ThreeAll", 3, -1, -1, {0, 1, 2}},
                      ChoiceCase{"TwoAll", 2, -1, -1, {0, 1}}, ChoiceCase{"TwoBlock0", 2, -1, 0, {0, 1}},
                      ChoiceCase{"TwoBlock2", 2, -1, 2, {0, 1}}, ChoiceCase{"OneBlock1", 1, -1, 1, {0}},
                      ChoiceCase{"Hit0All", 4, 0, -1, {0}}, ChoiceCase{"Hit0Block0", 4, 0, 0, {0}},
                      ChoiceCase{"Hit0Block1", 4, 0, 1, {}}, ChoiceCase{"Hit1Block1", 4, 1, 1, {1}},
                      ChoiceCase{"Hit1Block0", 4, 1, 0, {}}, ChoiceCase{"Hit2Block0", 4, 2, 0, {2}},
                      ChoiceCase{"Hit3Block7", 4, 3, 7, {3}}, ChoiceCase{"Hit3OfTwoPaths", 2, 3, -1, {}},
                      ChoiceCase{"Hit1OfOnePath", 1, 1, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A path of two vertices ----------------------------------------------------------------------

// Its curve is the straight segment of two nodes on its vertices; the apply
// copies the nodes (as the handle tool left them) onto the two vertices,
// back in object space.
TEST_F(CurveTest, TwoVertexPathTakesItsTwoNodes) {
  const Mat m = transformed_mat();
  MeshObject mo = make(th::grid_desc(4, 3), th::grid_row(4, 0, 0, 4), m);
  th::select_chain(mo.mesh, th::grid_row(4, 2, 0, 1));
  size_curves();
  ASSERT_EQ(start_curves(mo, 1), 1);
  ASSERT_EQ(网传G.i路径数, 2);
  const std::vector<int> path = 网传G.blocks[1].path_rows[0];
  ASSERT_EQ(path.size(), 2u);
  卍贝兹2次& curve = curve_block_1;
  EXPECT_EQ(curve.placed_nodes, 2);
  ASSERT_EQ(curve.isize, 2);
  ASSERT_EQ(curve.samples.size(), 2u);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const Co world = to_world(m, mo.mesh.co(path[std::size_t(k)]));
    expect_co(curve.nodes[k].position, world, 1e-5f);
    expect_co(curve.samples[std::size_t(k)], world, 1e-5f);
    EXPECT_EQ(*bool2_at(curve.node_flags, k), 1);
  }
  EXPECT_EQ(curve.line_set.polylines_used, 1);

  // The handle tool moved both nodes.
  const Co p{1.25f, -0.5f, 2.0f}, q{3.5f, 1.0f, -0.75f};
  curve_node_set_position(curve.nodes[0], 卍Vector{p[0], p[1], p[2], 0});
  curve_node_set_position(curve.nodes[1], 卍Vector{q[0], q[1], q[2], 0});
  current_curve = &curve_block_0;
  const std::vector<Co> before = vertex_positions(mo);
  apply_curves(mo);
  const std::vector<Co> after = vertex_positions(mo);
  expect_co(to_world(m, after[std::size_t(path[0])]), p, 1e-4f);
  expect_co(to_world(m, after[std::size_t(path[1])]), q, 1e-4f);
  std::set<int> written(path.begin(), path.end());
  for (int v : 网传G.blocks[0].path_rows[0]) written.insert(v);
  expect_untouched_except(before, after, written, "outside the paths");
}

// ---- Applies that write nothing ---------------------------------------------------------------


enum class Before { curve_start, arc_start_after, refused_curve_start_after, arc_start_only };

struct RefusalCase {
  const char* name;
  Before before;
  Mat obmat_at_apply;
  const char* line;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class CurveApplyRefusal : public CurveTest, public ::testing::WithParamInterface<RefusalCase> {};

// A patch of four paths on a 6 x 6 grid, one side bent, so that an apply
// would move paths and rows. Neither this mesh nor, for a refused start,
// the other one is written; the matrix is taken all the same.
TEST_P(CurveApplyRefusal, WritesNothingAndSaysSo) {
  const RefusalCase& c = GetParam();
  th::MeshDesc d = th::grid_desc(6, 6);
  for (int j = 2; j <= 4; ++j) d.verts[std::size_t(th::grid_vertex(6, 5, j))][2] = 0.3f * float(j - 1);
  MeshObject mo = make(d, th::grid_patch_boundary(6, 1, 1, 4), moved_mat(), true);
  MeshObject other = make(th::grid_desc(6, 6), th::grid_row(6, 0, 0, 1));
  {
    ConsoleCapture quiet;
    if (c.before != Before::arc_start_only) {
      ASSERT_EQ(start_curves(mo, 0), 1);
    }
    if (c.before == Before::arc_start_after || c.before == Before::arc_start_only) {
      ASSERT_EQ(start(mo, 0), 1);
    }
    if (c.before == Before::refused_curve_start_after) {
      ASSERT_EQ(start_curves(other, 1), 0);
    }
  }
  th::set_obmat(mo.ob, c.obmat_at_apply);
  const std::vector<std::byte> mesh_before = mo.mesh.mvert.snapshot();
  const std::vector<std::byte> other_before = other.mesh.mvert.snapshot();
  ConsoleCapture console;
  apply_curves(mo);
  EXPECT_TRUE(mo.mesh.mvert.unchanged_except(mesh_before));
  EXPECT_TRUE(other.mesh.mvert.unchanged_except(other_before));
  EXPECT_EQ(console.out(), c.line);
  expect_tool_matrix_is(c.obmat_at_apply);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurveApplyRefusal,
    ::testing::Values(
        RefusalCase{"ZeroScaleX", Before::curve_start, zero_scale_x_mat(), kSingularLine},
        RefusalCase{"AllZero", Before::curve_start, {}, kSingularLine},
        RefusalCase{"FlatZ", Before::curve_start, flat_z_mat(), kSingularLine},
        RefusalCase{"NaN", Before::curve_start, nan_mat(), kSingularLine},
        RefusalCase{"ArcStartLast", Before::arc_start_after, moved_mat(), kNotBuiltLine},
        RefusalCase{"RefusedCurveStartLast", Before::refused_curve_start_after, moved_mat(), kNotBuiltLine},
        RefusalCase{"ArcStartOnly", Before::arc_start_only, moved_mat(), kNotBuiltLine}),
    [](const auto& info) { return std::string(info.param.name); });

// The apply takes the object's world matrix as it is now, not as the start
// copied it: the positions come back into object space through it.
TEST_F(CurveTest, ApplyUsesTheCurrentWorldMatrix) {
  MeshObject mo = make(grid_with_row(6, 1, 0, arc_row(7, 3, -1, 3.1622777f, 2.819842, 0.321751)),
                       th::grid_row(6, 0, 0, 6), moved_mat());
  ASSERT_EQ(start_curves(mo, 1), 1);
  const std::vector<int> path = 网传G.blocks[0].path_rows[0];
  const Polyline curve(curve_block_0.samples);
  const Mat later = transformed_mat();
  th::set_obmat(mo.ob, later);
  apply_curves(mo);
  expect_tool_matrix_is(later);
  expect_evenly_on(curve, path_world(later, vertex_positions(mo), path), 2e-4, "path");
}

// Before any start: nothing is collected, nothing written, nothing said.
TEST_F(CurveTest, ApplyBeforeAnyStartWritesNothing) {
  MeshObject mo = make(th::grid_desc(4, 4), th::grid_patch_boundary(4, 0, 0, 4), moved_mat(), true);
  const std::vector<std::byte> before = mo.mesh.mvert.snapshot();
  ConsoleCapture console;
  apply_curves(mo);
  EXPECT_TRUE(mo.mesh.mvert.unchanged_except(before));
  EXPECT_EQ(console.out(), "");
  expect_tool_matrix_is(moved_mat());
}

}  // namespace
}  // namespace curve_tool_test
