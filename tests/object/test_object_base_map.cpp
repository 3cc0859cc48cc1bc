// The Base map: lazy lookups across scenes, the bulk refills in keep-first
// and replace mode, the refill that skips known objects, and LinkO.
#include <gtest/gtest.h>

#include <ostream>
#include <cstdint>
#include <string>

#include "KestoLib/win/safe_text.h"
#include "tests/object/object_fixture.h"
#include "tests/support/capture.h"

namespace object_test {
namespace {

using BaseMapTest = ObjectTest;

// An object linked into the second and third of four scenes.
struct TwoSceneObject {
  th::SceneRec a, b, c, d;
  th::Rec ob, base_b, base_c;
};

// Scenes are added in the order in which a search of the file meets them. The first scene does not
// hold the object, so the first holder and the first scene are different answers.
TwoSceneObject make_two_scene_object(th::SceneBuilder& file) {
  TwoSceneObject t;
  t.a = file.add_scene("A");
  t.b = file.add_scene("B");
  t.c = file.add_scene("C");
  t.d = file.add_scene("D");
  th::ObjectRec o = file.add_object(t.b.layer, "Shared");
  t.ob = o.ob;
  t.base_b = o.base;
  // Linking makes a second Base for the same object. The two Bases are what lets a test tell which
  // scene a lookup was answered from.
  t.base_c = file.link(t.c.layer, t.ob);
  return t;
}

TEST_F(BaseMapTest, LookupPrefersTheScenesOwnBaseThenTheFirstOtherSceneInFileOrder) {
  TwoSceneObject t = make_two_scene_object(file_);
  th::Rec ctx = file_.context(t.a.scene, "View Layer");
  // The search through other scenes needs the cached context; the next test shows the lookup
  // without it.
  refresh_context_cache(ctx.as<bContext>());

  // C comes after B in the file and still gets its own Base, so the scene asked for is searched
  // before the file order counts.
  EXPECT_EQ(vp(find_object_base(as<Scene>(t.c.scene), as<Object>(t.ob))), t.base_c.addr());
  EXPECT_EQ(vp(find_object_base(as<Scene>(t.b.scene), as<Object>(t.ob))), t.base_b.addr());
  // Scenes that do not hold the object fall back to B, the first holder.
  EXPECT_EQ(vp(find_object_base(as<Scene>(t.d.scene), as<Object>(t.ob))), t.base_b.addr());
  EXPECT_EQ(vp(find_object_base(as<Scene>(t.a.scene), as<Object>(t.ob))), t.base_b.addr());
  // The Base found in B is stored under D, the scene that was asked for. A scene's inner map can
  // therefore hold a Base from another scene's layer.
  EXPECT_EQ(mapped_base(t.d.scene, t.ob), t.base_b.addr());
}

// The scenes are the same as in the test before, but the context cache is not filled. D then gets
// no answer, although B and C both hold the object.
TEST_F(BaseMapTest, WithoutACachedContextOnlyTheScenesOwnLayerIsSearched) {
  TwoSceneObject t = make_two_scene_object(file_);
  EXPECT_EQ(find_object_base(as<Scene>(t.d.scene), as<Object>(t.ob)), nullptr);
  // A null from mapped_base can mean no entry or a stored null; this flag tells them apart. It
  // starts at the opposite of the expected value, so a helper that left it alone would fail the
  // check.
  bool known = false;
  EXPECT_EQ(mapped_base(t.d.scene, t.ob, &known), nullptr);
  EXPECT_TRUE(known) << "a lookup that finds nothing stores NULL";
}

TEST_F(BaseMapTest, NotFoundObjectIsKnownToTheCheckAndSearchedAgainByTheLookup) {
  th::SceneRec s = file_.add_scene("Scene");
  th::ObjectRec other = file_.add_object(s.layer, "Other");
  // The object exists in the host and is in no layer yet, so the first lookup has nothing to find.
  th::Rec loose = host_.make_object("Loose", L::kOB_MESH);
  th::Rec ctx = file_.context(s.scene, "View Layer");
  refresh_context_cache(ctx.as<bContext>());

  // This lookup leaves a null entry behind, and the rest of the test depends on it: the object now
  // counts as known.
  EXPECT_EQ(find_object_base(as<Scene>(s.scene), as<Object>(loose)), nullptr);
  // The user links the object into the layer now.
  th::Rec late_base = file_.link(s.layer, loose);

  // Known (as not found): the check returns without a refill, so Other,
  // never looked up, is still not in the map.
  Δ检查重填Mo物baceG(ctx.as<bContext>(), loose.as<Object>());
  bool known = true;
  mapped_base(s.scene, other.ob, &known);
  EXPECT_FALSE(known);

  // A stored null is not taken as final. The lookup searches once more and finds the Base linked
  // in the meantime.
  EXPECT_EQ(vp(find_object_base(as<Scene>(s.scene), as<Object>(loose))), late_base.addr());
}

TEST_F(BaseMapTest, CheckRefillsTheWholeFileForAnUnknownObject) {
  th::SceneRec s = file_.add_scene("Scene");
  th::SceneRec t = file_.add_scene("Second");
  th::ObjectRec a = file_.add_object(s.layer, "A");
  th::ObjectRec b = file_.add_object(t.layer, "B");
  th::Rec ctx = file_.context(s.scene, "View Layer");
  // The pair is wrong on purpose: B is not in this scene and the Base is A's. It also means that
  // the map is not empty when the check runs, so the refill must come from A being unknown.
  Mo物baceG[s.scene.as<Scene>()][b.ob.as<Object>()] = a.base.as<Base>();  // a stale entry

  // The call names A alone, and the second scene is filled by it too.
  Δ检查重填Mo物baceG(ctx.as<bContext>(), a.ob.as<Object>());
  EXPECT_EQ(mapped_base(s.scene, a.ob), a.base.addr());
  EXPECT_EQ(mapped_base(t.scene, b.ob), b.base.addr());
  bool known = true;
  mapped_base(s.scene, b.ob, &known);
  EXPECT_FALSE(known) << "the refill empties the map first";
  // The refill brings the context cache up to date as well, here from empty to the current Main
  // and layer.
  EXPECT_EQ(vp(context_cache.main), file_.main().addr());
  EXPECT_EQ(vp(context_cache.view_layer), s.layer.addr());
}

// 充Base over a layer whose object got a new Base after the first fill.
struct RefillCase {
  const char* name;
  // An int of which the low byte decides, as the rows with higher bits show.
  int clear_first;
  bool takes_new_base;
};
// Test names show the row, not its bytes.
void PrintTo(const RefillCase& c, std::ostream* os) { *os << c.name; }

class BaseRefillTest : public ObjectTest, public ::testing::WithParamInterface<RefillCase> {};

// The map is filled once, the layer is then given another Base for the same object, and the second
// fill shows which of the two Bases is kept.
TEST_P(BaseRefillTest, KeepFirstKeepsAMappedBaseReplaceTakesTheLayersBase) {
  const RefillCase& c = GetParam();
  th::SceneRec s = file_.add_scene("Scene");
  th::ObjectRec o = file_.add_object(s.layer, "Cube");
  th::Rec ctx = file_.context(s.scene, "View Layer");
  充Base(ctx.as<bContext>(), 1);
  ASSERT_EQ(mapped_base(s.scene, o.ob), o.base.addr());

  // The layer now holds another Base of the object, and a new object.
  s.layer.clear_list(L::kViewLayer_object_bases);
  th::Rec new_base = file_.link(s.layer, o.ob);
  // Added has no entry from the first fill, so it must be entered in both modes; keeping the first
  // Base does not mean skipping new objects.
  th::ObjectRec added = file_.add_object(s.layer, "Added");

  充Base(ctx.as<bContext>(), c.clear_first);
  EXPECT_EQ(mapped_base(s.scene, o.ob), c.takes_new_base ? new_base.addr() : o.base.addr());
  EXPECT_EQ(mapped_base(s.scene, added.ob), added.base.addr());
}

// 0x100 has a low byte of 0 and keeps the first Base, while 0x201 has a low byte of 1 and replaces
// it.
INSTANTIATE_TEST_SUITE_P(BaseRefill, BaseRefillTest,
                         ::testing::Values(RefillCase{"KeepFirst", 0, false}, RefillCase{"Replace", 1, true},
                                           RefillCase{"HighBitsOnlyKeepFirst", 0x100, false},
                                           RefillCase{"LowByteReplace", 0x201, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cube is in both layers of the first scene, with one Base in each, and the context's window
// shows the second of them. The Base found in the map thus tells which layer was read.
TEST_F(BaseMapTest, RefillUsesTheWindowsLayerForTheCachedSceneAndTheDefaultLayerElsewhere) {
  th::SceneRec s = file_.add_scene("Scene");
  th::Rec layer_b = file_.add_layer(s.scene, "Layer B");
  th::SceneRec t = file_.add_scene("Other");
  th::Rec t_second = file_.add_layer(t.scene, "Second");
  th::ObjectRec o = file_.add_object(s.layer, "Cube");
  th::Rec base_in_b = file_.link(layer_b, o.ob);
  // This object is in the second layer of the other scene and not in its first, so an entry for it
  // would mean that the wrong layer was read.
  th::ObjectRec p = file_.add_object(t_second, "InSecond");
  th::Rec ctx = file_.context(s.scene, "Layer B");

  refresh_context_cache(ctx.as<bContext>());
  th::Rec group = host_.make_idprop_group("ppTarnixS");
  // The group is put in after the context cache was filled, so its survival shows that the refill
  // does not reset this field along with the map.
  context_cache.settings_group = group.as<IDProperty>();
  充Base(ctx.as<bContext>(), 1);

  EXPECT_EQ(mapped_base(s.scene, o.ob), base_in_b.addr());
  bool known = true;
  mapped_base(t.scene, p.ob, &known);
  EXPECT_FALSE(known) << "only the default (first) layer stands for the other scene";
  EXPECT_EQ(vp(context_cache.view_layer), layer_b.addr());
  EXPECT_EQ(vp(context_cache.settings_group), group.addr()) << "the refill keeps the tool settings";
  EXPECT_EQ(vp(context_cache.context), ctx.addr());
}

TEST_F(BaseMapTest, SceneWithoutViewLayersAddsNothingAfterTheHostsAssertionLine) {
  th::SceneRec s = file_.add_scene("Scene");
  th::ObjectRec o = file_.add_object(s.layer, "Cube");
  // The scene is made through the host and not through the builder, so it has no view layer at
  // all.
  th::Rec empty = host_.add_scene(file_.main(), "Empty");
  th::Rec ctx = file_.context(s.scene, "View Layer");
  test_support::ConsoleCapture capture;
  充Base(ctx.as<bContext>(), 1);
  // Two parts of the message are looked for separately; the text between them is left unchecked.
  EXPECT_NE(capture.err().find("BLI_assert failed: "), std::string::npos);
  EXPECT_NE(capture.err().find("BKE_view_layer_default_view(), at 'scene->view_layers.first'\n"),
            std::string::npos);
  // The fill goes on past the assertion, and the scene that has a layer is filled as usual.
  EXPECT_EQ(mapped_base(s.scene, o.ob), o.base.addr());
  // The scene without layers still gets an inner map, an empty one; the at() call would throw if
  // the key were missing.
  EXPECT_TRUE(Mo物baceG.at(empty.as<Scene>()).empty());
}

// ---- LinkO --------------------------------------------------------------

TEST_F(BaseMapTest, LinkOWithoutAnObjectReportsAndDoesNothingElse) {
  th::SceneRec s = file_.add_scene("Scene");
  th::Rec ctx = file_.context(s.scene, "View Layer", true);
  const auto region_before = file_.view3d_region.snapshot();
  test_support::MessageBoxLog log;
  test_support::ConsoleCapture quiet;
  LinkO(ctx.as<bContext>(), nullptr, 0);
  const auto boxes = log.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "assertion failure");
  // The box text is compared in full, with its spaces and line breaks, so any change to the
  // message has to be repeated here.
  EXPECT_EQ(boxes[0].text,
            "★!!!出错:__\n  名 : ◆ · 条件 : o 二二 NULL  \n   在第: 215  行  \n  函数 : LinkO \n 文件 : scene0");
  // The call returns before it tags the view and before it touches the map.
  EXPECT_TRUE(file_.view3d_region.unchanged_except(region_before)) << "no redraw tag";
  EXPECT_TRUE(Mo物baceG.empty());
}

struct LinkCase {
  const char* name;
  // The whole 64-bit value counts, unlike the flag of 充Base, where only the low byte does.
  std::int64_t skip_cache;
  bool makes_inner_map;
};
// Test names show the row, not its bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkOTest : public ObjectTest, public ::testing::WithParamInterface<LinkCase> {};

// Snapshots of the object, its Base and the region are taken before the call. Afterwards the first
// two must be unchanged, and the region may differ only in its redraw fields.
TEST_P(LinkOTest, PreparesTheScenesEmptyMapUnlessSkippedAndTagsTheView) {
  const LinkCase& c = GetParam();
  host_.set_fill(std::byte{0xA5});
  th::SceneRec s = file_.add_scene("Scene");
  th::ObjectRec o = file_.add_object(s.layer, "Cube");
  th::Rec ctx = file_.context(s.scene, "View Layer", true);
  const auto object_before = o.ob.snapshot();
  const auto base_before = o.base.snapshot();
  const auto region_before = file_.view3d_region.snapshot();

  LinkO(ctx.as<bContext>(), o.ob.as<Object>(), c.skip_cache);

  // The scene gets its inner map and no entry for the object, so a later lookup of the object
  // still has to search.
  EXPECT_EQ(Mo物baceG.count(s.scene.as<Scene>()), c.makes_inner_map ? 1u : 0u);
  if (c.makes_inner_map) {
    EXPECT_TRUE(Mo物baceG.at(s.scene.as<Scene>()).empty()) << "nothing added for the object";
  }
  EXPECT_TRUE(o.ob.unchanged_except(object_before));
  EXPECT_TRUE(o.base.unchanged_except(base_before));
  // The pairs are offsets and byte lengths: 2 bytes for the draw flag and 16 for the rectangle.
  EXPECT_TRUE(file_.view3d_region.unchanged_except(region_before, {{L::kARegion_do_draw, 2}, {L::kARegion_drawrct, 16}}));
  EXPECT_EQ(file_.view3d_region.get<short>(L::kARegion_do_draw) & L::kRGN_DRAW, L::kRGN_DRAW);
}

// In the last row only bit 40 is set. Cut down to 32 bits the value would be 0 and the map would
// be made, so the row fails if the argument is narrowed on the way.
INSTANTIATE_TEST_SUITE_P(LinkO, LinkOTest,
                         ::testing::Values(LinkCase{"Cached", 0, true}, LinkCase{"Skipped", 1, false},
                                           LinkCase{"SkippedByHighBits", std::int64_t{1} << 40, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace object_test
