// The 3D view's redraw tag and the export that unlinks the scene's first
// legacy base: which area and region are written, which bits change, and
// that nothing else of the records moves.
#include <gtest/gtest.h>

#include <ostream>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/blender/blenkernel/exports.h"
#include "tests/blender/context_fixture.h"

namespace context_test {
namespace {

// A nonzero fill, so that a stray zero written to a field nobody should touch still shows up
// against the snapshot.
constexpr std::byte kFill{0xA5};

// Offset and byte width of each field that a comparison may skip. A width that is too large would
// hide writes to neighbouring fields.
const th::Field kDoDraw{L::kARegion_do_draw, 2};
const th::Field kDrawRct{L::kARegion_drawrct, L::kRectSize};
const th::Field kDoRefresh{L::kScrArea_do_refresh, 1};

// A screen of: an outliner, a 3D view without a window region, the 3D view
// whose window region is tagged, and a later 3D view, all sentinel-filled.
struct TagScreen {
  th::Rec screen, outliner, outliner_region, bare_view3d, view3d, region, later_view3d,
      later_region, ctx;
};

// Builds the areas in list order, which the expectations depend on: the view without a window
// region must come before the tagged one, and another complete view must follow it. do_draw is the
// starting value of the tagged region's flags.
TagScreen make_tag_screen(th::Host& host, short do_draw) {
  TagScreen s;
  // Applies to the records made from here on, so it has to be set before the screen.
  host.set_fill(kFill);
  s.screen = host.make_screen("Layout");
  s.outliner = host.add_area(s.screen, L::kSPACE_OUTLINER);
  s.outliner_region = host.add_region(s.outliner, {.regiontype = L::kRGN_TYPE_WINDOW});
  s.bare_view3d = host.add_area(s.screen, L::kSPACE_VIEW3D);
  // Only a header and a UI region: the area has the right space type but nothing that can be
  // tagged.
  host.add_region(s.bare_view3d, {.regiontype = L::kRGN_TYPE_HEADER});
  host.add_region(s.bare_view3d, {.regiontype = L::kRGN_TYPE_UI});
  s.view3d = host.add_area(s.screen, L::kSPACE_VIEW3D);
  // A non-window region comes first, so the search has to compare region types and cannot simply
  // take the head of the list.
  host.add_region(s.view3d, {.regiontype = L::kRGN_TYPE_TOOLS});
  // The draw rectangle starts non-empty, otherwise emptying it could not be told from leaving it
  // alone.
  s.region = host.add_region(s.view3d, {.regiontype = L::kRGN_TYPE_WINDOW,
                                        .do_draw = do_draw,
                                        .winrct = {0, 99, 0, 49},
                                        .drawrct = {3, 40, 5, 30},
                                        .regiondata = host.make_rv3d()});
  s.later_view3d = host.add_area(s.screen, L::kSPACE_VIEW3D);
  s.later_region = host.add_region(s.later_view3d, {.regiontype = L::kRGN_TYPE_WINDOW});
  // Back to zero before the context is made, so bytes of it that are left unwritten do not hold
  // the sentinel.
  host.set_fill(std::byte{0});
  s.ctx = host.make_context({.screen = s.screen});
  return s;
}

struct DoDrawCase {
  const char* name;
  short before;
  short after;
};
void PrintTo(const DoDrawCase& c, std::ostream* os) { *os << c.name; }

class RedrawTag : public ContextTest, public ::testing::WithParamInterface<DoDrawCase> {};

TEST_P(RedrawTag, SetsDrawClearsPartialAndEmptiesDrawRect) {
  const DoDrawCase& c = GetParam();
  TagScreen s = make_tag_screen(host_, c.before);
  // All snapshots are taken before the call; whatever differs afterwards was written by the
  // tagging.
  const auto outliner = s.outliner.snapshot();
  const auto outliner_region = s.outliner_region.snapshot();
  const auto bare = s.bare_view3d.snapshot();
  const auto view3d = s.view3d.snapshot();
  const auto region = s.region.snapshot();
  const auto later = s.later_view3d.snapshot();
  const auto later_region = s.later_region.snapshot();

  tag_view3d_redraw(s.ctx.as<bContext>());

  // A region that is being drawn must be left completely alone, its draw rectangle included, so
  // that branch allows no exception at all.
  const bool drawing = (c.before & L::kRGN_DRAWING) != 0;
  EXPECT_EQ(s.region.get<short>(L::kARegion_do_draw), c.after);
  if (drawing) {
    EXPECT_TRUE(s.region.unchanged_except(region));
  } else {
    EXPECT_EQ(s.region.get_rect(L::kARegion_drawrct), th::RectI{});
    EXPECT_TRUE(s.region.unchanged_except(region, {kDoDraw, kDrawRct}));
  }
  // The 3D view before it has no window region: it gets a refresh.
  EXPECT_EQ(s.bare_view3d.get<char>(L::kScrArea_do_refresh), 1);
  // Its own regions are not checked here; the area record may differ in the refresh byte alone.
  EXPECT_TRUE(s.bare_view3d.unchanged_except(bare, {kDoRefresh}));
  // At most one region is tagged; other editors and later views stay.
  EXPECT_TRUE(s.outliner.unchanged_except(outliner));
  EXPECT_TRUE(s.outliner_region.unchanged_except(outliner_region));
  EXPECT_TRUE(s.view3d.unchanged_except(view3d));
  EXPECT_TRUE(s.later_view3d.unchanged_except(later));
  EXPECT_TRUE(s.later_region.unchanged_except(later_region));
}

// Traced flags: 0x13 loses 0x02 and 0x10 and keeps 0x01; 0x08 gains 0x01 and becomes 0x09; 0x0120
// becomes 0x0121, so the upper byte of the short survives. 0x17 contains the drawing bit 0x04 and
// therefore stays 0x17, partial bits included.
INSTANTIATE_TEST_SUITE_P(ContextCache, RedrawTag,
                         ::testing::Values(DoDrawCase{"Idle", 0x00, 0x01},
                                           DoDrawCase{"PartialAndNoRebuild", 0x13, 0x01},
                                           DoDrawCase{"PartialOnly", 0x02, 0x01},
                                           DoDrawCase{"OtherBitKept", 0x08, 0x09},
                                           DoDrawCase{"HighBitsKept", 0x0120, 0x0121},
                                           DoDrawCase{"Drawing", 0x04, 0x04},
                                           DoDrawCase{"DrawingWithPartial", 0x17, 0x17}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three ways to find nothing to tag: a context without a screen, a screen whose single area is
// another editor, and a screen without areas. The first and last only have to return.
TEST_F(ContextTest, RedrawTagWithoutScreenOrView3DDoesNothing) {
  tag_view3d_redraw(host_.make_context({}).as<bContext>());

  host_.set_fill(kFill);
  th::Rec screen = host_.make_screen("Empty");
  th::Rec area = host_.add_area(screen, L::kSPACE_NODE);
  th::Rec region = host_.add_region(area, {.regiontype = L::kRGN_TYPE_WINDOW});
  const auto area_before = area.snapshot();
  const auto region_before = region.snapshot();
  tag_view3d_redraw(host_.make_context({.screen = screen}).as<bContext>());
  EXPECT_TRUE(area.unchanged_except(area_before));
  EXPECT_TRUE(region.unchanged_except(region_before));

  th::Rec empty = host_.make_screen("NoAreas");
  tag_view3d_redraw(host_.make_context({.screen = empty}).as<bContext>());
}

// [SECTION] Unlinking the first legacy base

struct UnlinkCase {
  const char* name;
  int bases;
};
void PrintTo(const UnlinkCase& c, std::ostream* os) { *os << c.name; }

class UnlinkFirstBase : public ContextTest, public ::testing::WithParamInterface<UnlinkCase> {};

// Builds a legacy list of c.bases selected objects, runs the export and compares every record with
// its earlier state.
TEST_P(UnlinkFirstBase, TakesOnlyTheFirstOutAndTags) {
  const UnlinkCase& c = GetParam();
  HostFile f = make_host_file(host_);
  std::vector<th::Rec> bases;
  for (int i = 0; i < c.bases; ++i) {
    th::Rec ob = host_.make_object("Cube" + std::to_string(i), L::kOB_MESH);
    bases.push_back(host_.add_legacy_base(f.scene, ob, L::kBASE_SELECTED));
  }
  // The view layers' bases are not the legacy list: they must stay.
  th::Rec layer_base = host_.add_layer_base(f.layer[0], host_.make_object("Kept", L::kOB_MESH));
  // Taken once the list is complete, because appending a base also writes the links of the one
  // before it.
  const auto scene_before = f.scene.snapshot();
  const auto layer_before = f.layer[0].snapshot();
  std::vector<std::vector<std::byte>> bases_before;
  for (const th::Rec& b : bases) bases_before.push_back(b.snapshot());

  UnlinkO(f.c());

  // The list head is embedded in the scene, so its offset is added to the offsets of the two
  // pointers inside it.
  const std::size_t first = L::kScene_base + L::kListBase_first;
  const std::size_t last = L::kScene_base + L::kListBase_last;
  EXPECT_TRUE(f.scene.unchanged_except(scene_before, {{L::kScene_base, L::kListBaseSize}}));
  EXPECT_TRUE(f.layer[0].unchanged_except(layer_before));
  EXPECT_EQ(vp(f.layer[0].get_ptr(L::kViewLayer_object_bases)), layer_base.addr());
  if (c.bases == 0) {
    EXPECT_EQ(f.scene.get_ptr(first), nullptr);
    EXPECT_EQ(f.scene.get_ptr(last), nullptr);
  } else {
    // The unlinked base keeps its links and is not freed.
    EXPECT_TRUE(bases[0].unchanged_except(bases_before[0]));
    // With a single base the removed element was both ends, so both pointers have to become null.
    if (c.bases == 1) {
      EXPECT_EQ(f.scene.get_ptr(first), nullptr);
      EXPECT_EQ(f.scene.get_ptr(last), nullptr);
    } else {
      // With three bases the head moves on to bases[1], while the tail still points at bases[2].
      EXPECT_EQ(vp(f.scene.get_ptr(first)), bases[1].addr());
      EXPECT_EQ(vp(f.scene.get_ptr(last)), bases.back().addr());
      EXPECT_EQ(bases[1].get_ptr(L::kLink_prev), nullptr);
      // Only the 8-byte previous pointer of the new head may change; its next link must survive or
      // the rest of the list is lost.
      EXPECT_TRUE(bases[1].unchanged_except(bases_before[1], {{L::kLink_prev, 8}}));
    }
  }
  // Checked for the empty list too: the redraw tag does not depend on a base having been removed.
  EXPECT_EQ(f.region.get<short>(L::kARegion_do_draw), L::kRGN_DRAW);
}

INSTANTIATE_TEST_SUITE_P(ContextCache, UnlinkFirstBase,
                         ::testing::Values(UnlinkCase{"Empty", 0}, UnlinkCase{"One", 1},
                                           UnlinkCase{"Three", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two halves of the export are independent: a missing scene skips only the unlink, a missing
// screen only the tag.
TEST_F(ContextTest, UnlinkWithoutSceneOrScreenDoesNotCrash) {
  HostFile f = make_host_file(host_);
  th::Rec base = host_.add_legacy_base(f.scene, host_.make_object("Cube", L::kOB_MESH));
  UnlinkO(host_.make_context({.screen = f.screen, .main = f.main}).as<bContext>());
  EXPECT_EQ(vp(f.scene.get_ptr(L::kScene_base)), base.addr());
  EXPECT_EQ(f.region.get<short>(L::kARegion_do_draw), L::kRGN_DRAW);

  // Reading at the offset of the list head gives its first pointer, null once the single base is
  // out.
  UnlinkO(host_.make_context({.main = f.main, .scene = f.scene}).as<bContext>());
  EXPECT_EQ(f.scene.get_ptr(L::kScene_base), nullptr);
}

}  // namespace
}  // namespace context_test
