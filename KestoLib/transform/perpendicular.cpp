/*
 * Crosses b with a, gives the unit result the wanted length and flips it toward reference; a side
 * of 0 with a nonzero length takes the negative direction.
 */
#include "KestoLib/transform/perpendicular.h"

#include <cmath>

#include "KestoLib/transform/axis_ops.h"

卍Vector perpendicular_of_length(const 卍Vector& a, const float b[3], const float reference[3], const float* length) {
  const 卍Vector u = axis_normalized(axis_cross(axis_from_f3(b), a));
  const 卍Vector ref = axis_from_f3(reference);
  const float target_length = length != nullptr ? *length : vec_length(ref);
  const float side = axis_dot(ref, u);
  if (std::fabs(side) == target_length) return zero_vec;
  const float factor = side > 0.0f ? target_length : -target_length;
  return {u.x * factor, u.y * factor, u.z * factor, 0.0f};
}
