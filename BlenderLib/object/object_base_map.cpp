// Reads bContext.wm.window, .data.main, .data.scene, wmWindow.view_layer_name,
// Main.scenes, Scene.id.next, .view_layers, ViewLayer.next, .name, .flag,
// .object_bases, Base.next, .object. Writes no host record.
#include "BlenderLib/object/object_base_map.h"

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/blender/blenkernel/view_layer.h"
#include "KestoLib/module_init.h"

SceneObjectBaseMap Mo物baceG TARNIX_INIT_HOST;

namespace {

Scene* scene_next(const Scene* scene) { return static_cast<Scene*>(scene->id.next); }

Scene* main_first_scene(const Main* main) {
  return main != nullptr ? static_cast<Scene*>(main->scenes.first) : nullptr;
}

// The first match in the default view layers of the scenes of main other
// than skip, in list order.
Base* find_base_in_other_scenes(const Main* main, const Scene* skip, const Object* ob) {
  for (Scene* scene = main_first_scene(main); scene != nullptr; scene = scene_next(scene)) {
    if (scene == skip) continue;
    if (Base* base = view_layer_find_object_base(BKE_view_layer_default_view(scene), ob)) return base;
  }
  return nullptr;
}

}  // namespace

ViewLayer* object_standing_view_layer(Scene* scene) {
  if (scene == context_cache.scene && context_cache.view_layer != nullptr) return context_cache.view_layer;
  return BKE_view_layer_default_view(scene);
}

Base* view_layer_find_object_base(const ViewLayer* layer, const Object* ob) {
  if (layer == nullptr) return nullptr;
  for (auto* base = static_cast<Base*>(layer->object_bases.first); base != nullptr; base = base->next) {
    if (base->object == ob) return base;
  }
  return nullptr;
}

Base*& object_base_slot(Scene* scene, Object* ob) { return Mo物baceG[scene][ob]; }

Base* find_object_base(Scene* scene, Object* ob) {
  Base*& slot = object_base_slot(scene, ob);
  if (slot != nullptr) return slot;
  Base* found = view_layer_find_object_base(BKE_view_layer_default_view(scene), ob);
  if (found == nullptr && context_cache.context != nullptr) {
    // The Main is read from the cached context only: storing it would hide
    // a file change from the exports that compare Main addresses.
    found = find_base_in_other_scenes(context_cache.context->data.main, scene, ob);
  }
  // No map insertion happened since the slot was taken: the reference holds.
  slot = found;
  return found;
}

void fill_object_base_map(BaseMapFill mode) {
  for (Scene* scene = main_first_scene(context_cache.main); scene != nullptr; scene = scene_next(scene)) {
    ViewLayer* layer = object_standing_view_layer(scene);
    ObjectBaseMap& inner = Mo物baceG[scene];
    if (layer == nullptr) continue;
    for (auto* base = static_cast<Base*>(layer->object_bases.first); base != nullptr; base = base->next) {
      if (mode == BaseMapFill::replace) {
        inner[base->object] = base;
      } else {
        inner.try_emplace(base->object, base);
      }
    }
  }
}

void object_base_map_prepare_cache(bContext* ctx) {
  context_cache_refresh_if_new_scene(ctx);
  if (context_cache.window == nullptr) context_cache.window = ctx->wm.window;
  context_cache.view_layer =
      context_cache.window != nullptr
          ? view_layer_find_by_name(context_cache.scene, context_cache.window->view_layer_name)
          : nullptr;
  context_cache.main = ctx->data.main;
}

void object_base_map_refill(bContext* ctx, bool clear_first) {
  if (clear_first) Mo物baceG.clear();
  object_base_map_prepare_cache(ctx);
  fill_object_base_map(clear_first ? BaseMapFill::replace : BaseMapFill::keep_first);
  context_cache_fill(ctx);
}

void object_base_map_refill_unless_known(bContext* ctx, Object* ob) {
  const ObjectBaseMap& inner = Mo物baceG[ctx->data.scene];
  if (inner.find(ob) != inner.end()) return;
  object_base_map_refill(ctx, true);
}

void object_base_map_ensure_scene(Scene* scene) { Mo物baceG.try_emplace(scene); }
