#include "tools/圆弧/tool_state.h"

#include <cmath>
#include <cstring>

#include "KestoLib/module_init.h"

namespace {

Matrix44 tool_zero_matrix() {
  Matrix44 zero;
  for (float& f : zero.m) f = 0.0f;
  return zero;
}

// The upper 3 x 3 of m (16 floats, row by row) in double, its cofactors;
// result: its determinant.
double linear_part_cofactors(const float m[16], double a[3][3], double cof[3][3]) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) a[i][j] = m[4 * i + j];
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      cof[i][j] = a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];
    }
  }
  return a[0][0] * cof[0][0] + a[0][1] * cof[0][1] + a[0][2] * cof[0][2];
}

}  // namespace

HandleToolState handle_tool_state TARNIX_INIT_TOOLS;

constinit 卍画圆* current_arc = nullptr;
constinit 卍贝兹2次* current_curve = nullptr;
constinit float* current_path_normal = nullptr;
constinit float* current_point = nullptr;

Matrix44 tool_object_matrix TARNIX_INIT_TOOLS = tool_zero_matrix();
constinit bool tool_object_matrix_singular = true;  // the zero matrix of load has no inverse
constinit float tool_world_plane_normals[4][3] = {};

void tool_state_begin_edit() {
  const int mode = handle_tool_state.tool_mode;
  handle_tool_state = HandleToolState{};
  handle_tool_state.tool_mode = mode;
}

bool object_matrix_invertible(const float m[16]) {
  for (int i = 0; i < 16; ++i) {
    if (!std::isfinite(m[i])) return false;
  }
  float in[4][4];
  float inverse[4][4];
  std::memcpy(in, m, sizeof in);
  if (!f44_invert_into(in, inverse)) return false;

  // The condition of the linear part, in double: |A|_F |A^-1|_F is within a
  // factor 3 of the ratio of its largest to its smallest singular value.
  double a[3][3];
  double cof[3][3];
  const double det = linear_part_cofactors(m, a, cof);
  if (!(std::fabs(det) > 0.0)) return false;
  double norm = 0.0;
  double inverse_norm = 0.0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      norm += a[i][j] * a[i][j];
      inverse_norm += (cof[i][j] / det) * (cof[i][j] / det);
    }
  }
  const double condition = std::sqrt(norm) * std::sqrt(inverse_norm);
  return std::isfinite(condition) && condition * static_cast<double>(object_matrix_flat_ratio) < 1.0;
}

void tool_object_matrix_take(const float obmat[16]) {
  std::memcpy(tool_object_matrix.m, obmat, sizeof tool_object_matrix.m);
  tool_object_matrix_singular = !object_matrix_invertible(tool_object_matrix.m);
}

卍Vector tool_normal_to_world(const 卍Vector& n) {
  double a[3][3];
  double cof[3][3];
  const double det = linear_part_cofactors(tool_object_matrix.m, a, cof);
  const double v[3] = {n.x, n.y, n.z};
  // The sign keeps a mirrored object's normal on the side a direction
  // would map to.
  const double sign = det < 0.0 ? -1.0 : 1.0;
  double w[3];
  for (int j = 0; j < 3; ++j) w[j] = sign * ((v[0] * cof[0][j] + v[1] * cof[1][j]) + v[2] * cof[2][j]);
  const double length = std::sqrt((w[0] * w[0] + w[1] * w[1]) + w[2] * w[2]);
  if (!std::isfinite(length) || !(length > 0.0)) return 卍Vector{};
  const 卍Vector r{static_cast<float>(w[0] / length), static_cast<float>(w[1] / length),
                   static_cast<float>(w[2] / length), 0.0f};
  return r;
}
