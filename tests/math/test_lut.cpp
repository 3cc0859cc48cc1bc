// The table lookup: row and column from the printed digits, the choice of
// the nearer pair and its ties, the library beyond the tables, the sign
// rule (negated cosines included), arguments no table may be indexed by,
// and the decimals computed from the bits against the printed form.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "KestoLib/math/lut.h"
#include "tests/math/lut_printed_reference.h"

namespace {

constexpr double pi = 3.141592653589793;

// Table values carry six decimals: half a unit of the sixth decimal.
constexpr float six_decimals = 5e-7f;
// A tolerance of 0 asks for exactly the math library's float.
constexpr float exact = 0.0f;

const lut_table& table_of(lut_function function) {
  switch (function) {
    case lut_fn_sin:
      return lut_sin;
    case lut_fn_cos:
      return lut_cos;
    case lut_fn_acos:
      return lut_acos;
    case lut_fn_square:
      break;
  }
  return lut_square;
}

struct LookupCase {
  const char* name;
  lut_function function;
  float v;
  float expected;
  float tolerance = six_decimals;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class LutLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(LutLookup, GivesTheExpectedValue) {
  const LookupCase& c = GetParam();
  const float result = lut_lookup(table_of(c.function), c.v);
  if (c.tolerance == exact) {
    EXPECT_EQ(result, c.expected);
  } else {
    EXPECT_NEAR(result, c.expected, c.tolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Math, LutLookup,
    testing::Values(
        // Row 5, start column 0, hit in column 0: the pair at 0.500995.
        LookupCase{"CosHalfHitsColumnZero", lut_fn_cos, 0.5f, 0.877105f},
        // Row 2, start column 49, hit in column 50 (0.250997); column 49
        // (0.249998) is nearer.
        LookupCase{"CosQuarterTakesNearerEarlierPair", lut_fn_cos, 0.25f, 0.968913f},
        LookupCase{"SquareQuarter", lut_fn_square, 0.25f, 0.062499f},
        LookupCase{"SquareHalf", lut_fn_square, 0.5f, 0.250996f},
        // Column 0 of row 3 (0.300997) is not compared with row 2's end.
        LookupCase{"SinColumnZeroIgnoresPreviousRow", lut_fn_sin, 0.3f, 0.296473f},
        // Prints "0.100000": row 1 from the rounded text, the pair at 0.100999.
        LookupCase{"DigitsFromRoundedText", lut_fn_sin, 0.0999996f, 0.100827f},
        // A denormal prints "0.000000" and takes the first pair.
        LookupCase{"DenormalTakesFirstPair", lut_fn_sin, 1e-40f, 0.001f},
        LookupCase{"AcosHalf", lut_fn_acos, 0.5f, 1.046048f},
        LookupCase{"AcosMinusHalfIsPiMinusTable", lut_fn_acos, -0.5f, 2.095545f},
        // The six-decimal constant, not pi / 2 to float precision.
        LookupCase{"AcosZeroConstant", lut_fn_acos, 0.0f, 1.570796f, exact},
        LookupCase{"AcosMinusZeroConstant", lut_fn_acos, -0.0f, 1.570796f, exact},
        LookupCase{"SinZero", lut_fn_sin, 0.0f, 0.0f, exact},
        LookupCase{"CosZero", lut_fn_cos, 0.0f, 1.0f, exact},
        LookupCase{"SquareZero", lut_fn_square, 0.0f, 0.0f, exact},
        LookupCase{"SquareNegativeIsZero", lut_fn_square, -0.5f, 0.0f, exact},
        LookupCase{"SquareMinusInfinityIsZero", lut_fn_square, -INFINITY, 0.0f, exact},
        LookupCase{"AcosOne", lut_fn_acos, 1.0f, 0.0f, exact},
        // At and below -1 the arc cosine is pi (the library path keeps the
        // sign rule of the tables).
        LookupCase{"AcosMinusOneIsPi", lut_fn_acos, -1.0f, static_cast<float>(pi), exact},
        LookupCase{"AcosBelowMinusOneIsPi", lut_fn_acos, -1.5f, static_cast<float>(pi), exact},
        // Past the end of row 9: pi - acosf(0.999998), about 3.1396.
        LookupCase{"AcosNearMinusOnePastRowEnd", lut_fn_acos, -0.999998f,
                   static_cast<float>(pi - static_cast<double>(std::acos(0.999998f))), exact},
        // Past the end of row 0 (prints "0.099999"): library, with the sign.
        LookupCase{"AcosNegativePastRowZeroEnd", lut_fn_acos, -0.0999992f,
                   static_cast<float>(pi - static_cast<double>(std::acos(0.0999992f))), exact},
        // Sine and cosine of a negative argument are both negated.
        LookupCase{"CosNegativeIsNegated", lut_fn_cos, -0.3f, -0.955041f},
        LookupCase{"SinNegative", lut_fn_sin, -0.3f, -0.296473f},
        LookupCase{"CosNegativeLibraryIsNegated", lut_fn_cos, -1.2f, -std::cos(1.2f), exact},
        LookupCase{"SinOneAndMoreIsLibrary", lut_fn_sin, 1.2f, std::sin(1.2f), exact},
        LookupCase{"SquareOneAndMoreIsLibrary", lut_fn_square, 3.0f, 9.0f, exact},
        // Prints "0.099999": row 0 from column 89 finds no x that high.
        LookupCase{"PastRowEndIsLibrary", lut_fn_sin, 0.0999992f, std::sin(0.0999992f), exact},
        // Prints "1.000000": row 0 again, no hit.
        LookupCase{"JustBelowOneIsLibrary", lut_fn_cos, 0.9999996f, std::cos(0.9999996f), exact}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST(LutLookupChoice, ExactTieTakesTheEarlierPair) {
  // Halfway between the pairs of columns 2 and 3 of row 0 (x 0.003, 0.004):
  // both differences are the same float.
  const lut_pair& before = lut_sin.rows[0][2];
  const lut_pair& after = lut_sin.rows[0][3];
  const float a = 0.0035f;
  ASSERT_EQ(a - before.x, after.x - a);
  EXPECT_EQ(lut_lookup(lut_sin, a), before.f);
  EXPECT_EQ(lut_lookup(lut_sin, std::nextafter(a, 1.0f)), after.f);
}

TEST(LutLookupChoice, NanGoesToTheLibrary) {
  const float nans[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
  for (lut_function function : {lut_fn_sin, lut_fn_cos, lut_fn_acos, lut_fn_square}) {
    for (float v : nans) {
      EXPECT_TRUE(std::isnan(lut_lookup(table_of(function), v))) << "function " << function;
    }
  }
}

TEST(LutLookupChoice, IntAddBitwiseAdds) {
  EXPECT_EQ(int_add_bitwise(90, -1), 89);
  EXPECT_EQ(int_add_bitwise(0, -1), -1);
  EXPECT_EQ(int_add_bitwise(3, 4), 7);
  EXPECT_EQ(int_add_bitwise(-5, -7), -12);
  EXPECT_EQ(int_add_bitwise(12345, 0), 12345);
}

/* ---- Every kind of float ---- */

double reference(lut_function function, double a) {
  switch (function) {
    case lut_fn_sin:
      return std::sin(a);
    case lut_fn_cos:
      return std::cos(a);
    case lut_fn_acos:
      return std::acos(a < 1.0 ? a : 1.0);
    case lut_fn_square:
      break;
  }
  return a * a;
}

// A lookup of v checked against the function itself: for 0 < |v| < 1 the
// value of a pair within one table step (0.001 plus rounding) of |v|, which
// for these functions, monotonic on [0, 1], lies between the values one
// step to either side; elsewhere the library's value. The sign rule is
// undone first. Gives NULL when the value is sound, else what is wrong.
const char* lookup_fault(lut_function function, float v) {
  const float result = lut_lookup(table_of(function), v);
  if (std::isnan(v)) return std::isnan(result) ? nullptr : "NaN argument, a number as result";
  if (function == lut_fn_square) {
    if (v <= 0.0f) return result == 0.0f ? nullptr : "square of a negative value is not 0";
    if (v >= 1.0f) return result == v * v ? nullptr : "square from 1 on is not the float product";
  }
  const bool negative = v < 0.0f;
  const double a = std::fabs(static_cast<double>(v));
  double magnitude_result = result;
  if (negative) magnitude_result = function == lut_fn_acos ? pi - result : -result;

  if (a >= 1.0 || a == 0.0) {
    if (function == lut_fn_acos && a > 1.0) {
      if (negative) return result == static_cast<float>(pi) ? nullptr : "arc cosine below -1 is not pi";
      return std::isnan(result) ? nullptr : "arc cosine above 1 is not NaN";
    }
    if (std::isinf(a)) return std::isnan(result) ? nullptr : "infinite angle, a number as result";
    // Far out, libraries differ in their argument reduction: only the range.
    if (a > 100.0) return std::fabs(result) <= 1.0f ? nullptr : "sine or cosine out of range";
    const double expected = reference(function, a);
    return std::fabs(magnitude_result - expected) <= 1e-6 ? nullptr : "not the library value";
  }
  constexpr double step = 0.0011;
  const double low = reference(function, a > step ? a - step : 0.0);
  const double high = reference(function, a + step);
  const double lo = low < high ? low : high;
  const double hi = low < high ? high : low;
  if (magnitude_result < lo - 1e-6 || magnitude_result > hi + 1e-6) return "not within one table step";
  return nullptr;
}

float float_from_bits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof(f));
  return f;
}

std::vector<float> special_floats() {
  std::vector<float> values = {0.0f,
                               std::numeric_limits<float>::denorm_min(),
                               FLT_MIN,
                               std::nextafter(FLT_MIN, 0.0f),
                               1e-7f,
                               5e-7f,
                               std::nextafter(1.0f, 0.0f),
                               0.9999995f,
                               0.99999f,
                               1.0f,
                               std::nextafter(1.0f, 2.0f),
                               1e30f,
                               FLT_MAX,
                               INFINITY,
                               std::numeric_limits<float>::quiet_NaN()};
  // Around every row's end and the next row's start: the values that print
  // with rounded-up digits or lie past the last pair.
  for (int row = 0; row < lut_row_count; row++) {
    float v = static_cast<float>(row + 1) * 0.1f;
    for (int i = 0; i < 64; i++) {
      v = std::nextafter(v, 0.0f);
      values.push_back(v);
    }
    v = lut_sin.rows[row][lut_column_count - 1].x;
    for (int i = 0; i < 64; i++) {
      values.push_back(v);
      v = std::nextafter(v, 1.0f);
    }
  }
  return values;
}

TEST(LutLookupSweep, EveryFloatGetsASoundValue) {
  std::vector<float> values = special_floats();
  // Bit patterns from 0 up to 1.0f, every 4093rd: every binade of the
  // denormals and normals below 1.
  for (std::uint32_t bits = 1; bits < 0x3F800000u; bits += 4093u) values.push_back(float_from_bits(bits));
  int faults = 0;
  for (lut_function function : {lut_fn_sin, lut_fn_cos, lut_fn_acos, lut_fn_square}) {
    for (float v : values) {
      for (float signed_v : {v, -v}) {
        const char* fault = lookup_fault(function, signed_v);
        if (fault == nullptr) continue;
        ADD_FAILURE() << "function " << function << ", v " << signed_v << ": " << fault;
        ASSERT_LT(++faults, 20) << "giving up";
      }
    }
  }
}

/* ---- The decimals from the bits, against the printed form ---- */

const lut_table* const all_tables[] = {&lut_sin, &lut_cos, &lut_acos, &lut_square};

std::uint32_t bits_of(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof(bits));
  return bits;
}

// Counts the values of 0 < a < 1 whose decimals differ from the printed
// ones and, with lookups, those of a or -a whose lookup in a table differs
// in any bit from the printed form's; reports the first few.
int printed_form_mismatches(const std::vector<float>& values, bool lookups) {
  int mismatches = 0;
  for (float a : values) {
    if (!(a > 0.0f && a < 1.0f)) {
      ADD_FAILURE() << a << " is not in (0, 1)";
      continue;
    }
    const lut_decimals got = lut_printed_decimals(a);
    const lut_decimals want = lut_reference::printed_decimals(a);
    if (got.first != want.first || got.second != want.second) {
      if (++mismatches <= 10) {
        ADD_FAILURE() << std::hexfloat << a << ": decimals " << got.first << got.second << ", printed " << want.first
                      << want.second;
      }
    }
    if (!lookups) continue;
    for (const lut_table* table : all_tables) {
      for (float v : {a, -a}) {
        const float got_f = lut_lookup(*table, v);
        const float want_f = lut_reference::printed_lookup(*table, v);
        if (bits_of(got_f) == bits_of(want_f)) continue;
        if (++mismatches <= 10) {
          ADD_FAILURE() << std::hexfloat << "table " << table->function << " at " << v << ": " << got_f
                        << ", printed form " << want_f;
        }
      }
    }
  }
  return mismatches;
}

// x and the floats up to steps steps below and above it.
void add_around(std::vector<float>& values, float x, int steps) {
  float below = x, above = x;
  values.push_back(x);
  for (int i = 0; i < steps; ++i) {
    below = std::nextafter(below, 0.0f);
    above = std::nextafter(above, 1.0f);
    values.push_back(below);
    values.push_back(above);
  }
}

// Where a printed decimal changes: at every n / 100 and every n / 100 +-
// 0.0000005 (where the rounding to six decimals carries into the second
// decimal), the nearest float and its neighbours on both sides.
TEST(LutDecimals, MatchThePrintedFormAtEveryBoundary) {
  std::vector<float> values;
  for (int n = 0; n <= 100; ++n) {
    for (double offset : {0.0, -0.0000005, 0.0000005}) {
      const double b = n / 100.0 + offset;
      if (!(b > 0.0 && b < 1.0)) continue;
      add_around(values, static_cast<float>(b), 3);
    }
  }
  std::erase_if(values, [](float v) { return !(v > 0.0f && v < 1.0f); });
  EXPECT_EQ(printed_form_mismatches(values, true), 0);
}

TEST(LutDecimals, MatchThePrintedFormBelowOne) {
  std::vector<float> values;
  float v = 1.0f;
  for (int i = 0; i < 4096; ++i) {
    v = std::nextafter(v, 0.0f);
    values.push_back(v);
  }
  EXPECT_EQ(printed_form_mismatches(values, true), 0);
}

// The smallest and largest subnormals, and one in each binade of them.
TEST(LutDecimals, MatchThePrintedFormOfSubnormals) {
  std::vector<float> values;
  for (std::uint32_t bits = 1; bits <= 256; ++bits) values.push_back(float_from_bits(bits));
  for (std::uint32_t bits = 0x7FFFFFu - 255u; bits <= 0x7FFFFFu; ++bits) values.push_back(float_from_bits(bits));
  for (int shift = 8; shift < 23; ++shift) values.push_back(float_from_bits(1u << shift));
  EXPECT_EQ(printed_form_mismatches(values, true), 0);
}

// A million floats: half drawn over the bit patterns below 1 (every binade
// alike), half uniform in (0, 1); the lookups of one in 16.
TEST(LutDecimals, MatchThePrintedFormOfAMillionRandomFloats) {
  std::mt19937 random(20240514u);
  std::uniform_int_distribution<std::uint32_t> bits(1u, 0x3F7FFFFFu);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  std::vector<float> values, looked_up;
  for (int i = 0; i < 500000; ++i) {
    values.push_back(float_from_bits(bits(random)));
    float u = uniform(random);
    if (!(u > 0.0f && u < 1.0f)) u = 0.5f;
    values.push_back(u);
  }
  for (std::size_t i = 0; i < values.size(); i += 16) looked_up.push_back(values[i]);
  EXPECT_EQ(printed_form_mismatches(values, false), 0);
  EXPECT_EQ(printed_form_mismatches(looked_up, true), 0);
}

TEST(LutDecimals, StartColumnsAreTenDMinusOne) {
  EXPECT_EQ(lut_start_columns[0], 0);
  for (int d = 1; d < 10; ++d) EXPECT_EQ(lut_start_columns[std::size_t(d)], 10 * d - 1) << d;
}

}  // namespace
