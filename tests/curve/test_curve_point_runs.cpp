// Runs of selected control points on curve splines: the table of
// selections on test-host curves, the elements of skipped splines, the
// outputs' storage, moving points through the runs, and the curve objects of
// a real Blender 2.80 file.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BlenderLib/curve/curve_point_runs.h"
#include "tests/host/blend/blend_records.h"
#include "tests/host/curve_builder.h"

namespace curve_test {
namespace {

using th::Co;
using Runs = std::vector<std::vector<int>>;
namespace L = th::layout;

// Checks one spline's element of both outputs against the expected runs
// (no runs: the element was left empty). Every record points at its
// BPoint's vec.
void expect_spline_runs(const th::CurveRecs& cu, int s, const std::vector<SplineSelection>& runs,
                        const Runs& indices, const Runs& want) {
  SCOPED_TRACE("spline " + std::to_string(s));
  EXPECT_EQ(indices, want);
  ASSERT_EQ(runs.size(), want.size());
  for (std::size_t j = 0; j < want.size(); ++j) {
    SCOPED_TRACE("run " + std::to_string(j));
    EXPECT_EQ(runs[j].index, -1);
    ASSERT_EQ(runs[j].run_points.size(), want[j].size());
    for (std::size_t k = 0; k < want[j].size(); ++k) {
      const PathPoint& p = runs[j].run_points[k];
      EXPECT_EQ(p.coords, cu.vec(s, want[j][k]));
      EXPECT_EQ(p.vertex_index, -1);
      EXPECT_EQ(p.tag, -1);
      EXPECT_EQ(p.joint_point, nullptr);
      EXPECT_EQ(p.other_end, nullptr);
      EXPECT_EQ(p.owner_block, nullptr);
    }
  }
}

// [SECTION] The selection table

struct RunCase {
  const char* name;
  std::vector<th::SplineDesc> splines;
  std::vector<Runs> want;  // per spline
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

th::SplineDesc with_type(th::SplineDesc d, short type) {
  d.type = type;
  return d;
}
th::SplineDesc with_rows(th::SplineDesc d, int rows) {
  d.pntsv = rows;
  return d;
}
th::SplineDesc without_points(th::SplineDesc d) {
  d.no_points = true;
  return d;
}

class CurveRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(CurveRuns, RunsPerSpline) {
  const RunCase& c = GetParam();
  th::Host host;
  const th::CurveRecs cu = th::make_curve(host, "Runs", c.splines);
  const th::Rec ob = th::make_curve_object(host, "Runs", cu.curve);

  SplineRunLists runs;
  SplineRunIndexLists indices;
  collect_selected_point_runs(ob.as<Object>(), runs, &indices);

  ASSERT_EQ(runs.size(), c.splines.size());
  ASSERT_EQ(indices.size(), c.splines.size());
  for (std::size_t s = 0; s < c.splines.size(); ++s) {
    expect_spline_runs(cu, static_cast<int>(s), runs[s], indices[s], c.want[s]);
  }
}

const RunCase kRunCases[] = {
    {"GapSplitsRuns", {th::poly_spline({1, 1, 0, 0, 1})}, {{{0, 1}, {4}}}},
    {"SinglePoints", {th::poly_spline({0, 1, 0, 1})}, {{{1}, {3}}}},
    {"NothingSelectedGivesOneEmptyRun", {th::poly_spline({0, 0, 0})}, {{{}}}},
    {"AllSelected", {th::poly_spline({1, 1, 1, 1})}, {{{0, 1, 2, 3}}}},
    {"OnePoint", {th::poly_spline({1})}, {{{0}}}},
    {"NurbsSpline", {with_type(th::poly_spline({0, 1, 1}), th::kCU_NURBS)}, {{{1, 2}}}},
    {"BezierSplineBetweenPolySplines",
     {th::poly_spline({1, 0, 1}), without_points(with_type(th::poly_spline({1, 1}), th::kCU_BEZIER)),
      th::poly_spline({0, 1, 1})},
     {{{0}, {2}}, {}, {{1, 2}}}},
    // Beyond the first row a run closes only at a gap: the empty run being
    // built after the first row's end is closed by the gap before 4, and
    // {4, 5}, open at the end, is not handed over.
    {"RowsBeyondTheFirst", {with_rows(th::poly_spline({1, 1, 0, 0, 1, 1}), 2)}, {{{0, 1}, {}}}},
    {"AllSelectedInTwoRows", {with_rows(th::poly_spline({1, 1, 1, 1}), 2)}, {{{0, 1}}}},
    // Splines without points close no run: their elements stay empty.
    {"NoPointsArray", {without_points(th::poly_spline({1, 1})), th::poly_spline({1})}, {{}, {{0}}}},
    {"NoPoints", {th::poly_spline({}), th::poly_spline({0, 1})}, {{}, {{1}}}},
    {"NoRows", {with_rows(th::poly_spline({1, 1}), 0)}, {{}}},
};

INSTANTIATE_TEST_SUITE_P(Curve, CurveRuns, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Outputs

// The elements of skipped splines keep what the caller had in them.
TEST(CurveRunsOutputs, SkippedSplinesKeepTheirElements) {
  th::Host host;
  const th::CurveRecs cu =
      th::make_curve(host, "Keep", {without_points(with_type(th::poly_spline({1}), th::kCU_BEZIER)),
                                    th::poly_spline({1, 0})});
  const th::Rec ob = th::make_curve_object(host, "Keep", cu.curve);
  SplineRunLists runs(1);
  runs[0].resize(2);
  runs[0][1].index = 7;
  SplineRunIndexLists indices{{{5, 6}}};

  collect_selected_point_runs(ob.as<Object>(), runs, &indices);

  ASSERT_EQ(runs.size(), 2u);
  ASSERT_EQ(runs[0].size(), 2u);
  EXPECT_EQ(runs[0][1].index, 7);
  EXPECT_EQ(indices[0], (Runs{{5, 6}}));
  expect_spline_runs(cu, 1, runs[1], indices[1], {{0}});
}

TEST(CurveRunsOutputs, TenSplinesReserveTwelve) {
  th::Host host;
  std::vector<th::SplineDesc> splines(10, th::poly_spline({1, 0, 1}));
  const th::CurveRecs cu = th::make_curve(host, "Ten", splines);
  const th::Rec ob = th::make_curve_object(host, "Ten", cu.curve);
  SplineRunLists runs;
  SplineRunIndexLists indices;
  collect_selected_point_runs(ob.as<Object>(), runs, &indices);
  EXPECT_EQ(runs.size(), 10u);
  EXPECT_EQ(runs.capacity(), 12u);
  EXPECT_EQ(indices.size(), 10u);
  EXPECT_EQ(indices.capacity(), 12u);
  expect_spline_runs(cu, 9, runs[9], indices[9], {{0}, {2}});
}

TEST(CurveRunsOutputs, WithoutIndexLists) {
  th::Host host;
  const th::CurveRecs cu = th::make_curve(host, "Runs", {th::poly_spline({0, 1, 1})});
  const th::Rec ob = th::make_curve_object(host, "Runs", cu.curve);
  SplineRunLists runs;
  collect_selected_point_runs(ob.as<Object>(), runs, nullptr);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].size(), 1u);
  ASSERT_EQ(runs[0][0].run_points.size(), 2u);
  EXPECT_EQ(runs[0][0].run_points[1].coords, cu.vec(0, 2));
}

// A curve object without data, or a curve without splines, has nothing to
// hand over.
TEST(CurveRunsOutputs, NoDataOrNoSplines) {
  th::Host host;
  const th::CurveRecs empty = th::make_curve(host, "Empty", {});
  for (const th::Rec& data : {th::Rec{}, empty.curve}) {
    const th::Rec ob = th::make_curve_object(host, "Nothing", data);
    SplineRunLists runs;
    SplineRunIndexLists indices;
    collect_selected_point_runs(ob.as<Object>(), runs, &indices);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(indices.empty());
  }
}

// Writing through a run's points moves the host's control points: x, y and
// z of vec only. The collection itself writes nothing.
TEST(CurveRunsOutputs, PointsMoveTheControlPoints) {
  th::Host host;
  host.set_fill(std::byte{0xC3});
  const th::CurveRecs cu = th::make_curve(host, "Move", {th::poly_spline({0, 1, 1, 0})});
  const th::Rec ob = th::make_curve_object(host, "Move", cu.curve);
  const std::vector<std::byte> points = cu.points[0].snapshot(), nurb = cu.nurbs[0].snapshot();
  const std::vector<std::byte> curve = cu.curve.snapshot();

  SplineRunLists runs;
  collect_selected_point_runs(ob.as<Object>(), runs, nullptr);
  EXPECT_TRUE(cu.points[0].unchanged_except(points));
  ASSERT_EQ(runs.at(0).at(0).run_points.size(), 2u);

  path_point_set_position(runs[0][0].run_points[1], vec_from_float3(7.0f, 8.0f, 9.0f));
  EXPECT_EQ(cu.co(0, 2), (Co{7, 8, 9}));
  EXPECT_EQ(cu.bpoint(0, 2).get<float>(L::kBPoint_vec + 12), 1.0f);  // the weight stays
  EXPECT_TRUE(cu.points[0].unchanged_except(points, {{2 * L::kBPointSize + L::kBPoint_vec, 12}}));
  EXPECT_TRUE(cu.nurbs[0].unchanged_except(nurb));
  EXPECT_TRUE(cu.curve.unchanged_except(curve));
  EXPECT_TRUE(cu.guards_intact());
}

// [SECTION] Real files

class RealCurve : public ::testing::Test, protected blend_test::RecordFields {
 protected:
  void SetUp() override {
    if (!blend_test::data_present(blend_test::kAlphaFile) || !blend_test::data_present(blend_test::kReleaseFile)) {
      GTEST_SKIP() << "the shared .blend test file " << blend_test::kAlphaFile << " is not present in "
                   << blend::default_data_dir();
    }
    open(blend_test::kAlphaFile);
  }
  // The first spline of an object's curve, read through the file's layout.
  void* first_nurb(void* ob) const {
    void* cu = blend::read_pointer(ob, off("Object", "data"));
    return cu != nullptr ? blend::read_pointer(cu, off("Curve", "nurb")) : nullptr;
  }
  std::byte* bpoint(void* nurb, int i) const {
    auto* bp = static_cast<std::byte*>(blend::read_pointer(nurb, off("Nurb", "bp")));
    return bp + static_cast<std::size_t>(i) * size("BPoint");
  }
};

// "Surface": one NURBS spline of 8 x 2 points, all selected. The first row
// is one run; the second, open at the end, is not handed over.
TEST_F(RealCurve, SurfaceGivesItsFirstRow) {
  void* ob = bf_->find_id("OBSurface");
  ASSERT_NE(ob, nullptr);
  void* nurb = first_nurb(ob);
  ASSERT_NE(nurb, nullptr);
  ASSERT_EQ(blend::read_field<int>(nurb, off("Nurb", "pntsu")), 8);
  ASSERT_EQ(blend::read_field<int>(nurb, off("Nurb", "pntsv")), 2);

  SplineRunLists runs;
  SplineRunIndexLists indices;
  collect_selected_point_runs(static_cast<Object*>(ob), runs, &indices);
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(indices.at(0), (Runs{{0, 1, 2, 3, 4, 5, 6, 7}}));
  ASSERT_EQ(runs[0].size(), 1u);
  ASSERT_EQ(runs[0][0].run_points.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    const float* coords = runs[0][0].run_points[static_cast<std::size_t>(i)].coords;
    EXPECT_EQ(reinterpret_cast<const std::byte*>(coords), bpoint(nurb, i) + off("BPoint", "vec")) << i;
  }
}

// Point 3 deselected in the loaded data: the first row splits at it.
TEST_F(RealCurve, SurfaceWithAGap) {
  void* ob = bf_->find_id("OBSurface");
  ASSERT_NE(ob, nullptr);
  void* nurb = first_nurb(ob);
  ASSERT_NE(nurb, nullptr);
  const short unselected = 0;
  std::memcpy(bpoint(nurb, 3) + off("BPoint", "f1"), &unselected, sizeof unselected);

  SplineRunLists runs;
  SplineRunIndexLists indices;
  collect_selected_point_runs(static_cast<Object*>(ob), runs, &indices);
  ASSERT_EQ(indices.size(), 1u);
  EXPECT_EQ(indices[0], (Runs{{0, 1, 2}, {4, 5, 6, 7}}));
  ASSERT_EQ(runs[0].size(), 2u);
  EXPECT_EQ(reinterpret_cast<const std::byte*>(runs[0][1].run_points[0].coords),
            bpoint(nurb, 4) + off("BPoint", "vec"));
}

// "BezierCurve": one Bezier spline, skipped.
TEST_F(RealCurve, BezierCurveIsSkipped) {
  void* ob = bf_->find_id("OBBezierCurve");
  ASSERT_NE(ob, nullptr);
  void* nurb = first_nurb(ob);
  ASSERT_NE(nurb, nullptr);
  ASSERT_EQ(blend::read_field<short>(nurb, off("Nurb", "type")), th::kCU_BEZIER);

  SplineRunLists runs;
  SplineRunIndexLists indices;
  collect_selected_point_runs(static_cast<Object*>(ob), runs, &indices);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].empty());
  EXPECT_TRUE(indices.at(0).empty());
}

}  // namespace
}  // namespace curve_test
