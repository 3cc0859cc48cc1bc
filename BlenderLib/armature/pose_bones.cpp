// Reads and writes the pose channel, bone and object fields listed in the
// header; nothing else.
#include "BlenderLib/armature/pose_bones.h"

#include <cstring>

#include "KestoLib/math/matrix.h"
#include "KestoLib/transform/axis_ops.h"
#include "KestoLib/transform/bone_roll.h"
#include "KestoLib/transform/frame_axes.h"
#include "KestoLib/transform/quaternion.h"
#include "platform/plat_console.h"

namespace {

// The frames keep their X axis and get a Y made perpendicular to it.
constexpr int frame_axis_made_perpendicular = 1;

// The frame of the axes x and y at origin (NULL: none). False when there is
// none: the routine printed its line and the frame is all zero.
bool frame_of(const 卍Vector& x, const 卍Vector& y, const float* origin, Matrix44& r_frame) {
  matrix44_from_axes(r_frame, &x, &y, nullptr, origin, &frame_axis_made_perpendicular, nullptr);
  return r_frame.m[15] != 0.0f;
}

// p projected onto the XY plane of the frame: its local x and y (through
// the inverse) taken back along the frame's X and Y axes from its origin.
卍Vector project_onto_plane(const Matrix44& frame, const Matrix44& inverse, const 卍Vector& p) {
  const float* f = frame.m;
  const float* i = inverse.m;
  const float lx = p.x * i[0] + p.y * i[4] + p.z * i[8] + i[12];
  const float ly = p.x * i[1] + p.y * i[5] + p.z * i[9] + i[13];
  return {lx * f[0] + ly * f[4] + f[12], lx * f[1] + ly * f[5] + f[13], lx * f[2] + ly * f[6] + f[14], 0.0f};
}

void copy_translation(const float m[4][4], float r[3]) { std::memcpy(r, m[3], 3 * sizeof(float)); }

}  // namespace

void pose_channel_to_objects(const PoseChannelObjects& objects, const bPoseChannel* pchan) {
  if (pchan == nullptr) return;
  plat_printf("bpc＝%.*s\n", static_cast<int>(sizeof pchan->name), pchan->name);
  const Bone* bone = pchan->bone;
  if (bone == nullptr) {
    plat_printf("★★ ΔΔ骨骼二值物体3: the pose channel has no bone: nothing written\n");
    return;
  }
  copy_translation(pchan->pose_mat, objects.posed_loc_rot->loc);
  float rotation[3][3];
  for (int r = 0; r < 3; ++r) std::memcpy(rotation[r], pchan->pose_mat[r], 3 * sizeof(float));
  f33_to_quat(rotation, objects.posed_loc_rot->quat);
  std::memcpy(objects.channel_matrix->obmat, pchan->chan_mat, sizeof pchan->chan_mat);
  std::memcpy(objects.rest_matrix->obmat, bone->arm_mat, sizeof bone->arm_mat);
  copy_translation(bone->arm_mat, objects.rest_position->loc);
  std::memcpy(objects.posed_head->loc, pchan->pose_head, sizeof pchan->pose_head);
}

void bone_align_to_world_x(bPoseChannel* pchan) {
  Bone* bone = pchan->bone;
  if (bone == nullptr) return;
  const 卍Vector x{0.0f, -1.0f, 0.0f, 0.0f};
  const 卍Vector y = axis_sub(axis_from_f3(bone->tail), axis_from_f3(bone->head));
  Matrix44 frame;
  if (!frame_of(x, y, nullptr, frame)) return;
  for (int r = 0; r < 3; ++r) std::memcpy(bone->bone_mat[r], &frame.m[4 * r], 3 * sizeof(float));
}

void bone_chain3_flatten(bPoseChannel* first, bPoseChannel* middle, bPoseChannel* last, float r_joint1[3],
                         float r_joint2[3]) {
  Bone* b1 = first->bone;
  Bone* b2 = middle->bone;
  Bone* b3 = last->bone;
  if (b1 == nullptr || b2 == nullptr || b3 == nullptr) return;
  const 卍Vector p = axis_from_f3(b1->arm_head);
  const 卍Vector q = axis_from_f3(b3->arm_tail);
  const 卍Vector m{(b2->arm_head[0] + b2->arm_tail[0]) * 0.5f, (b2->arm_head[1] + b2->arm_tail[1]) * 0.5f,
                   (b2->arm_head[2] + b2->arm_tail[2]) * 0.5f, 0.0f};
  Matrix44 frame;
  if (!frame_of(axis_sub(q, p), axis_sub(m, p), b1->arm_head, frame)) return;
  Matrix44 inverse;
  matrix44_from_inverse(frame.m, inverse);
  const 卍Vector a = project_onto_plane(frame, inverse, axis_from_f3(b2->arm_head));
  const 卍Vector c = project_onto_plane(frame, inverse, axis_from_f3(b2->arm_tail));
  vec_to_f3(a, r_joint1);
  vec_to_f3(c, r_joint2);
  vec_to_f3(a, b2->arm_head);
  vec_to_f3(c, b2->arm_tail);
  vec_to_f3(a, b1->arm_tail);
  vec_to_f3(c, b3->arm_head);
}

void bone_chain2_to_vertical_plane(bPoseChannel* upper, bPoseChannel* lower) {
  Bone* b1 = upper->bone;
  Bone* b2 = lower->bone;
  if (b1 == nullptr || b2 == nullptr) return;
  const 卍Vector p = axis_from_f3(b1->arm_head);
  const 卍Vector q = axis_from_f3(b2->arm_tail);
  const float origin[3] = {p.x, p.y, q.z};  // the start brought to the end's height
  const 卍Vector o = axis_from_f3(origin);
  Matrix44 frame;
  if (!frame_of(axis_sub(q, o), axis_sub(p, o), origin, frame)) return;
  Matrix44 inverse;
  matrix44_from_inverse(frame.m, inverse);
  const 卍Vector joint = project_onto_plane(frame, inverse, axis_from_f3(b2->arm_head));
  vec_to_f3(joint, b1->arm_tail);
  vec_to_f3(joint, b2->arm_head);
}

float bone_apply_roll(const float m[3][3], Bone* bone) {
  float axis[3];
  float roll = 0.0f;
  mat3_axis_roll(m, axis, &roll);
  bone->roll = roll;
  return roll;
}

float pose_channel_bone_roll(const bPoseChannel* pchan) {
  if (pchan->bone == nullptr) return 0.0f;
  float roll = 0.0f;
  return mat3_axis_roll(pchan->bone->bone_mat, nullptr, &roll);
}

void pose_channel_copy_bone_mat(const bPoseChannel* pchan, float r_mat[3][3]) {
  if (pchan->bone == nullptr) return;
  std::memcpy(r_mat, pchan->bone->bone_mat, sizeof pchan->bone->bone_mat);
}
