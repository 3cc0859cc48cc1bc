// The apply's choice of paths by the handle tool's last hit path and the
// block argument, and what it does with input it cannot use: a world
// matrix without an inverse, arcs that were not built on the collected
// paths, path points without coordinates, too few samples.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/arc/apply_choice.h"
#include "tests/arc/arc_apply_checks.h"

namespace arc_test {
namespace {

using test_support::ConsoleCapture;

const char kSingularLine[] = "★★★ 应用圆弧: the object's world matrix has no inverse: nothing applied\n";
const char kNotBuiltLine[] = "★★ 应用圆弧: the arcs were not built on the collected paths: nothing applied\n";
const char kNoCoordsLine[] = "★★ 应用圆弧: a path point has no coordinates: rows not moved\n";

void apply(const MeshObject& mo, int block = -1, int flag = 0) { Δ应用圆弧1块(nullptr, mo.object(), flag, block); }

// ---- Which paths are applied --------------------------------------------------------------------

class ArcApplyChoice : public ApplyChoiceTest<ArcTest> {
 protected:
  int start_rows(const MeshObject& mo) override { return start(mo, 1); }
  std::vector<卍Vector>& samples_of(int k) override { return overlay_arc(k).V丅圆点; }
  void apply_block(const MeshObject& mo, int block) override { apply(mo, block); }
};

// The blocks above the edit's path count keep the earlier collection's
// points.
TEST_P(ArcApplyChoice, AppliesExactlyTheChosenPaths) {
  ConsoleCapture straight_arcs;
  ASSERT_NO_FATAL_FAILURE(start_edit(rotated_mat()));
  expect_chosen_applied(1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArcApplyChoice,
    ::testing::Values(ChoiceCase{"FourAll", 4, -1, -1, {0, 1, 2, 3}}, ChoiceCase{"FourBlock0", 4, -1, 0, {0, 2, 3}},
                      ChoiceCase{"FourBlock1", 4, -1, 1, {1, 2, 3}}, ChoiceCase{"FourBlock2", 4, -1, 2, {2, 3}},
                      ChoiceCase{"ThreeAll", 3, -1, -1, {0, 1, 2}}, ChoiceCase{"TwoAll", 2, -1, -1, {0, 1}},
                      ChoiceCase{"TwoBlock0", 2, -1, 0, {0}}, ChoiceCase{"TwoBlock1", 2, -1, 1, {1}},
                      ChoiceCase{"TwoBlock2", 2, -1, 2, {}}, ChoiceCase{"OneAll", 1, -1, -1, {0}},
                      ChoiceCase{"OneBlock1", 1, -1, 1, {}}, ChoiceCase{"Hit0All", 4, 0, -1, {0}},
                      ChoiceCase{"Hit0Block0", 4, 0, 0, {0}}, ChoiceCase{"Hit0Block1", 4, 0, 1, {}},
                      ChoiceCase{"Hit1Block1", 4, 1, 1, {1}}, ChoiceCase{"Hit1Block0", 4, 1, 0, {}},
                      ChoiceCase{"Hit2Block0", 4, 2, 0, {2}}, ChoiceCase{"Hit3Block7", 4, 3, 7, {3}},
                      ChoiceCase{"Hit3OfTwoPaths", 2, 3, -1, {}}, ChoiceCase{"Hit2OfTwoPaths", 2, 2, 2, {}},
                      ChoiceCase{"Hit1OfOnePath", 1, 1, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The path of an earlier edit's last hit does not choose the paths of the
// next one: every start begins with -1.
TEST_F(ArcTest, ApplyAfterANewStartTakesEveryPath) {
  MeshObject mo = make(th::grid_desc(4, 6), {}, moved_mat());
  for (int j : {0, 2, 4, 6}) th::select_chain(mo.mesh, th::grid_row(4, j, 0, 4));
  ASSERT_EQ(start(mo, 1), 1);
  handle_tool_state.current_path = 3;
  th::clear_selection(mo.mesh);
  th::select_chain(mo.mesh, th::grid_row(4, 0, 0, 4));
  th::select_chain(mo.mesh, th::grid_row(4, 2, 0, 4));
  ASSERT_EQ(start(mo, 1), 1);
  EXPECT_EQ(handle_tool_state.current_path, -1);
  for (int k = 0; k < 2; ++k) {
    for (卍Vector& s : overlay_arc(k).V丅圆点) s.z += 1.0f;
  }
  apply(mo);
  for (int j : {0, 2}) EXPECT_NEAR(mo.mesh.co(th::grid_vertex(4, 2, j))[2], 1.0f, 1e-4f) << j;
}

// ---- Input the apply cannot use -----------------------------------------------------------------

// A patch of four paths on a 6 x 6 grid, side 1 bent, so that an apply would
// move paths and rows.
class ArcApplyPatch : public ArcTest {
 protected:
  MeshObject make_patch(const Mat& m) {
    th::MeshDesc d = th::grid_desc(6, 6);
    const std::vector<int> side = th::grid_column(6, 5, 1, 5);
    for (std::size_t i = 1; i + 1 < side.size(); ++i) d.verts[std::size_t(side[i])][2] = 0.2f * float(i * (4 - i)) + 0.1f * float(i);
    return make(d, th::grid_patch_boundary(6, 1, 1, 4), m, true);
  }
};

struct SingularCase {
  const char* name;
  Mat m;
  bool at_start;  // singular already when the start copied it
};
void PrintTo(const SingularCase& c, std::ostream* os) { *os << c.name; }

class ArcApplySingular : public ArcApplyPatch, public ::testing::WithParamInterface<SingularCase> {};

// The world positions could not be taken back into object space: nothing
// is written, not even the rows.
TEST_P(ArcApplySingular, WritesNothingAndSaysSo) {
  const SingularCase& c = GetParam();
  MeshObject mo = make_patch(c.at_start ? c.m : moved_mat());
  {
    ConsoleCapture quiet;
    ASSERT_EQ(start(mo, 0), 1);
  }
  ASSERT_EQ(网传G.i路径数, 4);
  if (!c.at_start) th::set_obmat(mo.ob, c.m);
  const std::vector<std::byte> before = mo.mesh.mvert.snapshot();
  ConsoleCapture console;
  apply(mo);
  EXPECT_TRUE(mo.mesh.mvert.unchanged_except(before));
  EXPECT_NE(console.out().find(kSingularLine), std::string::npos) << console.out();
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, ArcApplySingular,
    ::testing::Values(
        SingularCase{"ZeroScaleX", zero_scale_x_mat(), false},
        SingularCase{"ZeroScaleXAtStart", zero_scale_x_mat(), true},
        SingularCase{"AllZero", {}, false},
        SingularCase{"FlatZ", flat_z_mat(), false},
        SingularCase{"TwoEqualAxes", {1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, true},
        SingularCase{"NaN", nan_mat(), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArcApplyPatch, BeforeAnyStartNothingIsWritten) {
  MeshObject mo = make_patch(identity_mat());
  const std::vector<std::byte> before = mo.mesh.mvert.snapshot();
  ConsoleCapture console;
  apply(mo);
  EXPECT_TRUE(mo.mesh.mvert.unchanged_except(before));
  EXPECT_EQ(console.out(), "");
  EXPECT_TRUE(boxes_.boxes().empty());
}

// An earlier edit left its arcs and its collection of another mesh; the new
// start finds nothing, or refuses its first path.
struct StaleCase {
  const char* name;
  std::vector<int> selection;  // on the new mesh
  int start_result;
  const char* line;  // the apply's line, or empty
};
void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }

class ArcApplyStale : public ArcApplyPatch, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(ArcApplyStale, NeitherMeshIsWritten) {
  const StaleCase& c = GetParam();
  MeshObject earlier = make_patch(identity_mat());
  ASSERT_EQ(start(earlier, 0), 1);
  MeshObject mo = make(th::grid_desc(6, 6), c.selection);
  {
    ConsoleCapture quiet;
    ASSERT_EQ(start(mo, 0), c.start_result);
  }
  const std::vector<std::byte> before = mo.mesh.mvert.snapshot();
  const std::vector<std::byte> earlier_before = earlier.mesh.mvert.snapshot();
  ConsoleCapture console;
  apply(mo);
  EXPECT_TRUE(mo.mesh.mvert.unchanged_except(before));
  EXPECT_TRUE(earlier.mesh.mvert.unchanged_except(earlier_before));
  EXPECT_EQ(console.out(), c.line);
}

INSTANTIATE_TEST_SUITE_P(Starts, ArcApplyStale,
                         ::testing::Values(StaleCase{"NoPath", {}, 0, ""},
                                           StaleCase{"ShortFirstPath", th::grid_row(6, 0, 0, 1), -1, kNotBuiltLine}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another tool's start came last: its collection is not what the arcs were
// built on.
TEST_F(ArcApplyPatch, ArcsOfAnotherToolsEditAreNotApplied) {
  MeshObject mo = make_patch(identity_mat());
  ASSERT_EQ(start(mo, 0), 1);
  handle_tool_state.tool_mode = path_tool_curves;
  const std::vector<std::byte> before = mo.mesh.mvert.snapshot();
  ConsoleCapture console;
  apply(mo);
  EXPECT_TRUE(mo.mesh.mvert.unchanged_except(before));
  EXPECT_EQ(console.out(), kNotBuiltLine);
}

// A point without coordinates is neither read nor written; the rest of its
// path is placed, and the rows, which would read it as the origin, stay.
TEST_F(ArcApplyPatch, PathPointWithoutCoordinates) {
  MeshObject mo = make_patch(moved_mat());
  const std::vector<Co> at_start = vertex_positions(mo);
  ASSERT_EQ(start(mo, 0), 1);
  const CollectedPaths paths = CollectedPaths::take(at_start);
  int bent = -1;
  for (int k = 0; k < 4; ++k) {
    if (mo.mesh.co(paths.path(k)[2])[2] != 0.0f) bent = k;
  }
  ASSERT_GE(bent, 0);
  网传G.blocks[bent].path_points[1].coords = nullptr;
  const std::vector<Co> before = vertex_positions(mo);
  ConsoleCapture console;
  apply(mo);
  EXPECT_EQ(console.out(), kNoCoordsLine);
  const std::vector<Co> after = vertex_positions(mo);
  const std::vector<int>& path = paths.path(bent);
  EXPECT_EQ(after[std::size_t(path[1])], before[std::size_t(path[1])]);
  EXPECT_NE(after[std::size_t(path[2])], before[std::size_t(path[2])]);
  EXPECT_NE(after[std::size_t(path[3])], before[std::size_t(path[3])]);
  std::set<int> on_paths;
  for (int k = 0; k < 4; ++k) on_paths.insert(paths.path(k).begin(), paths.path(k).end());
  expect_untouched_except(before, after, on_paths, "rows");
}

// A path's arc lost its samples: the respacing reports it and leaves the
// path; the others are applied and the rows filled from all four.
TEST_F(ArcApplyPatch, ArcWithoutSamples) {
  MeshObject mo = make_patch(rotated_mat());
  const std::vector<Co> at_start = vertex_positions(mo);
  ASSERT_EQ(start(mo, 0), 1);
  const CollectedPaths paths = CollectedPaths::take(at_start);
  // A straight side other than path 3 (the fill's last row lands on path 3
  // and writes it again).
  int q = 0;
  while (q < 3 && mo.mesh.co(paths.path(q)[2])[2] != 0.0f) ++q;
  ASSERT_LT(q, 3);
  overlay_arc(q).V丅圆点.clear();
  const std::vector<Co> before = vertex_positions(mo);
  apply(mo);
  const std::vector<Co> after = vertex_positions(mo);
  const auto boxes = boxes_.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("V丅～点copyG.empty()"), std::string::npos) << boxes[0].text;
  // Its ends are the corners of the paths beside it.
  for (int i = 1; i < 4; ++i) {
    const int v = paths.path(q)[std::size_t(i)];
    EXPECT_EQ(after[std::size_t(v)], before[std::size_t(v)]) << v;
  }
  const std::map<int, D3> rows =
      expected_fill(paths, -1, [&](int k, int i) { return d3(after[std::size_t(paths.path(k)[std::size_t(i)])]); });
  ASSERT_FALSE(rows.empty());
  bool moved = false;
  for (const auto& [v, want] : rows) {
    expect_co(after[std::size_t(v)], {float(want.x), float(want.y), float(want.z)}, kFillTol);
    moved = moved || after[std::size_t(v)] != before[std::size_t(v)];
  }
  EXPECT_TRUE(moved);
}

// One sample: the respacing puts only the path's ends on it; they come back
// into object space, the inner points keep their object-space positions.
TEST_F(ArcTest, ArcOfOneSampleMovesOnlyTheEnds) {
  const Mat m = moved_mat();
  MeshObject mo = make(grid_with_row(4, 1, 0, arc_row(5, 2, -1, 2.2360680f, 2.677945, 0.463648)),
                       th::grid_row(4, 0, 0, 4), m);
  ASSERT_EQ(start(mo), 1);
  const std::vector<int> path = 网传G.blocks[0].path_rows[0];
  圆.V丅圆点 = {卍Vector{5.0f, 6.0f, 7.0f, 0.0f}};
  const std::vector<Co> before = vertex_positions(mo);
  ConsoleCapture console;
  apply(mo);
  EXPECT_NE(console.out().find("★★ ii～点数 ＜ 2= 1\n"), std::string::npos) << console.out();
  const std::vector<Co> after = vertex_positions(mo);
  for (std::size_t i = 0; i < path.size(); ++i) {
    const int v = path[i];
    if (i == 0 || i + 1 == path.size()) {
      expect_co(to_world(m, after[std::size_t(v)]), {5, 6, 7}, 1e-5f);
    } else {
      EXPECT_EQ(after[std::size_t(v)], before[std::size_t(v)]) << i;
    }
  }
}

// An end already within the respacing's tolerance of the arc's end keeps
// its stored coordinates: they are object space and are not converted.
TEST_F(ArcTest, KeptEndIsNotConverted) {
  // A translation below the tolerance: the stored ends lie within it of
  // the arc's (world) ends.
  Mat m = identity_mat();
  m[12] = 4e-5f;
  MeshObject mo = make(grid_with_row(4, 1, 0, arc_row(5, 2, -1, 2.2360680f, 2.677945, 0.463648)),
                       th::grid_row(4, 0, 0, 4), m);
  ASSERT_EQ(start(mo), 1);
  const std::vector<int> path = 网传G.blocks[0].path_rows[0];
  const std::vector<Co> before = vertex_positions(mo);
  apply(mo);
  // (The walk may reach the last point itself and write it; it is then
  // converted like the inner ones.)
  EXPECT_EQ(mo.mesh.co(path.front()), before[std::size_t(path.front())]);
  std::vector<Co> got;
  for (int v : path) got.push_back(to_world(m, mo.mesh.co(v)));
  expect_on_arc_evenly(got, to_world(m, before[std::size_t(path[0])]), to_world(m, before[std::size_t(path[2])]),
                       to_world(m, before[std::size_t(path[4])]), "path");
}

}  // namespace
}  // namespace arc_test
