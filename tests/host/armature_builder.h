// The test host's armatures: Blender 2.80 Bone records and the pose
// channels (bPoseChannel) that pose them, with their matrices, laid out from
// host_layout.h only; and chains of bones joint to joint.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/host/host.h"
#include "tests/host/mesh_builder.h"

namespace th {

using Mat3 = std::array<float, 9>;   // row by row
using Mat4 = std::array<float, 16>;  // row by row, row 3 the translation

inline constexpr Mat3 kIdentity3{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr Mat4 kIdentity4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One bone and the pose channel of it.
struct BoneDesc {
  std::string name = "Bone";
  int parent = -1;  // index of the parent bone in the armature's list, -1 none
  // Rest: head and tail relative to the parent, the roll, the rest rotation
  // relative to the parent, and the armature-space ends and matrix.
  Co head{0.0f, 0.0f, 0.0f};
  Co tail{0.0f, 1.0f, 0.0f};
  float roll = 0.0f;
  Mat3 bone_mat = kIdentity3;
  Co arm_head{0.0f, 0.0f, 0.0f};
  Co arm_tail{0.0f, 1.0f, 0.0f};
  Mat4 arm_mat = kIdentity4;
  // Pose: the channel's local and armature-space matrices and ends.
  Mat4 chan_mat = kIdentity4;
  Mat4 pose_mat = kIdentity4;
  Co pose_head{0.0f, 0.0f, 0.0f};
  Co pose_tail{0.0f, 1.0f, 0.0f};
  bool channel_without_bone = false;  // the channel's bone NULL
};

struct ArmatureRecs {
  std::vector<Rec> bones;     // next/prev linked, in order
  std::vector<Rec> channels;  // next/prev linked; channel i poses bone i
};

// Bones and channels of descs: names, parents (Bone.parent and
// bPoseChannel.parent), every field of BoneDesc written; the other bytes
// keep the host's fill.
ArmatureRecs make_armature(Host& host, const std::vector<BoneDesc>& descs);

// A chain through the joints (armature space): bone i from joints[i] to
// joints[i + 1], the parent of bone i + 1, named "Bone", "Bone.001", ...;
// head and tail the same ends (as for bones at the armature's origin), the
// pose at rest (pose_head and pose_tail the ends).
std::vector<BoneDesc> bone_chain(const std::vector<Co>& joints);

// Readers.
Co bone_co(const Rec& bone, std::size_t offset);
Mat3 bone_matrix(const Rec& bone);

}  // namespace th
