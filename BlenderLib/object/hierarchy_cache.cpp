// Reads bContext.wm.window, .data.main, .data.scene, wmWindow.view_layer_name,
// Main.scenes, Scene.id.next, .view_layers, ViewLayer.next, .name, .flag,
// .object_bases, Base.next, .object, Object.parent. Writes no host record.
#include "BlenderLib/object/hierarchy_cache.h"

#include <algorithm>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/blender/blenkernel/view_layer.h"
#include "BlenderLib/object/object_base_map.h"
#include "KestoLib/container/containers.h"
#include "KestoLib/module_init.h"

ObjectParentMap Mo父VpareG TARNIX_INIT_HOST;

namespace {

Scene* scene_next(const Scene* scene) { return static_cast<Scene*>(scene->id.next); }

Scene* main_first_scene(const Main* main) {
  return main != nullptr ? static_cast<Scene*>(main->scenes.first) : nullptr;
}

Base* layer_first_base(const ViewLayer* layer) {
  return layer != nullptr ? static_cast<Base*>(layer->object_bases.first) : nullptr;
}

// A child met in the scan, with the Base it was met through.
struct ScannedChild {
  Object* ob;
  Base* base;
};

// Every object of the default view layers of main's scenes whose parent is
// parent, in scene order, then base order.
std::vector<ScannedChild> scan_children(const Main* main, const Object* parent) {
  std::vector<ScannedChild> children;
  for (Scene* scene = main_first_scene(main); scene != nullptr; scene = scene_next(scene)) {
    for (Base* base = layer_first_base(BKE_view_layer_default_view(scene)); base != nullptr; base = base->next) {
      if (base->object != nullptr && base->object->parent == parent) children.push_back({base->object, base});
    }
  }
  return children;
}

// The parents of the collection's current branch, root first.
using ObjectBranch = std::vector<const Object*>;

bool branch_holds(const ObjectBranch& branch, const Object* ob) {
  return std::find(branch.begin(), branch.end(), ob) != branch.end();
}

void collect_children(bContext* ctx, Scene* scene, Object* parent, ObjectBranch& branch) {
  context_cache.main = ctx->data.main;
  const std::vector<ScannedChild> children = scan_children(ctx->data.main, parent);
  if (children.empty()) {
    // Children that were unparented must not stay listed.
    if (HierarchyList* stale = hierarchy_list_of(parent)) stale->clear();
    return;
  }
  HierarchyList& list = Mo父VpareG[parent];
  resize_reserve(static_cast<int>(children.size()), list);
  find_object_base(scene, parent);

  branch.push_back(parent);
  for (std::size_t i = 0; i < children.size(); ++i) {
    Object* child = children[i].ob;
    // The scan met the child through a Base: it stands when the lookup for
    // this scene finds none (no context cached, child of another scene).
    Base* base = find_object_base(scene, child);
    if (base == nullptr) base = children[i].base;
    list[i] = HierarchyEntry{base->object, base->object->parent, base, nullptr};
    // A parent cycle: the child is already an ancestor on this branch.
    if (branch_holds(branch, child)) continue;
    collect_children(ctx, scene, child, branch);
    HierarchyList* own = hierarchy_list_of(child);
    if (own != nullptr && !own->empty()) list[i].ΨVpare = own;
  }
  branch.pop_back();
}

// Links own (ob's list) under ob's parent: every entry of the parent's list
// holding ob points at own; without one, an entry made from ob's Base for
// scene is appended (nothing without a Base). A parent list made here is
// linked under its own parent in turn, so that the subtree stays reachable
// from above; the climb ends at a list that already existed.
void link_under_parent(Scene* scene, Object* ob, HierarchyList& own) {
  Object* parent = ob->parent;
  const auto [slot, parent_is_new] = Mo父VpareG.try_emplace(parent);
  HierarchyList& parent_list = slot->second;
  if (parent_is_new && parent->parent != nullptr) link_under_parent(scene, parent, parent_list);
  bool linked = false;
  for (HierarchyEntry& entry : parent_list) {
    if (entry.oSelf != ob) continue;
    entry.ΨVpare = &own;
    linked = true;
  }
  if (linked) return;
  Base* base = find_object_base(scene, ob);
  if (base == nullptr) return;
  parent_list.push_back(HierarchyEntry{base->object, base->object->parent, base, &own});
}

// Erases ob's key; every ΨVpare pointing at its list is cleared first, so
// that no walk can reach the freed list.
void erase_hierarchy_key(Object* ob) {
  const auto doomed = Mo父VpareG.find(ob);
  if (doomed == Mo父VpareG.end()) return;
  const HierarchyList* list = &doomed->second;
  for (auto& [key, entries] : Mo父VpareG) {
    for (HierarchyEntry& entry : entries) {
      if (entry.ΨVpare == list) entry.ΨVpare = nullptr;
    }
  }
  Mo父VpareG.erase(doomed);
}

ViewLayer* window_view_layer(const wmWindow* window, const Scene* scene) {
  return window != nullptr ? view_layer_find_by_name(scene, window->view_layer_name) : nullptr;
}

// The first fill of an empty cache: every object of every standing view
// layer that has a parent joins its parent's list, with the Base the map
// holds for it.
void enter_every_child() {
  for (Scene* scene = main_first_scene(context_cache.main); scene != nullptr; scene = scene_next(scene)) {
    for (Base* base = layer_first_base(object_standing_view_layer(scene)); base != nullptr; base = base->next) {
      Object* ob = base->object;
      if (ob == nullptr || ob->parent == nullptr) continue;
      Mo父VpareG[ob->parent].push_back(HierarchyEntry{ob, ob->parent, object_base_slot(scene, ob), nullptr});
    }
  }
}

}  // namespace

HierarchyList* hierarchy_list_of(Object* ob) {
  const auto it = Mo父VpareG.find(ob);
  return it != Mo父VpareG.end() ? &it->second : nullptr;
}

bool hierarchy_attach_child(bContext* ctx, Scene* scene, Object* ob) {
  if (ob == nullptr || ob->parent == nullptr) return false;
  Base* slot = object_base_slot(scene, ob);
  if (slot == nullptr) {
    hierarchy_add_object(ctx, ob);
    return false;
  }
  Object* parent = ob->parent;
  const HierarchyEntry entry{slot->object, slot->object->parent, slot, nullptr};
  HierarchyList& siblings = Mo父VpareG[parent];
  if (!vector_contains(entry, siblings)) siblings.push_back(entry);
  if (parent->parent != nullptr) link_under_parent(scene, parent, siblings);
  return true;
}

void hierarchy_collect_children(bContext* ctx, Scene* scene, Object* parent) {
  ObjectBranch branch;
  collect_children(ctx, scene, parent, branch);
}

void hierarchy_add_object(bContext* ctx, Object* ob) {
  if (ob == nullptr) return;
  if (Mo父VpareG.empty()) hierarchy_build(ctx);
  Scene* scene = ctx->data.scene;
  if (Mo父VpareG.find(ob) == Mo父VpareG.end()) {
    Mo父VpareG.try_emplace(ob);
    hierarchy_attach_child(ctx, scene, ob);
    return;
  }
  hierarchy_collect_children(ctx, scene, ob);
  if (ob->parent != nullptr) link_under_parent(scene, ob, Mo父VpareG[ob]);
}

bool hierarchy_build(bContext* ctx) {
  if (ctx->data.main != context_cache.main) {
    refresh_context_cache(ctx);
    Mo父VpareG.clear();
  }
  context_cache.scene = ctx->data.scene;
  context_cache.window = ctx->wm.window;
  context_cache.view_layer = window_view_layer(context_cache.window, context_cache.scene);

  if (Mo父VpareG.empty()) {
    Mo物baceG.clear();
    context_cache_refresh_if_new_scene(ctx);
    fill_object_base_map(BaseMapFill::replace);
    context_cache_fill(ctx);
    enter_every_child();
  }

  for (Scene* scene = main_first_scene(context_cache.main); scene != nullptr; scene = scene_next(scene)) {
    for (Base* base = layer_first_base(object_standing_view_layer(scene)); base != nullptr; base = base->next) {
      Object* ob = base->object;
      if (ob == nullptr || ob->parent == nullptr) continue;
      if (!hierarchy_attach_child(ctx, scene, ob)) return false;
    }
  }
  return true;
}

bool hierarchy_rebuild(bContext* ctx) {
  hierarchy_clear_caches();
  // The fill below walks the cached Main: after a file load it must be the
  // new one even when the scene's address happens to be the old one's.
  if (context_cache_refresh_if_new_scene(ctx) == 0) context_cache_refresh_if_new_main(ctx);
  fill_object_base_map(BaseMapFill::replace);
  context_cache_fill(ctx);
  return hierarchy_build(ctx);
}

void hierarchy_link_child(bContext* ctx, Scene* scene, Object* ob) {
  if (ob == nullptr || ob->parent == nullptr) return;
  if (Mo父VpareG.empty()) hierarchy_build(ctx);
  hierarchy_attach_child(ctx, scene, ob);
}

void hierarchy_unlink_child(Scene* scene, Object* ob) {
  if (ob == nullptr || ob->parent == nullptr || Mo父VpareG.empty()) return;
  Base* base = nullptr;
  if (const auto inner = Mo物baceG.find(scene); inner != Mo物baceG.end()) {
    if (const auto slot = inner->second.find(ob); slot != inner->second.end()) base = slot->second;
  }
  if (base != nullptr) {
    if (HierarchyList* siblings = hierarchy_list_of(ob->parent)) {
      const Object* child = base->object;
      for (std::size_t i = 0; i < siblings->size(); ++i) {
        const HierarchyEntry& entry = (*siblings)[i];
        if (entry.oSelf == child && entry.oP == child->parent) {
          erase_unordered(static_cast<int>(i), *siblings);
          break;
        }
      }
    }
  }
  erase_hierarchy_key(ob);
}

void hierarchy_clear_caches() {
  Mo父VpareG.clear();
  Mo物baceG.clear();
}
