// The context cache and its exports: when a refresh happens, what it takes
// from the context, the 3D-view search, the window's view layer, and the
// cached 3D view across file loads.
#include <gtest/gtest.h>

#include <ostream>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/blender/blenkernel/exports.h"
#include "tests/blender/context_fixture.h"

namespace context_test {
namespace {

using CacheRefresh = ContextTest;

// Drives the exports that keep one global record of the host's current file, scene, window, view
// layer and 3D view, and checks what that record holds after each call. A test builds host
// records, wraps them in a context, calls iDiffMain, iDiffScene, SetMain or b凷rv3d, and compares
// the fields of context_cache by address. iDiffMain and iDiffScene refresh when the Main or scene
// differs from the cached one and report it in their return value; SetMain refreshes without
// clearing the settings group. All tests share the one global cache, so each relies on the fixture
// resetting it, and the order of calls within a test decides what counts as a change.
TEST_F(CacheRefresh, DiffMainRefreshesOncePerFile) {
  HostFile a = make_host_file(host_);
  EXPECT_EQ(iDiffMain(a.c()), 1);
  EXPECT_EQ(vp(context_cache.main), a.main.addr());
  EXPECT_EQ(vp(context_cache.scene), a.scene.addr());
  EXPECT_EQ(vp(context_cache.window), a.window.addr());
  EXPECT_EQ(vp(context_cache.view_layer), a.layer[1].addr());
  EXPECT_EQ(vp(context_cache.view3d_region), a.region.addr());
  EXPECT_EQ(vp(context_cache.rv3d), a.rv3d.addr());
  EXPECT_EQ(vp(context_cache.context), a.ctx.addr());

  th::Rec group = host_.make_idprop_group("ppTarnixS");
  // Put into the cache by hand as a marker: it survives a call that finds the same Main and is
  // cleared by one that finds a new Main.
  context_cache.settings_group = group.as<IDProperty>();
  EXPECT_EQ(iDiffMain(a.c()), 0);
  EXPECT_EQ(vp(context_cache.settings_group), group.addr());

  // The host loaded another file: a new Main behind a new context.
  HostFile b = make_host_file(host_, "View Layer");
  // The new window names "View Layer" where the first named "Layer B", so the layer index expected
  // goes from 1 to 0. A layer kept from the old file would show.
  EXPECT_EQ(iDiffMain(b.c()), 1);
  EXPECT_EQ(context_cache.settings_group, nullptr);
  EXPECT_EQ(vp(context_cache.main), b.main.addr());
  EXPECT_EQ(vp(context_cache.view_layer), b.layer[0].addr());
  EXPECT_EQ(vp(context_cache.view3d_region), b.region.addr());
  EXPECT_EQ(vp(context_cache.context), b.ctx.addr());
}

// Three answers: -1 when no scene was cached before, 0 when the scene is the cached one, 1 when it
// replaced another. Both nonzero answers come with a refresh.
TEST_F(CacheRefresh, DiffSceneTellsWhetherASceneWasCached) {
  HostFile f = make_host_file(host_);
  EXPECT_EQ(iDiffScene(f.c()), -1);
  EXPECT_EQ(vp(context_cache.scene), f.scene.addr());
  EXPECT_EQ(iDiffScene(f.c()), 0);

  // The user switches to another scene of the same file.
  th::Rec other = host_.add_scene(f.main, "Other");
  // Has the same name as a layer of the first scene, and the window still shows "Layer B". The
  // lookup must search the new scene's own layers to find this one.
  th::Rec other_layer = host_.add_view_layer(other, "Layer B");
  th::Rec ctx2 = host_.make_context(
      {.window = f.window, .screen = f.screen, .main = f.main, .scene = other});
  EXPECT_EQ(iDiffScene(ctx2.as<bContext>()), 1);
  EXPECT_EQ(vp(context_cache.scene), other.addr());
  EXPECT_EQ(vp(context_cache.view_layer), other_layer.addr());
  EXPECT_EQ(vp(context_cache.context), ctx2.addr());
}

// The counterpart of iDiffMain on a new file. SetMain takes over Main, scene, window, view layer
// and 3D view, yet leaves the settings group and the cached context of the earlier call, so
// afterwards the context can belong to another file than the Main.
TEST_F(CacheRefresh, SetMainKeepsSettingsGroupAndContext) {
  HostFile a = make_host_file(host_);
  ASSERT_EQ(iDiffMain(a.c()), 1);
  th::Rec group = host_.make_idprop_group("ppTarnixS");
  context_cache.settings_group = group.as<IDProperty>();

  HostFile b = make_host_file(host_, "Layer C");
  SetMain(b.c());
  EXPECT_EQ(vp(context_cache.settings_group), group.addr());
  EXPECT_EQ(vp(context_cache.context), a.ctx.addr());
  EXPECT_EQ(vp(context_cache.main), b.main.addr());
  EXPECT_EQ(vp(context_cache.scene), b.scene.addr());
  EXPECT_EQ(vp(context_cache.window), b.window.addr());
  EXPECT_EQ(vp(context_cache.view_layer), b.layer[2].addr());
  EXPECT_EQ(vp(context_cache.view3d_region), b.region.addr());
}

TEST_F(CacheRefresh, NodeEditorFieldsSurviveARefreshOfTheSameFile) {
  HostFile f = make_host_file(host_);
  ASSERT_EQ(iDiffMain(f.c()), 1);
  th::Rec node_area = host_.add_area(f.screen, L::kSPACE_NODE);
  th::Rec node_region = host_.add_region(node_area, {});
  // No call in this test fills the node fields, so they are set directly. node_v2d is an address
  // inside the region's own memory and is valid just as long as the region is.
  context_cache.node_region = node_region.as<ARegion>();
  context_cache.node_v2d = reinterpret_cast<View2D*>(node_region.p + L::kARegion_v2d);
  // The scene is unchanged, so this call has nothing to refresh. SetMain on the next line does go
  // through the fields, with the same Main, and that must not clear the node pair.
  EXPECT_EQ(iDiffScene(f.c()), 0);
  SetMain(f.c());
  EXPECT_EQ(vp(context_cache.node_region), node_region.addr());
  EXPECT_EQ(vp(context_cache.node_v2d), node_region.p + L::kARegion_v2d);

  // After a file load they would point into the old file's freed screen.
  HostFile other = make_host_file(host_);
  EXPECT_EQ(iDiffMain(other.c()), 1);
  EXPECT_EQ(context_cache.node_region, nullptr);
  EXPECT_EQ(context_cache.node_v2d, nullptr);
}

// [SECTION] 3D-view search

TEST_F(CacheRefresh, TakesFirstView3DAreaThatHasAWindowRegion) {
  // The order in which areas are added is the test. The outliner has a window region but the wrong
  // space type, the first 3D view has the right type but no window region, the second has both,
  // and the third would win if the search ran on to the last match.
  th::Rec main = host_.make_main();
  th::Rec scene = host_.add_scene(main, "Scene");
  th::Rec screen = host_.make_screen("Layout");
  // A window region of another editor, then a 3D view with only header and
  // tool regions, then the 3D view with a window region, then one more.
  th::Rec outliner = host_.add_area(screen, L::kSPACE_OUTLINER);
  host_.add_region(outliner, {.regiontype = L::kRGN_TYPE_WINDOW});
  th::Rec first = host_.add_area(screen, L::kSPACE_VIEW3D);
  host_.add_region(first, {.regiontype = L::kRGN_TYPE_HEADER});
  host_.add_region(first, {.regiontype = L::kRGN_TYPE_TOOLS});
  th::Rec second = host_.add_area(screen, L::kSPACE_VIEW3D);
  th::Rec rv3d = host_.make_rv3d();
  host_.add_region(second, {.regiontype = L::kRGN_TYPE_HEADER});
  th::Rec wanted = host_.add_region(second, {.regiontype = L::kRGN_TYPE_WINDOW, .regiondata = rv3d});
  th::Rec third = host_.add_area(screen, L::kSPACE_VIEW3D);
  host_.add_region(third, {.regiontype = L::kRGN_TYPE_WINDOW, .regiondata = host_.make_rv3d()});
  // No window is given: the 3D view is found through the screen alone.
  th::Rec ctx = host_.make_context({.screen = screen, .main = main, .scene = scene});

  EXPECT_EQ(iDiffMain(ctx.as<bContext>()), 1);
  EXPECT_EQ(vp(context_cache.view3d_region), wanted.addr());
  // Comes from the chosen region's regiondata, so region and view data must belong together.
  EXPECT_EQ(vp(context_cache.rv3d), rv3d.addr());
}

// [SECTION] The window's view layer

struct LayerCase {
  const char* name;
  const char* window_layer;  // nullptr: the context has no window
  int expected;              // index among the three layers, -1: none
};
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class WindowViewLayer : public ContextTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(WindowViewLayer, IsFoundByName) {
  const LayerCase& c = GetParam();
  // A case without a window still gets a file, with an empty layer name; its window is simply left
  // out of the context made next.
  HostFile f = make_host_file(host_, c.window_layer != nullptr ? c.window_layer : "");
  th::Rec ctx = host_.make_context({.window = c.window_layer != nullptr ? f.window : th::Rec{},
                                    .screen = f.screen, .main = f.main, .scene = f.scene});
  // The return value doesn't matter here. The Main is new to the reset cache, so the call
  // refreshes and looks the layer up.
  iDiffMain(ctx.as<bContext>());
  if (c.expected < 0) {
    EXPECT_EQ(context_cache.view_layer, nullptr);
  } else {
    EXPECT_EQ(vp(context_cache.view_layer), f.layer[c.expected].addr());
  }
}

// The name has to match as a whole and in case. "Layer" is the start of two layer names and "Layer
// BB" begins with one, yet neither may match. An empty name finds nothing because no layer is
// called that, and a missing window ends in null as well.
INSTANTIATE_TEST_SUITE_P(
    ContextCache, WindowViewLayer,
    ::testing::Values(LayerCase{"First", "View Layer", 0}, LayerCase{"Second", "Layer B", 1},
                      LayerCase{"Third", "Layer C", 2}, LayerCase{"NoMatch", "Layer D", -1},
                      LayerCase{"PrefixIsNoMatch", "Layer", -1},
                      LayerCase{"LongerIsNoMatch", "Layer BB", -1},
                      LayerCase{"CaseCounts", "layer b", -1}, LayerCase{"Empty", "", -1},
                      LayerCase{"NoWindow", nullptr, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CacheRefresh, ViewLayerNameCompareStopsAtTheFieldEnd) {
  // Both names fill their 64 bytes without a terminator. The window's field
  // is followed by 'y' bytes, the layer's by its flag (0): a compare that ran
  // past the fields would see them differ.
  host_.set_fill(std::byte{'y'});
  // Made while the fill is 'y', which puts those bytes behind its name field. The fill goes back
  // to 0 before the layers are made, so swapping these steps would make the bytes behind both
  // names equal and the test would prove nothing.
  th::Rec window = host_.make_window("");
  host_.set_fill(std::byte{0});
  std::memset(window.p + L::kwmWindow_view_layer_name, 'x', L::kwmWindow_view_layer_name_size);
  th::Rec main = host_.make_main();
  th::Rec scene = host_.add_scene(main, "Scene");
  // A near miss placed ahead of the right layer: 63 equal bytes, then a terminator where the
  // window's name has another 'x'. A compare that left out the last byte would stop here.
  host_.add_view_layer(scene, std::string(63, 'x'));
  th::Rec full = host_.add_view_layer(scene, "");
  std::memset(full.p + L::kViewLayer_name, 'x', L::kViewLayer_name_size);
  // Makes sure of the test's premise, that the bytes after the layer's name differ from the 'y'
  // bytes after the window's.
  ASSERT_EQ(full.get<short>(L::kViewLayer_flag), 0);
  th::Rec ctx = host_.make_context({.window = window, .main = main, .scene = scene});
  iDiffMain(ctx.as<bContext>());
  EXPECT_EQ(vp(context_cache.view_layer), full.addr());
}

TEST_F(CacheRefresh, SceneWithoutViewLayersOrNoSceneGivesNoLayer) {
  HostFile f = make_host_file(host_);
  th::Rec bare = host_.add_scene(f.main, "Bare");
  th::Rec ctx = host_.make_context(
      {.window = f.window, .screen = f.screen, .main = f.main, .scene = bare});
  // -1, since this is the first scene the cache sees. The scene is taken even though it has no
  // layers, and just the layer stays null.
  EXPECT_EQ(iDiffScene(ctx.as<bContext>()), -1);
  EXPECT_EQ(vp(context_cache.scene), bare.addr());
  EXPECT_EQ(context_cache.view_layer, nullptr);

  // A context without a scene: nothing to compare with, so every call
  // refreshes and tells that no scene had been cached.
  th::Rec no_scene = host_.make_context({.window = f.window, .screen = f.screen, .main = f.main});
  // The cached scene is still "Bare", so going to no scene counts as a change and gives 1. That
  // call leaves null in the cache, which is why the same call gives -1 further down.
  EXPECT_EQ(iDiffScene(no_scene.as<bContext>()), 1);
  EXPECT_EQ(context_cache.scene, nullptr);
  EXPECT_EQ(context_cache.view_layer, nullptr);
  EXPECT_EQ(iDiffScene(no_scene.as<bContext>()), -1);
  // A missing scene doesn't stop the rest of the refresh: the 3D view is still found through the
  // screen.
  EXPECT_EQ(vp(context_cache.view3d_region), f.region.addr());
}

// [SECTION] The cached 3D view across file loads

TEST_F(CacheRefresh, SameFileWithoutView3DKeepsTheCachedRegion) {
  HostFile f = make_host_file(host_);
  ASSERT_EQ(iDiffMain(f.c()), 1);
  // Another workspace of the same file, without a 3D view; then no screen.
  th::Rec screen = host_.make_screen("Shading");
  host_.add_region(host_.add_area(screen, L::kSPACE_OUTLINER), {});
  th::Rec other_scene = host_.add_scene(f.main, "Other");
  th::Rec ctx2 = host_.make_context(
      {.window = f.window, .screen = screen, .main = f.main, .scene = other_scene});
  // The scene differs, so a refresh does take place, but the Main is the same and the search finds
  // no 3D view. The earlier region is then kept, as its file is still loaded.
  EXPECT_EQ(iDiffScene(ctx2.as<bContext>()), 1);
  EXPECT_EQ(vp(context_cache.view3d_region), f.region.addr());
  EXPECT_EQ(vp(context_cache.rv3d), f.rv3d.addr());
  th::Rec ctx3 = host_.make_context({.window = f.window, .main = f.main, .scene = f.scene});
  // The same rule by the other way in, now with no screen to search at all.
  SetMain(ctx3.as<bContext>());
  EXPECT_EQ(vp(context_cache.view3d_region), f.region.addr());
  EXPECT_EQ(vp(context_cache.rv3d), f.rv3d.addr());
}

struct FileLoadCase {
  const char* name;
  bool has_screen;
  bool through_set_main;
};
void PrintTo(const FileLoadCase& c, std::ostream* os) { *os << c.name; }

class FileLoadWithoutView3D : public ContextTest,
                              public ::testing::WithParamInterface<FileLoadCase> {};

// A new Main means the old region belongs to a file that is gone, so a search without a result
// must leave null, not the earlier find. With the same Main the earlier region would stay.
TEST_P(FileLoadWithoutView3D, DropsTheOldFilesRegion) {
  const FileLoadCase& c = GetParam();
  HostFile old_file = make_host_file(host_);
  ASSERT_EQ(iDiffMain(old_file.c()), 1);
  // Without a region in the cache beforehand, the null checks at the end would pass with nothing
  // having been dropped.
  ASSERT_NE(context_cache.view3d_region, nullptr);

  th::Rec main = host_.make_main();
  th::Rec scene = host_.add_scene(main, "Scene");
  th::Rec screen = host_.make_screen("Scripting");
  // Gives the screen an area of another type, so the search has something to go through and turn
  // down.
  host_.add_region(host_.add_area(screen, L::kSPACE_PROPERTIES), {});
  th::Rec ctx = host_.make_context(
      {.screen = c.has_screen ? screen : th::Rec{}, .main = main, .scene = scene});
  if (c.through_set_main) {
    SetMain(ctx.as<bContext>());
  } else {
    EXPECT_EQ(iDiffMain(ctx.as<bContext>()), 1);
  }
  EXPECT_EQ(vp(context_cache.main), main.addr());
  EXPECT_EQ(context_cache.view3d_region, nullptr);
  EXPECT_EQ(context_cache.rv3d, nullptr);
  // With nothing cached this call searches again by itself, finds no 3D view and returns 0. It
  // would return 1 if an old region were still held.
  EXPECT_EQ(b凷rv3d(ctx.as<bContext>(), 0), 0);
}

// Both ways of refreshing, each with a screen that has no 3D view and with no screen.
INSTANTIATE_TEST_SUITE_P(ContextCache, FileLoadWithoutView3D,
                         ::testing::Values(FileLoadCase{"DiffMain", true, false},
                                           FileLoadCase{"DiffMainNoScreen", false, false},
                                           FileLoadCase{"SetMain", true, true},
                                           FileLoadCase{"SetMainNoScreen", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Ensuring the 3D view

enum class Region { None, Old, New };

struct EnsureCase {
  const char* name;
  bool cached_before;   // a region from an earlier search
  bool has_screen;
  bool screen_has_view3d;
  int refresh_window;
  int result;
  Region region;        // what is cached afterwards
  bool window_from_ctx;  // the cached window is the context's afterwards
};
void PrintTo(const EnsureCase& c, std::ostream* os) { *os << c.name; }

class EnsureView3D : public ContextTest, public ::testing::WithParamInterface<EnsureCase> {};

// The result is 1 when a region is cached after the call, be it old or new. A true refresh_window
// takes the context's window and searches again; a false one searches only if no region is cached
// and leaves the window alone. A search that finds nothing keeps what was there.
TEST_P(EnsureView3D, FollowsTheCachingRules) {
  const EnsureCase& c = GetParam();
  HostFile old_file = make_host_file(host_);
  if (c.cached_before) {
    ASSERT_EQ(iDiffMain(old_file.c()), 1);
  } else {
    // Sets just the window, leaving the region empty, so the last check can tell a kept window
    // from a replaced one in these cases too.
    context_cache.window = old_file.window.as<wmWindow>();
  }
  th::Rec window = host_.make_window("View Layer");
  th::Rec screen = host_.make_screen("New");
  th::Rec rv3d = host_.make_rv3d();
  // The region added next is a window region with view data in either case. In a node editor it
  // must still be ignored, so the area's type decides.
  th::Rec area = host_.add_area(screen, c.screen_has_view3d ? L::kSPACE_VIEW3D : L::kSPACE_NODE);
  th::Rec region = host_.add_region(area, {.regiontype = L::kRGN_TYPE_WINDOW, .regiondata = rv3d});
  // Main and scene are those of the old file, so the old region remains valid and may be kept.
  th::Rec ctx = host_.make_context({.window = window, .screen = c.has_screen ? screen : th::Rec{},
                                    .main = old_file.main, .scene = old_file.scene});

  EXPECT_EQ(b凷rv3d(ctx.as<bContext>(), c.refresh_window), c.result);
  switch (c.region) {
    case Region::None:
      EXPECT_EQ(context_cache.view3d_region, nullptr);
      EXPECT_EQ(context_cache.rv3d, nullptr);
      break;
    case Region::Old:
      EXPECT_EQ(vp(context_cache.view3d_region), old_file.region.addr());
      EXPECT_EQ(vp(context_cache.rv3d), old_file.rv3d.addr());
      break;
    case Region::New:
      EXPECT_EQ(vp(context_cache.view3d_region), region.addr());
      EXPECT_EQ(vp(context_cache.rv3d), rv3d.addr());
      break;
  }
  EXPECT_EQ(vp(context_cache.window), c.window_from_ctx ? window.addr() : old_file.window.addr());
}

// 0x100 has a low byte of 0 and behaves like 0: the old region and window stay. 0x201 has a low
// byte of 1 and behaves like 1: the new region and the context's window are taken.
// "NoneCachedNoView3D" shows that the window is taken over even when the search fails and the
// result is 0.
INSTANTIATE_TEST_SUITE_P(
    ContextCache, EnsureView3D,
    ::testing::Values(
        EnsureCase{"CachedNoRefreshDoesNotLook", true, true, true, 0, 1, Region::Old, false},
        EnsureCase{"CachedRefreshTakesNewRegion", true, true, true, 1, 1, Region::New, true},
        EnsureCase{"CachedRefreshNoView3DKeeps", true, true, false, 1, 1, Region::Old, true},
        EnsureCase{"CachedRefreshNoScreenKeeps", true, false, false, 1, 1, Region::Old, true},
        EnsureCase{"NoneCachedFinds", false, true, true, 0, 1, Region::New, false},
        EnsureCase{"NoneCachedNoView3D", false, true, false, 1, 0, Region::None, true},
        EnsureCase{"NoneCachedNoScreen", false, false, false, 0, 0, Region::None, false},
        // Only the low byte of the bool counts.
        EnsureCase{"HighByteIsFalse", true, true, true, 0x100, 1, Region::Old, false},
        EnsureCase{"LowByteIsTrue", true, true, true, 0x201, 1, Region::New, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CacheRefresh, EmptyContextDoesNotCrash) {
  th::Rec ctx = host_.make_context({});
  // The context's Main is null and so is the cached one, so they count as equal and the answer is
  // 0, not a refresh.
  EXPECT_EQ(iDiffMain(ctx.as<bContext>()), 0);
  // A null scene never counts as cached, so this call does refresh. It is the one that stores the
  // context checked at the end, as SetMain leaves that field alone.
  EXPECT_EQ(iDiffScene(ctx.as<bContext>()), -1);
  SetMain(ctx.as<bContext>());
  EXPECT_EQ(b凷rv3d(ctx.as<bContext>(), 1), 0);
  UnlinkO(ctx.as<bContext>());
  EXPECT_EQ(context_cache.window, nullptr);
  EXPECT_EQ(context_cache.view_layer, nullptr);
  EXPECT_EQ(vp(context_cache.context), ctx.addr());
}

}  // namespace
}  // namespace context_test
