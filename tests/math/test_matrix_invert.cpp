// The 4x4 inversion: pivoting and its ties, the exact-zero failure and what
// each entry point leaves behind on it, aliasing of the export's arrays, and
// matrix44_from_inverse over the shared scratch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>

#include "KestoLib/math/matrix.h"
#include "platform/plat_export.h"

TARNIX_EXPORT int ΔΔ反转f44一为f44二(const float in[4][4], float out[4][4]);

namespace {

struct F44 {
  float m[4][4];
};

F44 f44_from(const float (&v)[16]) {
  F44 r;
  std::memcpy(r.m, v, sizeof(r.m));
  return r;
}

constexpr float identity16[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void expect_f44_eq(const float a[4][4], const float b[4][4]) {
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      EXPECT_EQ(a[i][j], b[i][j]) << "element [" << i << "][" << j << "]";
    }
  }
}

bool f44_same_bits(const float a[4][4], const float b[4][4]) { return std::memcmp(a, b, 16 * sizeof(float)) == 0; }

void expect_product_is_identity(const float a[4][4], const float inv[4][4]) {
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      double sum = 0.0;
      for (int k = 0; k < 4; k++) {
        sum += static_cast<double>(a[i][k]) * inv[k][j];
      }
      EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-5) << "element [" << i << "][" << j << "]";
    }
  }
}

/* ---- Invertible matrices ---- */

struct InvertCase {
  const char* name;
  float in[16];
  bool exact;  // expected holds the exact inverse
  float expected[16];
};

void PrintTo(const InvertCase& c, std::ostream* os) { *os << c.name; }

class InvertInvertible : public testing::TestWithParam<InvertCase> {};

TEST_P(InvertInvertible, BothEntryPointsInvert) {
  const InvertCase& c = GetParam();
  const F44 in = f44_from(c.in);

  F44 m = in;
  EXPECT_EQ(f44_invert(m.m), m.m);
  expect_product_is_identity(in.m, m.m);
  if (c.exact) {
    expect_f44_eq(m.m, f44_from(c.expected).m);
  }

  F44 out;
  std::memset(out.m, 0x7f, sizeof(out.m));
  EXPECT_EQ(ΔΔ反转f44一为f44二(in.m, out.m), 1);
  // Same steps, same rounding: the two results agree to the bit.
  EXPECT_TRUE(f44_same_bits(out.m, m.m));

  // The caller may hand the same array as in and out.
  F44 both = in;
  EXPECT_EQ(ΔΔ反转f44一为f44二(both.m, both.m), 1);
  EXPECT_TRUE(f44_same_bits(both.m, m.m));
}

INSTANTIATE_TEST_SUITE_P(
    Math, InvertInvertible,
    testing::Values(
        InvertCase{"Identity", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, true,
                   {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // The first column is (0, 2, 0, 0): without the row swap the first
        // pivot would be 0 and the inversion would fail.
        InvertCase{"FirstColumnNeedsSwap", {0, 1, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, true,
                   {0, 0.5f, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        InvertCase{"ScaleAndTranslation", {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 1, 2, 3, 1}, true,
                   {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 2, 0, -0.5f, -0.5f, -6, 1}},
        InvertCase{"RotationScaleTranslation",
                   {0.8660254f, 0.5f, 0, 0, -1.5f, 2.5980762f, 0, 0, 0, 0, 0.25f, 0, 10, -3, 7.5f, 1},
                   false,
                   {}},
        InvertCase{"DenseGeneral",
                   {0.5f, -1, 2, 0.3f, 1, 0.2f, -0.7f, 1, -2, 0.4f, 0.1f, 0.6f, 0.9f, 3, -1.2f, 0.05f},
                   false,
                   {}}),
    [](const testing::TestParamInfo<InvertCase>& info) { return std::string(info.param.name); });

/* ---- Singular matrices ---- */

struct SingularCase {
  const char* name;
  float in[16];
  float export_out[16];  // what the export leaves in out when it gives up
};

void PrintTo(const SingularCase& c, std::ostream* os) { *os << c.name; }

class InvertSingular : public testing::TestWithParam<SingularCase> {};

TEST_P(InvertSingular, MarkerLeavesInputExportLeavesPartialResult) {
  const SingularCase& c = GetParam();
  const F44 in = f44_from(c.in);

  F44 m = in;
  EXPECT_EQ(f44_invert(m.m), invert_failed_marker);
  EXPECT_TRUE(f44_same_bits(m.m, in.m));

  F44 in_copy = in;
  F44 out;
  std::memset(out.m, 0x7f, sizeof(out.m));
  EXPECT_EQ(ΔΔ反转f44一为f44二(in_copy.m, out.m), 0);
  EXPECT_TRUE(f44_same_bits(in_copy.m, in.m));
  expect_f44_eq(out.m, f44_from(c.export_out).m);
}

INSTANTIATE_TEST_SUITE_P(
    Math, InvertSingular,
    testing::Values(
        SingularCase{"AllZero", {}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // Fails only at the last column, after three columns were reduced.
        SingularCase{"IdentityWithoutW", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
                     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        SingularCase{"ScaledWithoutW", {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0},
                     {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, 0, 0, 0, 1}},
        // |1| and |-1| tie in column 0: row 0 stays the pivot. Had row 1 been
        // taken, row 0 of out would read (0, -1, 0, 0).
        SingularCase{"PivotTieKeepsEarlierRow", {1, 0, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                     {1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // An object scaled to 0 along Y: two swaps, then the last pivot is 0.
        SingularCase{"ZeroScaleAxis", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0.5f, 3, 4, 1},
                     {1, 0, 0, 0, -0.5f / 3, 0, -4.0f / 3, 1.0f / 3, 0, 0, 1, 0, 0, 1, 0, 0}}),
    [](const testing::TestParamInfo<SingularCase>& info) { return std::string(info.param.name); });

/* ---- matrix44_from_inverse ---- */

class FromInverse : public testing::Test {
 protected:
  void SetUp() override { std::memcpy(inverse_scratch, identity16, sizeof(inverse_scratch)); }
  void TearDown() override { std::memcpy(inverse_scratch, identity16, sizeof(inverse_scratch)); }
};

constexpr float scale_translate[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0.5f, 0, 1, 2, 3, 1};
constexpr float scale_translate_inv[16] = {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 2, 0, -0.5f, -0.5f, -6, 1};

TEST_F(FromInverse, InvertsIntoOutAndDropsItsCaches) {
  Matrix44 out;
  out.flag = 3;
  matrix44_row_x(out);
  matrix44_translation(out);
  ASSERT_NE(out.row_x_cache, nullptr);

  EXPECT_EQ(&matrix44_from_inverse(scale_translate, out), &out);
  EXPECT_EQ(std::memcmp(out.m, scale_translate_inv, sizeof(out.m)), 0);
  EXPECT_EQ(std::memcmp(inverse_scratch, scale_translate_inv, sizeof(out.m)), 0);
  EXPECT_EQ(out.flag, 0);
  EXPECT_EQ(out.row_x_cache, nullptr);
  EXPECT_EQ(out.translation_cache, nullptr);
}

TEST_F(FromInverse, ScratchAsInputIsInvertedInPlace) {
  std::memcpy(inverse_scratch, scale_translate, sizeof(inverse_scratch));
  Matrix44 out;
  matrix44_from_inverse(inverse_scratch, out);
  EXPECT_EQ(std::memcmp(out.m, scale_translate_inv, sizeof(out.m)), 0);
  EXPECT_EQ(std::memcmp(inverse_scratch, scale_translate_inv, sizeof(out.m)), 0);
}

TEST_F(FromInverse, OutAsInput) {
  Matrix44 m;
  std::memcpy(m.m, scale_translate, sizeof(m.m));
  matrix44_from_inverse(m.m, m);
  EXPECT_EQ(std::memcmp(m.m, scale_translate_inv, sizeof(m.m)), 0);
}

// A singular input comes back as a copy of itself; callers that must not
// use that can tell the case by f44_invert's marker.
TEST_F(FromInverse, SingularInputComesBackUnchanged) {
  const float flat_y[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1};
  Matrix44 out;
  matrix44_from_inverse(flat_y, out);
  EXPECT_EQ(std::memcmp(out.m, flat_y, sizeof(out.m)), 0);

  F44 probe = f44_from(flat_y);
  EXPECT_EQ(f44_invert(probe.m), invert_failed_marker);
}

}  // namespace
