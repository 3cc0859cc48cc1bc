// Quaternions of rotation matrices and their normalisation, bone matrices
// of an axis and a roll, and the roll read back from a bone matrix: the
// host's conventions (w first; rows are the axes, a bone along +Y), the
// branches near the half turns, and degenerate rows that must stay finite.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "KestoLib/transform/bone_roll.h"
#include "KestoLib/transform/quaternion.h"
#include "platform/plat_export.h"
#include "tests/support/capture.h"

TARNIX_EXPORT float 工_q(float q[4]);
TARNIX_EXPORT float f33_axis丶roll(const float m[3][3], float axis[3], float* roll);

namespace {

// Single-precision products and sums of unit-scale values.
constexpr float tight = 1e-6f;
constexpr float loose = 1e-5f;

struct M3 {
  float m[3][3];
};

M3 rotation_y(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {{{c, 0.0f, -s}, {0.0f, 1.0f, 0.0f}, {s, 0.0f, c}}};
}

// The host's matrix of the unit quaternion q = (w, x, y, z), rows the axes.
M3 matrix_of_quat(const float q[4]) {
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  M3 r;
  r.m[0][0] = static_cast<float>(1 - 2 * (y * y + z * z));
  r.m[0][1] = static_cast<float>(2 * (x * y + w * z));
  r.m[0][2] = static_cast<float>(2 * (x * z - w * y));
  r.m[1][0] = static_cast<float>(2 * (x * y - w * z));
  r.m[1][1] = static_cast<float>(1 - 2 * (x * x + z * z));
  r.m[1][2] = static_cast<float>(2 * (y * z + w * x));
  r.m[2][0] = static_cast<float>(2 * (x * z + w * y));
  r.m[2][1] = static_cast<float>(2 * (y * z - w * x));
  r.m[2][2] = static_cast<float>(1 - 2 * (x * x + y * y));
  return r;
}

void expect_m3_near(const float a[3][3], const float b[3][3], float tolerance) {
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      EXPECT_NEAR(a[i][j], b[i][j], tolerance) << "element [" << i << "][" << j << "]";
    }
  }
}

/* ---- Quaternion normalisation ---- */

struct QuatNormalizeCase {
  const char* name;
  float q[4];
  float expected[4];
  float length;
};

void PrintTo(const QuatNormalizeCase& c, std::ostream* os) { *os << c.name; }

class QuatNormalize : public testing::TestWithParam<QuatNormalizeCase> {};

TEST_P(QuatNormalize, ExportNormalisesInPlace) {
  const QuatNormalizeCase& c = GetParam();
  float q[4] = {c.q[0], c.q[1], c.q[2], c.q[3]};
  EXPECT_NEAR(工_q(q), c.length, tight);
  for (int i = 0; i < 4; i++) EXPECT_NEAR(q[i], c.expected[i], tight) << "component " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Transform, QuatNormalize,
    testing::Values(QuatNormalizeCase{"AlongZ", {0, 0, 0, 2}, {0, 0, 0, 1}, 2.0f},
                    // No direction to keep: the host's fallback (0, 1, 0, 0).
                    QuatNormalizeCase{"Zero", {0, 0, 0, 0}, {0, 1, 0, 0}, 0.0f},
                    QuatNormalizeCase{"AllOnes", {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, 2.0f},
                    QuatNormalizeCase{"AlreadyUnit", {0.6f, 0, -0.8f, 0}, {0.6f, 0, -0.8f, 0}, 1.0f}),
    [](const testing::TestParamInfo<QuatNormalizeCase>& info) { return std::string(info.param.name); });

/* ---- Quaternion of a matrix ---- */

struct MatrixQuatCase {
  const char* name;
  M3 m;
  float expected[4];  // up to its sign
  float length;       // what f33_to_quat returns
};

void PrintTo(const MatrixQuatCase& c, std::ostream* os) { *os << c.name; }

class MatrixToQuat : public testing::TestWithParam<MatrixQuatCase> {};

TEST_P(MatrixToQuat, GivesTheRotationsQuaternion) {
  const MatrixQuatCase& c = GetParam();
  float q[4] = {9, 9, 9, 9};
  EXPECT_NEAR(f33_to_quat(c.m.m, q), c.length, loose);
  // q and -q are the same rotation: compare with the sign of the largest.
  int largest = 0;
  for (int i = 1; i < 4; i++) {
    if (std::fabs(c.expected[i]) > std::fabs(c.expected[largest])) largest = i;
  }
  const float sign = (q[largest] < 0.0f) == (c.expected[largest] < 0.0f) ? 1.0f : -1.0f;
  for (int i = 0; i < 4; i++) {
    EXPECT_TRUE(std::isfinite(q[i]));
    EXPECT_NEAR(sign * q[i], c.expected[i], loose) << "component " << i;
  }
}

const float s25 = std::sin(0.25f);
const float c25 = std::cos(0.25f);
const float half_sqrt2 = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Transform, MatrixToQuat,
    testing::Values(
        MatrixQuatCase{"Identity", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {1, 0, 0, 0}, 1.0f},
        // Rows of lengths 2, 3 and 0.5 are normalised first.
        MatrixQuatCase{"ScaledIdentity", {{{2, 0, 0}, {0, 3, 0}, {0, 0, 0.5f}}}, {1, 0, 0, 0}, 1.0f},
        // Rotation by 0.5 about Z: (cos 0.25, 0, 0, sin 0.25).
        MatrixQuatCase{"QuarterRadianZ",
                       {{{std::cos(0.5f), std::sin(0.5f), 0}, {-std::sin(0.5f), std::cos(0.5f), 0}, {0, 0, 1}}},
                       {c25, 0, 0, s25},
                       1.0f},
        // Trace -1: the largest diagonal element picks the branch.
        MatrixQuatCase{"HalfTurnX", {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}}, {0, 1, 0, 0}, 1.0f},
        MatrixQuatCase{"HalfTurnY", {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}}, {0, 0, 1, 0}, 1.0f},
        MatrixQuatCase{"HalfTurnZ", {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}, {0, 0, 0, 1}, 1.0f},
        // m[0][0] ties m[1][1]: the Y branch.
        MatrixQuatCase{"HalfTurnXYDiagonal", {{{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}}, {0, half_sqrt2, half_sqrt2, 0}, 1.0f},
        // A zero row counts as zero, not as NaN: tr = 0.75, q.w = sqrt(0.75).
        MatrixQuatCase{"ZeroRow", {{{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}}, {1, 0, 0, 0}, std::sqrt(0.75f)},
        MatrixQuatCase{"ZeroMatrix", {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, {1, 0, 0, 0}, 0.5f}),
    [](const testing::TestParamInfo<MatrixQuatCase>& info) { return std::string(info.param.name); });

// Unit quaternions through their matrices and back, with w small enough
// (w^2 below 1e-4) for the diagonal branches.
struct QuatRoundTripCase {
  const char* name;
  float q[4];
};

void PrintTo(const QuatRoundTripCase& c, std::ostream* os) { *os << c.name; }

class QuatRoundTrip : public testing::TestWithParam<QuatRoundTripCase> {};

TEST_P(QuatRoundTrip, MatrixGivesTheQuaternionBack) {
  float q[4] = {GetParam().q[0], GetParam().q[1], GetParam().q[2], GetParam().q[3]};
  quat_normalize(q);
  const M3 m = matrix_of_quat(q);
  float back[4];
  EXPECT_NEAR(f33_to_quat(m.m, back), 1.0f, loose);
  const float dot = q[0] * back[0] + q[1] * back[1] + q[2] * back[2] + q[3] * back[3];
  EXPECT_NEAR(std::fabs(dot), 1.0f, loose);
  const M3 again = matrix_of_quat(back);
  expect_m3_near(again.m, m.m, loose);
}

INSTANTIATE_TEST_SUITE_P(Transform, QuatRoundTrip,
                         testing::Values(QuatRoundTripCase{"General", {0.5f, 0.3f, -0.6f, 0.2f}},
                                         QuatRoundTripCase{"NearHalfTurnX", {0.005f, 0.9f, 0.3f, -0.1f}},
                                         QuatRoundTripCase{"NearHalfTurnY", {0.005f, -0.2f, 0.9f, 0.3f}},
                                         QuatRoundTripCase{"NearHalfTurnZ", {-0.005f, 0.1f, -0.3f, 0.9f}}),
                         [](const testing::TestParamInfo<QuatRoundTripCase>& info) {
                           return std::string(info.param.name);
                         });

/* ---- Bone matrix of an axis and a roll ---- */

struct AxisRollCase {
  const char* name;
  float axis[3];
  float roll;
};

void PrintTo(const AxisRollCase& c, std::ostream* os) { *os << c.name; }

class AxisRoll : public testing::TestWithParam<AxisRollCase> {};

// The bone matrix is a rotation whose row 1 is the axis, and the roll the
// export reads from it is the roll it was made with.
TEST_P(AxisRoll, BoneMatrixAndRollRoundTrip) {
  const AxisRollCase& c = GetParam();
  float axis[3] = {c.axis[0], c.axis[1], c.axis[2]};
  const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  for (float& a : axis) a /= length;

  test_support::ConsoleCapture console;
  float m[3][3];
  f3_roll_to_f33(axis, &c.roll, m);
  EXPECT_EQ(console.out(), "");  // a unit axis is not reported

  for (int k = 0; k < 3; k++) EXPECT_NEAR(m[1][k], axis[k], loose) << "row 1, element " << k;
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) {
      const float dot = m[i][0] * m[j][0] + m[i][1] * m[j][1] + m[i][2] * m[j][2];
      EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, loose) << "rows " << i << " and " << j;
    }
  }
  const float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                    m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                    m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  EXPECT_NEAR(det, 1.0f, loose);

  float row1[3] = {9, 9, 9};
  float roll = 9.0f;
  EXPECT_NEAR(f33_axis丶roll(m, row1, &roll), c.roll, loose);
  EXPECT_NEAR(roll, c.roll, loose);
  for (int k = 0; k < 3; k++) EXPECT_EQ(row1[k], m[1][k]);
}

INSTANTIATE_TEST_SUITE_P(Transform, AxisRoll,
                         testing::Values(AxisRollCase{"AlongYNoRoll", {0, 1, 0}, 0.0f},
                                         AxisRollCase{"AlongYRolled", {0, 1, 0}, 0.5f},
                                         AxisRollCase{"AlongX", {1, 0, 0}, -1.0f},
                                         AxisRollCase{"AlongZ", {0, 0, 1}, 2.0f},
                                         AxisRollCase{"Oblique", {0.3f, -0.5f, 0.8f}, 0.7f},
                                         AxisRollCase{"BelowHorizon", {0.6f, -0.7f, -0.2f}, -2.5f},
                                         // 1 + y is below 1e-5: the form without dividing by it.
                                         AxisRollCase{"CloseToMinusY", {1e-3f, -1.0f, 0.0f}, 0.4f}),
                         [](const testing::TestParamInfo<AxisRollCase>& info) {
                           return std::string(info.param.name);
                         });

struct BoneMatrixCase {
  const char* name;
  float axis[3];
  float roll;
  M3 expected;
};

void PrintTo(const BoneMatrixCase& c, std::ostream* os) { *os << c.name; }

class BoneMatrix : public testing::TestWithParam<BoneMatrixCase> {};

TEST_P(BoneMatrix, GivesTheExpectedMatrix) {
  const BoneMatrixCase& c = GetParam();
  float m[3][3];
  f3_roll_to_f33(c.axis, &c.roll, m);
  expect_m3_near(m, c.expected.m, tight);
}

INSTANTIATE_TEST_SUITE_P(
    Transform, BoneMatrix,
    testing::Values(BoneMatrixCase{"AlongYIsIdentity", {0, 1, 0}, 0.0f, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
                    BoneMatrixCase{"AlongYRolledIsYRotation", {0, 1, 0}, 0.5f, rotation_y(0.5f)},
                    // -Y itself: the fixed half turn about Z.
                    BoneMatrixCase{"AlongMinusY", {0, -1, 0}, 0.0f, {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}}},
                    // A zero axis (as a zero bone row gives) is finite.
                    BoneMatrixCase{"ZeroAxis", {0, 0, 0}, 0.0f, {{{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}}}),
    [](const testing::TestParamInfo<BoneMatrixCase>& info) { return std::string(info.param.name); });

TEST(BoneMatrixReport, NonUnitAxisIsReportedOnTheConsoleAndComputed) {
  const float axis[3] = {0.0f, 2.0f, 0.0f};
  const float roll = 0.0f;
  float m[3][3];
  test_support::ConsoleCapture console;
  f3_roll_to_f33(axis, &roll, m);
  const std::string& out = console.out();
  EXPECT_NE(out.find("(fabsf(_test_unit - 1.0f) ＜ BLI_ASSERT_UNIT_EPSILON) || "
                     "(fabsf(_test_unit) ＜ BLI_ASSERT_UNIT_EPSILON)"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("848"), std::string::npos);
  EXPECT_NE(out.find("KestoLib/math/VRM_math_m"), std::string::npos);
  // theta = 3: the general form with the axis as given.
  EXPECT_NEAR(m[1][1], 2.0f, tight);
  EXPECT_NEAR(m[0][0], 1.0f, tight);
}

/* ---- Roll of a bone matrix ---- */

struct MatrixRollCase {
  const char* name;
  M3 m;
  float axis[3];
  float roll;
};

void PrintTo(const MatrixRollCase& c, std::ostream* os) { *os << c.name; }

class MatrixRoll : public testing::TestWithParam<MatrixRollCase> {};

TEST_P(MatrixRoll, ExportGivesAxisAndRoll) {
  const MatrixRollCase& c = GetParam();
  float axis[3] = {9, 9, 9};
  float roll = 9.0f;
  const float result = f33_axis丶roll(c.m.m, axis, &roll);
  EXPECT_TRUE(std::isfinite(result));
  EXPECT_NEAR(result, c.roll, tight);
  EXPECT_EQ(roll, result);
  for (int k = 0; k < 3; k++) EXPECT_EQ(axis[k], c.axis[k]) << "axis element " << k;

  float roll_only = 9.0f;
  EXPECT_EQ(f33_axis丶roll(c.m.m, nullptr, &roll_only), result);
  EXPECT_EQ(roll_only, result);
}

INSTANTIATE_TEST_SUITE_P(
    Transform, MatrixRoll,
    testing::Values(MatrixRollCase{"Identity", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}, {0, 1, 0}, 0.0f},
                    MatrixRollCase{"YRotationHalfRadian", rotation_y(0.5f), {0, 1, 0}, 0.5f},
                    // The axis comes back as row 1 is, unnormalised.
                    MatrixRollCase{"LongRowOne", {{{1, 0, 0}, {0, 3, 0}, {0, 0, 1}}}, {0, 3, 0}, 0.0f},
                    // A zero row 1 counts as a zero axis: a finite roll, not NaN.
                    MatrixRollCase{"ZeroRowOne", {{{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}}, {0, 0, 0}, 0.0f},
                    MatrixRollCase{"ZeroMatrix", {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}, {0, 0, 0}, 0.0f}),
    [](const testing::TestParamInfo<MatrixRollCase>& info) { return std::string(info.param.name); });

}  // namespace
