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

double row_length(const float* row) {
  return std::sqrt(static_cast<double>(row[0]) * row[0] + static_cast<double>(row[1]) * row[1] +
                   static_cast<double>(row[2]) * row[2]);
}

}  // namespace

HandleToolState handle_tool_state TARNIX_INIT_TOOLS;

constinit 卍画圆* current_arc = nullptr;
constinit 卍贝兹2次* current_curve = nullptr;
constinit float* current_path_normal = nullptr;
constinit float* current_point = nullptr;

Matrix44 tool_object_matrix TARNIX_INIT_TOOLS = tool_zero_matrix();
constinit bool tool_object_matrix_singular = false;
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
  // The volume test in double: the product of three rows of float may
  // underflow or lose the small determinant it is compared with.
  const double det = static_cast<double>(m[0]) * (static_cast<double>(m[5]) * m[10] - static_cast<double>(m[6]) * m[9]) -
                     static_cast<double>(m[1]) * (static_cast<double>(m[4]) * m[10] - static_cast<double>(m[6]) * m[8]) +
                     static_cast<double>(m[2]) * (static_cast<double>(m[4]) * m[9] - static_cast<double>(m[5]) * m[8]);
  const double lengths = row_length(m) * row_length(m + 4) * row_length(m + 8);
  return lengths > 0.0 && std::fabs(det) > static_cast<double>(object_matrix_flat_ratio) * lengths;
}

void tool_object_matrix_take(const float obmat[16]) {
  std::memcpy(tool_object_matrix.m, obmat, sizeof tool_object_matrix.m);
  tool_object_matrix_singular = !object_matrix_invertible(tool_object_matrix.m);
}

卍Vector tool_point_to_world(const 卍Vector& p) {
  const float* m = tool_object_matrix.m;
  return 卍Vector{p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                  p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14], 0.0f};
}

卍Vector tool_direction_to_world(const 卍Vector& d) {
  const float* m = tool_object_matrix.m;
  return 卍Vector{d.x * m[0] + d.y * m[4] + d.z * m[8], d.x * m[1] + d.y * m[5] + d.z * m[9],
                  d.x * m[2] + d.y * m[6] + d.z * m[10], 0.0f};
}
