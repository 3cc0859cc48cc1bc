// Even respacing: points at equal arc length, the tolerance at the ends,
// duplicated and coinciding points, inputs of too few points, the output
// being the input, long outputs, and the generic form over records that
// point at positions held elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "KestoLib/math/respace.h"
#include "tests/support/capture.h"

namespace {

using test_support::ConsoleCapture;
using test_support::MessageBoxLog;

constexpr float tight = 1e-6f;

const char* const kCoincideLine =
    "◆ \"★★V冖每段实G[i～点序]二二 0\" ----------行:490 ------ 文件:= KestoLib/math/VRM_math_线\n";

卍Vector p3(float x, float y, float z) { return {x, y, z, 0.0f}; }
卍Vector px(float x) { return {x, 0.0f, 0.0f, 0.0f}; }

void expect_points_near(const std::vector<卍Vector>& got, const std::vector<卍Vector>& want, float tolerance) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < got.size(); k++) {
    SCOPED_TRACE("point " + std::to_string(k));
    EXPECT_NEAR(got[k].x, want[k].x, tolerance);
    EXPECT_NEAR(got[k].y, want[k].y, tolerance);
    EXPECT_NEAR(got[k].z, want[k].z, tolerance);
  }
}

/* ---- Table: polyline, output before and after, console ---- */

struct RespaceCase {
  const char* name;
  std::vector<卍Vector> polyline;
  std::vector<卍Vector> before;  // the output list as the caller hands it in
  std::vector<卍Vector> after;
  const char* console = "";
};

void PrintTo(const RespaceCase& c, std::ostream* os) { *os << c.name; }

class Respace : public testing::TestWithParam<RespaceCase> {};

TEST_P(Respace, PlacesPointsAtEqualArcLength) {
  const RespaceCase& c = GetParam();
  std::vector<卍Vector> q = c.before;
  ConsoleCapture console;
  均点(c.polyline, q);
  EXPECT_EQ(console.out(), c.console);
  expect_points_near(q, c.after, tight);
  EXPECT_TRUE(V丅_点copyG.empty());
}

const std::vector<卍Vector> four_zeros(4, p3(0, 0, 0));
const std::vector<卍Vector> four_junk(4, p3(-9, -9, -9));

INSTANTIATE_TEST_SUITE_P(
    Polylines, Respace,
    testing::Values(
        // The middle output point falls exactly on the input's middle point.
        RespaceCase{"ThreePointsIntoFour", {px(0), px(1), px(3)}, four_zeros, {px(0), px(1), px(2), px(3)}},
        RespaceCase{"CornerInSpace",
                    {p3(0, 0, 0), p3(0, 3, 0), p3(0, 3, 4)},
                    std::vector<卍Vector>(8, p3(-9, -9, -9)),
                    {p3(0, 0, 0), p3(0, 1, 0), p3(0, 2, 0), p3(0, 3, 0), p3(0, 3, 1), p3(0, 3, 2), p3(0, 3, 3),
                     p3(0, 3, 4)}},
        // An end already within 1e-4 on every axis keeps its own value.
        RespaceCase{"FirstPointWithinToleranceKept",
                    {px(0), px(4)},
                    {p3(5e-5f, -5e-5f, 9e-5f), px(-9), px(-9)},
                    {p3(5e-5f, -5e-5f, 9e-5f), px(2), px(4)}},
        RespaceCase{"LastPointWithinToleranceKept",
                    {px(0), px(4)},
                    {px(-9), px(-9), p3(4.00009f, 0, 0)},
                    {px(0), px(2), p3(4.00009f, 0, 0)}},
        RespaceCase{"FirstPointAtToleranceMoved",
                    {px(0), px(4)},
                    {p3(0, 2e-4f, 0), px(-9), px(-9)},
                    {px(0), px(2), px(4)}},
        // A duplicated vertex where a target falls: the walk goes on.
        RespaceCase{"DuplicatedVertexInside", {px(0), px(2), px(2), px(3)}, four_junk, {px(0), px(1), px(2), px(3)}},
        RespaceCase{"DuplicatedVertexAtStart", {px(0), px(0), px(3)}, four_junk, {px(0), px(1), px(2), px(3)}},
        RespaceCase{"DuplicatedVertexAtEnd", {px(0), px(3), px(3)}, four_junk, {px(0), px(1), px(2), px(3)}},
        RespaceCase{"RunOfDuplicatesOnTargets",
                    {px(0), px(1), px(1), px(1), px(2)},
                    std::vector<卍Vector>(3, px(-9)),
                    {px(0), px(1), px(2)}},
        // No length to share out: every output point on the one position.
        RespaceCase{"TwoEqualPoints",
                    {p3(1, 2, 3), p3(1, 2, 3)},
                    four_junk,
                    std::vector<卍Vector>(4, p3(1, 2, 3)),
                    kCoincideLine},
        RespaceCase{"AllPointsCoincide",
                    {p3(1, 2, 3), p3(1, 2, 3), p3(1, 2, 3)},
                    four_junk,
                    std::vector<卍Vector>(4, p3(1, 2, 3)),
                    kCoincideLine},
        // One point: reported; the ends move onto it, the rest stays.
        RespaceCase{"OnePoint",
                    {p3(1, 2, 3)},
                    four_junk,
                    {p3(1, 2, 3), p3(-9, -9, -9), p3(-9, -9, -9), p3(1, 2, 3)},
                    "★★ ii～点数 ＜ 2= 1\n"},
        // An output too short for a step is left alone.
        RespaceCase{"OutputOfOnePoint", {px(0), px(4)}, {px(-9)}, {px(-9)}},
        RespaceCase{"OutputEmpty", {px(0), px(4)}, {}, {}}),
    [](const testing::TestParamInfo<RespaceCase>& info) { return std::string(info.param.name); });

TEST(RespaceInput, EmptyPolylineIsReportedAndOutputKept) {
  std::vector<卍Vector> q = {px(5), px(6)};
  MessageBoxLog log;
  ConsoleCapture console;
  均点({}, q);
  EXPECT_EQ(console.out(), "★★ ii～点数 ＜ 2= 0\n");
  const auto boxes = log.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "assertion failure");
  const std::string& text = boxes[0].text;
  EXPECT_EQ(text.rfind("★!!!出错:★★未集段\n  名 : ◆ · 条件 : V丅～点copyG.empty()  \n   在第: 454  行  \n", 0), 0u)
      << text;
  EXPECT_NE(text.find(" 文件 : KestoLib/math/VRM_math_线"), std::string::npos) << text;
  expect_points_near(q, {px(5), px(6)}, 0.0f);
}

TEST(RespaceInput, OutputMayBeTheInput) {
  std::vector<卍Vector> q = {px(0), px(0.5f), px(3), px(3.5f), px(4)};
  q[2].w = 7.0f;  // only x, y, z are written
  ConsoleCapture console;
  均点(q, q);
  EXPECT_EQ(console.out(), "");
  expect_points_near(q, {px(0), px(1), px(2), px(3), px(4)}, tight);
  EXPECT_EQ(q[2].w, 7.0f);
}

// Outputs of many points: every one is written, evenly spaced, and none
// beyond the list. Summing the step once per point would drift off the
// polyline's length by whole steps here (above it for one length, below it
// for the other), leaving points unwritten or writing past the end.
TEST(RespaceInput, LongOutputsStayEvenAndInsideTheList) {
  for (const float length : {1.0f, 3.0f}) {
    SCOPED_TRACE("length " + std::to_string(length));
    const int m = 20001;
    std::vector<卍Vector> q(static_cast<std::size_t>(m), px(-99));
    q.shrink_to_fit();
    均点({px(0), px(length / 2), px(length)}, q);
    ASSERT_EQ(q.size(), static_cast<std::size_t>(m));
    const double step = static_cast<double>(length) / (m - 1);
    for (int k = 0; k < m; k++) {
      ASSERT_NEAR(q[static_cast<std::size_t>(k)].x, k * step, 1e-6) << "point " << k;
    }
  }
}

/* ---- Bit for bit: the single-precision steps in list order ---- */

// The rule step by step: segment i runs back from point i to point i - 1,
// its length the square root of the float sum x^2 + y^2 + z^2, the running
// lengths summed in list order; output point j lies d back from the end of
// the first segment whose running length reaches j steps, at d / length of
// the segment.
struct ReferenceRespace {
  std::vector<float> lengths, cumulative;
  std::vector<卍Vector> backs;

  void run(const std::vector<卍Vector>& p, std::vector<卍Vector>& q) {
    const int n = int(p.size());
    lengths.assign(std::size_t(n), 0.0f);
    cumulative.assign(std::size_t(n), 0.0f);
    backs.assign(std::size_t(n - 1), 卍Vector{});
    float total = 0.0f;
    for (int i = 1; i < n; i++) {
      const 卍Vector b{p[i - 1].x - p[i].x, p[i - 1].y - p[i].y, p[i - 1].z - p[i].z, 0.0f};
      backs[std::size_t(i - 1)] = b;
      const float squared = b.x * b.x + b.y * b.y + b.z * b.z;
      lengths[std::size_t(i)] = std::sqrt(squared);
      total += lengths[std::size_t(i)];
      cumulative[std::size_t(i)] = total;
    }
    const int m = int(q.size());
    const float step = total / float(m - 1);
    auto set = [](卍Vector& v, const 卍Vector& to) { v.x = to.x, v.y = to.y, v.z = to.z; };
    auto set_end = [&](卍Vector& v, const 卍Vector& to) {
      if (std::fabs(v.x - to.x) >= 1e-4f || std::fabs(v.y - to.y) >= 1e-4f || std::fabs(v.z - to.z) >= 1e-4f) {
        set(v, to);
      }
    };
    set_end(q[0], p[0]);
    int j = 1;
    for (int i = 1; i < n && j < m; i++) {
      for (;;) {
        const float d = cumulative[std::size_t(i)] - float(double(step) * double(j));
        if (d < 0.0f || lengths[std::size_t(i)] == 0.0f) break;
        const float f = d / lengths[std::size_t(i)];
        const 卍Vector& b = backs[std::size_t(i - 1)];
        set(q[std::size_t(j)], 卍Vector{p[i].x + f * b.x, p[i].y + f * b.y, p[i].z + f * b.z, 0.0f});
        j++;
        if (!(d > step) || j >= m) break;
      }
    }
    set_end(q[std::size_t(m - 1)], p[std::size_t(n - 1)]);
  }
};

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same_bits(const 卍Vector& a, const 卍Vector& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Polylines of 2 to 300 points near and far from the origin, some points
// repeated, outputs of 2 to 80 points: every output point, every segment
// length, running length and back vector bit for bit the rule's.
TEST(RespaceBits, FollowTheRuleBitForBit) {
  std::mt19937 rng(5021);
  std::uniform_real_distribution<float> any(-1.0f, 1.0f);
  ReferenceRespace model;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int n = 2 + int(rng() % 299);
    const float scale = std::ldexp(1.0f, int(rng() % 24) - 10);
    std::vector<卍Vector> p;
    for (int i = 0; i < n; ++i) {
      if (i > 0 && rng() % 7 == 0) {
        p.push_back(p.back());
      } else {
        p.push_back({scale * (float(i) + any(rng)), scale * any(rng), scale * any(rng), any(rng)});
      }
    }
    const int m = 2 + int(rng() % 79);
    std::vector<卍Vector> q(std::size_t(m), 卍Vector{0.5f, -0.25f, 2.0f, 3.0f});
    std::vector<卍Vector> want = q;
    model.run(p, want);
    ConsoleCapture console;
    均点(p, q);
    for (int k = 0; k < m; ++k) ASSERT_TRUE(same_bits(q[std::size_t(k)], want[std::size_t(k)])) << "point " << k;
    for (int i = 1; i < n; ++i) {
      ASSERT_TRUE(same_bits(V冖每段实G[std::size_t(i)], model.lengths[std::size_t(i)])) << "length " << i;
      ASSERT_TRUE(same_bits(respace_cumulative_lengths[std::size_t(i)], model.cumulative[std::size_t(i)]))
          << "running length " << i;
      ASSERT_TRUE(same_bits(respace_segment_vectors[std::size_t(i - 1)], model.backs[std::size_t(i - 1)]))
          << "back " << i;
    }
  }
}

/* ---- The generic form: records that address their position ---- */

// Like the path points of the host data: the position is three floats of a
// separate array (a vertex record of 20 bytes, position first).
struct AddressedPoint {
  int vertex_index;
  float* coords;
  int tag;
};

}  // namespace

template <>
struct point_access<AddressedPoint> {
  static 卍Vector position(const AddressedPoint& p) { return {p.coords[0], p.coords[1], p.coords[2], 0.0f}; }
  static void set_position(AddressedPoint& p, const 卍Vector& v) {
    p.coords[0] = v.x;
    p.coords[1] = v.y;
    p.coords[2] = v.z;
  }
};

namespace {

constexpr std::size_t vertex_stride = 20;
constexpr unsigned char sentinel = 0xA5;

class RespaceAddressed : public testing::Test {
 protected:
  void SetUp() override { std::memset(vertices_, sentinel, sizeof vertices_); }

  std::vector<AddressedPoint> points(int count, float start) {
    std::vector<AddressedPoint> list;
    for (int k = 0; k < count; k++) {
      float* co = reinterpret_cast<float*>(vertices_ + vertex_stride * static_cast<std::size_t>(k));
      co[0] = start;
      co[1] = start;
      co[2] = start;
      list.push_back({k, co, -1});
    }
    return list;
  }

  float co(int k, int axis) const {
    float v;
    std::memcpy(&v, vertices_ + vertex_stride * static_cast<std::size_t>(k) + 4 * static_cast<std::size_t>(axis),
                sizeof v);
    return v;
  }

  // Bytes 12 to 19 of every vertex are not the position.
  void expect_rest_untouched(int count) const {
    for (int k = 0; k < count; k++) {
      for (std::size_t b = 12; b < vertex_stride; b++) {
        EXPECT_EQ(vertices_[vertex_stride * static_cast<std::size_t>(k) + b], sentinel) << "vertex " << k;
      }
    }
  }

  alignas(4) unsigned char vertices_[vertex_stride * 8];
};

TEST_F(RespaceAddressed, WritesThroughThePointers) {
  std::vector<AddressedPoint> q = points(4, -9.0f);
  ConsoleCapture console;
  respace_even_points({p3(0, 0, 0), p3(2, 0, 0), p3(2, 0, 0), p3(3, 0, 0)}, q);
  EXPECT_EQ(console.out(), "");
  for (int k = 0; k < 4; k++) {
    SCOPED_TRACE("vertex " + std::to_string(k));
    EXPECT_NEAR(co(k, 0), static_cast<float>(k), tight);
    EXPECT_EQ(co(k, 1), 0.0f);
    EXPECT_EQ(co(k, 2), 0.0f);
    EXPECT_EQ(q[static_cast<std::size_t>(k)].vertex_index, k);
    EXPECT_EQ(q[static_cast<std::size_t>(k)].tag, -1);
  }
  expect_rest_untouched(8);
}

TEST_F(RespaceAddressed, CoincidingPointsGatherEveryVertex) {
  std::vector<AddressedPoint> q = points(5, -9.0f);
  ConsoleCapture console;
  respace_even_points({p3(1, 2, 3), p3(1, 2, 3)}, q);
  EXPECT_EQ(console.out(), kCoincideLine);
  for (int k = 0; k < 5; k++) {
    SCOPED_TRACE("vertex " + std::to_string(k));
    EXPECT_EQ(co(k, 0), 1.0f);
    EXPECT_EQ(co(k, 1), 2.0f);
    EXPECT_EQ(co(k, 2), 3.0f);
  }
  expect_rest_untouched(8);
  EXPECT_TRUE(V丅_点copyG.empty());
}

}  // namespace
