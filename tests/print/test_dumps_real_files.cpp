// The dumps on records of real Blender 2.80 files: the shape key "Key 1" of
// Suzanne, the Cube's mesh, the armature's pose channels. The expected lines
// are formatted here from the values read through the file's own layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BlenderLib/print/exports.h"
#include "tests/host/blend/blend_records.h"
#include "tests/support/capture.h"

namespace {

// One line of a printf format, formatted here.
template <typename... Args>
std::string line(const char* format, Args... args) {
  // snprintf never writes past the 256 bytes and ends what it cuts with a null. A float under %f
  // takes at most 47 characters (sign, 39 digits, point, six decimals), so three of them, 141
  // characters, still fit beside the short labels used here.
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

class RealDumps : public ::testing::Test, protected blend_test::RecordFields {
 protected:
  // The call is a plain function pointer, so a lambda passed here must capture nothing; the record
  // travels as void* and the lambda casts it back. The capture spans just this one call.
  std::string dump(void (*call)(void*), void* arg) const {
    test_support::ConsoleCapture console;
    call(arg);
    return console.out();
  }
};

TEST_F(RealDumps, ShapeKeyBlockOfSuzanne) {
  BLEND_SKIP_WITHOUT(blend_test::kBetaFile);
  open(blend_test::kBetaFile);
  void* ob = bf_->find_id("OBSuzanne");
  void* key = get(get(ob, "Object", "data"), "Mesh", "key");
  std::vector<void*> blocks = list(key, "Key", "block");
  ASSERT_EQ(blocks.size(), 2u);
  ASSERT_EQ(blend::read_text(blocks[1], off("KeyBlock", "name"), 64), "Key 1");
  const int totelem = value<int>(blocks[1], "KeyBlock", "totelem");
  ASSERT_EQ(totelem, 507);
  const auto* data = static_cast<const float*>(get(blocks[1], "KeyBlock", "data"));
  std::string want;
  // Each of the totelem elements holds three floats, printed one to a line: 3 * 507 = 1521 lines.
  // The text is built before the capture starts.
  for (int i = 0; i < 3 * totelem; ++i) want += line("C__kb->data=%f\n", static_cast<double>(data[i]));
  test_support::ConsoleCapture console;
  // The index counts from zero, so 1 stands for blocks[1], the "Key 1" checked above. The second
  // argument is also why this call doesn't go through dump().
  PTSKco(static_cast<Object*>(ob), 1);
  EXPECT_EQ(console.out(), want);
}

TEST_F(RealDumps, MeshDumpsOfTheCube) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  open(blend_test::kReleaseFile);
  auto* ob = static_cast<Object*>(bf_->find_id("OBCube"));
  void* me = get(ob, "Object", "data");
  const int totvert = value<int>(me, "Mesh", "totvert");
  ASSERT_EQ(totvert, 8);
  void* mvert = get(me, "Mesh", "mvert");
  // The dump shows vertex 0 and polygon 0 but edge 1, so the expected edge line needs the second
  // MEdge record.
  void* edge1 = element(get(me, "Mesh", "medge"), "MEdge", 1);
  void* poly0 = get(me, "Mesh", "mpoly");
  std::string want = line("mesh->totvert＝%d  totselect=%d\n", totvert, value<int>(me, "Mesh", "totselect")) +
                     line("Lmv->%f  %f  %f\n", static_cast<double>(value<float>(mvert, "MVert", "co", 0)),
                          static_cast<double>(value<float>(mvert, "MVert", "co", 1)),
                          static_cast<double>(value<float>(mvert, "MVert", "co", 2))) +
                     line("Lme->%d  %d\n", value<int>(edge1, "MEdge", "v1"), value<int>(edge1, "MEdge", "v2")) +
                     line("Lmp->%d  %d  %d\n", value<int>(poly0, "MPoly", "loopstart"),
                          value<int>(poly0, "MPoly", "totloop"), static_cast<int>(value<short>(poly0, "MPoly", "mat_nr")));
  EXPECT_EQ(dump([](void* o) { PT多边形(static_cast<Object*>(o)); }, ob), want);

  // These lines must be built before the call: the dump prints the flags as they were, and
  // afterwards each vertex flag is expected to be 1. Reading them later would put the changed
  // values into the expected text.
  want.clear();
  for (int v = 0; v < totvert; ++v) {
    void* vert = element(mvert, "MVert", v);
    want += line("此点i旗%d %f\n", static_cast<int>(value<unsigned char>(vert, "MVert", "flag")),
                 static_cast<double>(value<float>(vert, "MVert", "co")));
  }
  want += "－－－－－－－－－－－－－－－\n";
  EXPECT_EQ(dump([](void* o) { PT另物名(static_cast<Object*>(o)); }, ob), want);
  for (int v = 0; v < totvert; ++v) EXPECT_EQ(value<char>(element(mvert, "MVert", v), "MVert", "flag"), 1) << v;
}

TEST_F(RealDumps, PoseChannelsOfTheArmature) {
  BLEND_SKIP_WITHOUT(blend_test::kAlphaFile);
  open(blend_test::kAlphaFile);
  void* pose = get(bf_->find_id("OBArmature"), "Object", "pose");
  std::vector<void*> channels = list(pose, "bPose", "chanbase");
  ASSERT_EQ(channels.size(), 7u);
  for (void* pchan : channels) {
    SCOPED_TRACE(blend::read_text(pchan, off("bPoseChannel", "name"), 64));
    // The index runs over the field's floats laid end to end. pose_mat is a 4x4 matrix, so 0, 4
    // and 8 are the first components of its first three vectors, not three neighbours in one
    // vector.
    auto f = [&](const char* field, std::size_t i) { return static_cast<double>(value<float>(pchan, "bPoseChannel", field, i)); };
    const std::string want = line("bpc->pose_mat=%f  %f  %f \n", f("pose_mat", 0), f("pose_mat", 4), f("pose_mat", 8)) +
                             line("bpc->pose_head=%f  %f  %f \n", f("pose_head", 0), f("pose_head", 1), f("pose_head", 2)) +
                             line("bpc->pose_tail=%f  %f  %f \n", f("pose_tail", 0), f("pose_tail", 1), f("pose_tail", 2));
    EXPECT_EQ(dump([](void* p) { ΔPTbpc(static_cast<bPoseChannel*>(p)); }, pchan), want);
  }
}

}  // namespace
