// Reads bContext.wm.screen, bScreen.areabase, ScrArea.next, .spacetype,
// .spacedata, .regionbase, SpaceNode.next, .spacetype, .nodetree,
// .tree_idname, bNodeTree.idname, ARegion.next, .regiontype, .v2d and
// View2D.cur, .mask; writes no host record.
#include "BlenderLib/view/node_view.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/blender/dna/dna_constants.h"
#include "KestoLib/module_init.h"
#include "KestoLib/win/report.h"
#include "KestoLib/win/safe_text.h"

std::unordered_map<ARegion*, NodeEditorView> node_editor_map TARNIX_INIT_HOST;

namespace {

// Truncates toward zero; a value an int cannot hold (NaN included) gives
// the lowest int, as the host's own conversion does, without the undefined
// conversion.
int view2d_to_int(float v) {
  if (v >= -2147483648.0f && v < 2147483648.0f) return static_cast<int>(v);
  return INT_MIN;
}

float view2d_mask_pixel(int min, int max, float f) {
  const auto extent = static_cast<float>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
  return static_cast<float>(min) + f * extent;
}

const ARegion* node_view_window_region(const ScrArea* area) {
  for (auto* region = static_cast<const ARegion*>(area->regionbase.first); region != nullptr;
       region = region->next) {
    if (region->regiontype == RGN_TYPE_WINDOW) return region;
  }
  return nullptr;
}

}  // namespace

// Texts of the host's char[64] fields compared within the field.
bool node_view_is_custom_tree(const char idname[64]) {
  return std::strncmp(idname, node_view_tree_idname, 64) == 0;
}

bool node_view_shows_custom_tree(const SpaceNode* space) {
  return space->spacetype == SPACE_NODE && node_view_is_custom_tree(space->tree_idname) &&
         space->nodetree != nullptr && node_view_is_custom_tree(space->nodetree->idname);
}

void view2d_point_to_region(const View2D* v2d, float x, float y, int clip, int out[2]) {
  const float fx = (x - v2d->cur.xmin) / (v2d->cur.xmax - v2d->cur.xmin);
  const float fy = (y - v2d->cur.ymin) / (v2d->cur.ymax - v2d->cur.ymin);
  if (clip != 0 && !(fx >= 0.0f && fx <= 1.0f && fy >= 0.0f && fy <= 1.0f)) {
    out[0] = V2D_IS_CLIPPED;
    out[1] = V2D_IS_CLIPPED;
    return;
  }
  out[0] = view2d_to_int(view2d_mask_pixel(v2d->mask.xmin, v2d->mask.xmax, fx));
  out[1] = view2d_to_int(view2d_mask_pixel(v2d->mask.ymin, v2d->mask.ymax, fy));
}

void node_view_load(bContext* ctx, bool force) {
  if (!force && context_cache.node_region != nullptr && context_cache.node_v2d != nullptr) return;
  node_editor_map.clear();
  const bScreen* screen = ctx->wm.screen;
  if (screen == nullptr) {
    report_assert_failure("__", "◆", "screen 二二 NULL", 135, U8("Δ载入v2dLIB"), "BlenderLib/global/CLIB_global",
                          nullptr);
    return;
  }
  for (auto* area = static_cast<const ScrArea*>(screen->areabase.first); area != nullptr; area = area->next) {
    if (area->spacetype != SPACE_NODE) continue;
    // The active space and the inactive ones the area keeps.
    for (auto* space = static_cast<const SpaceNode*>(area->spacedata.first); space != nullptr;
         space = space->next) {
      if (!node_view_shows_custom_tree(space)) continue;
      auto* region = const_cast<ARegion*>(node_view_window_region(area));
      if (region == nullptr) continue;
      // The first editor found stays cached, also across forced reloads.
      if (context_cache.node_region == nullptr) context_cache.node_region = region;
      if (context_cache.node_v2d == nullptr) context_cache.node_v2d = &context_cache.node_region->v2d;
      node_editor_map[region] = NodeEditorView{space->nodetree, {}};
    }
  }
}
