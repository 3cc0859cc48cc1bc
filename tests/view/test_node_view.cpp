// The node editor's view: finding the editors that show the custom tree,
// view points to region pixels, and the tick hand-over.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>
#include <vector>

#include "BlenderLib/view/exports.h"
#include "BlenderLib/view/node_view.h"
#include "KestoLib/画画/exports.h"
#include "tests/support/capture.h"
#include "tests/view/view_fixture.h"

namespace view_test {
namespace {

// Checks how loading fills node_editor_map and context_cache from a screen's node editors, how
// view coordinates become integer region pixels, and how the items stored per region come out as
// ticks in a caller's array. Loading has to come first, since the hand-over finds its items
// through the map entry of the context's region. Both globals outlive a test, so the ViewTest base
// resets them before and after each one. Output arrays start with marker values, which tell an
// unwritten cell from a written one.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---- Loading the node editors ------------------------------------------------------

using NodeViewLoad = ViewTest;

// Host address of the View2D embedded in region.
const void* v2d_of(const th::Rec& region) { return region.p + L::kARegion_v2d; }

TEST_F(NodeViewLoad, FindsTheEditorsShowingTheCustomTree) {
  th::View3DFile f = views_.view3d_file();
  th::Rec tree = views_.node_tree("Kesto", "kesto_nodes");
  th::Rec shader = views_.node_tree("Shader", "ShaderNodeTree");
  // Editors that show no custom tree, then one whose custom tree is in an
  // inactive space, then one with the custom tree active.
  th::Rec shader_editor = views_.add_node_editor(f.screen, {{.tree_idname = "ShaderNodeTree", .tree = shader}});
  // Described like the matching editors except for the tree it points to, so the tree's own type
  // must be what rules it out.
  th::Rec wrong_tree = views_.add_node_editor(f.screen, {{.tree = shader}});
  th::Rec no_tree = views_.add_node_editor(f.screen, {{}});
  th::Rec other_space = views_.add_node_editor(f.screen, {{.spacetype = L::kSPACE_VIEW3D, .tree = tree}});
  // The returned region is not kept; the map size of 2 below is what shows that this editor was
  // left out.
  views_.add_node_editor(f.screen, {{.tree = tree}}, false);
  th::Rec inactive = views_.add_node_editor(f.screen, {{.tree_idname = "ShaderNodeTree", .tree = shader}, {.tree = tree}});
  th::Rec active = views_.add_node_editor(f.screen, {{.tree = tree}});

  Δ载入v2dLIB(f.ctx.as<bContext>(), 1);
  EXPECT_EQ(node_editor_map.size(), 2u);
  // Asserted before the lookups below, because operator[] would insert an empty entry for a
  // missing region.
  ASSERT_EQ(node_editor_map.count(inactive.as<ARegion>()), 1u);
  EXPECT_EQ(vp(node_editor_map[inactive.as<ARegion>()].tree), tree.addr());
  EXPECT_TRUE(node_editor_map[inactive.as<ARegion>()].items.empty());
  EXPECT_EQ(node_editor_map.count(active.as<ARegion>()), 1u);
  for (const th::Rec& r : {shader_editor, wrong_tree, no_tree, other_space}) {
    EXPECT_EQ(node_editor_map.count(r.as<ARegion>()), 0u);
  }
  // Two editors match, and the cache takes the one added first, even though its custom tree sits
  // in an inactive space.
  EXPECT_EQ(vp(context_cache.node_region), inactive.addr());
  EXPECT_EQ(vp(context_cache.node_v2d), v2d_of(inactive));
}

TEST_F(NodeViewLoad, AReloadRebuildsOnlyWhenForcedAndKeepsTheFirstRegion) {
  th::View3DFile f = views_.view3d_file();
  th::Rec tree = views_.node_tree("Kesto", "kesto_nodes");
  th::Rec first = views_.add_node_editor(f.screen, {{.tree = tree}});
  // The flag is 0, yet the load runs, because the fixture has just emptied the cache and the map.
  Δ载入v2dLIB(f.ctx.as<bContext>(), 0);
  ASSERT_EQ(vp(context_cache.node_region), first.addr());

  th::Rec second = views_.add_node_editor(f.screen, {{.tree = tree}});
  // Only the low byte of the bool counts: 0x100 is false.
  Δ载入v2dLIB(f.ctx.as<bContext>(), 0x100);
  // Still 1: the unforced call did not pick up the second editor.
  EXPECT_EQ(node_editor_map.size(), 1u);
  Δ载入v2dLIB(f.ctx.as<bContext>(), 1);
  EXPECT_EQ(node_editor_map.size(), 2u);
  EXPECT_EQ(node_editor_map.count(second.as<ARegion>()), 1u);
  EXPECT_EQ(vp(context_cache.node_region), first.addr());
  EXPECT_EQ(vp(context_cache.node_v2d), v2d_of(first));
}

TEST_F(NodeViewLoad, AContextWithoutScreenIsReportedAndEmptiesTheMap) {
  th::View3DFile f = views_.view3d_file();
  th::Rec tree = views_.node_tree("Kesto", "kesto_nodes");
  views_.add_node_editor(f.screen, {{.tree = tree}});
  Δ载入v2dLIB(f.ctx.as<bContext>(), 1);
  ASSERT_EQ(node_editor_map.size(), 1u);

  th::Rec no_screen = host_.make_context({.window = f.window});
  test_support::MessageBoxLog log;
  Δ载入v2dLIB(no_screen.as<bContext>(), 1);
  EXPECT_TRUE(node_editor_map.empty());
  ASSERT_EQ(log.boxes().size(), 1u);
  // The whole text is compared, so the line number, function and file named in the message are
  // part of what must stay the same.
  EXPECT_EQ(log.boxes()[0].text,
            "★!!!出错:__\n  名 : ◆ · 条件 : screen 二二 NULL  \n   在第: 135  行  \n  函数 : Δ载入v2dLIB \n"
            " 文件 : BlenderLib/global/CLIB_global");
}

// ---- View points to region pixels ------------------------------------------------------

struct View2DCase {
  const char* name;
  float x, y;
  // When nonzero, a point outside cur gives 12000 for both coordinates instead of its pixel
  // position.
  int clip;
  int px, py;
};

class View2DToRegion : public ViewTest, public ::testing::WithParamInterface<View2DCase> {};

// cur (0 .. 100, 0 .. 50) onto mask (10 .. 210, 20 .. 120): two pixels per unit.
TEST_P(View2DToRegion, MapsCurOntoMask) {
  const View2DCase& c = GetParam();
  th::View3DFile f = views_.view3d_file();
  th::Rec region = views_.add_node_editor(f.screen, {{}}, true, {0.0f, 100.0f, 0.0f, 50.0f}, {10, 210, 20, 120});
  int out[2] = {-7, -7};
  view2d_point_to_region(reinterpret_cast<const View2D*>(v2d_of(region)), c.x, c.y, c.clip, out);
  EXPECT_EQ(out[0], c.px);
  EXPECT_EQ(out[1], c.py);
}

// A pixel is mask minimum plus two per unit: (25, 10) gives 10 + 50 = 60 and 20 + 20 = 40. The
// edge of cur still counts as inside. At x = -5.25 the sum is -0.5, which truncates to 0 where
// rounding down would give -1. Unclipped values beyond int, of either sign, and NaN become
// INT_MIN; with clipping, NaN counts as outside.
INSTANTIATE_TEST_SUITE_P(
    Points, View2DToRegion,
    ::testing::Values(View2DCase{"InsideClipped", 25.0f, 10.0f, 1, 60, 40},
                      View2DCase{"CornerClipped", 100.0f, 0.0f, 1, 210, 20},
                      View2DCase{"OutsideClipped", 101.0f, 10.0f, 1, 12000, 12000},
                      View2DCase{"FarOutsideUnclipped", -300.0f, 500.0f, 0, -590, 1020},
                      View2DCase{"TruncatesTowardZero", -5.25f, 0.3f, 0, 0, 20},
                      View2DCase{"NegativeTruncatesTowardZero", -6.25f, 0.0f, 0, -2, 20},
                      View2DCase{"BeyondTheIntRange", 3.0e9f, -3.0e9f, 0, INT_MIN, INT_MIN},
                      View2DCase{"NaN", kNaN, 10.0f, 0, INT_MIN, 40},
                      View2DCase{"NaNClipped", kNaN, 10.0f, 1, 12000, 12000}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Tick hand-over ---------------------------------------------------------------

class NodeTicks : public ViewTest {
 protected:
  // The editor must exist before the load, which creates the map entry that items() fills. cur and
  // mask both start at 0 here, so a pixel is simply twice the view coordinate.
  void SetUp() override {
    ViewTest::SetUp();
    f_ = views_.view3d_file();
    tree_ = views_.node_tree("Kesto", "kesto_nodes");
    region_ = views_.add_node_editor(f_.screen, {{.tree = tree_}}, true, {0.0f, 100.0f, 0.0f, 50.0f},
                                     {0, 200, 0, 100});
    ctx_ = host_.make_context({.window = f_.window, .screen = f_.screen, .region = region_});
    Δ载入v2dLIB(ctx_.as<bContext>(), 1);
    std::memset(ticks_.data(), 0xA5, ticks_.size() * sizeof(TickOut));
  }
  // Takes an index in cells, not bytes, and checks from there to the end of the vector, guard
  // cells included.
  bool untouched_from(std::size_t first) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(ticks_.data() + first);
    for (std::size_t i = 0; i < (ticks_.size() - first) * sizeof(TickOut); ++i) {
      if (bytes[i] != 0xA5) return false;
    }
    return true;
  }
  // Refers to the live map entry, so a change here is what the next hand-over reads.
  std::vector<NodeViewItem>& items() { return node_editor_map[region_.as<ARegion>()].items; }

  th::View3DFile f_;
  th::Rec tree_, region_, ctx_;
  std::vector<TickOut> ticks_ = std::vector<TickOut>(110);  // 100 as reported, and guard cells
};

TEST_F(NodeTicks, EmptyItemListsLeaveTheArrayAlone) {
  下上一一画2d(ctx_.as<bContext>(), nullptr, ticks_.data());
  // A null array is accepted here because there is no item to write.
  下上一一画2d(ctx_.as<bContext>(), nullptr, nullptr);
  EXPECT_TRUE(untouched_from(0));
}

TEST_F(NodeTicks, ItemsBecomeTicksFortyPixelsHigh) {
  // The module itself never adds items; the test does, to see them handed over.
  items() = {{0.0f, 0.0f}, {50.0f, 25.0f}, {-10.0f, 60.0f}};
  下上一一画2d(ctx_.as<bContext>(), nullptr, ticks_.data());
  const std::int32_t* a = ticks_[0].v;
  // The item at (0, 0) yields no tick, so cell 0 holds the second item: (50, 25) becomes (100,
  // 50), with the upper end at 50 + 40 = 90. The third, outside cur, is not clipped and lands at
  // (-20, 120).
  EXPECT_EQ(a[0], 100);
  EXPECT_EQ(a[1], 50);
  EXPECT_EQ(a[4], 100);
  EXPECT_EQ(a[5], 90);
  EXPECT_EQ(a[8], 0);
  EXPECT_EQ(a[9], 1);
  EXPECT_EQ(a[10], 1);
  EXPECT_EQ(a[11], 1);
  // Slots the hand-over does not set keep the fill pattern.
  EXPECT_EQ(static_cast<std::uint32_t>(a[2]), 0xA5A5A5A5u);
  const std::int32_t* b = ticks_[1].v;
  EXPECT_EQ(b[0], -20);
  EXPECT_EQ(b[1], 120);
  EXPECT_EQ(b[5], 160);
  EXPECT_TRUE(untouched_from(2));
}

TEST_F(NodeTicks, ARegionOutsideTheMapGetsNothing) {
  // With an item waiting, an untouched array can only come from the region lookup.
  items() = {{50.0f, 25.0f}};
  th::Rec other = host_.make_context({.window = f_.window, .screen = f_.screen, .region = f_.region});
  th::Rec none = host_.make_context({.window = f_.window, .screen = f_.screen});
  下上一一画2d(other.as<bContext>(), nullptr, ticks_.data());
  下上一一画2d(none.as<bContext>(), nullptr, ticks_.data());
  EXPECT_TRUE(untouched_from(0));
}

TEST_F(NodeTicks, NoMoreTicksThanTheReportedCapacity) {
  int capacity = 0;
  {
    test_support::ConsoleCapture capture;
    Δ定义画数2d(&capacity);
  }
  ASSERT_EQ(capacity, 100);
  // 150 items exceed the capacity of 100; the ten guard cells after it would show an overrun.
  items().assign(150, NodeViewItem{50.0f, 25.0f});
  下上一一画2d(ctx_.as<bContext>(), nullptr, ticks_.data());
  EXPECT_EQ(ticks_[99].v[0], 100);
  EXPECT_TRUE(untouched_from(100));
}

}  // namespace
}  // namespace view_test
