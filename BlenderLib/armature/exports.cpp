// The pose-bone exports. The host fields each reads and writes are listed in
// pose_bones.h. Arguments marked unused are part of the script side's call
// and are not read.
#include "BlenderLib/armature/exports.h"

#include "BlenderLib/armature/pose_bones.h"
#include "KestoLib/transform/bone_roll.h"

TARNIX_EXPORT void ΔΔ骨骼二值物体3(Object* restPos, Object* posedHead, void* unused3, Object* posedLocRot,
                                 Object* chanMatOb, Object* restMatOb, void* unused7, bPoseChannel* pchan) {
  (void)unused3;
  (void)unused7;
  pose_channel_to_objects({restPos, posedHead, posedLocRot, chanMatOb, restMatOb}, pchan);
}

TARNIX_EXPORT void Δ一pb骨对齐世界(bPoseChannel* pchan) { bone_align_to_world_x(pchan); }

TARNIX_EXPORT void Δ三pb骨对齐(void* unused1, void* unused2, bPoseChannel* first, bPoseChannel* middle,
                              bPoseChannel* last, float joint1[3], float joint2[3]) {
  (void)unused1;
  (void)unused2;
  bone_chain3_flatten(first, middle, last, joint1, joint2);
}

TARNIX_EXPORT void Δ二pb骨对齐地面(bPoseChannel* upper, bPoseChannel* lower) {
  bone_chain2_to_vertical_plane(upper, lower);
}

// The roll of m stored in the bone (the Bone itself, not a pose channel).
TARNIX_EXPORT float Δ应用pb骨roll(const float m[3][3], Bone* bone) { return bone_apply_roll(m, bone); }

TARNIX_EXPORT void Δ得pb骨bone_mat(bPoseChannel* pchan, float out[3][3]) { pose_channel_copy_bone_mat(pchan, out); }

TARNIX_EXPORT float fΔ计算pb骨roll(bPoseChannel* pchan) { return pose_channel_bone_roll(pchan); }

// The axis (row 1 of m, unnormalised; NULL: skipped) and roll of m; the
// result is the roll as written through roll.
TARNIX_EXPORT float mat3_to_vec_roll_EXP(const float m[3][3], float axis[3], float* roll) {
  mat3_axis_roll(m, axis, roll);
  return *roll;
}
