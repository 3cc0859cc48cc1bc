// The pose-bone exports: a channel's matrices onto auxiliary objects, the
// bone matrix with a fixed X axis, the two- and three-bone chains laid into
// a plane (worked examples, refused frames that change nothing), rolls, and
// the bones of real files (stored rolls, a posed channel, a flattened
// chain). Only the fields each export names may change.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BlenderLib/armature/exports.h"
#include "tests/host/armature_builder.h"
#include "tests/host/blend/test_blend_data.h"
#include "tests/host/record_watch.h"
#include "tests/support/capture.h"

namespace pose_bones_test {
namespace {

using th::Co;
using th::Mat3;
using th::Mat4;
namespace L = th::layout;

// The roll expected from the quarter-turn matrices below, whose X row is (0, 0, -1) and Z row (1,
// 0, 0), whatever their scale.
constexpr float kHalfPi = 1.57079632679f;

bPoseChannel* pc(const th::Rec& r) { return r.as<bPoseChannel>(); }

void expect_co(const Co& got, const Co& want, float tol = 1e-6f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[std::size_t(i)], want[std::size_t(i)], tol) << "component " << i;
}

// Base of the fixtures here. The host is a member, so each test gets one of its own, and the fill
// byte is set in SetUp, before a test body creates its first record.
class PoseBones : public ::testing::Test {
 protected:
  void SetUp() override { host_.set_fill(std::byte{0x5A}); }
  th::ArmatureRecs armature(const std::vector<th::BoneDesc>& d) { return th::make_armature(host_, d); }
  th::Host host_;
};

// [SECTION] A channel onto objects

struct ChannelObjects {
  // The members stand in the order objects() lists its values. That list fills them by position,
  // so a reordering here has to be repeated there, or the names and the roles in call() part ways.
  th::Rec rest, head, loc_rot, chan, rest_mat;
};

class PoseChannelObjects : public PoseBones {
 protected:
  // Makes five new objects on each call, so the scale loop in QuarterTurnPose never compares
  // against values the previous pass wrote.
  ChannelObjects objects() {
    return {host_.make_object("Rest", L::kOB_EMPTY), host_.make_object("Head", L::kOB_EMPTY),
            host_.make_object("LocRot", L::kOB_EMPTY), host_.make_object("Chan", L::kOB_EMPTY),
            host_.make_object("RestMat", L::kOB_EMPTY)};
  }
  // Fixes the export's argument order in one place. The third and seventh arguments are null in
  // every call, and an empty Rec is turned into a null channel, which is how a test asks for the
  // case without a channel.
  static void call(const ChannelObjects& o, const th::Rec& channel) {
    ΔΔ骨骼二值物体3(o.rest.as<Object>(), o.head.as<Object>(), nullptr, o.loc_rot.as<Object>(), o.chan.as<Object>(),
                  o.rest_mat.as<Object>(), nullptr, channel ? pc(channel) : nullptr);
  }
  // Lists the byte ranges the export may write: 12 bytes for three location floats, 16 for a
  // quaternion, 64 for a 4x4 matrix. Bones and channels get no range, so a write to them counts as
  // a change. Take the watch after the records are set up and before the call, because
  // first_change() reports differences from that moment, with an empty string for none.
  static th::RecordWatch watch(const ChannelObjects& o, const th::ArmatureRecs& a) {
    th::RecordWatch w;
    w.add(o.rest, "rest", {{L::kObject_loc, 12}});
    w.add(o.head, "head", {{L::kObject_loc, 12}});
    w.add(o.loc_rot, "loc_rot", {{L::kObject_loc, 12}, {L::kObject_quat, 16}});
    w.add(o.chan, "chan", {{L::kObject_obmat, 64}});
    w.add(o.rest_mat, "rest_mat", {{L::kObject_obmat, 64}});
    for (const th::Rec& b : a.bones) w.add(b, "Bone");
    for (const th::Rec& c : a.channels) w.add(c, "bPoseChannel");
    return w;
  }
};

// The pose is a quarter turn about Z, so the quaternion, stored w first, is (cos 45°, 0, 0, sin
// 45°) = (0.7071, 0, 0, 0.7071). The pass with scale 2 expects the same four numbers, which holds
// only if the scale is taken out of the axes before the rotation is read.
TEST_F(PoseChannelObjects, QuarterTurnPose) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    th::BoneDesc d;
    // Each group of four floats is one axis, and the last group holds the translation. The X axis
    // is therefore (0, scale, 0) and the location expected below is (1, 2, 3). The three matrices
    // and the pose head have different translations, so a value taken from the wrong source shows
    // up.
    d.pose_mat = {0, scale, 0, 0, -scale, 0, 0, 0, 0, 0, scale, 0, 1, 2, 3, 1};
    d.chan_mat = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0.5f, 0, 0, 1};
    d.arm_mat = {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 4, 5, 6, 1};
    d.pose_head = {7, 8, 9};
    const th::ArmatureRecs a = armature({d});
    const ChannelObjects o = objects();
    const th::RecordWatch w = watch(o, a);
    test_support::ConsoleCapture console;
    call(o, a.channels[0]);
    EXPECT_EQ(console.out(), "bpc＝Bone\n");
    expect_co({o.loc_rot.get<float>(L::kObject_loc), o.loc_rot.get<float>(L::kObject_loc + 4),
               o.loc_rot.get<float>(L::kObject_loc + 8)},
              {1, 2, 3});
    const std::vector<float> q = o.loc_rot.get_floats(L::kObject_quat, 4);
    EXPECT_NEAR(q[0], std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(q[1], 0.0f, 1e-6f);
    EXPECT_NEAR(q[2], 0.0f, 1e-6f);
    EXPECT_NEAR(q[3], std::sqrt(0.5f), 1e-6f);
    // The channel and rest matrices are compared bit for bit, unlike the quaternion, since they
    // are plain copies. The rest object's location is the translation of arm_mat, (4, 5, 6), while
    // the head object takes pose_head, (7, 8, 9), and not the translation of the pose.
    EXPECT_EQ(o.chan.get_floats(L::kObject_obmat, 16), std::vector<float>(d.chan_mat.begin(), d.chan_mat.end()));
    EXPECT_EQ(o.rest_mat.get_floats(L::kObject_obmat, 16), std::vector<float>(d.arm_mat.begin(), d.arm_mat.end()));
    EXPECT_EQ(o.rest.get_floats(L::kObject_loc, 3), (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(o.head.get_floats(L::kObject_loc, 3), (std::vector<float>{7, 8, 9}));
    EXPECT_EQ(w.first_change(), "");
  }
}

// The two refusals differ in what they print: a null channel is silent, a channel without a bone
// leaves a message. The watch has no permitted ranges, so one changed byte in the five objects
// fails the test.
TEST_F(PoseChannelObjects, NoChannelOrNoBoneWritesNothing) {
  th::BoneDesc d;
  d.channel_without_bone = true;
  const th::ArmatureRecs a = armature({d});
  const ChannelObjects o = objects();
  th::RecordWatch w;
  for (const th::Rec& r : {o.rest, o.head, o.loc_rot, o.chan, o.rest_mat}) w.add(r, "object");
  {
    // The inner block ends this capture before the next one starts, so the second check sees only
    // the output of the second call.
    test_support::ConsoleCapture console;
    call(o, th::Rec{});
    EXPECT_EQ(console.out(), "");
  }
  test_support::ConsoleCapture console;
  call(o, a.channels[0]);
  EXPECT_NE(console.out().find("no bone"), std::string::npos) << console.out();
  EXPECT_EQ(w.first_change(), "");
}

// [SECTION] The bone matrix with X fixed

struct AlignCase {
  // The expected matrix is nine floats, three per axis in the order X, Y, Z. Only the difference
  // between tail and head matters to it, as the "Moved" case shows.
  const char* name;
  Co head, tail;
  Mat3 bone_mat;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name on failure. Without
// it the parameter would appear as raw bytes. The other PrintTo functions serve the same end.
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class BoneAlignWorld : public PoseBones, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(BoneAlignWorld, BoneMatrix) {
  const AlignCase& c = GetParam();
  th::BoneDesc d;
  d.head = c.head;
  d.tail = c.tail;
  const th::ArmatureRecs a = armature({d});
  th::RecordWatch w;
  // bone_mat, nine floats or 36 bytes, is the single field that may differ afterwards; the channel
  // may not change at all.
  w.add(a.bones[0], "Bone", {{L::kBone_bone_mat, 36}});
  w.add(a.channels[0], "bPoseChannel");
  Δ一pb骨对齐世界(pc(a.channels[0]));
  const Mat3 m = th::bone_matrix(a.bones[0]);
  for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(m[k], c.bone_mat[k], 1e-6f) << k;
  EXPECT_EQ(w.first_change(), "");
}

// X is (0, -1, 0) in each case. Y is the bone's direction without its part along the world's Y
// axis, brought to length 1, and Z is X cross Y. For the tail (1, 1, 0), dropping y leaves (1, 0,
// 0), so Z = (0, -1, 0) x (1, 0, 0) = (0, 0, 1).
INSTANTIATE_TEST_SUITE_P(Bones, BoneAlignWorld,
                         ::testing::Values(AlignCase{"AlongZ", {0, 0, 0}, {0, 0, 1}, {0, -1, 0, 0, 0, 1, -1, 0, 0}},
                                           AlignCase{"InTheXYPlane", {0, 0, 0}, {1, 1, 0}, {0, -1, 0, 1, 0, 0, 0, 0, 1}},
                                           AlignCase{"Moved", {1, 2, 3}, {1, 2, 5}, {0, -1, 0, 0, 0, 1, -1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Chains

TEST_F(PoseBones, TwoBoneChainJointIntoTheVerticalPlane) {
  // Start (0, 0, 2) and end (1, 0, 0) both have y = 0, so the vertical plane through them is y =
  // 0. The joint (0.3, 0.5, 1) moves to (0.3, 0, 1), keeping its height. A joint is stored twice,
  // as the upper bone's tail and the lower bone's head, and both copies have to be written.
  const th::ArmatureRecs a = armature(th::bone_chain({{0, 0, 2}, {0.3f, 0.5f, 1}, {1, 0, 0}}));
  th::RecordWatch w;
  w.add(a.bones[0], "upper", {{L::kBone_arm_tail, 12}});
  w.add(a.bones[1], "lower", {{L::kBone_arm_head, 12}});
  for (const th::Rec& c : a.channels) w.add(c, "bPoseChannel");
  Δ二pb骨对齐地面(pc(a.channels[0]), pc(a.channels[1]));
  expect_co(th::bone_co(a.bones[0], L::kBone_arm_tail), {0.3f, 0, 1});
  expect_co(th::bone_co(a.bones[1], L::kBone_arm_head), {0.3f, 0, 1});
  // The chain's ends are compared exactly, without a tolerance, because the call must leave their
  // bytes alone and not write back a recomputed value.
  EXPECT_EQ(th::bone_co(a.bones[0], L::kBone_arm_head), (Co{0, 0, 2}));
  EXPECT_EQ(th::bone_co(a.bones[1], L::kBone_arm_tail), (Co{1, 0, 0}));
  EXPECT_EQ(w.first_change(), "");
}

TEST_F(PoseBones, ThreeBoneChainJointsIntoThePlaneOfItsEnds) {
  // Start, end and the midpoint of the middle bone, (1.5, 1, 0), all lie in z = 0. The two joints
  // sit 0.2 above and below that plane, so flattening sets their z to 0 and leaves x and y as they
  // were.
  th::ArmatureRecs a = armature(th::bone_chain({{0, 0, 0}, {1, 1, 0.2f}, {2, 1, -0.2f}, {3, 0, 0}}));
  // The joints need not meet: the middle bone's ends give them.
  a.bones[0].set_floats(L::kBone_arm_tail, std::array<float, 3>{9, 9, 9}.data(), 3);
  th::RecordWatch w;
  w.add(a.bones[0], "first", {{L::kBone_arm_tail, 12}});
  w.add(a.bones[1], "middle", {{L::kBone_arm_head, 12}, {L::kBone_arm_tail, 12}});
  w.add(a.bones[2], "last", {{L::kBone_arm_head, 12}});
  for (const th::Rec& c : a.channels) w.add(c, "bPoseChannel");
  float joints[8] = {5, 5, 5, 5, 5, 5, 5, 5};  // guards around two points
  // Each output pointer takes three floats: joints + 1 covers elements 1 to 3 and joints + 4
  // covers 4 to 6. Elements 0 and 7 still being 5 shows that neither write runs past its point.
  Δ三pb骨对齐(nullptr, nullptr, pc(a.channels[0]), pc(a.channels[1]), pc(a.channels[2]), joints + 1, joints + 4);
  expect_co({joints[1], joints[2], joints[3]}, {1, 1, 0});
  expect_co({joints[4], joints[5], joints[6]}, {2, 1, 0});
  EXPECT_EQ(joints[0], 5.0f);
  EXPECT_EQ(joints[7], 5.0f);
  // The first bone's tail held (9, 9, 9) before the call, so finding (1, 1, 0) here proves that it
  // was replaced by the flattened head of the middle bone.
  expect_co(th::bone_co(a.bones[0], L::kBone_arm_tail), {1, 1, 0});
  expect_co(th::bone_co(a.bones[1], L::kBone_arm_head), {1, 1, 0});
  expect_co(th::bone_co(a.bones[1], L::kBone_arm_tail), {2, 1, 0});
  expect_co(th::bone_co(a.bones[2], L::kBone_arm_head), {2, 1, 0});
  EXPECT_EQ(th::bone_co(a.bones[0], L::kBone_arm_head), (Co{0, 0, 0}));
  EXPECT_EQ(th::bone_co(a.bones[2], L::kBone_arm_tail), (Co{3, 0, 0}));
  EXPECT_EQ(w.first_change(), "");
}

// Chains whose plane is tilted against the armature's axes and does not pass
// through the origin, so that the frame's rotation is not symmetric and the
// frame has a translation. The joints after the call are worked out from the
// plane's normal: each moved point minus its offset along the normal.
struct TiltedChainCase {
  // Both lists have one entry more than the chain has bones. Bone b runs from entry b to entry b +
  // 1, and the entries for the chain's start and end are the same in both lists.
  const char* name;
  std::vector<Co> joints;  // two bones: start, joint, end; three: start, two joints, end
  std::vector<Co> moved;   // the joints after the call
};
void PrintTo(const TiltedChainCase& c, std::ostream* os) { *os << c.name; }

class TiltedChain : public PoseBones, public ::testing::WithParamInterface<TiltedChainCase> {};

TEST_P(TiltedChain, JointsMoveAlongThePlanesNormal) {
  const TiltedChainCase& c = GetParam();
  const th::ArmatureRecs a = armature(th::bone_chain(c.joints));
  // The number of bones selects the export and the watched ranges. front() and back() fit either
  // chain length, so only the middle bone, which may change at both ends, needs a condition.
  const std::size_t bones = a.bones.size();
  th::RecordWatch w;
  w.add(a.bones.front(), "first", {{L::kBone_arm_tail, 12}});
  if (bones == 3) w.add(a.bones[1], "middle", {{L::kBone_arm_head, 12}, {L::kBone_arm_tail, 12}});
  w.add(a.bones.back(), "last", {{L::kBone_arm_head, 12}});
  for (const th::Rec& ch : a.channels) w.add(ch, "bPoseChannel");
  float points[8] = {5, 5, 5, 5, 5, 5, 5, 5};  // guards around two points
  if (bones == 2) {
    Δ二pb骨对齐地面(pc(a.channels[0]), pc(a.channels[1]));
  } else {
    Δ三pb骨对齐(nullptr, nullptr, pc(a.channels[0]), pc(a.channels[1]), pc(a.channels[2]), points + 1, points + 4);
    expect_co({points[1], points[2], points[3]}, c.moved[1], 1e-5f);
    expect_co({points[4], points[5], points[6]}, c.moved[2], 1e-5f);
  }
  EXPECT_EQ(points[0], 5.0f);
  EXPECT_EQ(points[7], 5.0f);
  // Walking over heads and tails checks each joint in both bones that share it, as well as the two
  // outer ends that must stay put.
  for (std::size_t b = 0; b < bones; ++b) {
    SCOPED_TRACE(b);
    expect_co(th::bone_co(a.bones[b], L::kBone_arm_head), c.moved[b], 1e-5f);
    expect_co(th::bone_co(a.bones[b], L::kBone_arm_tail), c.moved[b + 1], 1e-5f);
  }
  EXPECT_EQ(w.first_change(), "");
}

// For the two bones, 2.2 along (0.6, 0.8) is (1.32, 1.76), which added to the start gives (2.32,
// 2.76). For the three bones, the first joint is off by (2.5, 1, 0) · (1, 2, 2) / 3 = 1.5. Taking
// away 1.5 times the normal, (0.5, 1, 1), turns (3.5, -1, 3) into (3, -2, 2). The second joint is
// off by -1.5 and moves the opposite way, to (-1, 0, 2).
INSTANTIATE_TEST_SUITE_P(
    Chains, TiltedChain,
    ::testing::Values(
        // The vertical plane through (1, 1) along (0.6, 0.8): the joint's
        // horizontal offset (1, 2) from the start keeps 2.2 along it, its
        // height stays.
        TiltedChainCase{"TwoBonesAlongADiagonal",
                        {{1, 1, 3}, {2, 3, 1.5f}, {4, 5, 1}},
                        {{1, 1, 3}, {2.32f, 2.76f, 1.5f}, {4, 5, 1}}},
        // The plane through (1, -2, 3) with normal (1, 2, 2) / 3: the middle
        // bone's ends lie 1.5 on either side of it.
        TiltedChainCase{"ThreeBonesInASlantedPlane",
                        {{1, -2, 3}, {3.5f, -1, 3}, {-1.5f, -1, 1}, {3, -3, 3}},
                        {{1, -2, 3}, {3, -2, 2}, {-1, 0, 2}, {3, -3, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// No frame (vectors too short or parallel): the routine's console line, and
// neither the bones nor the caller's points change.
struct RefusedCase {
  // The joints list must have one entry more than the bones count, since the count decides how
  // many channels the test passes on.
  const char* name;
  std::vector<Co> joints;
  int bones;  // 1: the bone matrix, 2: the two-bone chain, 3: the three-bone chain
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class PoseBonesRefused : public PoseBones, public ::testing::WithParamInterface<RefusedCase> {};

// The captured text is compared whole, so each of the three exports must print this line exactly
// once and nothing else. Only the three-bone call receives the joints array; for the other two the
// final loop holds trivially.
TEST_P(PoseBonesRefused, NothingChanges) {
  const RefusedCase& c = GetParam();
  const th::ArmatureRecs a = armature(th::bone_chain(c.joints));
  th::RecordWatch w;
  for (const th::Rec& b : a.bones) w.add(b, "Bone");
  float joints[6] = {5, 5, 5, 5, 5, 5};
  test_support::ConsoleCapture console;
  switch (c.bones) {
    case 1:
      Δ一pb骨对齐世界(pc(a.channels[0]));
      break;
    case 2:
      Δ二pb骨对齐地面(pc(a.channels[0]), pc(a.channels[1]));
      break;
    default:
      Δ三pb骨对齐(nullptr, nullptr, pc(a.channels[0]), pc(a.channels[1]), pc(a.channels[2]), joints, joints + 3);
      break;
  }
  EXPECT_EQ(console.out(), "!!! 两向量成一直线 Z\n");
  EXPECT_EQ(w.first_change(), "");
  for (float j : joints) EXPECT_EQ(j, 5.0f);
}

// A bone along Y has nothing left once its Y part is removed, and a bone without length has no
// direction at all. In the two-bone cases the ends share the height 1, or stand straight above
// each other so that no vertical plane is singled out. The last chain lies wholly on the X axis,
// which fits infinitely many planes.
INSTANTIATE_TEST_SUITE_P(
    Bones, PoseBonesRefused,
    ::testing::Values(RefusedCase{"BoneAlongY", {{0, 0, 0}, {0, 2, 0}}, 1},
                      RefusedCase{"BoneWithoutLength", {{1, 1, 1}, {1, 1, 1}}, 1},
                      RefusedCase{"EndsAtOneHeight", {{0, 0, 1}, {0.5f, 0.5f, 0}, {1, 0, 1}}, 2},
                      RefusedCase{"EndStraightAboveTheStart", {{0, 0, 2}, {0.5f, 0.5f, 1}, {0, 0, 0}}, 2},
                      RefusedCase{"ChainOnALine", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Four points give three bones, and the middle channel is the one without a bone. It takes part in
// every call below, so the chain exports must refuse as a whole: the neighbours that do have bones
// stay unflattened, too.
TEST_F(PoseBones, ChannelsWithoutBonesChangeNothing) {
  std::vector<th::BoneDesc> d = th::bone_chain({{0, 0, 2}, {0.3f, 0.5f, 1}, {1, 0, 0}, {2, 0, 1}});
  d[1].channel_without_bone = true;
  const th::ArmatureRecs a = armature(d);
  th::RecordWatch w;
  for (const th::Rec& b : a.bones) w.add(b, "Bone");
  float joints[6] = {5, 5, 5, 5, 5, 5};
  float m[3][3] = {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}};
  Δ一pb骨对齐世界(pc(a.channels[1]));
  Δ二pb骨对齐地面(pc(a.channels[0]), pc(a.channels[1]));
  Δ三pb骨对齐(nullptr, nullptr, pc(a.channels[0]), pc(a.channels[1]), pc(a.channels[2]), joints, joints + 3);
  Δ得pb骨bone_mat(pc(a.channels[1]), m);
  // Without a bone the roll comes back as 0, which a caller cannot tell from a real roll of 0. The
  // matrix copy leaves the caller's array as it was, hence the 7 still found in it.
  EXPECT_EQ(fΔ计算pb骨roll(pc(a.channels[1])), 0.0f);
  EXPECT_EQ(w.first_change(), "");
  for (float j : joints) EXPECT_EQ(j, 5.0f);
  EXPECT_EQ(m[1][1], 7.0f);
}

// [SECTION] Rolls

TEST_F(PoseBones, RollStoredInTheBone) {
  // The result is both returned and stored in the bone, and those four bytes are the only ones
  // that may change. The identity gives 0; the second matrix is turned a quarter about its Y axis
  // and gives pi / 2.
  const th::ArmatureRecs a = armature({th::BoneDesc{}});
  th::RecordWatch w;
  w.add(a.bones[0], "Bone", {{L::kBone_roll, 4}});
  const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  EXPECT_EQ(Δ应用pb骨roll(identity, a.bones[0].as<Bone>()), 0.0f);
  EXPECT_EQ(a.bones[0].get<float>(L::kBone_roll), 0.0f);
  const float quarter[3][3] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}};
  EXPECT_NEAR(Δ应用pb骨roll(quarter, a.bones[0].as<Bone>()), kHalfPi, 1e-6f);
  EXPECT_NEAR(a.bones[0].get<float>(L::kBone_roll), kHalfPi, 1e-6f);
  EXPECT_EQ(w.first_change(), "");
}

TEST_F(PoseBones, RollOfAMatrixWithAndWithoutTheAxis) {
  // The quarter turn again with each axis doubled: the roll does not depend on the scale, but the
  // axis handed back is the Y row as it stands, (0, 2, 0), not brought to length 1. The axis
  // pointer may be null.
  const float m[3][3] = {{0, 0, -2}, {0, 2, 0}, {2, 0, 0}};
  float roll = -9.0f;
  EXPECT_NEAR(mat3_to_vec_roll_EXP(m, nullptr, &roll), kHalfPi, 1e-6f);
  EXPECT_NEAR(roll, kHalfPi, 1e-6f);
  float axis[5] = {7, 7, 7, 7, 7};
  // Put back to a value that is no possible result, so the second call has to write the roll
  // itself and cannot pass on what the first one left.
  roll = -9.0f;
  EXPECT_NEAR(mat3_to_vec_roll_EXP(m, axis + 1, &roll), kHalfPi, 1e-6f);
  EXPECT_EQ((std::array<float, 5>{axis[0], axis[1], axis[2], axis[3], axis[4]}), (std::array<float, 5>{7, 0, 2, 0, 7}));
}

// The bone's own matrix copied out and stored back as a roll: the roll the
// channel's bone_mat has.
TEST_F(PoseBones, CopiedBoneMatrixGivesTheComputedRoll) {
  // A turn by 0.4 about Y, in the same sense as the quarter turn above: X is (cos, 0, -sin) and Z
  // is (sin, 0, cos). The signs at [0][2] and [2][0] differ, so a transposed copy would be noticed
  // and would also flip the roll.
  th::BoneDesc d;
  const float c = std::cos(0.4f), s = std::sin(0.4f);
  d.bone_mat = {c, 0, -s, 0, 1, 0, s, 0, c};
  const th::ArmatureRecs a = armature({d});
  float m[3][3] = {};
  Δ得pb骨bone_mat(pc(a.channels[0]), m);
  EXPECT_EQ(m[0][2], -s);
  EXPECT_EQ(m[2][0], s);
  const float stored = Δ应用pb骨roll(m, a.bones[0].as<Bone>());
  // Exact equality is meant: copying the matrix out and storing its roll must end in the same
  // float as computing the roll straight from the channel.
  EXPECT_EQ(a.bones[0].get<float>(L::kBone_roll), fΔ计算pb骨roll(pc(a.channels[0])));
  EXPECT_NEAR(stored, 0.4f, 1e-6f);
}

// [SECTION] Real files

// The pose channels of a loaded file, in block order.
std::vector<th::Rec> file_channels(const blend::BlendFile& bf) {
  // A block can hold several records back to back, so each one is reached by stepping the record
  // size from the block's data. The results point into that data and are not copies, so the
  // BlendFile has to outlive them.
  std::vector<th::Rec> out;
  for (const blend::Block& b : bf.blocks()) {
    if (b.struct_name != "bPoseChannel" || b.data == nullptr) continue;
    for (int k = 0; k < b.count; ++k) out.push_back(th::Rec{b.data + std::size_t(k) * L::kbPoseChannelSize, L::kbPoseChannelSize});
  }
  return out;
}

// Follows the channel's bone pointer. A channel without a bone yields a record with a null
// pointer, which callers test before reading from it.
th::Rec bone_of(const th::Rec& channel) {
  return th::Rec{static_cast<std::byte*>(channel.get_ptr(L::kbPoseChannel_bone)), L::kBoneSize};
}

// Uses EXPECT because GoogleTest's ASSERT macros return without a value and cannot stand in a
// function that returns one. A failed open therefore comes back as null, and each caller has to
// stop on it with its own ASSERT.
std::unique_ptr<blend::BlendFile> open_file(const char* file) {
  std::string error;
  std::unique_ptr<blend::BlendFile> bf = blend::BlendFile::open(blend_test::data_path(file), error);
  EXPECT_NE(bf, nullptr) << error;
  return bf;
}

// Every channel's computed roll is the roll the file stores for its bone.
TEST_F(PoseBones, RealRollsAreTheStoredRolls) {
  BLEND_SKIP_WITHOUT(blend_test::kAlphaFile);
  BLEND_SKIP_WITHOUT(blend_test::kBetaFile);
  for (const char* file : {blend_test::kAlphaFile, blend_test::kBetaFile}) {
    SCOPED_TRACE(file);
    std::unique_ptr<blend::BlendFile> bf = open_file(file);
    ASSERT_NE(bf, nullptr);
    const std::vector<th::Rec> channels = file_channels(*bf);
    // Guards against an empty pass: with no channels found, the loop below would check nothing and
    // the test would still succeed.
    ASSERT_GE(channels.size(), 2u);
    for (const th::Rec& channel : channels) {
      SCOPED_TRACE(channel.get_text(L::kbPoseChannel_name, L::kbPoseChannel_name_size));
      const th::Rec bone = bone_of(channel);
      ASSERT_TRUE(bone);
      EXPECT_NEAR(fΔ计算pb骨roll(pc(channel)), bone.get<float>(L::kBone_roll), 1e-5f);
    }
  }
}

// The posed channel "Bone.001" of the beta file onto objects: its matrices
// as stored, and a quaternion whose rotation is the pose's.
TEST_F(PoseChannelObjects, RealPosedChannel) {
  BLEND_SKIP_WITHOUT(blend_test::kBetaFile);
  std::unique_ptr<blend::BlendFile> bf = open_file(blend_test::kBetaFile);
  ASSERT_NE(bf, nullptr);
  th::Rec channel;
  // Picks the channel by name, since its place in the block order is not relied upon. If no name
  // matches, the record stays empty and the ASSERT below stops the test.
  for (const th::Rec& c : file_channels(*bf)) {
    if (c.get_text(L::kbPoseChannel_name, L::kbPoseChannel_name_size) == "Bone.001") channel = c;
  }
  ASSERT_TRUE(channel);
  const th::Rec bone = bone_of(channel);
  const ChannelObjects o = objects();
  test_support::ConsoleCapture console;
  call(o, channel);
  EXPECT_EQ(console.out(), "bpc＝Bone.001\n");
  // Elements 12 to 14 of a 4x4 matrix are its translation, which is why the slices below run from
  // begin() + 12 up to, but not including, begin() + 15.
  const std::vector<float> pose = channel.get_floats(L::kbPoseChannel_pose_mat, 16);
  const std::vector<float> arm = bone.get_floats(L::kBone_arm_mat, 16);
  EXPECT_EQ(o.chan.get_floats(L::kObject_obmat, 16), channel.get_floats(L::kbPoseChannel_chan_mat, 16));
  EXPECT_EQ(o.rest_mat.get_floats(L::kObject_obmat, 16), arm);
  EXPECT_EQ(o.rest.get_floats(L::kObject_loc, 3), std::vector<float>(arm.begin() + 12, arm.begin() + 15));
  EXPECT_EQ(o.loc_rot.get_floats(L::kObject_loc, 3), std::vector<float>(pose.begin() + 12, pose.begin() + 15));
  EXPECT_EQ(o.head.get_floats(L::kObject_loc, 3), channel.get_floats(L::kbPoseChannel_pose_head, 3));
  // The quaternion's rotation matrix (rows the axes) against pose_mat's
  // normalised rows.
  const std::vector<float> q = o.loc_rot.get_floats(L::kObject_quat, 4);
  // Worked with the quarter turn about Z, w = z = 0.7071: the first row is (1 - 2 * 0.5, 2 * 0.5,
  // 0) = (0, 1, 0), the X axis of the pose in QuarterTurnPose. Comparing matrices instead of
  // quaternions also accepts q and -q alike, as both describe one rotation.
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  const double r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                          {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                          {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
  for (int i = 0; i < 3; ++i) {
    // The length of axis i, over the first three floats of its row of four. Dividing by it removes
    // the pose's scale, which a quaternion cannot carry.
    const double n = std::sqrt(double(pose[std::size_t(4 * i)]) * pose[std::size_t(4 * i)] +
                               double(pose[std::size_t(4 * i + 1)]) * pose[std::size_t(4 * i + 1)] +
                               double(pose[std::size_t(4 * i + 2)]) * pose[std::size_t(4 * i + 2)]);
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(r[i][j], pose[std::size_t(4 * i + j)] / n, 1e-5) << i << ", " << j;
  }
}

// The beta file's two-bone chain: its joint goes into the vertical plane
// through the chain's start and end, which stay.
TEST_F(PoseBones, RealChainFlattened) {
  BLEND_SKIP_WITHOUT(blend_test::kBetaFile);
  std::unique_ptr<blend::BlendFile> bf = open_file(blend_test::kBetaFile);
  ASSERT_NE(bf, nullptr);
  const std::vector<th::Rec> channels = file_channels(*bf);
  // The chain call needs the upper bone's channel first. Exactly two channels, with the second
  // bone's parent being the first bone, establish that block order is chain order here.
  ASSERT_EQ(channels.size(), 2u);
  const th::Rec upper = bone_of(channels[0]), lower = bone_of(channels[1]);
  ASSERT_EQ(lower.get_ptr(L::kBone_parent), upper.p);
  // Read before the call, so the ends can be compared with their earlier values afterwards.
  const Co start = th::bone_co(upper, L::kBone_arm_head);
  const Co end = th::bone_co(lower, L::kBone_arm_tail);
  th::RecordWatch w;
  w.add(upper, "upper", {{L::kBone_arm_tail, 12}});
  w.add(lower, "lower", {{L::kBone_arm_head, 12}});

  Δ二pb骨对齐地面(pc(channels[0]), pc(channels[1]));

  EXPECT_EQ(th::bone_co(upper, L::kBone_arm_head), start);
  EXPECT_EQ(th::bone_co(lower, L::kBone_arm_tail), end);
  const Co joint = th::bone_co(lower, L::kBone_arm_head);
  EXPECT_EQ(th::bone_co(upper, L::kBone_arm_tail), joint);
  // The plane's normal: horizontal, across the start-to-end direction.
  const Co n{-(end[1] - start[1]), end[0] - start[0], 0};
  // The dot product with the normal, divided by the normal's length, is the joint's horizontal
  // distance from the plane. Height plays no part, because the normal has no z component.
  const float off = (joint[0] - start[0]) * n[0] + (joint[1] - start[1]) * n[1];
  EXPECT_NEAR(off / std::sqrt(n[0] * n[0] + n[1] * n[1]), 0.0f, 1e-6f);
  EXPECT_EQ(w.first_change(), "");
}

}  // namespace
}  // namespace pose_bones_test
