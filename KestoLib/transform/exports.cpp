// Exports of the rotation and frame math (bone roll, object quaternions).
#include "KestoLib/transform/bone_roll.h"
#include "KestoLib/transform/quaternion.h"
#include "platform/plat_export.h"

// Normalises the quaternion q (w, x, y, z) in place; returns its length
// before. A zero quaternion becomes (0, 1, 0, 0) and 0 is returned.
TARNIX_EXPORT float 工_q(float q[4]) { return quat_normalize(q); }

// The roll of the bone matrix m about its row 1 (radians), stored in *roll
// and returned; axis, when not NULL, receives row 1 unnormalised.
TARNIX_EXPORT float f33_axis丶roll(const float m[3][3], float axis[3], float* roll) {
  return mat3_axis_roll(m, axis, roll);
}
