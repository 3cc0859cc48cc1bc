// Reads bContext.wm.window, .wm.screen, .data.main, .data.scene,
// wmWindow.view_layer_name, bScreen.areabase, ScrArea.next, .spacetype,
// .regionbase, ARegion.next, .regiontype, .do_draw, .regiondata and
// Scene.base; writes ScrArea.do_refresh, ARegion.do_draw, ARegion.drawrct
// and the links of Scene.base. Nothing else of the host is touched.
#include "BlenderLib/blender/blenkernel/context_cache.h"

#include "BlenderLib/blender/blenkernel/view_layer.h"
#include "BlenderLib/blender/blenlib/listbase.h"
#include "BlenderLib/blender/dna/dna_constants.h"

constinit ContextCache context_cache{};

namespace {

ARegion* area_window_region(const ScrArea* area) {
  for (auto* region = static_cast<ARegion*>(area->regionbase.first); region != nullptr;
       region = region->next) {
    if (region->regiontype == RGN_TYPE_WINDOW) return region;
  }
  return nullptr;
}

void cache_store_view3d(ARegion* region) {
  context_cache.view3d_region = region;
  context_cache.rv3d = static_cast<RegionView3D*>(region->regiondata);
}

}  // namespace

ARegion* context_find_view3d_region(const bScreen* screen) {
  if (screen == nullptr) return nullptr;
  for (auto* area = static_cast<ScrArea*>(screen->areabase.first); area != nullptr;
       area = area->next) {
    if (area->spacetype != SPACE_VIEW3D) continue;
    if (ARegion* region = area_window_region(area)) return region;
  }
  return nullptr;
}

void context_cache_fill(bContext* ctx) {
  // A different Main means a file load: the old file's screens are freed.
  const bool new_file = ctx->data.main != context_cache.main;
  context_cache.main = ctx->data.main;
  context_cache.scene = ctx->data.scene;
  context_cache.window = ctx->wm.window;
  context_cache.view_layer =
      context_cache.window != nullptr
          ? view_layer_find_by_name(context_cache.scene, context_cache.window->view_layer_name)
          : nullptr;
  if (new_file) {
    // The node editor is found again by the node-view export; the old
    // file's region is freed with its screen.
    context_cache.node_region = nullptr;
    context_cache.node_v2d = nullptr;
  }
  if (ARegion* region = context_find_view3d_region(ctx->wm.screen)) {
    cache_store_view3d(region);
  } else if (new_file) {
    // Within one file a view that is gone for a moment (another workspace)
    // keeps the last region; across files it would point into freed memory.
    context_cache.view3d_region = nullptr;
    context_cache.rv3d = nullptr;
  }
}

void refresh_context_cache(bContext* ctx) {
  context_cache.settings_group = nullptr;
  context_cache_fill(ctx);
  context_cache.context = ctx;
}

void tag_view3d_redraw(bContext* ctx) {
  bScreen* screen = ctx->wm.screen;
  if (screen == nullptr) return;
  for (auto* area = static_cast<ScrArea*>(screen->areabase.first); area != nullptr;
       area = area->next) {
    if (area->spacetype != SPACE_VIEW3D) continue;
    ARegion* region = area_window_region(area);
    if (region == nullptr) {
      area->do_refresh = 1;
      continue;
    }
    // A region being drawn now must not be re-tagged: the host clears its
    // flags when the draw ends.
    if ((region->do_draw & RGN_DRAWING) == 0) {
      region->do_draw = static_cast<short>(
          (region->do_draw & ~(RGN_DRAW_PARTIAL | RGN_DRAW_NO_REBUILD)) | RGN_DRAW);
      region->drawrct = rcti{0, 0, 0, 0};
    }
    return;
  }
}

int context_cache_refresh_if_new_main(bContext* ctx) {
  if (ctx->data.main == context_cache.main) return 0;
  refresh_context_cache(ctx);
  return 1;
}

int context_cache_refresh_if_new_scene(bContext* ctx) {
  if (context_cache.scene != nullptr && context_cache.scene == ctx->data.scene) return 0;
  const bool had_scene = context_cache.scene != nullptr;
  refresh_context_cache(ctx);
  return had_scene ? 1 : -1;
}

bool context_cache_ensure_view3d(bContext* ctx, bool refresh_window) {
  if (!refresh_window && context_cache.view3d_region != nullptr) return true;
  if (refresh_window) context_cache.window = ctx->wm.window;
  if (ARegion* region = context_find_view3d_region(ctx->wm.screen)) {
    cache_store_view3d(region);
    return true;
  }
  return context_cache.view3d_region != nullptr;
}

void context_unlink_first_base(bContext* ctx) {
  if (Scene* scene = ctx->data.scene) {
    if (scene->base.first != nullptr) listbase_unlink(&scene->base, scene->base.first);
  }
  tag_view3d_redraw(ctx);
}
