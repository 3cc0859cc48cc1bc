// selected_objects, called as the script side calls it: through a function
// pointer whose result is the 24-byte record of three addresses.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/object/object_fixture.h"

namespace object_test {
namespace {

class SelectedObjectsTest : public ObjectTest {
 protected:
  // Checks the shape of the returned record on each call before turning it into a vector, so the
  // tests that use it need to compare only the objects.
  std::vector<const void*> selected(const th::Rec& ctx) {
    const ScriptObjectList list = script_call<SelectedObjectsFn>(&selected_objects)(ctx.addr());
    // The record holds the start, the end of the objects and the end of the storage, in that
    // order. Three null addresses pass this check as well, so the branch below tells the two forms
    // apart.
    EXPECT_TRUE(list.first <= list.last && list.last <= list.end);
    if (list.first == nullptr) {
      EXPECT_EQ(list.last, nullptr);
      EXPECT_EQ(list.end, nullptr);
    } else {
      EXPECT_EQ(list.last, list.end) << "storage reserved to exactly the objects";
    }
    return take_objects(list);
  }
};

TEST_F(SelectedObjectsTest, SelectedBasesInBaseOrderAndNothingWritten) {
  host_.set_fill(std::byte{0xA5});
  th::SceneRec s = file_.add_scene("Scene");
  // BASE_SELECTED is bit 0; other bits do not select.
  const short flags[5] = {L::kBASE_SELECTED, 2, L::kBASE_SELECTED | 2, 0, L::kBASE_SELECTED};
  std::vector<th::ObjectRec> objects;
  // The flags 1, 2, 3, 0 and 1 go to the objects in turn. Bit 0 is set in the first, third and
  // fifth, so the indices 0, 2 and 4 are expected.
  for (int i = 0; i < 5; ++i) objects.push_back(file_.add_object(s.layer, "Ob" + std::to_string(i), {}, flags[i]));
  th::Rec ctx = file_.context(s.scene, "View Layer");
  std::vector<std::vector<std::byte>> before;
  // Two snapshots are stored for each object, its own record at 2i and its Base at 2i + 1, which
  // is how the loop after the call finds them.
  for (const th::ObjectRec& o : objects) {
    before.push_back(o.ob.snapshot());
    before.push_back(o.base.snapshot());
  }

  EXPECT_EQ(selected(ctx), addrs({objects[0].ob, objects[2].ob, objects[4].ob}));
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_TRUE(objects[i].ob.unchanged_except(before[2 * i])) << i;
    EXPECT_TRUE(objects[i].base.unchanged_except(before[2 * i + 1])) << i;
  }
}

TEST_F(SelectedObjectsTest, NothingSelectedGivesThreeNullAddresses) {
  th::SceneRec s = file_.add_scene("Scene");
  for (int i = 0; i < 3; ++i) file_.add_object(s.layer, "Ob" + std::to_string(i));
  th::Rec ctx = file_.context(s.scene, "View Layer");
  // Calls the function directly to check the raw addresses: an empty result must be three nulls,
  // not a pointer to storage of zero length.
  const ScriptObjectList list = script_call<SelectedObjectsFn>(&selected_objects)(ctx.addr());
  EXPECT_EQ(list.first, nullptr);
  EXPECT_EQ(list.last, nullptr);
  EXPECT_EQ(list.end, nullptr);
}

TEST_F(SelectedObjectsTest, NoLayerOfTheWindowsNameGivesNone) {
  th::SceneRec s = file_.add_scene("Scene");
  // The object is selected in the layer that does exist, so an empty result shows that the search
  // does not fall back to another layer.
  file_.add_object(s.layer, "Cube", {}, L::kBASE_SELECTED);
  th::Rec ctx = file_.context(s.scene, "No Such Layer");
  EXPECT_TRUE(selected(ctx).empty());
}

TEST_F(SelectedObjectsTest, ContextWithoutAWindowGivesNoneEvenWithAWindowCached) {
  th::SceneRec s = file_.add_scene("Scene");
  th::ObjectRec o = file_.add_object(s.layer, "Cube", {}, L::kBASE_SELECTED);
  th::Rec no_window = file_.context_without_window(s.scene);
  // Asked once before a window is cached and again afterwards, so the answer is shown not to
  // depend on the cache.
  EXPECT_TRUE(selected(no_window).empty());

  th::Rec with_window = file_.context(s.scene, "View Layer");
  EXPECT_EQ(selected(with_window), addrs({o.ob}));
  // The window is cached now; a context without one has no layer to judge
  // the objects by.
  EXPECT_TRUE(selected(no_window).empty());
  EXPECT_EQ(vp(context_cache.view_layer), s.layer.addr()) << "the cached layer is left as it was";
}

TEST_F(SelectedObjectsTest, ObjectTheMapDoesNotKnowIsJudgedByItsOwnBase) {
  th::SceneRec s = file_.add_scene("Scene");
  th::ObjectRec first = file_.add_object(s.layer, "First", {}, L::kBASE_SELECTED);
  // Both objects exist but belong to no layer yet, so the first call can find only First.
  th::Rec late = host_.make_object("Late", L::kOB_MESH);
  th::Rec added = host_.make_object("Added", L::kOB_MESH);
  th::Rec ctx = file_.context(s.scene, "View Layer");
  EXPECT_EQ(selected(ctx), addrs({first.ob}));
  // A lookup found no Base for Late (NULL slot); then both objects join the
  // layer, selected, after the map was filled.
  refresh_context_cache(ctx.as<bContext>());
  // This lookup leaves Late in the map with a null Base, while Added has no entry at all. The two
  // ways of being unknown must both lead to the object's current Base in the layer.
  EXPECT_EQ(find_object_base(s.scene.as<Scene>(), late.as<Object>()), nullptr);
  file_.link(s.layer, late, L::kBASE_SELECTED);
  file_.link(s.layer, added, L::kBASE_SELECTED);
  // The result follows the order in which the Bases were linked, not the order in which the map
  // came to know them.
  EXPECT_EQ(selected(ctx), addrs({first.ob, late, added}));
}

TEST_F(SelectedObjectsTest, AnotherWindowsLayerReplacesTheCachedOneAndDecides) {
  th::SceneRec s = file_.add_scene("Scene");
  th::Rec layer_b = file_.add_layer(s.scene, "Layer B");
  // The same object has a Base in each layer, unselected in the first and selected in Layer B, so
  // the answer shows which layer was used.
  th::ObjectRec both = file_.add_object(s.layer, "Both");
  th::Rec both_in_b = file_.link(layer_b, both.ob, L::kBASE_SELECTED);
  file_.add_object(s.layer, "OnlyFirst");
  th::Rec first_window = file_.context(s.scene, "View Layer");
  EXPECT_TRUE(selected(first_window).empty());

  // A second window of the same scene shows Layer B.
  th::Rec second_window = file_.context(s.scene, "Layer B");
  EXPECT_EQ(selected(second_window), addrs({both.ob}));
  EXPECT_EQ(vp(context_cache.view_layer), layer_b.addr());
  // The map has to follow the layer: an entry still pointing at the first layer's Base would
  // report the object as unselected.
  EXPECT_EQ(mapped_base(s.scene, both.ob), both_in_b.addr());
}

TEST_F(SelectedObjectsTest, NewFileWithoutA3DViewDropsTheOldFilesView) {
  th::SceneRec s = file_.add_scene("Scene");
  th::Rec old_ctx = file_.context(s.scene, "View Layer", true);
  refresh_context_cache(old_ctx.as<bContext>());
  // Makes sure that the old view is really cached, otherwise the null checks at the end would
  // prove nothing.
  ASSERT_EQ(vp(context_cache.view3d_region), file_.view3d_region.addr());

  // The host loads another file; its screen shows no 3D view.
  th::SceneBuilder loaded(host_);
  // Scene and layer carry the same names as in the old file, so a cache that compared names alone
  // would not notice the change.
  th::SceneRec t = loaded.add_scene("Scene");
  th::ObjectRec o = loaded.add_object(t.layer, "Cube", {}, L::kBASE_SELECTED);
  th::Rec ctx = loaded.context(t.scene, "View Layer");
  EXPECT_EQ(selected(ctx), addrs({o.ob}));
  EXPECT_EQ(vp(context_cache.main), loaded.main().addr());
  // The new context brings no view to replace the old one, so the cached pointers must be cleared
  // and not merely left in place.
  EXPECT_EQ(context_cache.view3d_region, nullptr);
  EXPECT_EQ(context_cache.rv3d, nullptr);
}

}  // namespace
}  // namespace object_test
