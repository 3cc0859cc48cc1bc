// The module's cross-product rule for normals: factors whose squared length
// is below geo_zero_length_squared give no direction, and a product shorter
// than geo_min_normalize_length is noise; both give the zero vector. Any
// other product is divided by its length. x, y and z only; w = 0.
#pragma once

#include <cmath>
#include <vector>

#include "KestoLib/math/tolerances.h"
#include "KestoLib/math/vector.h"

inline 卍Vector vec_sub3(const 卍Vector& a, const 卍Vector& b) {
  return 卍Vector{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}

inline float vec_length_squared3(const 卍Vector& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

inline 卍Vector vec_unit_cross(const 卍Vector& a, const 卍Vector& b) {
  if (vec_length_squared3(a) < geo_zero_length_squared ||
      vec_length_squared3(b) < geo_zero_length_squared) {
    return zero_vec;
  }
  卍Vector c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
  const float length = std::sqrt(vec_length_squared3(c));
  if (length < geo_min_normalize_length) return zero_vec;
  c.x /= length;
  c.y /= length;
  c.z /= length;
  return c;
}

// The unit normal of a face from its corner positions c0, c1, ...: with four
// or more corners the product of the diagonals c0 - c2 and c1 - c3, with three
// the product of c0 - c1 and c1 - c2; zero for fewer than three corners.
inline 卍Vector face_corner_normal(const std::vector<卍Vector>& c) {
  if (c.size() < 3) return zero_vec;
  const bool quad = c.size() >= 4;
  const 卍Vector d1 = quad ? vec_sub3(c[0], c[2]) : vec_sub3(c[0], c[1]);
  const 卍Vector d2 = quad ? vec_sub3(c[1], c[3]) : vec_sub3(c[1], c[2]);
  return vec_unit_cross(d1, d2);
}
