// Even respacing of curve objects through the export: runs of selected
// points laid at equal arc length on the sampled curve through them (ends
// kept), what stays (unselected points, Bezier splines, runs of one or two
// points, coincident runs, keys and flags), the borrowed curve record, the
// curve tool's edit that the borrow must not leave dangling, and a run of
// the NURBS surface of a real file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KestoLib/math/bezier_smooth.h"
#include "KestoLib/画画/overlay_sets.h"
#include "tests/curve_tool/curve_fixture.h"
#include "tests/host/blend/test_blend_data.h"
#include "tests/host/curve_builder.h"
#include "tests/host/record_watch.h"
#include "tools/圆弧/tool_state.h"
#include "tools/～/curve_respace.h"

namespace curve_respace_test {
namespace {

using namespace curve_tool_test;
using th::Co;
namespace L = th::layout;

th::SplineDesc spline(short type, const std::vector<Co>& points, const std::vector<int>& selected) {
  th::SplineDesc d;
  d.type = type;
  d.points = points;
  d.selected = selected;
  return d;
}

std::vector<Co> straight(const std::vector<float>& xs) {
  std::vector<Co> out;
  for (float x : xs) out.push_back({x, 0.0f, 0.0f});
  return out;
}

std::vector<D3> points_of(const th::CurveRecs& cu, int s, int first, int last) {
  std::vector<D3> out;
  for (int i = first; i <= last; ++i) out.push_back(d3(cu.co(s, i)));
  return out;
}

class CurveRespace : public CurveTest {
 protected:
  void SetUp() override {
    CurveTest::SetUp();
    respacing_targets.clear();
  }
  void TearDown() override {
    respacing_targets.clear();
    CurveTest::TearDown();
  }
  th::CurveRecs curve(const std::vector<th::SplineDesc>& splines) { return th::make_curve(host_, "Curve", splines); }
  th::Rec object(const th::CurveRecs& cu, short type = L::kOB_CURVE) {
    return th::make_curve_object(host_, "Curve", cu.curve, type);
  }
  static void respace(const th::Rec& ob) { Δ平均化贝兹重定位(nullptr, ob.as<Object>()); }

  // Every record of the curve: only x, y, z of a BPoint's vec may change.
  static th::RecordWatch watch(const th::Rec& ob, const th::CurveRecs& cu) {
    th::RecordWatch w;
    w.add(ob, "Object");
    w.add(cu.curve, "Curve");
    for (std::size_t k = 0; k < cu.nurbs.size(); ++k) {
      w.add(cu.nurbs[k], "Nurb");
      w.add(cu.bezts[k], "BezTriple");
      w.add(cu.points[k], "BPoint", {{L::kBPoint_vec, 12}}, L::kBPointSize);
    }
    w.add(cu.key, "Key");
    for (const th::Rec& b : cu.key_blocks) w.add(b, "KeyBlock");
    for (const th::Rec& d : cu.key_data) w.add(d, "key data");
    return w;
  }
};

// [SECTION] Runs respaced

TEST_F(CurveRespace, ThreePointsPutTheMiddleHalfwayAlongTheCurve) {
  th::CurveRecs cu = curve({spline(th::kCU_POLY, {{0, 0, 0}, {1, 0, 0}, {3, 1, 0}}, {1, 1, 1})});
  const th::Rec ob = object(cu);
  const th::RecordWatch w = watch(ob, cu);
  respace(ob);
  EXPECT_EQ(cu.co(0, 0), (Co{0, 0, 0}));
  EXPECT_EQ(cu.co(0, 2), (Co{3, 1, 0}));
  // Three samples a section: 1 + 3 x 2.
  ASSERT_EQ(curve_block_0.samples.size(), 7u);
  expect_evenly_on(Polyline(curve_block_0.samples), points_of(cu, 0, 0, 2), 1e-5, "run");
  EXPECT_NE(cu.co(0, 1), (Co{1, 0, 0}));
  EXPECT_EQ(w.first_change(), "");
  EXPECT_TRUE(boxes_.boxes().empty());
}

struct StraightCase {
  const char* name;
  std::vector<float> xs;
  std::vector<float> want;
};
void PrintTo(const StraightCase& c, std::ostream* os) { *os << c.name; }

class CurveRespaceStraight : public CurveRespace, public ::testing::WithParamInterface<StraightCase> {};

TEST_P(CurveRespaceStraight, EvenOnTheSegment) {
  const StraightCase& c = GetParam();
  th::CurveRecs cu = curve({spline(th::kCU_NURBS, straight(c.xs), std::vector<int>(c.xs.size(), 1))});
  respace(object(cu));
  for (std::size_t i = 0; i < c.want.size(); ++i) {
    const Co p = cu.co(0, int(i));
    EXPECT_NEAR(p[0], c.want[i], 1e-4f) << i;
    EXPECT_EQ(p[1], 0.0f);
    EXPECT_EQ(p[2], 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Respace, CurveRespaceStraight,
                         ::testing::Values(StraightCase{"Uneven", {0, 0.5f, 3, 4, 10}, {0, 2.5f, 5, 7.5f, 10}},
                                           StraightCase{"AlreadyEven", {0, 1, 2, 3}, {0, 1, 2, 3}},
                                           StraightCase{"Backwards", {6, 5.5f, 1, 0}, {6, 4, 2, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs apart: each is respaced as it would be alone; the point between
// them (and across the start of a spline closed in a loop, whose cyclic
// flag is not read) stays.
TEST_F(CurveRespace, RunsAreRespacedEachOnItsOwn) {
  const std::vector<Co> wave{{0, 0, 0}, {1, 1, 0}, {3, 1.5f, 0}, {4, 0, 0}, {5, -1, 0}, {5.5f, -2, 0},
                             {7, -1, 0.5f}, {8, 0, 0}};
  const std::vector<int> both{1, 1, 1, 0, 0, 1, 1, 1};
  th::CurveRecs cu = curve({spline(th::kCU_POLY, wave, both)});
  respace(object(cu));
  for (const std::vector<int>& alone : {std::vector<int>{1, 1, 1}, std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1}}) {
    th::CurveRecs one = curve({spline(th::kCU_POLY, wave, alone)});
    respace(object(one));
    for (int i = 0; i < 8; ++i) {
      if (alone.size() > std::size_t(i) && alone[std::size_t(i)]) {
        EXPECT_EQ(cu.co(0, i), one.co(0, i)) << i;
      }
    }
  }
  EXPECT_EQ(cu.co(0, 3), wave[3]);
  EXPECT_EQ(cu.co(0, 4), wave[4]);
}

// Surfaces (OB_SURF) hold their points in a Curve too.
TEST_F(CurveRespace, SurfaceObjectsAreRespaced) {
  th::CurveRecs cu = curve({spline(th::kCU_NURBS, straight({0, 0.5f, 3}), {1, 1, 1})});
  respace(object(cu, L::kOB_SURF));
  EXPECT_NEAR(cu.co(0, 1)[0], 1.5f, 1e-4f);
}

// [SECTION] What stays

struct StayCase {
  const char* name;
  std::vector<th::SplineDesc> splines;
  std::size_t boxes;
  const char* line;  // expected on the console, or NULL
};
void PrintTo(const StayCase& c, std::ostream* os) { *os << c.name; }

class CurveRespaceStays : public CurveRespace, public ::testing::WithParamInterface<StayCase> {};

TEST_P(CurveRespaceStays, NoPointMoves) {
  const StayCase& c = GetParam();
  th::CurveRecs cu = curve(c.splines);
  th::add_curve_shape_key(host_, cu);
  const th::Rec ob = object(cu);
  th::RecordWatch w;
  for (const th::Rec& p : cu.points) w.add(p, "BPoint");
  for (const th::Rec& b : cu.bezts) w.add(b, "BezTriple");
  for (const th::Rec& d : cu.key_data) w.add(d, "key data");
  test_support::ConsoleCapture console;
  respace(ob);
  EXPECT_EQ(w.first_change(), "");
  EXPECT_EQ(boxes_.boxes().size(), c.boxes);
  if (c.line != nullptr) {
    EXPECT_NE(console.out().find(c.line), std::string::npos) << console.out();
  }
}

const StayCase kStayCases[] = {
    {"NothingSelected", {spline(th::kCU_POLY, straight({0, 0.5f, 3}), {0, 0, 0})}, 0, nullptr},
    {"BezierSpline", {spline(th::kCU_BEZIER, straight({0, 0.5f, 3, 4}), {1, 1, 1, 1})}, 0, nullptr},
    {"TwoPoints", {spline(th::kCU_POLY, straight({0, 0.5f, 3}), {1, 1, 0})}, 0, nullptr},
    {"IsolatedPoint", {spline(th::kCU_POLY, straight({0, 0.5f, 3}), {0, 1, 0})}, 1, nullptr},
    // Samples of coincident points at the origin coincide exactly: the
    // line of a curve without length. Elsewhere the cubic's weights round
    // the samples apart by a unit of the last place, and the points are
    // placed onto themselves.
    {"CoincidentPoints", {spline(th::kCU_POLY, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {1, 1, 1, 1})}, 0,
     "\"★★V冖每段实G[i～点序]二二 0\""},
    {"CoincidentPointsOffTheOrigin",
     {spline(th::kCU_POLY, {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {1, 1, 1, 1})}, 0, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Respace, CurveRespaceStays, ::testing::ValuesIn(kStayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only x, y and z of selected points change: their weights, flags, the
// unselected points, a Bezier spline between and the curve's keys keep
// their bytes.
TEST_F(CurveRespace, OnlySelectedPositionsChange) {
  th::CurveRecs cu = curve({spline(th::kCU_POLY, straight({0, 0.5f, 3, 4}), {0, 1, 1, 1}),
                            spline(th::kCU_BEZIER, straight({0, 1, 5}), {1, 1, 1}),
                            spline(th::kCU_NURBS, straight({0, 0.2f, 3}), {1, 1, 1})});
  th::add_curve_shape_key(host_, cu);
  const th::Rec ob = object(cu);
  const th::RecordWatch w = watch(ob, cu);
  respace(ob);
  EXPECT_EQ(w.first_change(), "");
  EXPECT_EQ(cu.co(0, 0), (Co{0, 0, 0}));
  EXPECT_NEAR(cu.co(0, 2)[0], 2.25f, 1e-4f);
  EXPECT_NEAR(cu.co(2, 1)[0], 1.5f, 1e-4f);
}

TEST_F(CurveRespace, ObjectsWithoutCurveDataAreLeftAlone) {
  th::CurveRecs cu = curve({spline(th::kCU_POLY, straight({0, 0.5f, 3}), {1, 1, 1})});
  const th::Rec mesh_typed = object(cu, L::kOB_MESH);
  const th::Rec empty = th::make_curve_object(host_, "Empty", th::Rec{});
  th::RecordWatch w = watch(mesh_typed, cu);
  respace(mesh_typed);
  respace(empty);
  EXPECT_EQ(w.first_change(), "");
  EXPECT_EQ(cu.co(0, 1), (Co{0.5f, 0, 0}));
  EXPECT_EQ(curve_block_0.isize, 0);
}

// [SECTION] The borrowed record

// The record keeps the last run's nodes and samples; the counts per
// section that a curve edit left are kept for it, while the respacing
// samples each section three times.
TEST_F(CurveRespace, TheRecordHoldsTheLastRun) {
  section_sample_counts.assign(4, 9);
  th::CurveRecs cu = curve({spline(th::kCU_POLY, straight({0, 1, 2, 3, 4, 5}), {1, 1, 1, 0, 1, 1}),
                            spline(th::kCU_POLY, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}}, {1, 1, 1, 1})});
  const std::vector<Co> last_run{cu.co(1, 0), cu.co(1, 1), cu.co(1, 2), cu.co(1, 3)};
  respace(object(cu));
  ASSERT_EQ(curve_block_0.isize, 4);
  EXPECT_EQ(curve_block_0.samples.size(), 10u);
  for (int k = 0; k < 4; ++k) {
    const 卍Vector& p = curve_block_0.nodes[k].position;
    EXPECT_EQ((Co{p.x, p.y, p.z}), last_run[std::size_t(k)]) << k;
  }
  EXPECT_EQ(section_sample_counts, std::vector<int>(4, 9));
  ASSERT_EQ(respacing_targets.size(), 4u);
  EXPECT_EQ(respacing_targets[3].coords, cu.vec(1, 3));
}

// A curve edit in progress: the respacing grows curve_block_0 past its
// storage. The links into its old nodes and the current point are gone
// before the borrow, the handle tool's drag state is back at its load
// values, and the edit's per-section counts stay.
TEST_F(CurveRespace, ACurveEditLetsGoOfTheRecordFirst) {
  th::MeshDesc d = th::grid_desc(6, 6);
  MeshObject mo = make(d, th::grid_l(6, 1, 1, 3, 3));
  ASSERT_EQ(start_curves(mo, 0), 1);
  ASSERT_EQ(网传G.i路径数, 2);
  ASSERT_NE(curve_block_1.nodes[0].joined_node, nullptr);
  const std::vector<int> counts = section_sample_counts;
  handle_tool_state.is_dragging = true;
  handle_tool_state.current_path = 0;
  current_point = &curve_block_0.nodes[curve_block_0.isize - 1].position.x;

  const int n = curve_block_0.capacity + 5;
  std::vector<float> xs;
  for (int i = 0; i < n; ++i) xs.push_back(float(i) * (1.0f + 0.1f * float(i % 3)));
  th::CurveRecs cu = curve({spline(th::kCU_POLY, straight(xs), std::vector<int>(std::size_t(n), 1))});
  respace(object(cu));

  ASSERT_EQ(curve_block_0.isize, n);
  EXPECT_EQ(current_point, nullptr);
  EXPECT_FALSE(handle_tool_state.is_dragging);
  EXPECT_EQ(handle_tool_state.current_path, -1);
  // The edit's curves are gone: an apply without a new start writes nothing.
  EXPECT_EQ(handle_tool_state.tool_mode, path_tool_none);
  const std::vector<Co> before = vertex_positions(mo);
  apply_curves(mo);
  EXPECT_EQ(vertex_positions(mo), before);
  for (int k = 0; k < 4; ++k) {
    const 卍贝兹2次& c = overlay_curve(k);
    for (int i = 0; i < c.isize; ++i) {
      EXPECT_TRUE(c.nodes[i].joined_node == nullptr && c.nodes[i].other_end == nullptr &&
                  c.nodes[i].owner == nullptr && c.nodes[i].path_point == nullptr)
          << "curve " << k << " node " << i;
    }
  }
  for (const PathBlock& b : 网传G.blocks) {
    for (const PathPoint& p : b.path_points) EXPECT_TRUE(p.joint_point == nullptr && p.other_end == nullptr);
  }
  EXPECT_EQ(section_sample_counts, counts);
  EXPECT_EQ(curve_block_0.samples.size(), std::size_t(3 * n - 2));
}

// [SECTION] A real file

// The alpha file's NURBS surface (8 x 2 points): a run of its first row is
// respaced, its ends and every other point keep their bytes; its Bezier
// curve, with every point selected, is left alone.
TEST_F(CurveRespace, RealSurfaceRunAndBezierCurve) {
  BLEND_SKIP_WITHOUT(blend_test::kAlphaFile);
  std::string error;
  std::unique_ptr<blend::BlendFile> bf = blend::BlendFile::open(blend_test::data_path(blend_test::kAlphaFile), error);
  ASSERT_NE(bf, nullptr) << error;
  auto rec = [](void* p, std::size_t size) { return th::Rec{static_cast<std::byte*>(p), size}; };

  void* surface = bf->find_id("OBSurface");
  ASSERT_NE(surface, nullptr);
  const th::Rec cu = rec(th::Rec{static_cast<std::byte*>(surface), L::kObjectSize}.get_ptr(L::kObject_data),
                         L::kCurveSize);
  const th::Rec nu = rec(cu.get_ptr(L::kCurve_nurb), L::kNurbSize);
  ASSERT_EQ(nu.get<int>(L::kNurb_pntsu), 8);
  ASSERT_EQ(nu.get<int>(L::kNurb_pntsv), 2);
  const th::Rec bp = rec(nu.get_ptr(L::kNurb_bp), 16 * L::kBPointSize);
  auto point = [&](int i) { return th::Rec{bp.p + std::size_t(i) * L::kBPointSize, L::kBPointSize}; };
  for (int i = 0; i < 16; ++i) point(i).set<short>(L::kBPoint_f1, short(i >= 1 && i <= 5 ? 1 : 0));
  std::vector<std::vector<std::byte>> before;
  for (int i = 0; i < 16; ++i) before.push_back(point(i).snapshot());

  respace(th::Rec{static_cast<std::byte*>(surface), L::kObjectSize});

  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    if (i >= 2 && i <= 4) {
      EXPECT_TRUE(point(i).unchanged_except(before[std::size_t(i)], {{L::kBPoint_vec, 12}}));
    } else {
      EXPECT_EQ(point(i).snapshot(), before[std::size_t(i)]);
    }
  }
  std::vector<D3> run;
  for (int i = 1; i <= 5; ++i) {
    const std::vector<float> v = point(i).get_floats(L::kBPoint_vec, 3);
    run.push_back({v[0], v[1], v[2]});
  }
  expect_evenly_on(Polyline(curve_block_0.samples), run, 1e-5, "surface run");

  void* bezier = bf->find_id("OBBezierCurve");
  ASSERT_NE(bezier, nullptr);
  const th::Rec bcu = rec(th::Rec{static_cast<std::byte*>(bezier), L::kObjectSize}.get_ptr(L::kObject_data),
                          L::kCurveSize);
  const th::Rec bnu = rec(bcu.get_ptr(L::kCurve_nurb), L::kNurbSize);
  const th::Rec bezt = rec(bnu.get_ptr(L::kNurb_bezt), 2 * L::kBezTripleSize);
  for (int i = 0; i < 2; ++i) {
    for (std::size_t f : {L::kBezTriple_f1, L::kBezTriple_f2, L::kBezTriple_f3}) {
      bezt.set<char>(std::size_t(i) * L::kBezTripleSize + f, 1);
    }
  }
  const std::vector<std::byte> bezt_before = bezt.snapshot();
  respace(th::Rec{static_cast<std::byte*>(bezier), L::kObjectSize});
  EXPECT_EQ(bezt.snapshot(), bezt_before);
}

}  // namespace
}  // namespace curve_respace_test
