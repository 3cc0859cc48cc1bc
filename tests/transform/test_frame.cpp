// Frames from two axes (the computed axis, the axis made orthogonal, scale,
// the parallel-axes line and its zero matrix, what out keeps) and the
// scaled perpendicular turned toward a reference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

#include "KestoLib/math/matrix.h"
#include "KestoLib/transform/frame_axes.h"
#include "KestoLib/transform/perpendicular.h"
#include "tests/support/capture.h"

namespace {

constexpr float tight = 1e-6f;

/* ---- Frames ---- */

// Which axes the call gets (one of them usually missing), the frame
// expected in rows 0 to 2, and the console line, if any.
struct FrameCase {
  const char* name;
  const 卍Vector* x;
  const 卍Vector* y;
  const 卍Vector* z;
  int fixed;
  const float* scale;
  float rows[3][3];
  const char* console = "";
  bool zero_matrix = false;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

class FrameFromAxes : public testing::TestWithParam<FrameCase> {};

constexpr 卍Vector unit_x{1, 0, 0, 0};
constexpr 卍Vector unit_y{0, 1, 0, 0};
constexpr 卍Vector unit_z{0, 0, 1, 0};
constexpr 卍Vector long_x{2, 0, 0, 0};
constexpr 卍Vector long_y{0, 3, 0, 0};
constexpr 卍Vector long_z{0, 0, 4, 0};
constexpr 卍Vector slanted_y{1, 1, 0, 0};
constexpr 卍Vector other_x{-3, 0, 0, 0};
constexpr 卍Vector tiny{1e-4f, 0, 0, 0};  // squared length 1e-8: zero for a cross product
constexpr float scale_213[3] = {2, 1, 3};
constexpr float scale_111[3] = {1, 1, 1};
constexpr float r = 0.70710677f;

TEST_P(FrameFromAxes, BuildsTheFrame) {
  const FrameCase& c = GetParam();
  const float position[3] = {1.5f, -2.0f, 3.0f};

  Matrix44 out;
  out.flag = 7;
  matrix44_row_x(out);  // gives out a cache, which the call must drop
  test_support::ConsoleCapture console;
  Matrix44& result = matrix44_from_axes(out, c.x, c.y, c.z, position, &c.fixed, c.scale);
  EXPECT_EQ(console.out(), c.console);
  EXPECT_EQ(&result, &out);
  EXPECT_EQ(out.flag, 0);
  EXPECT_EQ(out.row_x_cache, nullptr);

  if (c.zero_matrix) {
    for (int i = 0; i < 16; i++) EXPECT_EQ(out.m[i], 0.0f) << "element " << i;
    return;
  }
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) EXPECT_NEAR(out.m[4 * i + j], c.rows[i][j], tight) << "row " << i << ", element " << j;
    EXPECT_EQ(out.m[4 * i + 3], 0.0f);
  }
  EXPECT_EQ(out.m[12], 1.5f);
  EXPECT_EQ(out.m[13], -2.0f);
  EXPECT_EQ(out.m[14], 3.0f);
  EXPECT_EQ(out.m[15], 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Transform, FrameFromAxes,
    testing::Values(
        FrameCase{"YFromXZ", &unit_x, nullptr, &unit_z, 1, nullptr, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        FrameCase{"XFromYZ", nullptr, &unit_y, &long_z, 0, nullptr, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        FrameCase{"ZFromXY", &long_x, &long_y, nullptr, 2, nullptr, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        // z = x x y = (0, 0, 1); fixed 1 turns y square to x.
        FrameCase{"FixedKeepsX", &unit_x, &slanted_y, nullptr, 1, nullptr, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        // fixed 0 keeps y and makes x = y x z.
        FrameCase{"FixedKeepsY", &unit_x, &slanted_y, nullptr, 0, nullptr, {{r, -r, 0}, {r, r, 0}, {0, 0, 1}}},
        // Any other value leaves the given axes as they are, normalised.
        FrameCase{"NotFixed", &unit_x, &slanted_y, nullptr, 3, nullptr, {{1, 0, 0}, {r, r, 0}, {0, 0, 1}}},
        // Every axis takes its own factor, whatever the middle one is.
        FrameCase{"ScaleEachAxis", &unit_x, nullptr, &unit_z, 1, scale_213, {{2, 0, 0}, {0, 1, 0}, {0, 0, 3}}},
        FrameCase{"UnitScale", &unit_x, nullptr, &unit_z, 1, scale_111, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        // All three given: made from those, not from an earlier call's.
        FrameCase{"AllThreeGiven", &long_x, &long_y, &long_z, 3, nullptr, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        FrameCase{"ParallelXZ", &unit_x, nullptr, &other_x, 1, nullptr, {}, "!!! 两向量成一直线 Y\n", true},
        FrameCase{"NearZeroY", nullptr, &tiny, &unit_z, 0, nullptr, {}, "!!! 两向量成一直线 X\n", true},
        FrameCase{"ParallelXY", &unit_x, &long_x, nullptr, 2, nullptr, {}, "!!! 两向量成一直线 Z\n", true}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST(FrameFromAxesPosition, NoPositionGivesTheOrigin) {
  Matrix44 out;
  const int fixed = 1;
  matrix44_from_axes(out, &unit_x, nullptr, &unit_z, nullptr, &fixed, nullptr);
  EXPECT_EQ(out.m[12], 0.0f);
  EXPECT_EQ(out.m[13], 0.0f);
  EXPECT_EQ(out.m[14], 0.0f);
  EXPECT_EQ(out.m[15], 1.0f);
}

/* ---- Perpendicular of a length ---- */

struct PerpendicularCase {
  const char* name;
  卍Vector a;
  float b[3];
  float reference[3];
  const float* length;
  卍Vector expected;
};

void PrintTo(const PerpendicularCase& c, std::ostream* os) { *os << c.name; }

class PerpendicularOfLength : public testing::TestWithParam<PerpendicularCase> {};

TEST_P(PerpendicularOfLength, PointsToTheReferenceSide) {
  const PerpendicularCase& c = GetParam();
  const 卍Vector result = perpendicular_of_length(c.a, c.b, c.reference, c.length);
  EXPECT_NEAR(result.x, c.expected.x, tight);
  EXPECT_NEAR(result.y, c.expected.y, tight);
  EXPECT_NEAR(result.z, c.expected.z, tight);
  EXPECT_EQ(result.w, 0.0f);
}

constexpr float length_2 = 2.0f;

// With a = X and b = Y, u = unit(b x a) = (0, 0, -1).
INSTANTIATE_TEST_SUITE_P(
    Transform, PerpendicularOfLength,
    testing::Values(
        PerpendicularCase{"ReferenceSideOppositeU", {1, 0, 0, 7}, {0, 1, 0}, {1, 0, 5}, nullptr,
                          {0, 0, std::sqrt(26.0f), 0}},
        // |reference . u| = 5 = L: zero.
        PerpendicularCase{"ReferenceAlongU", {1, 0, 0, 0}, {0, 1, 0}, {0, 0, 5}, nullptr, {0, 0, 0, 0}},
        PerpendicularCase{"GivenLengthOnUSide", {1, 0, 0, 0}, {0, 1, 0}, {3, 0, -1}, &length_2, {0, 0, -2, 0}},
        // reference . u = 0 counts as the far side: -u L.
        PerpendicularCase{"ReferenceInPlane", {1, 0, 0, 0}, {0, 1, 0}, {1, 0, 0}, nullptr, {0, 0, 1, 0}},
        PerpendicularCase{"ZeroReference", {1, 0, 0, 0}, {0, 1, 0}, {0, 0, 0}, nullptr, {0, 0, 0, 0}},
        PerpendicularCase{"ParallelDirections", {1, 0, 0, 0}, {2, 0, 0}, {0, 0, 1}, &length_2, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<PerpendicularCase>& info) { return std::string(info.param.name); });

}  // namespace
