/*
 * Builds, converts, sums, scales, copies and measures the four-float vector value, and defines the
 * shared rows of zero points. The functions keep no state; the rows carry the core load priority,
 * so globals of later tiers can copy them while being constructed.
 */
#include "KestoLib/math/vector.h"

#include <cmath>

#include "KestoLib/module_init.h"

namespace {

// count must not be negative, since the cast would turn it into a huge size.
std::vector<卍Vector> vec_make_zero_points(int count) {
  卍Vector point;
  vec_copy(point, zero_vec);
  return std::vector<卍Vector>(static_cast<std::size_t>(count), point);
}

}  // namespace

// The draw sets of higher tiers copy these rows when they are built.
const std::vector<卍Vector> zero_points2 TARNIX_INIT_CORE = vec_make_zero_points(2);
const std::vector<卍Vector> zero_points3 TARNIX_INIT_CORE = vec_make_zero_points(3);
const std::vector<卍Vector> zero_points4 TARNIX_INIT_CORE = vec_make_zero_points(4);
const std::vector<卍Vector> zero_points5 TARNIX_INIT_CORE = vec_make_zero_points(5);

卍Vector vec_from_int3(int x, int y, int z) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 0.0f};
}

// w is converted without rescaling: 255 becomes 255.0f, not 1.0f.
卍Vector vec_from_int4(int x, int y, int z, int w) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

卍Vector vec_from_float3(float x, float y, float z) { return {x, y, z, 0.0f}; }

卍Vector vec_from_double3(double x, double y, double z) {
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 0.0f};
}

卍Vector vec_from_xy(const float& x, const float& y) { return {x, y, 0.0f, 0.0f}; }

// s is read afresh for each component, so it must not refer to x or y of v: with v = (2, 3, 4) and
// s bound to v.x, x becomes 4 and y then 12.
卍Vector& vec_scale(卍Vector& v, const float& s) {
  v.x *= s;
  v.y *= s;
  v.z *= s;
  return v;
}

// Signs count, so (1, -1, 0) gives 0 although the vector is not zero.
float vec_component_sum(const 卍Vector& v) { return v.x + v.y + v.z; }

卍Vector vec_list_sum(const std::vector<卍Vector>& points) {
  卍Vector sum;
  for (const 卍Vector& p : points) {
    sum.x += p.x;
    sum.y += p.y;
    sum.z += p.z;
  }
  return sum;
}

void vec_to_f3(const 卍Vector& source, float target[3]) {
  target[0] = source.x;
  target[1] = source.y;
  target[2] = source.z;
}

// Copying a vector onto itself keeps x, y and z but still clears w.
卍Vector& vec_copy(卍Vector& target, const 卍Vector& source) {
  target.x = source.x;
  target.y = source.y;
  target.z = source.z;
  target.w = 0.0f;
  return target;
}

卍Vector& vec_copy4(卍Vector& target, const 卍Vector& source) {
  target = source;
  return target;
}

void vec_zero(卍Vector& v) { v = 卍Vector{}; }

float vec_length(const 卍Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
