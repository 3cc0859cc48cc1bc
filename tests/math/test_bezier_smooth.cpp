// Bezier smoothing: node handles from the neighbours (straight, bent,
// turned back and coincident runs), the end nodes' handles, the samples of
// the sections, the section counts kept between curves, and curves of too
// few nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <ostream>
#include <string>
#include <vector>

#include "KestoLib/math/bezier_smooth.h"
#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/win/safe_text.h"
#include "platform/plat_text.h"
#include "tests/support/capture.h"

namespace {

struct V3 {
  float x, y, z;
};

卍Vector vec(const V3& v) { return vec_from_float3(v.x, v.y, v.z); }

void expect_near3(const 卍Vector& actual, const 卍Vector& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

bool finite3(const 卍Vector& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

卍Vector plus(const 卍Vector& a, const 卍Vector& b) { return vec_from_float3(a.x + b.x, a.y + b.y, a.z + b.z); }
卍Vector times(const 卍Vector& v, float s) { return vec_from_float3(v.x * s, v.y * s, v.z * s); }

// The scratch of the smoothing and the dummy node are shared by the process.
class BezierTest : public testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    section_sample_counts.clear();
    section_samples.clear();
    smoothing_nodes.clear();
    curve_node_construct(dummy_curve_node);
  }
  static void build(卍贝兹2次& curve, const std::vector<V3>& points) {
    for (const V3& p : points) bezier2_append(curve, vec(p));
  }
};

// ---- handles of a middle node ----------------------------------------------------------

struct HandleCase {
  const char* name;
  V3 a, b, c;
  V3 tangent;         // unit, from A's side toward C's; zero when there is none
  float length_a;     // |in_handle|
  float length_c;     // |out_handle|
  float tolerance;    // table lookups are good to about 1e-3 in their result
};
void PrintTo(const HandleCase& c, std::ostream* os) { *os << c.name; }

class BezierMiddleHandles : public BezierTest, public testing::WithParamInterface<HandleCase> {};

TEST_P(BezierMiddleHandles, TangentAndLengths) {
  const HandleCase& c = GetParam();
  CurveNode a, b, nc;
  curve_node_set_position(a, vec(c.a));
  curve_node_set_position(b, vec(c.b));
  curve_node_set_position(nc, vec(c.c));
  std::vector<CurveNode*> nodes{&a, &b, &nc};
  std::vector<卍Vector> out;
  const int section_case = bezier_case_middle;
  const int n = 4;
  bezier_smooth_three_points(&section_case, &n, nodes, out);

  const 卍Vector t = vec(c.tangent);
  expect_near3(b.in_handle, times(t, -c.length_a), c.tolerance, "in_handle");
  expect_near3(b.out_handle, times(t, c.length_c), c.tolerance, "out_handle");
  expect_near3(b.in_handle_point, plus(b.position, b.in_handle), 1e-6f, "in_handle_point");
  expect_near3(b.out_handle_point, plus(b.position, b.out_handle), 1e-6f, "out_handle_point");
  ASSERT_EQ(out.size(), 4u);
  for (const 卍Vector& q : out) EXPECT_TRUE(finite3(q));
  // The section ends on B.
  expect_near3(out[3], b.position, 1e-5f, "last sample");
}

INSTANTIATE_TEST_SUITE_P(
    Bezier, BezierMiddleHandles,
    testing::Values(
        // Straight runs follow the one-third rule.
        HandleCase{"StraightAlongX", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {1, 0, 0}, 1.0f / 3, 2.0f / 3, 1e-5f},
        HandleCase{"StraightLongerFirstArm", {-2, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, 2.0f / 3, 1.0f / 3,
                   1e-5f},
        HandleCase{"StraightOblique",
                   {0.1f, 0.2f, 0.3f},
                   {0.4f, 0.3f, 0.1f},
                   {1.0f, 0.5f, -0.3f},
                   {0.801784f, 0.267261f, -0.534522f},
                   0.124722f,
                   0.249444f,
                   1e-5f},
        // A turn of 0.002 rad: past the arc cosine table, in the math library.
        HandleCase{"NearlyStraightLibrary", {0, 0, 0}, {1, 0, 0}, {2, 0.002f, 0}, {1, 0.001f, 0}, 0.333333f,
                   0.333334f, 1e-5f},
        // A turn of 0.02 rad: inside the table.
        HandleCase{"NearlyStraightTable", {0, 0, 0}, {1, 0, 0}, {2, 0.02f, 0}, {0.99995f, 0.009999f, 0},
                   0.333331f, 0.333398f, 1e-4f},
        HandleCase{"GentleBend", {0, 0, 0}, {1, 0, 0}, {2, 0.1f, 0}, {0.998759f, 0.049814f, 0}, 0.333274f,
                   0.334936f, 1e-3f},
        HandleCase{"RightAngle", {-1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0.707107f, 0.707107f, 0}, 0.310660f,
                   0.310660f, 2e-3f},
        HandleCase{"SharpBend", {0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {0.850651f, 0.525731f, 0}, 0.324215f, 0.724967f,
                   2e-3f},
        // A full turn back has no tangent and zero handles.
        HandleCase{"TurnBackToA", {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 0, 0, 1e-6f},
        HandleCase{"TurnBackPastA", {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, 0, 0, 1e-6f},
        // Coincident nodes: zero directions, zero handles, no NaN.
        HandleCase{"AllCoincident", {5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {0, 0, 0}, 0, 0, 0},
        HandleCase{"AOnB", {1, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 0, 0}, 0, 0, 0},
        HandleCase{"COnB", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, 0, 0, 0},
        // Both arms within rounding noise of B: no direction to follow.
        HandleCase{"ArmsWithinNoise", {-9e-7f, 0, 0}, {0, 0, 0}, {9e-7f, 0, 0}, {0, 0, 0}, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- end nodes, sections and the sample list ----------------------------------------------

// A straight three-node curve: every handle a third of its section, along
// the line, and samples evenly spaced by the parameter, from node 0 through
// node 1 to node 2.
TEST_F(BezierTest, StraightThreeNodeCurve) {
  卍贝兹2次 curve;
  build(curve, {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
  const int s = 4;
  贝兹3(curve, &s);

  const CurveNode* n0 = bezier2_at(curve, 0);
  const CurveNode* n2 = bezier2_at(curve, 2);
  expect_near3(n0->out_handle, vec_from_float3(1.0f / 3, 0, 0), 1e-5f, "node 0 out");
  expect_near3(n0->in_handle, vec_from_float3(-1.0f / 3, 0, 0), 1e-5f, "node 0 in");
  expect_near3(n0->in_handle_point, vec_from_float3(-1.0f / 3, 0, 0), 1e-5f, "node 0 in point");
  expect_near3(n2->in_handle, vec_from_float3(-2.0f / 3, 0, 0), 1e-5f, "node 2 in");
  expect_near3(n2->out_handle_point, vec_from_float3(3.0f + 2.0f / 3, 0, 0), 1e-5f, "node 2 out point");

  const float xs[] = {0, 0.25f, 0.5f, 0.75f, 1, 1.5f, 2, 2.5f, 3};
  ASSERT_EQ(curve.samples.size(), 9u);
  for (std::size_t i = 0; i < 9; i++) {
    EXPECT_NEAR(curve.samples[i].x, xs[i], 1e-5f) << i;
    EXPECT_EQ(curve.samples[i].y, 0.0f) << i;
    EXPECT_EQ(curve.samples[i].z, 0.0f) << i;
  }
  EXPECT_EQ(section_sample_counts, (std::vector<int>{4, 4}));
}

// The end nodes mirror their neighbour: the first node's out-handle point
// lies lA from node 1's in-handle point toward node 0, the last node's
// in-handle point lC from node 1's out-handle point toward node 2.
TEST_F(BezierTest, EndHandlesOfARightAngle) {
  卍贝兹2次 curve;
  build(curve, {{-1, 0, 0}, {0, 0, 0}, {0, 1, 0}});
  const int s = 3;
  贝兹3(curve, &s);

  const CurveNode* a = bezier2_at(curve, 0);
  const CurveNode* b = bezier2_at(curve, 1);
  const CurveNode* c = bezier2_at(curve, 2);
  const float l = 0.310660f;  // both handle lengths of node 1
  const float h = l / std::sqrt(2.0f);
  expect_near3(b->in_handle_point, vec_from_float3(-h, -h, 0), 2e-3f, "B in point");
  expect_near3(a->out_handle_point, vec_from_float3(-h - l, -h, 0), 3e-3f, "A out point");
  expect_near3(a->out_handle, vec_from_float3(1 - h - l, -h, 0), 3e-3f, "A out");
  expect_near3(a->in_handle, times(a->out_handle, -1.0f), 1e-6f, "A in");
  expect_near3(a->in_handle_point, plus(a->position, a->in_handle), 1e-6f, "A in point");
  expect_near3(c->in_handle_point, vec_from_float3(h, h + l, 0), 3e-3f, "C in point");
  expect_near3(c->in_handle, vec_from_float3(h, h + l - 1, 0), 3e-3f, "C in");
  expect_near3(c->out_handle, times(c->in_handle, -1.0f), 1e-6f, "C out");
  expect_near3(c->out_handle_point, plus(c->position, c->out_handle), 1e-6f, "C out point");
  ASSERT_EQ(curve.samples.size(), 7u);
}

// Every section ends exactly on its node; a sample inside a section follows
// the cubic of the node handles scaled by their weights, which a rebuild
// keeps.
TEST_F(BezierTest, SectionsEndOnNodesAndUseTheWeights) {
  卍贝兹2次 curve;
  build(curve, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 1}});
  bezier2_at(curve, 1)->out_weight = 0.5f;
  bezier2_at(curve, 2)->in_weight = 2.0f;
  const int s = 5;
  贝兹3(curve, &s);

  ASSERT_EQ(curve.samples.size(), 16u);
  for (int node = 0; node < 4; node++) {
    expect_near3(curve.samples[static_cast<std::size_t>(5 * node)], bezier2_at(curve, node)->position, 1e-5f,
                 "section end");
  }
  const CurveNode* b = bezier2_at(curve, 1);
  const CurveNode* c = bezier2_at(curve, 2);
  EXPECT_EQ(b->out_weight, 0.5f);
  EXPECT_EQ(c->in_weight, 2.0f);
  const 卍Vector p0 = b->position;
  const 卍Vector p1 = plus(b->position, times(b->out_handle, 0.5f));
  const 卍Vector p2 = plus(c->position, times(c->in_handle, 2.0f));
  const 卍Vector p3 = c->position;
  const float t = 0.4f;  // sample 2 of section 1
  const float u = 1 - t;
  const 卍Vector expected = plus(plus(times(p0, u * u * u), times(p1, 3 * t * u * u)),
                                 plus(times(p2, 3 * t * t * u), times(p3, t * t * t)));
  expect_near3(curve.samples[7], expected, 1e-5f, "sample inside section 1");
}

struct CountCase {
  const char* name;
  int section_case;
  int n;
  std::size_t samples;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class BezierSampleCount : public BezierTest, public testing::WithParamInterface<CountCase> {};

// One sample is the section's end node; a count below 1 still sets the
// handles and gives no samples.
TEST_P(BezierSampleCount, SamplesAndHandles) {
  const CountCase& c = GetParam();
  CurveNode a, b, nc;
  curve_node_set_position(a, vec_from_float3(0, 0, 0));
  curve_node_set_position(b, vec_from_float3(1, 0, 0));
  curve_node_set_position(nc, vec_from_float3(1, 1, 0));
  std::vector<CurveNode*> nodes{&a, &b, &nc};
  std::vector<卍Vector> out(3, vec_from_float3(9, 9, 9));
  bezier_smooth_three_points(&c.section_case, &c.n, nodes, out);

  ASSERT_EQ(out.size(), c.samples);
  if (c.samples == 1) {
    expect_near3(out[0], c.section_case == bezier_case_last ? nc.position : b.position, 1e-6f, "end node");
  }
  if (c.section_case == bezier_case_last) {
    EXPECT_GT(vec_length(nc.in_handle), 0.1f);
  } else {
    EXPECT_GT(vec_length(b.in_handle), 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(Bezier, BezierSampleCount,
                         testing::Values(CountCase{"OneSampleMiddle", bezier_case_middle, 1, 1},
                                         CountCase{"OneSampleLast", bezier_case_last, 1, 1},
                                         CountCase{"ZeroSamples", bezier_case_first, 0, 0},
                                         CountCase{"NegativeCount", bezier_case_middle, -3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BezierTest, TwoNodesGiveTheStraightSegment) {
  卍贝兹2次 curve;
  build(curve, {{1, 2, 3}, {4, 5, 6}});
  curve.samples.assign(5, vec_from_float3(9, 9, 9));
  const int s = 7;
  贝兹3(curve, &s);
  ASSERT_EQ(curve.samples.size(), 2u);
  expect_near3(curve.samples[0], vec_from_float3(1, 2, 3), 0, "first");
  expect_near3(curve.samples[1], vec_from_float3(4, 5, 6), 0, "second");
  EXPECT_EQ(section_sample_counts, (std::vector<int>{7}));
}

// Counts of sections that already exist are kept; a shorter curve drops the
// counts beyond its sections.
TEST_F(BezierTest, SectionCountsAreKeptBetweenCurves) {
  卍贝兹2次 short_curve;
  build(short_curve, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
  const int three = 3;
  贝兹3(short_curve, &three);
  EXPECT_EQ(short_curve.samples.size(), 7u);

  卍贝兹2次 long_curve;
  build(long_curve, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}});
  const int five = 5;
  贝兹3(long_curve, &five);
  EXPECT_EQ(section_sample_counts, (std::vector<int>{3, 3, 5}));
  ASSERT_EQ(long_curve.samples.size(), 12u);
  expect_near3(long_curve.samples[3], vec_from_float3(1, 0, 0), 1e-5f, "node 1");
  expect_near3(long_curve.samples[6], vec_from_float3(2, 1, 0), 1e-5f, "node 2");
  expect_near3(long_curve.samples[11], vec_from_float3(3, 1, 0), 1e-5f, "node 3");

  贝兹3(short_curve, &five);
  EXPECT_EQ(section_sample_counts, (std::vector<int>{3, 3}));
}

// A count below 1 in the shared counts leaves its section without samples.
TEST_F(BezierTest, NonPositiveSectionCountsGiveNoSamples) {
  section_sample_counts = {-2, 0, 2};
  卍贝兹2次 curve;
  build(curve, {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}});
  const int s = 4;
  贝兹3(curve, &s);
  ASSERT_EQ(curve.samples.size(), 3u);
  expect_near3(curve.samples[0], vec_from_float3(0, 0, 0), 0, "node 0");
  expect_near3(curve.samples[2], vec_from_float3(3, 1, 0), 1e-5f, "node 3");
  // The handles are still set.
  EXPECT_GT(vec_length(bezier2_at(curve, 1)->out_handle), 0.1f);
}

// ---- too few nodes ----------------------------------------------------------------------

class BezierTooFewNodes : public BezierTest, public testing::WithParamInterface<int> {};

TEST_P(BezierTooFewNodes, ReportsAndChangesNothing) {
  // The routine name is UTF-8 in every build; the other texts are the
  // module's own literals, as this file's are.
  plat_select_code_pages(plat_cp_utf8, plat_cp_utf8);
  section_sample_counts = {6, 7};
  卍贝兹2次 curve;
  for (int i = 0; i < GetParam(); i++) bezier2_append(curve, vec_from_float3(1, 2, 3));
  curve.samples.assign(3, vec_from_float3(9, 8, 7));

  std::vector<plat_message_box_record> boxes;
  {
    test_support::MessageBoxLog log;
    test_support::ConsoleCapture quiet;
    const int s = 4;
    贝兹3(curve, &s);
    boxes = log.boxes();
  }
  plat_select_code_pages(0, 0);

  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "assertion failure");
  EXPECT_EQ(boxes[0].text, std::string("★!!!出错:★the node number to this start link is less than 2\n  名 : ◆ · "
                                       "条件 : i网点数 ＜ 2  \n   在第: 563  行  \n  函数 : ") +
                               U8("贝兹3") + " \n 文件 : KestoLib/math/VRM_math_贝兹3");
  EXPECT_EQ(section_sample_counts, (std::vector<int>{6, 7}));
  ASSERT_EQ(curve.samples.size(), 3u);
  EXPECT_EQ(curve.samples[2].x, 9.0f);
}

INSTANTIATE_TEST_SUITE_P(Bezier, BezierTooFewNodes, testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "NoNode" : "OneNode"; });

// ---- samples bit for bit ---------------------------------------------------------------

// The samples of the section from start to end as the rule forms them: in
// single precision, s = i x (1/n) with 1/n rounded from double, the four
// terms summed left to right.
std::vector<卍Vector> reference_section(const CurveNode& start, const CurveNode& end, int n) {
  const 卍Vector p0 = start.position;
  const 卍Vector p1 = plus(start.position, times(start.out_handle, start.out_weight));
  const 卍Vector p2 = plus(end.position, times(end.in_handle, end.in_weight));
  const 卍Vector p3 = end.position;
  const float step = float(1.0 / n);
  std::vector<卍Vector> out;
  for (int i = 1; i <= n; i++) {
    const float s = float(i) * step;
    const float u = 1.0f - s;
    const float b0 = u * u * u, b1 = 3.0f * s * u * u, b2 = 3.0f * s * s * u, b3 = s * s * s;
    out.push_back(vec_from_float3(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x,
                                  b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y,
                                  b0 * p0.z + b1 * p1.z + b2 * p2.z + b3 * p3.z));
  }
  return out;
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

TEST_F(BezierTest, SamplesFollowTheRuleBitForBit) {
  // Curves of 3 to 30 nodes far and near the origin, some nodes weighted,
  // every section its own count; the handles are the smoothing's own, the
  // samples are checked against the rule from them. The sections' lists
  // keep the w their points had.
  std::mt19937 rng(3310);
  std::uniform_real_distribution<float> any(-1.0f, 1.0f);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    reset();
    卍贝兹2次 curve;
    const int k = 3 + int(rng() % 28);
    const float scale = std::ldexp(1.0f, int(rng() % 30) - 12);
    for (int i = 0; i < k; ++i) {
      bezier2_append(curve, vec_from_float3(scale * (float(i) + any(rng)), scale * any(rng), scale * any(rng)));
    }
    for (int i = 0; i < k; ++i) {
      if (rng() % 3 == 0) curve.nodes[i].in_weight = 1.0f + any(rng);
      if (rng() % 3 == 0) curve.nodes[i].out_weight = 1.0f + any(rng);
    }
    for (int j = 0; j < k - 1; ++j) section_sample_counts.push_back(1 + int(rng() % 13));
    const std::vector<卍Vector> old_samples(std::size_t(rng() % 6), 卍Vector{1, 2, 3, 4.5f});
    section_samples.assign(std::size_t(k - 1), old_samples);
    const std::vector<std::vector<卍Vector>> before = section_samples;
    const int per_section = 5;
    贝兹3(curve, &per_section);

    std::size_t next = 1;
    for (int j = 0; j < k - 1; ++j) {
      const std::vector<卍Vector> want =
          reference_section(curve.nodes[j], curve.nodes[j + 1], section_sample_counts[std::size_t(j)]);
      const std::vector<卍Vector>& got = section_samples[std::size_t(j)];
      ASSERT_EQ(got.size(), want.size()) << "section " << j;
      for (std::size_t i = 0; i < want.size(); ++i) {
        const float kept_w = i < before[std::size_t(j)].size() ? 4.5f : 0.0f;
        auto same_xyz = [&](const 卍Vector& v) {
          return same_bits(v.x, want[i].x) && same_bits(v.y, want[i].y) && same_bits(v.z, want[i].z);
        };
        ASSERT_TRUE(same_xyz(got[i]) && same_bits(got[i].w, kept_w)) << "section " << j << " sample " << i;
        ASSERT_TRUE(same_xyz(curve.samples[next++])) << "section " << j << " sample " << i << " in the curve";
      }
    }
    EXPECT_EQ(next, curve.samples.size());
  }
}

}  // namespace
