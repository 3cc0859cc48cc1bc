// The table lookup as it first read its row and start column: from the
// argument printed with "%f" (the C library's own rounding), here into a
// buffer of the caller's. The reference that the integer digit
// computation of lut.h is checked against, in the tests and in the full
// check beside the benchmarks.
#pragma once

#include <cstdio>

#include "KestoLib/math/lut.h"

namespace lut_reference {

// The first two decimals of 0 < a < 1 as "%f" prints it ("0.dd...", or
// "1.000000" just below 1).
inline lut_decimals printed_decimals(float a) {
  char text[32];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(a));
  return lut_decimals{text[2] - '0', text[3] - '0'};
}

// lut_lookup with its digits from the printed text, step by step as the
// tables define it.
inline float printed_lookup(const lut_table& table, float v) {
  const lut_function function = table.function;
  if (std::isnan(v)) return lut_library_value(function, v, false);
  if (v == 0.0f) {
    switch (function) {
      case lut_fn_sin:
        return 0.0f;
      case lut_fn_cos:
        return 1.0f;
      case lut_fn_acos:
        return lut_acos_of_zero;
      case lut_fn_square:
        return 0.0f;
    }
  }
  if (function == lut_fn_square && v < 0.0f) return 0.0f;
  const bool negative = v < 0.0f;
  const float a = negative ? -v : v;
  if (a >= 1.0f) return lut_library_value(function, a, negative);

  char text[32];
  const int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(a));
  if (length < 4 || text[2] < '0' || text[2] > '9' || text[3] < '0' || text[3] > '9') {
    return lut_library_value(function, a, negative);
  }
  const int row = text[2] - '0';
  const int d = text[3] - '0';
  const int start = d == 0 ? 0 : int_add_bitwise(10 * d, -1);
  const lut_pair* pairs = table.rows[row];
  for (int c = start; c < lut_column_count; c++) {
    if (!(pairs[c].x < a)) {
      float f = pairs[c].f;
      if (c > 0 && !(a - pairs[c - 1].x > pairs[c].x - a)) f = pairs[c - 1].f;
      if (!negative) return f;
      if (function == lut_fn_acos) return static_cast<float>(lut_pi - static_cast<double>(f));
      return -f;
    }
  }
  return lut_library_value(function, a, negative);
}

}  // namespace lut_reference
