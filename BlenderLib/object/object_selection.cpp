// Reads bContext.wm.window, .wm.screen, .data.main, .data.scene,
// wmWindow.view_layer_name, Scene.view_layers, ViewLayer.name,
// .object_bases, Base.next, .flag, .object. Writes only the redraw tag of
// the 3D view (through tag_view3d_redraw).
#include "BlenderLib/object/object_selection.h"

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/blender/blenkernel/view_layer.h"
#include "BlenderLib/object/object_base_map.h"
#include "KestoLib/win/report.h"
#include "KestoLib/win/safe_text.h"

namespace {

constexpr int link_object_assert_line = 215;

ViewLayer* window_view_layer(const wmWindow* window, const Scene* scene) {
  return window != nullptr ? view_layer_find_by_name(scene, window->view_layer_name) : nullptr;
}

// The Base that decides whether ob (met through base in the walked layer)
// is selected, while the cached scene and layer are the window's: the map's
// value. An object the map does not know, or knows as not found, is judged
// by its own Base while the walked layer is still the cached one; a map
// filled before the object joined the layer must not hide it.
Base* selection_base_from_map(bContext* ctx, Scene* scene, Object* ob, Base* base, const ViewLayer* walked) {
  if (Mo物baceG.empty() || Mo物baceG.find(scene) == Mo物baceG.end()) object_base_map_refill(ctx, false);
  const ObjectBaseMap& inner = Mo物baceG[scene];
  const auto it = inner.find(ob);
  if (it != inner.end() && it->second != nullptr) return it->second;
  return walked == context_cache.view_layer ? base : nullptr;
}

// The window shows another layer than the cached one: its bases replace the
// map's, and it becomes the cached layer.
Base* selection_base_from_layer(Scene* scene, ViewLayer* layer, const Object* ob) {
  ObjectBaseMap& inner = Mo物baceG[scene];
  Base* chosen = nullptr;
  for (auto* base = static_cast<Base*>(layer->object_bases.first); base != nullptr; base = base->next) {
    inner[base->object] = base;
    if (chosen == nullptr && base->object == ob) chosen = base;
  }
  context_cache.view_layer = layer;
  context_cache.scene = scene;
  return chosen;
}

}  // namespace

std::vector<Object*> object_collect_selected(bContext* ctx) {
  std::vector<Object*> selected;
  // The refresh comes before the cached Main is set: it tells a new file by
  // the old Main and then drops the old file's 3D view.
  context_cache_refresh_if_new_scene(ctx);
  context_cache.main = ctx->data.main;
  if (context_cache.window == nullptr) context_cache.window = ctx->wm.window;
  context_cache.view_layer = window_view_layer(context_cache.window, context_cache.scene);
  // The walk keeps its own layer: the cached one may be replaced below.
  const ViewLayer* walked = context_cache.view_layer;
  if (walked == nullptr) return selected;

  Scene* scene = ctx->data.scene;
  for (auto* base = static_cast<Base*>(walked->object_bases.first); base != nullptr; base = base->next) {
    Object* ob = base->object;
    context_cache.window = ctx->wm.window;
    ViewLayer* window_layer = window_view_layer(context_cache.window, scene);
    Base* chosen = nullptr;
    if (context_cache.scene == scene && window_layer == context_cache.view_layer) {
      chosen = selection_base_from_map(ctx, scene, ob, base, walked);
    } else if (window_layer != nullptr) {
      chosen = selection_base_from_layer(scene, window_layer, ob);
    }
    // No window: no layer of the context to judge the object by.
    if (chosen != nullptr && (chosen->flag & BASE_SELECTED) != 0) selected.push_back(ob);
  }
  return selected;
}

void object_link_scene(bContext* ctx, Object* ob, std::int64_t skip_cache) {
  if (ob == nullptr) {
    report_assert_failure("__", "◆", "o 二二 NULL", link_object_assert_line, U8("LinkO"), "scene0", nullptr);
    return;
  }
  if (skip_cache == 0) object_base_map_ensure_scene(ctx->data.scene);
  tag_view3d_redraw(ctx);
}
