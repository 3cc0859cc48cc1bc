// Building the hierarchy cache: the bulk build, one object at a time, the
// links between the lists, removal, and files whose parent links form a
// cycle or reach into other scenes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "BlenderLib/blender/blenkernel/exports.h"
#include "BlenderLib/object/hierarchy_walk.h"
#include "tests/object/object_fixture.h"
#include "tests/support/capture.h"

namespace object_test {
namespace {

using HierarchyBuild = ObjectTest;

// Three objects in one line, built in bulk, then checked twice: field by field in the entries of A
// and B, and through the walk that follows the links between their lists.
TEST_F(HierarchyBuild, ChainLinksEachListToTheChildsOwn) {
  th::SceneRec s = file_.add_scene("Scene");
  std::vector<th::ObjectRec> abc = file_.add_chain(s.layer, {"A", "B", "C"});
  th::Rec ctx = file_.context(s.scene, "View Layer");

  EXPECT_EQ(充子(ctx.as<bContext>()), 1);
  // The map is keyed by parent. A and B have children and C has none, so three objects give two
  // keys.
  EXPECT_EQ(Mo父VpareG.size(), 2u);
  const HierarchyList* a = list_of(abc[0].ob);
  const HierarchyList* b = list_of(abc[1].ob);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->size(), 1u);
  EXPECT_EQ(vp((*a)[0].oSelf), abc[1].ob.addr());
  EXPECT_EQ(vp((*a)[0].oP), abc[0].ob.addr());
  EXPECT_EQ(vp((*a)[0].base), abc[1].base.addr());
  // The link is the address of B's list inside the map, not a copy of it. Whatever erases B's key
  // therefore has to clear this link as well, or the next walk from A would read a dead list.
  EXPECT_EQ((*a)[0].ΨVpare, b);
  ASSERT_EQ(b->size(), 1u);
  EXPECT_EQ(vp((*b)[0].oSelf), abc[2].ob.addr());
  // C is no key, so the entry that holds it carries a null link, and that is where a walk
  // downwards ends.
  EXPECT_EQ((*b)[0].ΨVpare, nullptr);
  EXPECT_EQ(list_of(abc[2].ob), nullptr);

  // With 1 the walk goes through the link in A's list and gives B, then C; with 0 it stops at A's
  // own entries and gives B alone.
  EXPECT_EQ(pushed_children(abc[0].ob, 1), addrs({abc[1].ob, abc[2].ob}));
  EXPECT_EQ(pushed_children(abc[0].ob, 0), addrs({abc[1].ob}));
  EXPECT_EQ(pushed_children(abc[0].ob, 0x100), addrs({abc[1].ob})) << "only the low byte is the bool";
}

// The result is read as three raw pointers: the first object, one past the last object, and the
// end of the reserved storage. Distances between them are counted in pointers, hence the casts.
TEST_F(HierarchyBuild, ObjectListResultReservesFivePerKeyAndIsNullWhenEmpty) {
  th::SceneRec s = file_.add_scene("Scene");
  std::vector<th::ObjectRec> abc = file_.add_chain(s.layer, {"A", "B", "C"});
  th::Rec ctx = file_.context(s.scene, "View Layer");
  ASSERT_EQ(充子(ctx.as<bContext>()), 1);

  const ScriptObjectList list = script_call<PushChildFn>(&VoPushChild)(abc[0].ob.addr(), 1);
  EXPECT_EQ(static_cast<void**>(list.last) - static_cast<void**>(list.first), 2);
  // The reserve is taken from the number of keys, not from the number of results: two keys, A and
  // B, times 5 give 10 slots, of which 2 are filled.
  EXPECT_EQ(static_cast<void**>(list.end) - static_cast<void**>(list.first), 10);
  take_objects(list);

  // Two inputs lead to the empty result: C, a leaf without a key, and a null object. In both cases
  // the three pointers are null, so no storage is reserved for an empty answer.
  for (const void* ob : {static_cast<const void*>(abc[2].ob.addr()), static_cast<const void*>(nullptr)}) {
    const ScriptObjectList none = script_call<PushChildFn>(&VoPushChild)(const_cast<void*>(ob), 1);
    EXPECT_EQ(none.first, nullptr);
    EXPECT_EQ(none.last, nullptr);
    EXPECT_EQ(none.end, nullptr);
  }
}

// P -> {X, Y}, X -> {X1, X2}.
struct Family {
  // X has children and Y has none, so one parent holds both a child with a list of its own and a
  // leaf.
  th::ObjectRec p, x, y, x1, x2;
};

// The order of the calls matters. A parent is made before its children because its record is
// passed in, and Y goes in between X1 and X2, so X's children are not neighbours in the layer and
// have to be gathered under their parent.
Family make_family(th::SceneBuilder& file, const th::Rec& layer) {
  Family f;
  f.p = file.add_object(layer, "P");
  f.x = file.add_object(layer, "X", f.p.ob);
  f.x1 = file.add_object(layer, "X1", f.x.ob);
  f.y = file.add_object(layer, "Y", f.p.ob);
  f.x2 = file.add_object(layer, "X2", f.x.ob);
  return f;
}

TEST_F(HierarchyBuild, CollectionGivesEveryParentItsOwnChildrenInBaseOrder) {
  th::SceneRec s = file_.add_scene("Scene");
  Family f = make_family(file_, s.layer);
  th::Rec ctx = file_.context(s.scene, "View Layer");
  // The collection is called directly here, with no bulk build before it, so the context cache is
  // filled by hand first.
  refresh_context_cache(ctx.as<bContext>());

  // Only P is passed in, yet X's list has to be filled too, or the walk further down would end at
  // X.
  hierarchy_collect_children(ctx.as<bContext>(), s.scene.as<Scene>(), f.p.ob.as<Object>());
  EXPECT_EQ(children_in(list_of(f.p.ob)), addrs({f.x.ob, f.y.ob}));
  EXPECT_EQ(children_in(list_of(f.x.ob)), addrs({f.x1.ob, f.x2.ob}));
  EXPECT_EQ(list_of(f.y.ob), nullptr) << "no key for an object without children";
  // The subtree stays walkable below the collected object.
  EXPECT_EQ(pushed_children(f.p.ob, 1), addrs({f.x.ob, f.x1.ob, f.x2.ob, f.y.ob}));
  // An entry carries the Base of the child it lists, not that of the parent whose list it is in.
  EXPECT_EQ(vp(list_of(f.p.ob)->front().base), f.x.base.addr());
}

// Parent changes below are made in the records alone, after the build. 十oSelf is then called for
// one object and has to bring that object's list and what hangs under it in line with the file.
TEST_F(HierarchyBuild, AddingAKnownObjectAgainFollowsTheFile) {
  th::SceneRec s = file_.add_scene("Scene");
  Family f = make_family(file_, s.layer);
  th::Rec ctx = file_.context(s.scene, "View Layer");
  ASSERT_EQ(充子(ctx.as<bContext>()), 1);

  // X2 is unparented, and Y gets a child.
  th::set_parent(f.x2.ob, {});
  // Y was a leaf at the build and so had no key. The call that follows names P, not Y, and still
  // has to give Y a list, link it from P's entry and drop X2 from X's list.
  th::ObjectRec y1 = file_.add_object(s.layer, "Y1", f.y.ob);
  十oSelf(ctx.as<bContext>(), f.p.ob.as<Object>());
  EXPECT_EQ(pushed_children(f.p.ob, 1), addrs({f.x.ob, f.x1.ob, f.y.ob, y1.ob}));

  // X loses its last child: its list is emptied, not left stale.
  th::set_parent(f.x1.ob, {});
  // This time X itself is named. Its key stays and the list is emptied in place, so the link that
  // P's entry holds to it remains valid and the walk from P passes over it.
  十oSelf(ctx.as<bContext>(), f.x.ob.as<Object>());
  ASSERT_NE(list_of(f.x.ob), nullptr);
  EXPECT_TRUE(list_of(f.x.ob)->empty());
  EXPECT_EQ(pushed_children(f.p.ob, 1), addrs({f.x.ob, f.y.ob, y1.ob}));
}

// B is a leaf when the cache is built, so A's entry for B starts with a null link. Adding C has to
// do three things: make C a key, enter it in a new list for B, and set the link in A's entry, one
// level above the parent.
TEST_F(HierarchyBuild, NewObjectIsEnteredUnderItsParentAndLinkedToTheGrandparent) {
  th::SceneRec s = file_.add_scene("Scene");
  std::vector<th::ObjectRec> ab = file_.add_chain(s.layer, {"A", "B"});
  th::Rec ctx = file_.context(s.scene, "View Layer");
  ASSERT_EQ(充子(ctx.as<bContext>()), 1);

  th::ObjectRec c = file_.add_object(s.layer, "C", ab[1].ob);
  十oSelf(ctx.as<bContext>(), c.ob.as<Object>());
  // Unlike the bulk build, which gives a leaf no key, adding one object makes it a key even
  // without children.
  ASSERT_NE(list_of(c.ob), nullptr) << "the object became a key";
  EXPECT_EQ(children_in(list_of(ab[1].ob)), addrs({c.ob}));
  // If this link had stayed null, B's list would exist and yet the walk from A would not reach C.
  EXPECT_EQ(list_of(ab[0].ob)->front().ΨVpare, list_of(ab[1].ob));
  EXPECT_EQ(pushed_children(ab[0].ob, 1), addrs({ab[1].ob, c.ob}));
  十oSelf(ctx.as<bContext>(), nullptr);  // nothing
}

// The first build fills the Base map, and Late joins the layer after it. The second build returns
// 0 and the third returns 1, so the result has to be looked at when objects were added since the
// last build.
TEST_F(HierarchyBuild, BulkBuildStopsAtAChildTheBaseMapDoesNotHoldYet) {
  th::SceneRec s = file_.add_scene("Scene");
  th::ObjectRec p = file_.add_object(s.layer, "P");
  file_.add_object(s.layer, "X", p.ob);
  th::Rec ctx = file_.context(s.scene, "View Layer");
  ASSERT_EQ(充子(ctx.as<bContext>()), 1);

  th::ObjectRec late = file_.add_object(s.layer, "Late", p.ob);
  EXPECT_EQ(充子(ctx.as<bContext>()), 0);
  // The failed attach handed the object over, which entered it.
  EXPECT_EQ(children_in(list_of(p.ob)).back(), late.ob.addr());
  EXPECT_EQ(充子(ctx.as<bContext>()), 1);
  // X and Late make two. The third build meets Late already listed from the failed run and must
  // not append it again.
  EXPECT_EQ(children_in(list_of(p.ob)).size(), 2u) << "no entry twice";
}

// Both calls start from an empty map. For A, which has no parent, it stays empty, so an empty
// cache alone does not start the build; the object must also have a parent.
TEST_F(HierarchyBuild, LinkOneChildBuildsAnEmptyCacheFirst) {
  th::SceneRec s = file_.add_scene("Scene");
  std::vector<th::ObjectRec> ab = file_.add_chain(s.layer, {"A", "B"});
  th::Rec ctx = file_.context(s.scene, "View Layer");
  链1子(ctx.as<bContext>(), s.scene.as<Scene>(), ab[0].ob.as<Object>());  // no parent: nothing
  EXPECT_TRUE(Mo父VpareG.empty());
  链1子(ctx.as<bContext>(), s.scene.as<Scene>(), ab[1].ob.as<Object>());
  EXPECT_EQ(children_in(list_of(ab[0].ob)), addrs({ab[1].ob}));
}

TEST_F(HierarchyBuild, NewFileEmptiesTheCache) {
  th::SceneRec s = file_.add_scene("Scene");
  std::vector<th::ObjectRec> ab = file_.add_chain(s.layer, {"A", "B"});
  th::Rec ctx = file_.context(s.scene, "View Layer");
  ASSERT_EQ(充子(ctx.as<bContext>()), 1);

  // A second builder on the same host plays the newly loaded file. Its scene and layer have the
  // same names as before, so the change has to be noticed by the Main, not by a name.
  th::SceneBuilder other(host_);
  th::SceneRec t = other.add_scene("Scene");
  std::vector<th::ObjectRec> cd = other.add_chain(t.layer, {"C", "D"});
  th::Rec other_ctx = other.context(t.scene, "View Layer");
  EXPECT_EQ(充子(other_ctx.as<bContext>()), 1);
  // Keys are record addresses. A key left from the first file would lead to records that the
  // second file does not hold.
  EXPECT_EQ(list_of(ab[0].ob), nullptr);
  EXPECT_EQ(children_in(list_of(cd[0].ob)), addrs({cd[1].ob}));
  EXPECT_EQ(vp(context_cache.main), other.main().addr());
}

// ---- 一1子 ----------------------------------------------------------------

TEST_F(HierarchyBuild, UnlinkMovesTheLastEntryIntoTheHoleAndErasesTheKey) {
  th::SceneRec s = file_.add_scene("Scene");
  th::ObjectRec p = file_.add_object(s.layer, "P");
  th::ObjectRec x = file_.add_object(s.layer, "X", p.ob);
  th::ObjectRec y = file_.add_object(s.layer, "Y", p.ob);
  th::ObjectRec z = file_.add_object(s.layer, "Z", p.ob);
  // X1 gives X a list of its own, so that the erasing of X's key can be seen below.
  file_.add_object(s.layer, "X1", x.ob);
  th::Rec ctx = file_.context(s.scene, "View Layer");
  ASSERT_EQ(充子(ctx.as<bContext>()), 1);

  一1子(s.scene.as<Scene>(), x.ob.as<Object>());
  // P's list was X, Y, Z. X leaves slot 0 and Z, the last entry, takes its place, which gives Z,
  // Y. The order of a list is therefore not kept across an unlink, and an index held over the call
  // may mean another child.
  EXPECT_EQ(children_in(list_of(p.ob)), addrs({z.ob, y.ob}));
  EXPECT_EQ(list_of(x.ob), nullptr);
  一1子(s.scene.as<Scene>(), p.ob.as<Object>());  // no parent: nothing
  // P has no parent to be taken from, and the call returns before it touches P's own key.
  EXPECT_NE(list_of(p.ob), nullptr);
}

TEST_F(HierarchyBuild, UnlinkInOneSceneLeavesNoLinkToTheErasedList) {
  // B is linked into two scenes, so it is listed twice under A, both
  // entries linking B's list; B is unlinked in the first scene only.
  th::SceneRec s1 = file_.add_scene("One");
  th::SceneRec s2 = file_.add_scene("Two");
  std::vector<th::ObjectRec> abc = file_.add_chain(s1.layer, {"A", "B", "C"});
  file_.link(s2.layer, abc[0].ob);
  file_.link(s2.layer, abc[1].ob);
  th::Rec ctx = file_.context(s1.scene, "View Layer");
  ASSERT_EQ(充子(ctx.as<bContext>()), 1);
  ASSERT_EQ(children_in(list_of(abc[0].ob)), addrs({abc[1].ob, abc[1].ob}));

  // This takes one of the two entries out of A's list and erases B's key. The entry of the second
  // scene stays, and its link would point to the erased list if it were not reset.
  一1子(s1.scene.as<Scene>(), abc[1].ob.as<Object>());
  const HierarchyList* a = list_of(abc[0].ob);
  ASSERT_EQ(a->size(), 1u);
  EXPECT_EQ(a->front().ΨVpare, nullptr);
  // Every walk over A's subtree stays inside live lists.
  EXPECT_EQ(pushed_children(abc[0].ob, 1), addrs({abc[1].ob}));
  EXPECT_EQ(iΔ有无效物pare(abc[0].ob.as<Object>()), 0);
  int counts[2] = {0, 0};
  th::Rec a_ptr_holder = abc[0].ob;
  // 显子 takes the address of an object pointer, so the pointer needs a variable.
  Object* a_ob = a_ptr_holder.as<Object>();
  显子(ctx.as<bContext>(), &a_ob, 1, counts, 0);
  // B is counted once. C is no longer reached, as the list that held it went with B's key.
  EXPECT_EQ(counts[0], 1);
  test_support::ConsoleCapture quiet;
  // The dump reads the size of each linked list it prints, so a dead link would be followed here
  // too. The capture only keeps its text out of the test log.
  PTMoVpareBaseG凸(Mo父VpareG巜());
}

// ---- Cycles and other scenes ----------------------------------------------

struct CycleCase {
  const char* name;
  int objects;  // O0 .. On-1 in one layer
  // The row {2, 0, 1} puts O0 under O2, O1 under O0 and O2 under O1. The vector needs an index for
  // each object, and each index must be below the object count, since the test uses both
  // unchecked.
  std::vector<int> parent;  // parent index of each object, -1 for none
};
// Test names show the row, not its bytes.
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

class HierarchyCycleTest : public ObjectTest, public ::testing::WithParamInterface<CycleCase> {};

// Sizes are checked against the number of objects, not against exact lists: a walk that met an
// object twice could exceed it, while the point at which the loop is cut is left open. A walk
// without an end would hang or exhaust the stack.
TEST_P(HierarchyCycleTest, EveryBuildAndWalkEnds) {
  const CycleCase& c = GetParam();
  th::SceneRec s = file_.add_scene("Scene");
  std::vector<th::ObjectRec> obs;
  for (int i = 0; i < c.objects; ++i) obs.push_back(file_.add_object(s.layer, "O" + std::to_string(i)));
  // Parents are set in a second pass because a parent may come later in the row than its child, as
  // O2 does for O0 in ThreeObjects.
  for (int i = 0; i < c.objects; ++i) {
    if (c.parent[i] >= 0) th::set_parent(obs[i].ob, obs[c.parent[i]].ob);
  }
  th::Rec ctx = file_.context(s.scene, "View Layer");
  bContext* C = ctx.as<bContext>();

  EXPECT_EQ(充子(C), 1);
  for (const th::ObjectRec& o : obs) {
    SCOPED_TRACE(o.ob.get_text(L::kID_name, L::kID_name_size));
    // The objects are added one by one on top of the bulk build, so a leaf such as O3 in
    // CycleWithATree becomes a key as well.
    十oSelf(C, o.ob.as<Object>());
    EXPECT_LE(pushed_children(o.ob, 1).size(), static_cast<std::size_t>(c.objects));
    EXPECT_EQ(iΔ有无效物pare(o.ob.as<Object>()), 0);
    // The answer 2 means that the object is known and nothing under it is stale. A cycle must not
    // be taken for a stale object, which would give -1 and a rebuild.
    EXPECT_EQ(i填空子(C, o.ob.as<Object>()), 2);
    int counts[2] = {0, 0};
    Object* ob = o.ob.as<Object>();
    显子(C, &ob, 1, counts, 1);
    EXPECT_LE(counts[0], c.objects);
    if (const HierarchyList* list = list_of(o.ob)) {
      // The callback changes selection flags and no parent links, so the cycle is still whole for
      // the steps after the loop.
      hierarchy_for_each_descendant(ob, s.scene.as<Scene>(), *list, select_object_callback);
    }
  }
  test_support::ConsoleCapture quiet;
  PTMoVpareBaseG凸(Mo父VpareG巜());
  EXPECT_EQ(重充子(C), 1);
  // O0 lies on the cycle in each of the five rows. Its key is erased here, and the walk from the
  // last object then has to get by without that list.
  一1子(s.scene.as<Scene>(), obs[0].ob.as<Object>());
  EXPECT_LE(pushed_children(obs.back().ob, 1).size(), static_cast<std::size_t>(c.objects));
}

// CycleWithATree has O0 and O1 as each other's parent, with O2 under O0 and O3 under O2, so a
// plain branch hangs from the loop.
INSTANTIATE_TEST_SUITE_P(Cycles, HierarchyCycleTest,
                         ::testing::Values(CycleCase{"OwnParent", 1, {0}}, CycleCase{"TwoObjects", 2, {1, 0}},
                                           CycleCase{"ThreeObjects", 3, {2, 0, 1}},
                                           CycleCase{"CycleWithATree", 4, {1, 0, 0, 2}},
                                           CycleCase{"OwnParentWithChild", 2, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HierarchyBuild, ChildOfAnotherSceneIsListedWithTheBaseItWasFoundThrough) {
  // P is in the context's scene, its child C only in a second scene; the
  // context cache was filled by SetMain, so no context is cached for the
  // lookups across scenes.
  th::SceneRec s1 = file_.add_scene("One");
  th::SceneRec s2 = file_.add_scene("Two");
  th::ObjectRec p = file_.add_object(s1.layer, "P");
  th::ObjectRec c = file_.add_object(s2.layer, "C", p.ob);
  th::Rec ctx = file_.context(s1.scene, "View Layer");
  SetMain(ctx.as<bContext>());
  ASSERT_EQ(充子(ctx.as<bContext>()), 1);
  // This guards the premise. With a context cached, the lookup could find C's Base in the second
  // scene by itself, and the test would no longer show that the Base comes from the search for
  // children.
  ASSERT_EQ(context_cache.context, nullptr);

  十oSelf(ctx.as<bContext>(), p.ob.as<Object>());
  const HierarchyList* list = list_of(p.ob);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(vp(list->front().oSelf), c.ob.addr());
  EXPECT_EQ(vp(list->front().base), c.base.addr());
}

TEST_F(HierarchyBuild, ChildWithoutABaseForTheContextSceneIsNotListedUntilOneIsFound) {
  th::SceneRec s1 = file_.add_scene("One");
  th::SceneRec s2 = file_.add_scene("Two");
  th::ObjectRec g = file_.add_object(s1.layer, "G");
  th::ObjectRec ob = file_.add_object(s2.layer, "Ob", g.ob);
  th::Rec ctx = file_.context(s1.scene, "View Layer");
  SetMain(ctx.as<bContext>());
  ASSERT_EQ(充子(ctx.as<bContext>()), 1);
  // Ob leaves G's list while G keeps its key with an empty list, so an entry seen later must come
  // from the calls below.
  一1子(s2.scene.as<Scene>(), ob.ob.as<Object>());
  ASSERT_TRUE(list_of(g.ob)->empty());

  // Added again for the context's scene, which holds no Base of it.
  十oSelf(ctx.as<bContext>(), ob.ob.as<Object>());
  // Without a Base no entry is stored under the parent, yet the object still becomes a key, as the
  // next check shows.
  EXPECT_TRUE(list_of(g.ob)->empty());
  EXPECT_NE(list_of(ob.ob), nullptr);

  // With a context cached the lookup reaches the second scene.
  refresh_context_cache(ctx.as<bContext>());
  // The call is the same as before; the cached context is the one thing that differs.
  十oSelf(ctx.as<bContext>(), ob.ob.as<Object>());
  ASSERT_EQ(list_of(g.ob)->size(), 1u);
  EXPECT_EQ(vp(list_of(g.ob)->front().base), ob.base.addr());
  // The link is set although Ob has no children, because the earlier call had made Ob a key.
  EXPECT_EQ(list_of(g.ob)->front().ΨVpare, list_of(ob.ob));
}

TEST_F(HierarchyBuild, RebuildAfterAFileLoadNeverWalksTheOldMain) {
  th::SceneRec s = file_.add_scene("Scene");
  std::vector<th::ObjectRec> ab = file_.add_chain(s.layer, {"A", "B"});
  th::Rec old_ctx = file_.context(s.scene, "View Layer");
  ASSERT_EQ(充子(old_ctx.as<bContext>()), 1);

  // The old file is freed (its Main's scene list now leads into foreign
  // bytes), and the new file's Main happens to hold the scene at the same
  // address.
  th::Rec foreign = host_.alloc(L::kSceneSize, std::byte{0xA5});
  file_.main().set_ptr(L::kMain_scenes + L::kListBase_first, foreign);
  th::Rec loaded_main = host_.make_main();
  // First and last both point to the one scene, which makes a list of one. As the scene's address
  // is unchanged, a comparison of scenes would see no new file; the Main is what differs.
  loaded_main.set_ptr(L::kMain_scenes + L::kListBase_first, s.scene);
  loaded_main.set_ptr(L::kMain_scenes + L::kListBase_last, s.scene);
  th::Rec ctx = host_.make_context({.window = file_.window, .main = loaded_main, .scene = s.scene});

  // The new Main has to be taken from the context before any scene list is walked, or the walk
  // would start in the old Main and run into the 0xA5 bytes.
  EXPECT_EQ(重充子(ctx.as<bContext>()), 1);
  EXPECT_EQ(vp(context_cache.main), loaded_main.addr());
  EXPECT_EQ(children_in(list_of(ab[0].ob)), addrs({ab[1].ob}));
}

// Without a window there is no active view layer to ask for, so the scene's default layer supplies
// the objects.
TEST_F(HierarchyBuild, ContextWithoutAWindowBuildsOverTheDefaultLayers) {
  th::SceneRec s = file_.add_scene("Scene");
  std::vector<th::ObjectRec> ab = file_.add_chain(s.layer, {"A", "B"});
  th::Rec ctx = file_.context_without_window(s.scene);
  EXPECT_EQ(重充子(ctx.as<bContext>()), 1);
  EXPECT_EQ(children_in(list_of(ab[0].ob)), addrs({ab[1].ob}));
  // The window and the layer stay null in the cache: the default layer is used for the build and
  // not recorded as the window's layer.
  EXPECT_EQ(context_cache.window, nullptr);
  EXPECT_EQ(context_cache.view_layer, nullptr);
}

}  // namespace
}  // namespace object_test
