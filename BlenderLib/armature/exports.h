// The pose-bone exports. Declared for the tests; the host fields each reads
// and writes are listed in pose_bones.h.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"
#include "platform/plat_export.h"

TARNIX_EXPORT void ΔΔ骨骼二值物体3(Object* restPos, Object* posedHead, void* unused3, Object* posedLocRot,
                                 Object* chanMatOb, Object* restMatOb, void* unused7, bPoseChannel* pchan);
TARNIX_EXPORT void Δ一pb骨对齐世界(bPoseChannel* pchan);
TARNIX_EXPORT void Δ三pb骨对齐(void* unused1, void* unused2, bPoseChannel* first, bPoseChannel* middle,
                              bPoseChannel* last, float joint1[3], float joint2[3]);
TARNIX_EXPORT void Δ二pb骨对齐地面(bPoseChannel* upper, bPoseChannel* lower);
TARNIX_EXPORT float Δ应用pb骨roll(const float m[3][3], Bone* bone);
TARNIX_EXPORT void Δ得pb骨bone_mat(bPoseChannel* pchan, float out[3][3]);
TARNIX_EXPORT float fΔ计算pb骨roll(bPoseChannel* pchan);
TARNIX_EXPORT float mat3_to_vec_roll_EXP(const float m[3][3], float axis[3], float* roll);
