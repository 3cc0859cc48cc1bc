/*
 * Turns a 3x3 matrix into a w, x, y, z quaternion. The rows are scaled to unit length in a local
 * copy, so the input stays as it was, and the trace and diagonal then pick one of four formulas.
 * Whichever is used, its result passes through quat_normalize, whose return value goes back to the
 * caller.
 */
#include "KestoLib/transform/quaternion.h"

#include <cmath>

#include "KestoLib/transform/axis_ops.h"

namespace {

// Below this, the trace form divides by too small a root: the quaternion is
// taken from the largest diagonal element instead.
constexpr float quat_trace_min = 1e-4f;

}  // namespace

float quat_normalize(float q[4]) {
  const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  if (length != 0.0f) {
    const float factor = 1.0f / length;
    for (int i = 0; i < 4; i++) q[i] *= factor;
  } else {
    q[0] = 0.0f;
    q[1] = 1.0f;
    q[2] = 0.0f;
    q[3] = 0.0f;
  }
  return length;
}

float f33_to_quat(const float m_in[3][3], float r_q[4]) {
  float m[3][3];
  for (int i = 0; i < 3; i++) {
    const 卍Vector row = axis_from_f3(m_in[i]);
    const float length = vec_length(row);
    if (length < geo_min_normalize_length) {
      m[i][0] = m[i][1] = m[i][2] = 0.0f;
      continue;
    }
    const float factor = 1.0f / length;
    for (int j = 0; j < 3; j++) m[i][j] = factor == 1.0f ? m_in[i][j] : m_in[i][j] * factor;
  }

  // tr is w squared: the identity gives 0.25 * 4 = 1, so w = 1 and the rest are 0.
  const double tr = 0.25 * (1.0 + static_cast<double>(m[0][0]) + m[1][1] + m[2][2]);
  if (tr > static_cast<double>(quat_trace_min)) {
    const double s = std::sqrt(tr);
    const double k = 1.0 / (4.0 * s);
    r_q[0] = static_cast<float>(s);
    r_q[1] = static_cast<float>((m[1][2] - m[2][1]) * k);
    r_q[2] = static_cast<float>((m[2][0] - m[0][2]) * k);
    r_q[3] = static_cast<float>((m[0][1] - m[1][0]) * k);
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    // A half turn about x has the diagonal (1, -1, -1) and tr = 0; here s = 2 * sqrt(4) = 4 and x
    // = 0.25 * 4 = 1.
    const float s = 2.0f * std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]);
    r_q[1] = 0.25f * s;
    r_q[0] = (m[1][2] - m[2][1]) / s;
    r_q[2] = (m[1][0] + m[0][1]) / s;
    r_q[3] = (m[2][0] + m[0][2]) / s;
  } else if (m[1][1] > m[2][2]) {
    const float s = 2.0f * std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]);
    r_q[2] = 0.25f * s;
    r_q[0] = (m[2][0] - m[0][2]) / s;
    r_q[1] = (m[1][0] + m[0][1]) / s;
    r_q[3] = (m[2][1] + m[1][2]) / s;
  } else {
    const float s = 2.0f * std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]);
    r_q[3] = 0.25f * s;
    r_q[0] = (m[0][1] - m[1][0]) / s;
    r_q[1] = (m[2][0] + m[0][2]) / s;
    r_q[2] = (m[2][1] + m[1][2]) / s;
  }
  return quat_normalize(r_q);
}
