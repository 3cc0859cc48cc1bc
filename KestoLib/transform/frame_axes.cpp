#include "KestoLib/transform/frame_axes.h"

#include <cstring>

#include "KestoLib/transform/axis_ops.h"
#include "platform/plat_console.h"

namespace {

// The frame is assembled here before it is copied into out.
constinit 卍Vector frame_axes_scratch[3] = {};
constinit float frame_matrix_scratch[16] = {};

// Axis i computed from the two others, in the order that keeps the frame
// right-handed: x = y x z, y = z x x, z = x x y.
卍Vector frame_axis_from_others(int i) {
  const 卍Vector* axes = frame_axes_scratch;
  return axis_cross(axes[(i + 1) % 3], axes[(i + 2) % 3]);
}

void frame_write_out(Matrix44& out) {
  matrix44_destroy(out);
  std::memcpy(out.m, frame_matrix_scratch, sizeof(out.m));
  out.flag = 0;
}

}  // namespace

Matrix44& matrix44_from_axes(Matrix44& out, const 卍Vector* x, const 卍Vector* y, const 卍Vector* z,
                             const float position[3], const int* fixed, const float scale[3]) {
  std::memset(frame_matrix_scratch, 0, sizeof(frame_matrix_scratch));

  const 卍Vector* given[3] = {x, y, z};
  int missing = -1;
  for (int i = 0; i < 3; i++) {
    frame_axes_scratch[i] = given[i] != nullptr ? 卍Vector{given[i]->x, given[i]->y, given[i]->z, 0.0f} : zero_vec;
    if (given[i] == nullptr && missing < 0) missing = i;
  }

  if (missing >= 0) {
    frame_axes_scratch[missing] = frame_axis_from_others(missing);
    const 卍Vector& computed = frame_axes_scratch[missing];
    if (axis_dot(computed, computed) < geo_zero_length_squared) {
      static const char* const lines[3] = {"!!! 两向量成一直线 X\n", "!!! 两向量成一直线 Y\n",
                                           "!!! 两向量成一直线 Z\n"};
      plat_printf("%s", lines[missing]);
      frame_write_out(out);
      return out;
    }
  }

  if (fixed != nullptr && *fixed >= 0 && *fixed <= 2) {
    frame_axes_scratch[*fixed] = frame_axis_from_others(*fixed);
  }

  for (卍Vector& axis : frame_axes_scratch) axis = axis_normalized(axis);

  // A scale of (1, 1, 1) changes nothing; any other scales each axis.
  if (scale != nullptr && !(scale[0] == 1.0f && scale[1] == 1.0f && scale[2] == 1.0f)) {
    for (int i = 0; i < 3; i++) vec_scale(frame_axes_scratch[i], scale[i]);
  }

  for (int i = 0; i < 3; i++) {
    frame_matrix_scratch[4 * i + 0] = frame_axes_scratch[i].x;
    frame_matrix_scratch[4 * i + 1] = frame_axes_scratch[i].y;
    frame_matrix_scratch[4 * i + 2] = frame_axes_scratch[i].z;
  }
  if (position != nullptr) {
    frame_matrix_scratch[12] = position[0];
    frame_matrix_scratch[13] = position[1];
    frame_matrix_scratch[14] = position[2];
  }
  frame_matrix_scratch[15] = 1.0f;
  frame_write_out(out);
  return out;
}
