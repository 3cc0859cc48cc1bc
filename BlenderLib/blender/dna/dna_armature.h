// Blender 2.80's pose channel and bone records, 64-bit layout.
//
// Only the fields the module uses are declared; the rest of each record is
// padding named after its offset, so that every field sits where Blender
// puts it and every record has Blender's size.
#pragma once

#include <cstddef>

struct Bone {
  Bone* next;
  Bone* prev;
  char pad_16[96];
  float roll;  // radians
  float head[3];  // relative to the parent bone
  float tail[3];
  float bone_mat[3][3];
  char pad_176[4];
  float arm_head[3];  // armature space
  float arm_tail[3];
  float arm_mat[4][4];
  char pad_268[116];
};
static_assert(offsetof(Bone, next) == 0);
static_assert(offsetof(Bone, prev) == 8);
static_assert(offsetof(Bone, roll) == 112);
static_assert(offsetof(Bone, head) == 116);
static_assert(offsetof(Bone, tail) == 128);
static_assert(offsetof(Bone, bone_mat) == 140);
static_assert(offsetof(Bone, arm_head) == 180);
static_assert(offsetof(Bone, arm_tail) == 192);
static_assert(offsetof(Bone, arm_mat) == 204);
static_assert(sizeof(Bone) == 384);

struct bPoseChannel {
  bPoseChannel* next;
  bPoseChannel* prev;
  char pad_16[24];
  char name[64];  // the bone's name
  char pad_104[16];
  Bone* bone;
  char pad_128[152];
  float chan_mat[4][4];
  float pose_mat[4][4];  // armature space
  char pad_408[192];
  float pose_head[3];
  float pose_tail[3];
  char pad_624[272];
};
static_assert(offsetof(bPoseChannel, next) == 0);
static_assert(offsetof(bPoseChannel, prev) == 8);
static_assert(offsetof(bPoseChannel, name) == 40);
static_assert(offsetof(bPoseChannel, bone) == 120);
static_assert(offsetof(bPoseChannel, chan_mat) == 280);
static_assert(offsetof(bPoseChannel, pose_mat) == 344);
static_assert(offsetof(bPoseChannel, pose_head) == 600);
static_assert(offsetof(bPoseChannel, pose_tail) == 612);
static_assert(sizeof(bPoseChannel) == 896);
