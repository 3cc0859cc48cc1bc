// Vector steps of the frame and rotation code, with the geometry
// convention of the module: cross products of near-zero factors and
// normalisations of near-zero vectors give zero, never NaN.
// x, y and z only; every result has w = 0.
#pragma once

#include "KestoLib/math/tolerances.h"
#include "KestoLib/math/vector.h"

inline 卍Vector axis_from_f3(const float v[3]) { return {v[0], v[1], v[2], 0.0f}; }

inline 卍Vector axis_sub(const 卍Vector& a, const 卍Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

inline float axis_dot(const 卍Vector& a, const 卍Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// a x b, or zero when either factor's squared length is below
// geo_zero_length_squared.
inline 卍Vector axis_cross(const 卍Vector& a, const 卍Vector& b) {
  if (axis_dot(a, a) < geo_zero_length_squared || axis_dot(b, b) < geo_zero_length_squared) return zero_vec;
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

// v times 1 / |v|, or zero when |v| is below geo_min_normalize_length.
inline 卍Vector axis_normalized(const 卍Vector& v) {
  const float length = vec_length(v);
  if (length < geo_min_normalize_length) return zero_vec;
  const float factor = 1.0f / length;
  return {v.x * factor, v.y * factor, v.z * factor, 0.0f};
}
