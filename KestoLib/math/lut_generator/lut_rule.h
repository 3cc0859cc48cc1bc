// The rule of the lookup tables, shared by their generator and by the test
// that checks the committed data against it.
//
// Pair k (1 to 1000) belongs to the product p = k x 0.00099999 and holds
//   x = p rounded to six decimal places,
//   f = f(p), of the unrounded product, rounded to six decimal places,
// both stored as the float nearest to the decimal.
// p = k x 99999 / 10^8 exactly, so x is rounded in integers. Ten products
// end in an exact half (every k of the form 100 j + 50). Five of them,
// k = 50, 650, 750, 850 and 950, were rounded down when the tables were
// first made and the other five up; the tables keep those values, so that
// every lookup finds the same pairs as before.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "KestoLib/math/lut.h"

inline constexpr int lut_rule_pair_count = lut_row_count * lut_column_count;

// The product in units of 10^-8: k x 99999.
inline std::int64_t lut_rule_product_e8(int k) { return static_cast<std::int64_t>(k) * 99999; }

inline bool lut_rule_half_rounds_down(int k) { return k == 50 || k == 650 || k == 750 || k == 850 || k == 950; }

// x of pair k in millionths.
inline std::int64_t lut_rule_x_e6(int k) {
  const std::int64_t p = lut_rule_product_e8(k);
  const std::int64_t q = p / 100;
  const std::int64_t r = p % 100;
  if (r > 50 || (r == 50 && !lut_rule_half_rounds_down(k))) return q + 1;
  return q;
}

// f of pair k in millionths, and how far (in millionths) the unrounded value
// lies from a rounding tie, so that the generator can show that no value
// depends on the last bits of the math library.
inline std::int64_t lut_rule_f_e6(lut_function function, int k, double* r_tie_distance = nullptr) {
  const std::int64_t p = lut_rule_product_e8(k);
  if (function == lut_fn_square) {
    // p^2 / 10^16 exactly; in millionths p^2 / 10^10 (p^2 < 10^16 fits).
    const std::int64_t p2 = p * p;
    const std::int64_t q = p2 / 10000000000;
    const std::int64_t r = p2 % 10000000000;
    if (r_tie_distance != nullptr) *r_tie_distance = std::fabs(static_cast<double>(r) / 1e10 - 0.5);
    return r >= 5000000000 ? q + 1 : q;
  }
  const long double x = static_cast<long double>(p) / 1e8L;
  long double value = 0.0L;
  switch (function) {
    case lut_fn_sin:
      value = std::sin(x);
      break;
    case lut_fn_cos:
      value = std::cos(x);
      break;
    case lut_fn_acos:
      value = std::acos(x);
      break;
    case lut_fn_square:
      break;
  }
  const long double scaled = value * 1e6L;
  const long double whole = std::floor(scaled);
  const long double fraction = scaled - whole;
  if (r_tie_distance != nullptr) *r_tie_distance = static_cast<double>(std::fabs(fraction - 0.5L));
  return static_cast<std::int64_t>(whole) + (fraction >= 0.5L ? 1 : 0);
}

// "0.049999": a non-negative number of millionths as a decimal text.
inline std::string lut_rule_decimal_text(std::int64_t e6) {
  char text[32];
  std::snprintf(text, sizeof(text), "%lld.%06lld", static_cast<long long>(e6 / 1000000),
                static_cast<long long>(e6 % 1000000));
  return text;
}
