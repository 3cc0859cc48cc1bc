// The arc tool's state and settings: the tool state's load values, the new
// edit every start begins, the object matrix record, the settings read from
// the scene, and the sizing of the arc records' draw sets.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "tests/arc/arc_fixture.h"
#include "tools/圆弧/arc_build.h"

namespace arc_test {
namespace {

TEST(ArcToolState, LoadValues) {
  const HandleToolState s{};
  EXPECT_EQ(s.tool_mode, -1);
  expect_drag_state_at_load(s);
}

// ---- Each start begins a new edit ------------------------------------------------------

using ArcNewEdit = ArcTest;

// An earlier edit's last hit path would otherwise choose what the apply
// writes, and keep the handle tool from reloading its pointers.
TEST_F(ArcNewEdit, SuccessfulStartResetsTheDragStateAndSetsArcMode) {
  MeshObject mo = make(th::grid_desc(4, 2), th::grid_row(4, 0, 0, 4));
  dirty_drag_state();
  ASSERT_EQ(start(mo), 1);
  expect_drag_state_at_load();
  EXPECT_EQ(handle_tool_state.tool_mode, 0);
}

TEST_F(ArcNewEdit, StartWithoutPathResetsTheDragStateButKeepsTheMode) {
  MeshObject mo = make(th::grid_desc(4, 2), {});
  dirty_drag_state();
  test_support::ConsoleCapture console;
  EXPECT_EQ(start(mo, 7), 0);
  expect_drag_state_at_load();
  EXPECT_EQ(handle_tool_state.tool_mode, 1);
}

// ---- The object matrix -------------------------------------------------------------------

struct MatrixCase {
  const char* name;
  Mat m;
  bool invertible;
};

class ObjectMatrix : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(ObjectMatrix, Invertibility) {
  EXPECT_EQ(object_matrix_invertible(GetParam().m.data()), GetParam().invertible);
}

const float kNan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectMatrix,
    ::testing::Values(MatrixCase{"Identity", identity_mat(), true}, MatrixCase{"Moved", moved_mat(), true},
                      MatrixCase{"Rotated", rotated_mat(), true}, MatrixCase{"Scaled", scaled_mat(), true},
                      MatrixCase{"Tiny", {1e-3f, 0, 0, 0, 0, 1e-3f, 0, 0, 0, 0, 1e-3f, 0, 0, 0, 0, 1}, true},
                      MatrixCase{"ZeroScaleZ", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 5, 5, 5, 1}, false},
                      MatrixCase{"FlatZ", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1e-8f, 0, 0, 0, 0, 1}, false},
                      MatrixCase{"TwoEqualAxes", {1, 2, 3, 0, 1, 2, 3, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false},
                      MatrixCase{"NotANumber", {1, 0, 0, 0, 0, kNan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false},
                      MatrixCase{"Zero", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

using ArcMatrixRecord = ArcTest;

// Building needs no inverse; the start records the matrix and whether the
// apply can come back into object space with it.
TEST_F(ArcMatrixRecord, SingularMatrixBuildsAndIsRecorded) {
  const Mat flat = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 2, 3, 1};
  MeshObject mo = make(grid_with_row(4, 2, 0, arc_row(5, 2, -1, 2.2360680f, 2.677945, 0.463648)),
                       th::grid_row(4, 0, 0, 4), flat);
  ASSERT_EQ(start(mo), 1);
  EXPECT_TRUE(tool_object_matrix_singular);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(tool_object_matrix.m[i], flat[std::size_t(i)]) << i;
  EXPECT_EQ(圆.V丅圆点.size(), 5u * 5u);

  th::set_obmat(mo.ob, scaled_mat());
  ASSERT_EQ(start(mo), 1);
  EXPECT_FALSE(tool_object_matrix_singular);
}

// ---- Settings ------------------------------------------------------------------------------

struct SettingsCase {
  const char* name;
  Settings settings;
  int key_type = L::kIDP_INT;  // the stored key's type
  int per_point;               // segments per path point the build uses
  bool null_group_line;        // the lookup reports a missing group
};

class ArcSettings : public ArcTest, public ::testing::WithParamInterface<SettingsCase> {};

// A path of 5 vertices: n x per_point - 1 segments.
TEST_P(ArcSettings, SegmentsPerPoint) {
  const SettingsCase& c = GetParam();
  make_file(c.settings);
  if (c.key_type != L::kIDP_INT) {
    // The same bytes under another type: 5.0f stored as a float.
    th::Rec key = th::idp_children(group_)[0];
    key.set<char>(L::kIDProperty_type, char(c.key_type));
    key.set<float>(L::kIDProperty_data_val, 5.0f);
  }
  MeshObject mo = make(grid_with_row(4, 2, 0, arc_row(5, 2, -1, 2.2360680f, 2.677945, 0.463648)),
                       th::grid_row(4, 0, 0, 4));
  test_support::ConsoleCapture console;
  ASSERT_EQ(start(mo), 1);
  const std::string out = console.out();
  EXPECT_EQ(圆.i总段数, 5 * c.per_point - 1);
  ASSERT_EQ(圆.V丅圆点.size(), std::size_t(5 * c.per_point));
  expect_arc_between(圆, {0, 0, 0}, {2, 0, 1.2360680f}, {4, 0, 0});
  EXPECT_EQ(out.find("idp巜wc2_") != std::string::npos, c.null_group_line) << out;
  EXPECT_EQ(out.find("i总段数") , std::string::npos) << out;
  EXPECT_EQ(context_cache.settings_group, c.settings.group && c.settings.properties ? group_.as<IDProperty>() : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcSettings,
    ::testing::Values(SettingsCase{"Stored", {}, L::kIDP_INT, 5, false},
                      SettingsCase{"One", {.segments = 1}, L::kIDP_INT, 1, false},
                      SettingsCase{"NoKey", {.segments = std::nullopt}, L::kIDP_INT, 1, false},
                      SettingsCase{"Zero", {.segments = 0}, L::kIDP_INT, 1, false},
                      SettingsCase{"Negative", {.segments = -3}, L::kIDP_INT, 1, false},
                      SettingsCase{"FloatKey", {}, L::kIDP_FLOAT, 1, false},
                      SettingsCase{"NoGroup", {.group = false}, L::kIDP_INT, 1, true},
                      SettingsCase{"NoProperties", {.properties = false}, L::kIDP_INT, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A stored count far beyond any drawing: the arc takes the most segments
// the sampler is allowed (instead of asking for gigabytes and ending the
// host), its samples still run from the path's first vertex to its last.
class ArcHugeSettings : public ArcTest, public ::testing::WithParamInterface<int> {};

TEST_P(ArcHugeSettings, SegmentsAreCapped) {
  make_file({.segments = GetParam()});
  MeshObject mo = make(grid_with_row(4, 2, 0, arc_row(5, 2, -1, 2.2360680f, 2.677945, 0.463648)),
                       th::grid_row(4, 0, 0, 4));
  ASSERT_EQ(start(mo), 1);
  EXPECT_EQ(圆.i总段数, arc_max_segments);
  ASSERT_EQ(圆.V丅圆点.size(), std::size_t(arc_max_segments) + 1);
  // The ends of the path, taken either way round.
  const Co first = co_of(圆.V丅圆点.front()), last = co_of(圆.V丅圆点.back());
  expect_co(first[0] < 2.0f ? first : last, {0, 0, 0});
  expect_co(first[0] < 2.0f ? last : first, {4, 0, 0});
  expect_co(圆.V丅圆点[std::size_t(arc_max_segments / 2)], {2, 0, 1.2360680f}, 5e-3f);
}

INSTANTIATE_TEST_SUITE_P(Values, ArcHugeSettings, ::testing::Values(1 << 20, 100000000, INT_MAX),
                         [](const auto& info) { return "Segments" + std::to_string(info.param); });

TEST_F(ArcTest, SettingsNameThatIsNoGroupIsMissing) {
  th::Rec root = host_.make_idprop_group("");
  host_.add_idprop_int(root, "ppTarnixS", 7);
  th::Host::attach_properties(scene_, root);
  MeshObject mo = make(th::grid_desc(4, 2), th::grid_row(4, 0, 0, 4));
  test_support::ConsoleCapture console;
  ASSERT_EQ(start(mo), 1);
  EXPECT_EQ(context_cache.settings_group, nullptr);
  EXPECT_EQ(圆.i总段数, 4);
}

// A missing setting with a side path of two vertices: the sampler still
// gets its minimum count, so the arc never keeps an earlier edit's samples.
TEST_F(ArcTest, TwoVertexSidePathGetsSamplesOfItsOwn) {
  make_file({.segments = std::nullopt});
  MeshObject mo = make(th::grid_desc(4, 4), th::grid_row(4, 0, 0, 4));
  th::select_chain(mo.mesh, th::grid_row(4, 3, 0, 1));
  圆1.V丅圆点.assign(9, 卍Vector{7, 7, 7, 0});
  圆1.i总段数 = 8;
  test_support::ConsoleCapture console;
  ASSERT_EQ(start(mo), 1);
  EXPECT_EQ(网传G.i路径数, 2);
  EXPECT_EQ(圆1.i总段数, 2);
  ASSERT_EQ(圆1.V丅圆点.size(), 3u);
  const Co a = co_of(圆1.start_point), b = co_of(圆1.end_point);
  EXPECT_NEAR(len(sub(a, b)), 1.0, kTol);
  expect_co(圆1.V丅圆点[0], a);
  expect_co(圆1.V丅圆点[1], {(a[0] + b[0]) / 2, 3, 0});
  expect_co(圆1.V丅圆点[2], b);
}

// ---- Sizing ---------------------------------------------------------------------------------

TEST_F(ArcTest, SizingWritesSizesRecordsThemAndKeepsEntries) {
  for (int k = 0; k < 4; ++k) {
    overlay_reported_sizes.arc_handles[k] = 9;
    overlay_reported_sizes.arc_segments[k] = 9;
  }
  int h = 0, s = 0, r = 0;
  Δ定义画圆数(&h, &s, &r);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(s, 200);
  EXPECT_EQ(r, 1);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const 卍画圆& arc = overlay_arc(k);
    EXPECT_EQ(overlay_reported_sizes.arc_handles[k], 1);
    EXPECT_EQ(overlay_reported_sizes.arc_segments[k], 200);
    EXPECT_EQ(arc.handle_set.capacity, 1);
    EXPECT_EQ(arc.handle_set.row_capacity, 1);
    EXPECT_EQ(arc.handle_set.points.size(), 1u);
    EXPECT_EQ(arc.handle_set.projected_points.size(), 1u);
    ASSERT_EQ(arc.handle_set.rows.size(), 1u);
    EXPECT_EQ(arc.handle_set.rows[0].size(), 2u);
    EXPECT_EQ(arc.handle_set.row_screen_points.size(), 1u);
    EXPECT_EQ(arc.画线.segment_capacity, 200);
    EXPECT_EQ(arc.画线.polyline_capacity, 200);
    ASSERT_EQ(arc.画线.V段序V4乛画.size(), 200u);
    EXPECT_EQ(arc.画线.V段序V4乛画[199].size(), 4u);
    ASSERT_EQ(arc.画线.segments.size(), 200u);
    EXPECT_EQ(arc.画线.segments[199].size(), 2u);
    EXPECT_EQ(arc.handle_set.used, -1);
    EXPECT_EQ(arc.画线.segments_used, -1);
  }
  圆2.画线.segments[5][1] = 卍Vector{1, 2, 3, 0};
  圆2.handle_set.points[0] = 卍Vector{4, 5, 6, 0};
  Δ定义画圆数(&h, &s, &r);
  expect_co(圆2.画线.segments[5][1], {1, 2, 3}, 0.0f);
  expect_co(圆2.handle_set.points[0], {4, 5, 6}, 0.0f);
  EXPECT_EQ(圆2.画线.segments.size(), 200u);
}

}  // namespace
}  // namespace arc_test
