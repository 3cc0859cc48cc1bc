#include "KestoLib/transform/bone_roll.h"

#include <cmath>

#include "KestoLib/transform/axis_ops.h"
#include "platform/plat_console.h"

namespace {

// Below this, 1 + axis.y leaves too few digits for the general form of the
// base matrix: the axis is close to -Y.
constexpr float roll_theta_general = 1e-5f;
// Below this the axis is -Y itself (up to rounding): a fixed half turn.
constexpr float roll_theta_negative_y = 1e-9f;
// How far the squared length of an axis may be from 1 (or from 0) before it
// counts as not normalised.
constexpr float roll_unit_epsilon = 2e-4f;

// The unit-length check of the axis. On the console, not in a box: the
// routine runs once per bone, and a box per bone would hold up the host.
void roll_report_non_unit_axis() {
  plat_printf("★!!!出错:%s\n  名 : %s · 条件 : %s  \n   在第: %d  行  \n  函数 : %s \n 文件 : %s\n", "__", "◆",
              "(fabsf(_test_unit - 1.0f) ＜ BLI_ASSERT_UNIT_EPSILON) || (fabsf(_test_unit) ＜ BLI_ASSERT_UNIT_EPSILON)",
              848, "f3_roll_to_f33", "KestoLib/math/VRM_math_m");
}

// The rotation that takes +Y onto the unit axis a.
void roll_base_matrix(const float a[3], float r_b[3][3]) {
  const float x = a[0];
  const float y = a[1];
  const float z = a[2];
  const float theta = 1.0f + y;
  if (theta > roll_theta_general || ((x != 0.0f || z != 0.0f) && theta > roll_theta_negative_y)) {
    r_b[0][1] = -x;
    r_b[1][0] = x;
    r_b[1][1] = y;
    r_b[1][2] = z;
    r_b[2][1] = -z;
    if (theta > roll_theta_general) {
      r_b[0][0] = 1.0f - x * x / theta;
      r_b[2][2] = 1.0f - z * z / theta;
      r_b[0][2] = -x * z / theta;
      r_b[2][0] = r_b[0][2];
    } else {
      // Close to -Y: the same rotation written without dividing by theta.
      const float q = x * x + z * z;
      r_b[0][0] = -(x + z) * (x - z) / q;
      r_b[2][2] = -r_b[0][0];
      r_b[0][2] = 2.0f * x * z / q;
      r_b[2][0] = r_b[0][2];
    }
    return;
  }
  // a is -Y: a half turn about Z.
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) r_b[i][j] = 0.0f;
  }
  r_b[0][0] = -1.0f;
  r_b[1][1] = -1.0f;
  r_b[2][2] = 1.0f;
}

// The rotation by r about the unit axis a.
void roll_axis_matrix(const float a[3], float r, float r_r[3][3]) {
  const float x = a[0];
  const float y = a[1];
  const float z = a[2];
  const float c = std::cos(r);
  const float s = std::sin(r);
  const float t = 1.0f - c;
  r_r[0][0] = x * x * t + c;
  r_r[0][1] = x * y * t + z * s;
  r_r[0][2] = x * z * t - y * s;
  r_r[1][0] = x * y * t - z * s;
  r_r[1][1] = y * y * t + c;
  r_r[1][2] = y * z * t + x * s;
  r_r[2][0] = x * z * t + y * s;
  r_r[2][1] = y * z * t - x * s;
  r_r[2][2] = z * z * t + c;
}

// Adjugate of m (the transposed cofactors): m x adj = det(m) x identity.
void roll_adjugate(const float m[3][3], float r_adj[3][3]) {
  r_adj[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  r_adj[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
  r_adj[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
  r_adj[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
  r_adj[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
  r_adj[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
  r_adj[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  r_adj[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
  r_adj[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
}

}  // namespace

void f3_roll_to_f33(const float axis[3], const float* roll, float r_out[3][3]) {
  float b[3][3];
  float r[3][3];
  roll_base_matrix(axis, b);
  roll_axis_matrix(axis, *roll, r);
  for (int j = 0; j < 3; j++) {
    for (int k = 0; k < 3; k++) {
      r_out[j][k] = b[j][0] * r[0][k] + b[j][1] * r[1][k] + b[j][2] * r[2][k];
    }
  }

  const float unit_test = axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2];
  if (!(std::fabs(unit_test - 1.0f) < roll_unit_epsilon) && !(std::fabs(unit_test) < roll_unit_epsilon)) {
    roll_report_non_unit_axis();
  }
}

float mat3_axis_roll(const float m[3][3], float r_axis[3], float* r_roll) {
  if (r_axis != nullptr) {
    r_axis[0] = m[1][0];
    r_axis[1] = m[1][1];
    r_axis[2] = m[1][2];
  }
  const 卍Vector unit = axis_normalized(axis_from_f3(m[1]));
  const float v[3] = {unit.x, unit.y, unit.z};

  const float no_roll = 0.0f;
  float base[3][3];
  f3_roll_to_f33(v, &no_roll, base);

  float w[3][3];
  roll_adjugate(base, w);
  const float det = base[0][0] * w[0][0] + base[0][1] * w[1][0] + base[0][2] * w[2][0];
  if (det != 0.0f) {
    for (int i = 0; i < 3; i++) {
      for (int j = 0; j < 3; j++) w[i][j] /= det;
    }
  }

  // Row 2 of m in the frame of the unrolled bone matrix: its X and Z parts
  // give the angle of the roll.
  const float sin_part = m[2][0] * w[0][0] + m[2][1] * w[1][0] + m[2][2] * w[2][0];
  const float cos_part = m[2][0] * w[0][2] + m[2][1] * w[1][2] + m[2][2] * w[2][2];
  const float roll = std::atan2(sin_part, cos_part);
  *r_roll = roll;
  return roll;
}
