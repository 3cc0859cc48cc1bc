// Subtree selection and visibility (Θ) and the walk over descendant bases
// (outline_delete_hierarchy), through the exports: the mode table as cases,
// the Base bits an object gains, the redraw tag, stale caches, objects
// without a Base, parent cycles, scenes without a view layer, and a deep
// chain walked once per base.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "tests/host/record_watch.h"
#include "tests/object/object_fixture.h"
#include "tests/support/capture.h"

namespace object_test {
namespace {

constexpr char kHidden = L::kOB_RESTRICT_VIEWPORT;
constexpr char kUnselectable = L::kOB_RESTRICT_SELECT;
constexpr char kNoRender = L::kOB_RESTRICT_RENDER;

// Θ's flags in the order of its arguments.
struct Flags {
  int subtree = 0, self_and_children = 0, unhide = 0, unhide_render_hidden = 0, tag_redraw = 0;
};

// A -> B -> C and A -> D, with a 3D view for the redraw tag. A cannot be
// selected, B is hidden and not rendered, C not rendered.
class Subtree : public FamilyTest {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    ctx_ = file_.context(s_.scene, "View Layer", true);
    region_ = file_.view3d_region;
    restrict(0, kUnselectable);
    restrict(1, kHidden | kNoRender);
    restrict(2, kNoRender);
    // A Base bit beside the selection: an object selected gains it too.
    base(1).set<short>(L::kBase_flag, 0x40);
  }
  const th::ObjectRec& object(int i) const { return i < 3 ? abc_[std::size_t(i)] : d_; }
  th::Rec ob(int i) const { return object(i).ob; }
  th::Rec base(int i) const { return object(i).base; }
  void restrict(int i, char flags) const { ob(i).set<char>(L::kObject_restrictflag, flags); }
  void call(const Flags& f, int target = 0) {
    Θ(ctx_.as<bContext>(), ob(target).as<Object>(), f.subtree, f.self_and_children, f.unhide, f.unhide_render_hidden,
      f.tag_redraw);
  }
  bool selected(int i) const { return (base(i).get<short>(L::kBase_flag) & L::kBASE_SELECTED) != 0; }

  th::Rec ctx_, region_;
};

// [SECTION] The modes

struct ModeCase {
  const char* name;
  Flags flags;
  std::array<bool, 4> selected;      // A, B, C, D afterwards
  std::array<char, 4> restrictflag;  // A, B, C, D afterwards
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

const ModeCase kModeCases[] = {
    // Plain: A cannot be selected; its children are.
    {"PlainSelfAndChildren", {0, 1, 0, 0, 0}, {false, true, false, true}, {kUnselectable, kHidden | kNoRender, kNoRender, 0}},
    {"PlainSubtree", {1, 0, 0, 0, 0}, {false, true, true, true}, {kUnselectable, kHidden | kNoRender, kNoRender, 0}},
    {"PlainSubtreeAndSelf", {1, 1, 0, 0, 0}, {false, true, true, true}, {kUnselectable, kHidden | kNoRender, kNoRender, 0}},
    // Unhide: every object reached loses both bits and is selected.
    {"UnhideSubtreeAndSelf", {1, 1, 1, 0, 0}, {true, true, true, true}, {0, kNoRender, kNoRender, 0}},
    {"UnhideSelfAndChildren", {0, 1, 1, 0, 0}, {true, true, false, true}, {0, kNoRender, kNoRender, 0}},
    // Render-hidden: only objects disabled for rendering, in the subtree...
    {"RenderHiddenSubtreeAndSelf", {1, 1, 0, 1, 0}, {false, true, true, false}, {kUnselectable, kNoRender, kNoRender, 0}},
    // ...while direct children are selected as in plain mode, not unhidden.
    {"RenderHiddenSelfAndChildren", {0, 1, 0, 1, 0}, {false, true, false, true},
     {kUnselectable, kHidden | kNoRender, kNoRender, 0}},
    {"BothUnhideFlagsAreRenderHidden", {1, 1, 1, 1, 0}, {false, true, true, false}, {kUnselectable, kNoRender, kNoRender, 0}},
    {"NothingButTheRedrawTag", {0, 0, 0, 0, 1}, {false, false, false, false}, {kUnselectable, kHidden | kNoRender, kNoRender, 0}},
};

class SubtreeModes : public Subtree, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SubtreeModes, SelectionAndRestrictions) {
  const ModeCase& c = GetParam();
  call(c.flags);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("ABCD"[i]);
    EXPECT_EQ(selected(i), c.selected[std::size_t(i)]);
    EXPECT_EQ(ob(i).get<char>(L::kObject_restrictflag), c.restrictflag[std::size_t(i)]);
    // Object.flag holds the whole Base.flag of a selected object, nothing
    // of an untouched one.
    EXPECT_EQ(ob(i).get<short>(L::kObject_flag), selected(i) ? base(i).get<short>(L::kBase_flag) : short(0));
  }
  if (c.flags.subtree == 0 && c.flags.self_and_children == 0) {
    EXPECT_TRUE(Mo父VpareG.empty()) << "the cache was consulted";
  }
  EXPECT_EQ((region_.get<short>(L::kARegion_do_draw) & L::kRGN_DRAW) != 0, c.flags.tag_redraw != 0);
}

INSTANTIATE_TEST_SUITE_P(Subtree, SubtreeModes, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Subtree, SelectedObjectGainsEveryBaseBit) {
  call({0, 1, 0, 0, 0});
  EXPECT_EQ(ob(1).get<short>(L::kObject_flag), short(0x40 | L::kBASE_SELECTED));
}

TEST_F(Subtree, TwiceIsOnce) {
  call({1, 1, 1, 0, 1});
  std::vector<std::vector<std::byte>> once;
  for (int i = 0; i < 4; ++i) {
    once.push_back(ob(i).snapshot());
    once.push_back(base(i).snapshot());
  }
  call({1, 1, 1, 0, 1});
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ob(i).snapshot(), once[std::size_t(2 * i)]);
    EXPECT_EQ(base(i).snapshot(), once[std::size_t(2 * i + 1)]);
  }
}

TEST_F(Subtree, ChildCountOfAKeyIsPrinted) {
  test_support::ConsoleCapture console;
  call({1, 0, 0, 0, 0});
  EXPECT_EQ(console.out(), "Vpare父第一层旧_.size()= 2\n");
  // The refresh makes the leaf C a key with no children.
  test_support::ConsoleCapture leaf;
  call({1, 1, 0, 0, 0}, 2);
  EXPECT_EQ(leaf.out(), "Vpare父第一层旧_.size()= 0\n");
  EXPECT_TRUE(selected(2));
}

// Only Θ's fields change: restrictflag, Object.flag, Base.flag and the tag.
TEST_F(Subtree, NoOtherByteChanges) {
  th::RecordWatch w;
  for (int i = 0; i < 4; ++i) {
    w.add(ob(i), "Object", {{L::kObject_restrictflag, 1}, {L::kObject_flag, 2}});
    w.add(base(i), "Base", {{L::kBase_flag, 2}});
  }
  w.add(s_.scene, "Scene");
  w.add(s_.layer, "ViewLayer");
  w.add(ctx_, "bContext");
  w.add(region_, "ARegion", {{L::kARegion_do_draw, 2}, {L::kARegion_drawrct, L::kRectSize}});
  call({1, 1, 1, 0, 1});
  EXPECT_EQ(w.first_change(), "");
}

// [SECTION] Stale caches, missing Bases, cycles, no view layer

// B was given another parent after the cache was built: the subtree walk
// from A is left alone; direct children are still taken from the cache.
TEST_F(Subtree, StaleFirstChildStopsTheSubtreeWalk) {
  ASSERT_EQ(充子(ctx_.as<bContext>()), 1);
  th::set_parent(ob(1), {});
  call({1, 0, 0, 0, 0});
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(selected(i)) << "ABCD"[i];
  call({0, 1, 0, 0, 0});
  EXPECT_TRUE(selected(1));
  EXPECT_TRUE(selected(3));
}

// B has no Base: it stays as it is, its child C is still reached.
TEST_F(Subtree, ObjectWithoutABaseIsPassedThrough) {
  ASSERT_EQ(充子(ctx_.as<bContext>()), 1);
  file_.unlink(s_.layer, base(1));
  Mo物baceG.clear();
  call({1, 0, 1, 0, 0});
  EXPECT_EQ(ob(1).get<char>(L::kObject_restrictflag), kHidden | kNoRender);
  EXPECT_EQ(ob(1).get<short>(L::kObject_flag), 0);
  EXPECT_TRUE(selected(2));
}

// A and B each other's parent (a damaged file): every walk ends.
TEST_F(Subtree, ParentCycleEnds) {
  th::set_parent(ob(0), ob(1));
  call({1, 1, 1, 0, 1});
  call({0, 1, 0, 0, 0}, 1);
  outline_delete_hierarchy(nullptr, s_.scene.as<Scene>(), base(0).as<Base>());
  // From D, outside the cycle: the climbs from C and D come round A and B
  // without ever meeting D.
  outline_delete_hierarchy(nullptr, s_.scene.as<Scene>(), base(3).as<Base>());
  SUCCEED();
}

TEST_F(Subtree, SceneWithoutAViewLayer) {
  th::Host& host = file_.host();
  const th::Rec empty = host.add_scene(file_.main(), "Empty");
  const th::Rec ctx = host.make_context({.main = file_.main(), .scene = empty});
  test_support::ConsoleCapture console;
  Θ(ctx.as<bContext>(), ob(0).as<Object>(), 1, 1, 1, 0, 1);
  outline_delete_hierarchy(nullptr, empty.as<Scene>(), base(0).as<Base>());
  EXPECT_NE(console.err().find("scene->view_layers.first"), std::string::npos) << console.err();
}

// [SECTION] outline_delete_hierarchy

// Thirty levels: a walk over every base once, which changes nothing (the
// doubling recursion would make 2^29 calls for the deepest base).
TEST_F(ObjectTest, OutlineWalkOfADeepChainChangesNothing) {
  const th::SceneRec s = file_.add_scene("Deep");
  std::vector<std::string> names;
  for (int i = 0; i < 30; ++i) names.push_back("L" + std::to_string(i));
  const std::vector<th::ObjectRec> chain = file_.add_chain(s.layer, names);
  th::RecordWatch w;
  for (const th::ObjectRec& o : chain) {
    w.add(o.ob, "Object");
    w.add(o.base, "Base");
  }
  w.add(s.scene, "Scene");
  w.add(s.layer, "ViewLayer");
  outline_delete_hierarchy(nullptr, s.scene.as<Scene>(), chain[0].base.as<Base>());
  outline_delete_hierarchy(nullptr, s.scene.as<Scene>(), nullptr);
  EXPECT_EQ(w.first_change(), "");
  EXPECT_TRUE(Mo物baceG.empty());
  EXPECT_TRUE(Mo父VpareG.empty());
}

}  // namespace
}  // namespace object_test
