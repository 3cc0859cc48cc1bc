// Objects and images by name, and the plausibility test of an Object.
#include <gtest/gtest.h>

#include <ostream>
#include <cstring>
#include <string>
#include <vector>

#include "tests/object/object_fixture.h"
#include "tests/support/capture.h"

namespace object_test {
namespace {

// ---- 卩o ------------------------------------------------------------------

struct PlausibleCase {
  // In each row that is refused, one field alone crosses its bound while the others hold values
  // that the Mesh row shows to pass, so a failing row points to a single condition.
  const char* name;
  int us;
  short type;
  int mode;
  unsigned char restrictflag;
  int expected;
};
// Test names show the row, not its bytes.
void PrintTo(const PlausibleCase& c, std::ostream* os) { *os << c.name; }

class PlausibleTest : public ObjectTest, public ::testing::WithParamInterface<PlausibleCase> {};

// make_object is given the type directly, and the other three fields are overwritten afterwards,
// so no value it chose for them can decide the result.
TEST_P(PlausibleTest, BoundsOfALiveObject) {
  const PlausibleCase& c = GetParam();
  th::Rec ob = host_.make_object("Cube", c.type);
  ob.set<int>(L::kID_us, c.us);
  ob.set<int>(L::kObject_mode, c.mode);
  ob.set<unsigned char>(L::kObject_restrictflag, c.restrictflag);
  EXPECT_EQ(卩o(ob.as<Object>()), c.expected);
}

// The rows pin each bound from both sides: 30, 100 and 20 pass together for type, mode and
// restrictflag, while 31, 101 and 21 each fail alone. The user count needs at least 1, since 0 and
// -3 both fail. Type -1 with mode -5 still passes, so those two have an upper bound only.
INSTANTIATE_TEST_SUITE_P(
    Plausible, PlausibleTest,
    ::testing::Values(PlausibleCase{"Mesh", 1, 1, 0, 0, 1}, PlausibleCase{"NoUser", 0, 1, 0, 0, 0},
                      PlausibleCase{"NegativeUsers", -3, 1, 0, 0, 0},
                      PlausibleCase{"TypeAndModeAtTheirBounds", 2, 30, 100, 20, 1},
                      PlausibleCase{"TypePastBound", 1, 31, 0, 0, 0}, PlausibleCase{"ModePastBound", 1, 1, 101, 0, 0},
                      PlausibleCase{"RestrictflagPastBound", 1, 1, 0, 21, 0},
                      // Read unsigned: 0xF0 is 240, not a negative char.
                      PlausibleCase{"RestrictflagHighBit", 1, 1, 0, 0xF0, 0},
                      PlausibleCase{"NegativeTypeAndMode", 1, -1, -5, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A null pointer has to give 0 before any field is read.
TEST_F(ObjectTest, PlausibleTestOfNoObjectIsZero) { EXPECT_EQ(卩o(nullptr), 0); }

// ---- o巜c ------------------------------------------------------------------

class ObjectByNameTest : public ObjectTest {
 protected:
  // The base fixture is set up first, and each scene must exist before an object can go into its
  // layer. The context is made for the first scene, which leaves Lamp as the object outside it.
  void SetUp() override {
    ObjectTest::SetUp();
    first_ = file_.add_scene("Scene");
    second_ = file_.add_scene("Second");
    cube_ = file_.add_object(first_.layer, "Cube").ob;
    only_second_ = file_.add_object(second_.layer, "Lamp").ob;
    ctx_ = file_.context(first_.scene, "View Layer");
  }
  // The flag stays an int here so that a test can pass a value wider than one byte.
  Object* find(const char* name, int context_scene_only) {
    return o巜c(name, ctx_.as<bContext>(), context_scene_only);
  }
  th::SceneRec first_, second_;
  th::Rec cube_, only_second_, ctx_;
};

// Cube sits in the context's scene and Lamp in the other one. The value 0x100 is nonzero as an int
// but its low byte is 0, so it acts as false and Lamp is found.
TEST_F(ObjectByNameTest, SecondScenesObjectOnlyWithoutContextSceneOnly) {
  EXPECT_EQ(vp(find("Cube", 1)), cube_.addr());
  EXPECT_EQ(find("Lamp", 1), nullptr);
  EXPECT_EQ(vp(find("Lamp", 0)), only_second_.addr());
  EXPECT_EQ(vp(find("Lamp", 0x100)), only_second_.addr()) << "only the low byte is the bool";
}

// Cub is a prefix of a stored name and Cube.001 an extension of one, so neither a prefix
// comparison nor a numbered suffix may match. An empty or null name gives null as well.
TEST_F(ObjectByNameTest, WholeNamesOnly) {
  EXPECT_EQ(find("Cub", 0), nullptr);
  EXPECT_EQ(find("Cube.001", 0), nullptr);
  EXPECT_EQ(find("OBCube", 0), nullptr) << "the code is added by the lookup";
  EXPECT_EQ(find("", 0), nullptr);
  EXPECT_EQ(find(nullptr, 0), nullptr);
}

TEST_F(ObjectByNameTest, SixtyThreeBytesCanMatchSixtyFourCannot) {
  const std::string longest(63, 'n');
  th::Rec named = file_.add_object(first_.layer, longest).ob;
  EXPECT_EQ(vp(find(longest.c_str(), 1)), named.addr());
  // The 63-byte object is still in the scene, so a lookup that cut the name down to 63 bytes would
  // wrongly return it.
  EXPECT_EQ(find((longest + "n").c_str(), 1), nullptr);
}

TEST_F(ObjectByNameTest, AnUnterminatedNameIsNotReadPastSixtyFourBytes) {
  // 64 name bytes and nothing after them: the lookup must not look further.
  std::vector<char> exact(64, 'n');
  EXPECT_EQ(find(exact.data(), 0), nullptr);
  EXPECT_EQ(ima巜s(exact.data(), ctx_.as<bContext>()), nullptr);
}

// Flagged is not the context's scene, so both lookups pass 0 to reach it. Its first layer carries
// the render flag, and the search has to go on to Normal, added second. An object held only by the
// flagged layer is therefore not found.
TEST_F(ObjectByNameTest, AHiddenRenderLayerDoesNotStandForTheScene) {
  // The default layer is the first one not flagged VIEW_LAYER_RENDER.
  th::SceneRec flagged = file_.add_scene("Flagged", "Render Only", L::kVIEW_LAYER_RENDER);
  th::Rec normal = file_.add_layer(flagged.scene, "Normal");
  file_.add_object(flagged.layer, "OnlyInRenderLayer");
  th::Rec in_normal = file_.add_object(normal, "InNormal").ob;
  EXPECT_EQ(find("OnlyInRenderLayer", 0), nullptr);
  EXPECT_EQ(vp(find("InNormal", 0)), in_normal.addr());
}

// ---- ima巜s ----------------------------------------------------------------

TEST_F(ObjectByNameTest, ImagesByWholeName) {
  // Images are added to the main data and to no scene, and their lookup takes no scene flag.
  th::Rec tex = host_.add_image(file_.main(), "Material.002 Base Color");
  th::Rec result = host_.add_image(file_.main(), "Render Result");
  const std::string longest(63, 'i');
  th::Rec long_image = host_.add_image(file_.main(), longest);
  EXPECT_EQ(vp(ima巜s("Render Result", ctx_.as<bContext>())), result.addr());
  EXPECT_EQ(vp(ima巜s("Material.002 Base Color", ctx_.as<bContext>())), tex.addr());
  EXPECT_EQ(vp(ima巜s(longest.c_str(), ctx_.as<bContext>())), long_image.addr());
  // One byte more than the stored name must fail, even though its first 63 bytes are equal.
  EXPECT_EQ(ima巜s((longest + "i").c_str(), ctx_.as<bContext>()), nullptr);
  EXPECT_EQ(ima巜s("Render", ctx_.as<bContext>()), nullptr);
  EXPECT_EQ(ima巜s("Cube", ctx_.as<bContext>()), nullptr) << "objects are not images";
}

TEST_F(ObjectByNameTest, ImageWithoutANamePrintsItsLine) {
  // The capture has to exist before the call, or the line would go to the console unrecorded.
  test_support::ConsoleCapture capture;
  EXPECT_EQ(ima巜s(nullptr, ctx_.as<bContext>()), nullptr);
  EXPECT_EQ(capture.out(), "s要找的物名 ima=  0!!\n");
}

}  // namespace
}  // namespace object_test
