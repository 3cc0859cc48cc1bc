// The drawn curve's barbs bit for bit against the rule as it is written:
// every step in the precision and order the rule gives (single precision,
// the arm's fifth and the turns' dot products in double), on sample lists
// of every length up to a few dozen, with segments of no length, vertical
// ones, ones at the edges of the length and direction tolerances, far
// from the origin and with infinities.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "KestoLib/math/lut.h"
#include "tests/curve_tool/curve_fixture.h"
#include "tools/～/curve_build.h"

namespace curve_tool_test {
namespace {

using V = 卍Vector;

V sub(const V& a, const V& b) { return V{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
V add(const V& a, const V& b) { return V{a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
V times(const V& v, float s) { return V{v.x * s, v.y * s, v.z * s, 0.0f}; }
float squared(const V& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float length(const V& v) { return std::sqrt(squared(v)); }
// a x b, zero when a factor's squared length is below 1e-7.
V cross(const V& a, const V& b) {
  if (squared(a) < 1e-7f || squared(b) < 1e-7f) return V{};
  return V{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
V unit(const V& v) {
  const float l = length(v);
  return l < 1e-6f ? V{} : times(v, 1.0f / l);
}
// w turned about the unit axis e by the angle whose table cosine and sine
// are c and s: w c + (e x w) s + e (e . w)(1 - c), the dot product and its
// factor in double.
V turn(const V& w, const V& e, float c, float s) {
  const double along = double(e.x) * w.x + double(e.y) * w.y + double(e.z) * w.z;
  const float k = float(along * (1.0 - double(c)));
  const V ew = cross(e, w);
  return V{w.x * c + ew.x * s + e.x * k, w.y * c + ew.y * s + e.y * k, w.z * c + ew.z * s + e.z * k, 0.0f};
}

// Rows 0 to S - 2 as the rule writes them over rows that hold anything.
void reference_barbs(const std::vector<V>& s, std::vector<draw_row>& rows) {
  const float lean_c = lut_lookup(lut_cos, 0.7853982f), lean_s = lut_lookup(lut_sin, 0.7853982f);
  const float quarter_c = lut_lookup(lut_cos, 1.5707964f), quarter_s = lut_lookup(lut_sin, 1.5707964f);
  for (std::size_t k = 1; k < s.size(); ++k) {
    draw_row& row = rows[k - 1];
    row[0] = s[k - 1];
    row[1] = s[k];
    const V v = sub(s[k], s[k - 1]);
    const float l = length(v);
    if (l < 1e-6f) continue;
    const V d = times(v, 1.0f / l);
    V p = cross(d, V{0, 0, 1, 0});
    if (squared(p) < 1e-7f) p = cross(d, V{1, 0, 0, 0});
    p = unit(p);
    const V q = unit(cross(d, p));
    V a = times(p, l);
    a = V{float(a.x * 0.2), float(a.y * 0.2), float(a.z * 0.2), 0.0f};
    const V a1 = turn(a, q, lean_c, lean_s);
    const V a2 = turn(a1, d, quarter_c, quarter_s);
    row[2] = add(s[k], a1);
    row[3] = add(s[k], a2);
  }
}

// Equal bits, any NaN equal to any NaN (which NaN an operation passes on
// is the compiler's choice of operand order).
bool same_float(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}
bool same_point(const V& a, const V& b) {
  return same_float(a.x, b.x) && same_float(a.y, b.y) && same_float(a.z, b.z) && same_float(a.w, b.w);
}
std::string text(const V& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ", " +
         std::to_string(v.w) + ")";
}

// The next sample from the one before: a step of one of the kinds the
// tolerances tell apart.
V next_sample(const V& prev, std::mt19937& rng) {
  std::uniform_real_distribution<float> unit_range(-1.0f, 1.0f);
  const float scale = std::ldexp(1.0f, int(rng() % 24) - 12);
  V step{unit_range(rng) * scale, unit_range(rng) * scale, unit_range(rng) * scale, 0.0f};
  switch (rng() % 12) {
    case 0: step = V{}; break;                                    // no length
    case 1: step = V{0.0f, 0.0f, step.z, 0.0f}; break;            // vertical
    case 2: step = V{1e-4f * step.x, 0.0f, step.z, 0.0f}; break;  // nearly vertical
    case 3: step = times(unit(step), 1e-6f * (0.5f + float(rng() % 3) * 0.5f)); break;  // about 1e-6 long
    case 4: step = V{-0.0f, step.y, -0.0f, 0.0f}; break;          // negative zeros
    case 5: step = times(step, 1e18f); break;                     // squares past the floats
    default: break;
  }
  V s = add(prev, step);
  s.w = float(rng() % 3);  // the samples' w is copied, not used
  return s;
}

TEST_F(CurveTest, BarbsFollowTheRuleBitForBit) {
  std::mt19937 rng(9151);
  卍贝兹2次& curve = curve_block_1;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    const int count = 1 + int(rng() % 41);
    std::vector<V> s;
    V prev{std::ldexp(float(rng() % 2000) - 1000.0f, int(rng() % 12)), float(rng() % 7), 0.5f, 0.0f};
    if (rng() % 16 == 0) prev.x = std::numeric_limits<float>::infinity();
    for (int k = 0; k < count; ++k) s.push_back(prev = next_sample(prev, rng));
    curve.samples = s;
    // Rows of anything, one per sample so that they stay: a row whose
    // segment has no length keeps its barbs.
    std::uniform_real_distribution<float> any(-50.0f, 50.0f);
    curve.line_set.V段序V4乛画.assign(std::size_t(count), draw_row{});
    for (draw_row& row : curve.line_set.V段序V4乛画) {
      for (int i = 0; i < 4; ++i) row.push_back(V{any(rng), any(rng), any(rng), any(rng)});
    }
    std::vector<draw_row> want = curve.line_set.V段序V4乛画;
    reference_barbs(s, want);
    curve_draw_direction_barbs(curve);
    ASSERT_EQ(curve.line_set.polylines_used, count - 1);
    ASSERT_EQ(curve.line_set.V段序V4乛画.size(), want.size());
    for (std::size_t r = 0; r < want.size(); ++r) {
      const draw_row& got = curve.line_set.V段序V4乛画[r];
      ASSERT_EQ(got.size(), 4u) << "row " << r;
      for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(same_point(got[i], want[r][i]))
            << "row " << r << " point " << i << ": " << text(got[i]) << " against " << text(want[r][i]);
      }
    }
  }
}

}  // namespace
}  // namespace curve_tool_test
