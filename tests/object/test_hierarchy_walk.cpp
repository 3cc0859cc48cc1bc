// Walks over the hierarchy cache: stale objects and the refill, counting
// and showing children, the show and select callbacks, clearing and the
// console dump.
#include <gtest/gtest.h>

#include <ostream>
#include <cstdint>
#include <string>
#include <vector>

#include "BlenderLib/object/hierarchy_walk.h"
#include "tests/object/object_fixture.h"
#include "tests/support/capture.h"

namespace object_test {
namespace {

// A -> B -> C, and A -> D; built into the cache.
class WalkTest : public FamilyTest {
 protected:
  // The base class goes first because the context is made from its scene. The cache is still empty
  // after this; a test that needs it filled calls 充子 itself.
  void SetUp() override {
    FamilyTest::SetUp();
    ctx_ = file_.context(s_.scene, "View Layer");
  }
  bContext* C() const { return ctx_.as<bContext>(); }
  // Indices 0 to 2 are A, B and C; 3 stands for D, which is kept outside the chain.
  Object* ob(int i) const { return (i < 3 ? abc_[i] : d_).ob.as<Object>(); }

  th::Rec ctx_;
};

// ---- i填空子 and iΔ有无效物pare -------------------------------------------

TEST_F(WalkTest, RefillAnswersBuildAddKnownAndStale) {
  // A null context and a first build both answer 0, so the result does not tell them apart. That
  // is why the map is looked at after each of the two calls.
  EXPECT_EQ(i填空子(nullptr, ob(0)), 0);
  EXPECT_TRUE(Mo父VpareG.empty());
  EXPECT_EQ(i填空子(C(), ob(0)), 0) << "an empty cache is built";
  EXPECT_FALSE(Mo父VpareG.empty());
  EXPECT_EQ(i填空子(C(), ob(0)), 2);
  EXPECT_EQ(i填空子(C(), ob(2)), 2) << "a leaf is added as a key";
  EXPECT_NE(list_of(abc_[2].ob), nullptr);
}

// C is made stale in two ways at once, as a deletion would leave it. The stale test, the refill
// and the state after it are then checked in turn, all through A or B and not through C.
TEST_F(WalkTest, DeletedGrandchildIsReportedAndTheCacheRebuilt) {
  ASSERT_EQ(充子(C()), 1);
  EXPECT_EQ(iΔ有无效物pare(ob(0)), 0);
  // The user deletes C: its Base leaves the layer and its record no longer
  // holds a user.
  file_.unlink(s_.layer, abc_[2].base);
  abc_[2].ob.set<int>(L::kID_us, 0);
  // A's own list holds B and D. C is one level lower, so the test has to follow the link in B's
  // entry to find it.
  EXPECT_EQ(iΔ有无效物pare(ob(0)), 1) << "found through B's list";
  EXPECT_EQ(iΔ有无效物pare(ob(1)), 1);
  // For an object without a key the answer is 0. It speaks of what is listed under the object and
  // says nothing about the object itself.
  EXPECT_EQ(iΔ有无效物pare(ob(3)), 0) << "no key";

  test_support::ConsoleCapture capture;
  // The answer -1 means that the cache was thrown away and built again during the call, so a list
  // pointer taken before it must not be used afterwards.
  EXPECT_EQ(i填空子(C(), ob(0)), -1);
  // The line is compared in full, number and spacing included, so a change to the message text has
  // to be made here as well.
  EXPECT_EQ(capture.out(),
            "要RefillChild·◆ 〔b有无效物 =1〕 〔o父要找 = OBA〕 ----------------行:652-------文件:CLIB_object_parent\n");
  EXPECT_EQ(iΔ有无效物pare(ob(0)), 0);
  // C's Base is no longer in the layer, so the rebuild does not list it. B stays as a child of A,
  // now as a leaf.
  EXPECT_EQ(pushed_children(abc_[0].ob, 1), addrs({abc_[1].ob, d_.ob}));
  // The rebuild has removed the cause, so the same call now finds A known and does not build a
  // second time.
  EXPECT_EQ(i填空子(C(), ob(0)), 2);
}

TEST_F(WalkTest, RefillWithoutAnObjectReportsAndRebuilds) {
  ASSERT_EQ(充子(C()), 1);
  // The subscript creates an empty list for D. D is a leaf, and a bulk build gives a leaf no key,
  // so its absence at the end shows that the map was emptied and not merely added to.
  Mo父VpareG[ob(3)];  // a key the file does not back; the rebuild drops it
  test_support::ConsoleCapture capture;
  EXPECT_EQ(i填空子(C(), nullptr), -1);
  // The first field is 0 here and 1 in the test before: the missing object, not a stale one, is
  // the reason for this rebuild.
  EXPECT_EQ(capture.out(),
            "要RefillChild·◆ 〔b有无效物 =0〕 〔o父要找 = (null)〕 ----------------行:652-------文件:CLIB_object_parent\n");
  EXPECT_EQ(list_of(d_.ob), nullptr);
  EXPECT_EQ(iΔ有无效物pare(nullptr), 0);
}

// No build comes before this, so there is no list to look through. A 0 is therefore no proof that
// the cache is filled.
TEST_F(WalkTest, StaleTestOfAnEmptyCacheIsZero) { EXPECT_EQ(iΔ有无效物pare(ob(0)), 0); }

// ---- 显子 -------------------------------------------------------------------

struct CountCase {
  const char* name;
  bool build_cache;
  // This and the next field are int rather than bool, so that a row can set bits above the low
  // byte.
  int recursive;
  int show_parent;
  int expected_all;      // added to 10
  int expected_visible;  // added to 20
  bool parent_shown;
};
// Test names show the row, not its bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class ShowChildrenTest : public WalkTest, public ::testing::WithParamInterface<CountCase> {};

// Under A are B and D directly and C below B. With B hidden, the direct children count 2 and 1
// visible (D), and the subtree counts 3 and 2 visible (C and D). A hidden parent does not hide its
// children from the count.
TEST_P(ShowChildrenTest, CountsAreAddedAndTheParentShownOnRequest) {
  const CountCase& c = GetParam();
  // B is hidden in viewports; A hidden and unselectable, its Base unselected.
  abc_[1].ob.set<char>(L::kObject_restrictflag, L::kOB_RESTRICT_VIEWPORT);
  // The render bit is set along with the other two so that it can be seen to survive the showing.
  abc_[0].ob.set<char>(L::kObject_restrictflag,
                       L::kOB_RESTRICT_VIEWPORT | L::kOB_RESTRICT_SELECT | L::kOB_RESTRICT_RENDER);
  // The 8 is a bit other than the selection, there to show that selecting adds to the Base's flags
  // and does not replace them.
  abc_[0].base.set<short>(L::kBase_flag, 8);
  if (c.build_cache) {
    ASSERT_EQ(充子(C()), 1);
  }

  // Both counters start above zero, so a call that set them instead of adding to them would be
  // noticed: the subtree has to give 13 and 22.
  int counts[2] = {10, 20};
  Object* a = ob(0);
  显子(C(), &a, c.recursive, counts, c.show_parent);
  EXPECT_EQ(counts[0], 10 + c.expected_all);
  EXPECT_EQ(counts[1], 20 + c.expected_visible);
  if (c.parent_shown) {
    EXPECT_EQ(abc_[0].ob.get<char>(L::kObject_restrictflag), L::kOB_RESTRICT_RENDER);
    EXPECT_EQ(abc_[0].base.get<short>(L::kBase_flag), 8 | L::kBASE_SELECTED);
    // The object's own flag was 0 and now holds the 8 as well, so the Base's flags reach the
    // object together with the selection.
    EXPECT_EQ(abc_[0].ob.get<short>(L::kObject_flag), 8 | L::kBASE_SELECTED);
  } else {
    EXPECT_EQ(abc_[0].base.get<short>(L::kBase_flag), 8);
    EXPECT_EQ(abc_[0].ob.get<short>(L::kObject_flag), 0);
  }
}

// In HighBitsAreNotTrue the low bytes of 0x100 and 0x200 are 0, so the row gives the same numbers
// as DirectChildren and the parent is not shown.
INSTANTIATE_TEST_SUITE_P(
    ShowChildren, ShowChildrenTest,
    ::testing::Values(CountCase{"DirectChildren", true, 0, 0, 2, 1, false},
                      CountCase{"Subtree", true, 1, 0, 3, 2, false},
                      CountCase{"SubtreeShowingTheParent", true, 1, 1, 3, 2, true},
                      CountCase{"HighBitsAreNotTrue", true, 0x100, 0x200, 2, 1, false},
                      // Without a cache the bases give the direct children
                      // only, and nothing is shown.
                      CountCase{"EmptyCacheCountsFromTheBases", false, 1, 1, 2, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Callbacks ---------------------------------------------------------------

struct CallbackCase {
  const char* name;
  HierarchyCallback callback;
  char restrict_in;
  char restrict_out;
  bool selects;
};
// Test names show the row, not its bytes.
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.name; }

class CallbackTest : public ObjectTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbackTest, RestrictBitsDecideAndOtherBytesStay) {
  const CallbackCase& c = GetParam();
  // The records are filled with a nonzero byte. In a zeroed record a stray write of zero would
  // leave no difference for the snapshots to find.
  host_.set_fill(std::byte{0x5A});
  th::SceneRec s = file_.add_scene("Scene");
  th::ObjectRec p = file_.add_object(s.layer, "P");
  // The 16 becomes the flag of X's Base, as the checks below read it back.
  th::ObjectRec x = file_.add_object(s.layer, "X", p.ob, 16);
  x.ob.set<char>(L::kObject_restrictflag, c.restrict_in);
  // The object's flag differs from the Base's, which tells a merge from an overwrite: 64 on the
  // object and 16 on the Base must end as 64, 16 and the selected bit together.
  x.ob.set<short>(L::kObject_flag, 64);
  th::Rec ctx = file_.context(s.scene, "View Layer");
  ASSERT_EQ(充子(ctx.as<bContext>()), 1);
  const auto ob_before = x.ob.snapshot();
  const auto base_before = x.base.snapshot();

  hierarchy_for_each_descendant(p.ob.as<Object>(), s.scene.as<Scene>(), *list_of(p.ob), c.callback);

  EXPECT_EQ(x.ob.get<char>(L::kObject_restrictflag), c.restrict_out);
  EXPECT_EQ(x.base.get<short>(L::kBase_flag), c.selects ? 16 | L::kBASE_SELECTED : 16);
  EXPECT_EQ(x.ob.get<short>(L::kObject_flag), c.selects ? 64 | 16 | L::kBASE_SELECTED : 64);
  // Each pair is an offset and a length in bytes. The bytes named here have their values checked
  // above; the rest must be as before the walk.
  EXPECT_TRUE(x.ob.unchanged_except(ob_before, {{L::kObject_restrictflag, 1}, {L::kObject_flag, 2}}));
  EXPECT_TRUE(x.base.unchanged_except(base_before, {{L::kBase_flag, 2}}));
}

// These are constants so that a row can combine them with a bitwise or: the result is an int, and
// only a constant int that fits may go into a char field within braces.
constexpr char kHidden = L::kOB_RESTRICT_VIEWPORT;
constexpr char kUnselectable = L::kOB_RESTRICT_SELECT;
constexpr char kNoRender = L::kOB_RESTRICT_RENDER;

// The plain show callback acts whatever the render bit is and lets the extra 8 through. The
// render-restricted one acts if that bit is set and otherwise changes nothing. The select callback
// goes by the select bit alone, so an object hidden in viewports is still selected.
INSTANTIATE_TEST_SUITE_P(
    Callbacks, CallbackTest,
    ::testing::Values(
        CallbackCase{"ShowClearsViewportAndSelectBits", show_and_select_callback,
                     kHidden | kUnselectable | kNoRender | 8, kNoRender | 8, true},
        CallbackCase{"ShowRenderRestricted", show_and_select_render_restricted_callback,
                     kHidden | kUnselectable | kNoRender, kNoRender, true},
        CallbackCase{"ShowRenderRestrictedLeavesOthers", show_and_select_render_restricted_callback,
                     kHidden | kUnselectable, kHidden | kUnselectable, false},
        CallbackCase{"SelectSelectable", select_object_callback, kHidden, kHidden, true},
        CallbackCase{"SelectLeavesUnselectable", select_object_callback, kUnselectable, kUnselectable, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkTest, DescendantsVisitedPreOrderOnlyUnderTheirParent) {
  ASSERT_EQ(充子(C()), 1);
  // Being static, the vector is reached by the lambda without a capture, which keeps the lambda
  // convertible to a plain function pointer. It also outlives the test body, so it is cleared
  // before use.
  static std::vector<const void*> visited;
  visited.clear();
  auto record = [](Scene*, Object* o) { visited.push_back(o); };
  hierarchy_for_each_descendant(ob(0), s_.scene.as<Scene>(), *list_of(abc_[0].ob), record);
  // B comes first, then C below it, and D last: a child's subtree is finished before its next
  // sibling.
  EXPECT_EQ(visited, addrs({abc_[1].ob, abc_[2].ob, d_.ob}));
  visited.clear();
  // A's list walked as if it were C's: its first entry is no child of C.
  hierarchy_for_each_descendant(ob(2), s_.scene.as<Scene>(), *list_of(abc_[0].ob), record);
  EXPECT_TRUE(visited.empty());
}

// The two helpers are called on A's list directly, with no object and no context, so what they
// find below B comes from the links alone.
TEST_F(WalkTest, CountAndFlattenFollowTheLinks) {
  ASSERT_EQ(充子(C()), 1);
  abc_[2].ob.set<char>(L::kObject_restrictflag, L::kOB_RESTRICT_VIEWPORT);
  int counts[2] = {0, 0};
  hierarchy_count_descendants(*list_of(abc_[0].ob), counts);
  EXPECT_EQ(counts[0], 3);
  // B, C and D make three, and C is hidden, which leaves two visible.
  EXPECT_EQ(counts[1], 2);
  std::vector<Object*> flat;
  // A null list is accepted and adds nothing. This matters because a leaf's link is null and the
  // function can be handed that link as it is.
  hierarchy_flatten(nullptr, flat);
  EXPECT_TRUE(flat.empty());
  hierarchy_flatten(list_of(abc_[0].ob), flat);
  EXPECT_EQ(std::vector<const void*>(flat.begin(), flat.end()), addrs({abc_[1].ob, abc_[2].ob, d_.ob}));
}

// ---- Clearing and the dump -------------------------------------------------

TEST_F(WalkTest, ClearingPrintsTheKeyCountAndEmptiesBothMaps) {
  // E makes D a parent, and with it the third key.
  th::ObjectRec e = file_.add_object(s_.layer, "E", d_.ob);
  ASSERT_EQ(充子(C()), 1);
  ASSERT_EQ(Mo父VpareG.size(), 3u);  // A, B, D
  // Both maps have to hold something first, or finding them empty afterwards would prove nothing.
  ASSERT_FALSE(Mo物baceG.empty());
  test_support::ConsoleCapture capture;
  ΔΔ灬父子层级SLIB();
  // The number is the key count from before the clearing, so it is 3 and not 0. The spaces at the
  // end of the text are part of what is compared.
  EXPECT_EQ(capture.out(), "ΔΔ灬父子层级SLIB  size=3  \n");
  EXPECT_TRUE(Mo父VpareG.empty());
  EXPECT_TRUE(Mo物baceG.empty());
  (void)e;
}

// The dump prints a link as the low 32 bits of its address, read as a signed number. An address of
// 0x1F0000010 leaves 0xF0000010, which prints as -268435440, so the expected text has to go
// through the same casts.
int low32(const HierarchyList* list) {
  return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(list)));
}

TEST_F(ObjectTest, DumpShowsFourLevelsAndNamesMissingRecords) {
  th::SceneRec s = file_.add_scene("Scene");
  // Six objects give five levels below A. The dump goes down four, to E, so F must not appear in
  // the text.
  std::vector<th::ObjectRec> chain = file_.add_chain(s.layer, {"A", "B", "C", "D", "E", "F"});
  th::Rec ctx = file_.context(s.scene, "View Layer");
  ASSERT_EQ(充子(ctx.as<bContext>()), 1);
  // Only A's block is checked: the other keys come in the map's order.
  ObjectParentMap only_a;
  // The list is copied, but the links inside its entries still point to the cache's own lists. The
  // deeper levels are thus read from the real cache, while the other keys stay out of the output.
  only_a[chain[0].ob.as<Object>()] = *list_of(chain[0].ob);
  // An entry of nulls goes in last, so the dump must get past four real levels first and then
  // print (null) for each missing record and 0 for the link.
  only_a[chain[0].ob.as<Object>()].push_back(HierarchyEntry{nullptr, nullptr, nullptr, nullptr});
  const HierarchyList* b = list_of(chain[1].ob);
  const HierarchyList* c = list_of(chain[2].ob);
  const HierarchyList* d = list_of(chain[3].ob);
  // E's list is printed as a number on the fourth level and not followed further.
  const HierarchyList* e = list_of(chain[4].ob);

  test_support::ConsoleCapture capture;
  PTMoVpareBaseG凸(&only_a);
  // The 1 in the heading is the number of keys in the map passed in, and the 2 is A's real entry
  // plus the null one.
  const std::string expected =
      "---------PTMoVpareBaseG------------1--------------------\n"
      "o父= OBA · IT.second.size()= 2\n"
      "  --pare第一层.oSelf= OBB · pare第一层.oP= OBA · pare第一层.base= OBB · pare第一层.ΨVpare= " +
      std::to_string(low32(b)) +
      "\n"
      "  --pare第一层.ΨVpare->size()= 1\n"
      "   ---里面的,pare第二层.oSelf= OBC · pare第二层.oP= OBB · pare第二层.base= OBC ·pare.ΨVpare= " +
      std::to_string(low32(c)) +
      "\n"
      "   ---pare第二层.ΨVpare->size()= 1\n"
      "    ----里面的 pare第三层.oSelf= OBD · pare第三层.oP= OBC · pare第三层.base= OBD · pare第三层.ΨVpare= " +
      std::to_string(low32(d)) +
      "\n"
      "     ----pare第三层.ΨVpare->size()= 1\n"
      "      -----里面的 pare第四层.oSelf= OBE · pare第四层.base= OBE · pare第四层.ΨVpare= " +
      std::to_string(low32(e)) +
      "\n"
      "  --pare第一层.oSelf= (null) · pare第一层.oP= (null) · pare第一层.base= (null) · pare第一层.ΨVpare= 0\n";
  EXPECT_EQ(capture.out(), expected);
}

TEST_F(ObjectTest, DumpOfTheCacheItselfThroughItsHandle) {
  th::SceneRec s = file_.add_scene("Scene");
  std::vector<th::ObjectRec> ab = file_.add_chain(s.layer, {"A", "B"});
  th::Rec ctx = file_.context(s.scene, "View Layer");
  ASSERT_EQ(充子(ctx.as<bContext>()), 1);
  // The handle is the address of the cache map itself and not a copy, so what is dumped is the
  // present state.
  EXPECT_EQ(Mo父VpareG巜(), static_cast<void*>(&Mo父VpareG));
  test_support::ConsoleCapture capture;
  PTMoVpareBaseG凸(Mo父VpareG巜());
  // B is a leaf, so its link prints as 0 and no size line or deeper level follows.
  EXPECT_EQ(capture.out(),
            "---------PTMoVpareBaseG------------1--------------------\n"
            "o父= OBA · IT.second.size()= 1\n"
            "  --pare第一层.oSelf= OBB · pare第一层.oP= OBA · pare第一层.base= OBB · pare第一层.ΨVpare= 0\n");
}

}  // namespace
}  // namespace object_test
