// Pose-bone helpers: a pose channel's matrices copied onto auxiliary
// objects, a bone matrix built with a fixed X axis, two- and three-bone
// chains laid into a plane, and bone rolls.
//
// Matrices are in stored order: rows are the axes, row 3 of a 4x4 the
// translation; a point p maps to p.x row 0 + p.y row 1 + p.z row 2 + row 3.
// Bones are changed only in the fields named below: a moved arm_head or
// arm_tail leaves head, tail, roll, arm_mat and the pose as they were, a new
// bone_mat leaves roll. Where no frame can be built (vectors too short or
// parallel: matrix44_from_axes prints "!!! 两向量成一直线 Z\n"), and for a
// pose channel without a bone, nothing is written.
//
// Reads bPoseChannel.name, .bone, .chan_mat, .pose_mat, .pose_head,
// Bone.head, .tail, .bone_mat, .arm_head, .arm_tail, .arm_mat. Writes
// Object.loc, .quat, .obmat of the auxiliary objects, Bone.bone_mat, .roll,
// .arm_head, .arm_tail and the caller's outputs, as each routine says.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"

// The auxiliary objects of one pose channel (none NULL).
struct PoseChannelObjects {
  Object* rest_position;   // loc := the bone's arm_mat translation
  Object* posed_head;      // loc := pose_head
  Object* posed_loc_rot;   // loc := pose_mat translation, quat := its rotation
  Object* channel_matrix;  // obmat := chan_mat
  Object* rest_matrix;     // obmat := the bone's arm_mat
};

// Prints "bpc＝%s\n" with the channel's name, then writes the objects.
// A NULL channel: nothing printed or written; a channel without a bone:
// a console line and nothing written.
void pose_channel_to_objects(const PoseChannelObjects& objects, const bPoseChannel* pchan);

// bone_mat := the frame of X = (0, -1, 0) and Y = tail - head, Y made
// perpendicular to X, Z = X x Y.
void bone_align_to_world_x(bPoseChannel* pchan);

// The joints of first - middle - last laid into the plane through the
// chain's start (first's arm_head), its end (last's arm_tail) and the middle
// bone's midpoint: the middle bone's ends are projected onto it and become
// the joints (middle's arm_head and arm_tail, first's arm_tail, last's
// arm_head). Outputs: r_joint1, r_joint2 (the projected ends).
void bone_chain3_flatten(bPoseChannel* first, bPoseChannel* middle, bPoseChannel* last, float r_joint1[3],
                         float r_joint2[3]);

// The joint of upper - lower (lower's arm_head) projected onto the vertical
// plane through the chain's start and end; it becomes upper's arm_tail and
// lower's arm_head.
void bone_chain2_to_vertical_plane(bPoseChannel* upper, bPoseChannel* lower);

// The roll of m (mat3_axis_roll) stored in bone->roll. Result: the roll.
float bone_apply_roll(const float m[3][3], Bone* bone);

// The roll of the channel's bone_mat; 0 for a channel without a bone.
float pose_channel_bone_roll(const bPoseChannel* pchan);

// The channel's bone_mat copied into r_mat, row by row; nothing without a
// bone.
void pose_channel_copy_bone_mat(const bPoseChannel* pchan, float r_mat[3][3]);
