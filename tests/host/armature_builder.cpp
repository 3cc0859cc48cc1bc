/*
 * Lays out linked bone and pose channel records in a host's memory from a list of descriptions,
 * and makes such descriptions for a simple chain of joints. A test can pass the result of
 * bone_chain, edited or not, to make_armature, which allocates one bone and one channel per
 * description and then sets the parents. The readers at the end copy vectors and matrices back out
 * of a bone record.
 */
#include "tests/host/armature_builder.h"

#include <cstdio>

namespace th {

namespace L = layout;

namespace {

// The number is padded to three digits, so index 1 gives "Bone.001" and index 12 gives "Bone.012".
std::string chain_bone_name(std::size_t i) {
  if (i == 0) return "Bone";
  char text[32];
  std::snprintf(text, sizeof text, "Bone.%03zu", i);
  return text;
}

// An empty previous marks the first record of a list: nothing is linked forward to next, and its
// prev is set from the empty Rec.
void link_after(const Rec& previous, const Rec& next) {
  if (previous) previous.set_ptr(L::kLink_next, next);
  next.set_ptr(L::kLink_prev, previous);
  next.set_ptr(L::kLink_next, nullptr);
}

}  // namespace

ArmatureRecs make_armature(Host& host, const std::vector<BoneDesc>& descs) {
  ArmatureRecs a;
  for (const BoneDesc& d : descs) {
    Rec bone = host.alloc(L::kBoneSize);
    link_after(a.bones.empty() ? Rec{} : a.bones.back(), bone);
    bone.set_text(L::kBone_name, L::kBone_name_size, d.name);
    bone.set<float>(L::kBone_roll, d.roll);
    bone.set_floats(L::kBone_head, d.head.data(), 3);
    bone.set_floats(L::kBone_tail, d.tail.data(), 3);
    bone.set_floats(L::kBone_bone_mat, d.bone_mat.data(), 9);
    bone.set_floats(L::kBone_arm_head, d.arm_head.data(), 3);
    bone.set_floats(L::kBone_arm_tail, d.arm_tail.data(), 3);
    bone.set_floats(L::kBone_arm_mat, d.arm_mat.data(), 16);
    a.bones.push_back(bone);

    Rec channel = host.alloc(L::kbPoseChannelSize);
    link_after(a.channels.empty() ? Rec{} : a.channels.back(), channel);
    channel.set_text(L::kbPoseChannel_name, L::kbPoseChannel_name_size, d.name);
    channel.set_ptr(L::kbPoseChannel_bone, d.channel_without_bone ? Rec{} : bone);
    channel.set_floats(L::kbPoseChannel_chan_mat, d.chan_mat.data(), 16);
    channel.set_floats(L::kbPoseChannel_pose_mat, d.pose_mat.data(), 16);
    channel.set_floats(L::kbPoseChannel_pose_head, d.pose_head.data(), 3);
    channel.set_floats(L::kbPoseChannel_pose_tail, d.pose_tail.data(), 3);
    a.channels.push_back(channel);
  }
  // Parents need a second pass, since a description may name a parent that stands later in the
  // list.
  for (std::size_t i = 0; i < descs.size(); ++i) {
    const int p = descs[i].parent;
    const bool has_parent = p >= 0 && static_cast<std::size_t>(p) < descs.size();
    a.bones[i].set_ptr(L::kBone_parent, has_parent ? a.bones[static_cast<std::size_t>(p)] : Rec{});
    a.channels[i].set_ptr(L::kbPoseChannel_parent, has_parent ? a.channels[static_cast<std::size_t>(p)] : Rec{});
  }
  return a;
}

std::vector<BoneDesc> bone_chain(const std::vector<Co>& joints) {
  std::vector<BoneDesc> out;
  // Written as i + 1 < size so that an empty list does not wrap below zero; no joints or one joint
  // give no bones, three give two.
  for (std::size_t i = 0; i + 1 < joints.size(); ++i) {
    BoneDesc d;
    d.name = chain_bone_name(i);
    d.parent = static_cast<int>(i) - 1;
    d.head = d.arm_head = d.pose_head = joints[i];
    d.tail = d.arm_tail = d.pose_tail = joints[i + 1];
    out.push_back(d);
  }
  return out;
}

Co bone_co(const Rec& bone, std::size_t offset) {
  const std::vector<float> v = bone.get_floats(offset, 3);
  return {v[0], v[1], v[2]};
}

Mat3 bone_matrix(const Rec& bone) {
  const std::vector<float> v = bone.get_floats(L::kBone_bone_mat, 9);
  Mat3 m;
  for (std::size_t i = 0; i < 9; ++i) m[i] = v[i];
  return m;
}

}  // namespace th
