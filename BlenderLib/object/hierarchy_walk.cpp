// Reads Object.parent, .restrictflag, .id.us, .id.name, .type, .mode,
// Base.flag, .object, bContext.wm.window, .data.main, .data.scene,
// wmWindow.view_layer_name, Main.scenes, Scene.view_layers,
// ViewLayer.object_bases, Base.next. Writes Object.restrictflag, Object.flag
// and Base.flag (the show and select routines) only.
#include "BlenderLib/object/hierarchy_walk.h"

#include <algorithm>
#include <cstdint>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/blender/blenkernel/view_layer.h"
#include "BlenderLib/object/object_base_map.h"
#include "BlenderLib/object/object_lookup.h"
#include "BlenderLib/print/print_id.h"

namespace {

// A fixed number handed to the report in hierarchy_refresh_object; it does not follow edits to
// this file.
constexpr int refill_report_line = 652;

// The lists of a walk's current branch, root first.
using ListBranch = std::vector<const HierarchyList*>;

// Compares list addresses, not contents. Only the current branch is searched, so a list reached
// again by a separate path is walked again.
bool branch_holds(const ListBranch& branch, const HierarchyList* list) {
  return std::find(branch.begin(), branch.end(), list) != branch.end();
}

// The list an entry links to, unless the walk came through it already.
const HierarchyList* next_list(const HierarchyEntry& entry, const ListBranch& branch) {
  // With A and B as each other's parent, a walk from A's list visits B, enters B's list, visits A
  // and stops there, because A's list is already on the branch.
  return entry.ΨVpare != nullptr && !branch_holds(branch, entry.ΨVpare) ? entry.ΨVpare : nullptr;
}

bool visible_in_viewports(const Object* ob) { return (ob->restrictflag & OB_RESTRICT_VIEWPORT) == 0; }

// Adds to whatever the array holds; starting from zero is up to the caller.
void count_object(const Object* ob, int r_counts[2]) {
  r_counts[0] += 1;
  if (visible_in_viewports(ob)) r_counts[1] += 1;
}

void for_each_descendant(Object* parent, Scene* scene, const HierarchyList& list, HierarchyCallback callback,
                         ListBranch& branch) {
  // Only the first entry is compared with parent, and this happens again at each level, so a list
  // whose first object has since been reparented is skipped whole. The test reads the object
  // itself, which must therefore still be alive.
  if (list.empty() || list.front().oSelf == nullptr || list.front().oSelf->parent != parent) return;
  branch.push_back(&list);
  for (const HierarchyEntry& entry : list) {
    if (entry.oSelf == nullptr) continue;
    // The callback runs before the descent and must not add or remove entries of a list being
    // walked, as that would invalidate the loop's iterators.
    callback(scene, entry.oSelf);
    if (const HierarchyList* below = next_list(entry, branch)) {
      for_each_descendant(entry.oSelf, scene, *below, callback, branch);
    }
  }
  branch.pop_back();
}

void has_stale_objects(const HierarchyList& list, bool* r_found, ListBranch& branch) {
  if (*r_found) return;
  branch.push_back(&list);
  for (const HierarchyEntry& entry : list) {
    if (entry.oSelf == nullptr) continue;
    if (!object_is_plausible(entry.oSelf)) {
      *r_found = true;
      // Leaves by break, not return, so that the pop below still runs and the branch stays
      // balanced for the callers.
      break;
    }
    if (const HierarchyList* below = next_list(entry, branch)) has_stale_objects(*below, r_found, branch);
    // A hit found deeper down ends the loop here too, so the whole recursion unwinds without
    // testing further siblings.
    if (*r_found) break;
  }
  branch.pop_back();
}

// Entries are counted, not distinct objects: one listed twice adds two.
void count_descendants(const HierarchyList& list, int r_counts[2], ListBranch& branch) {
  branch.push_back(&list);
  for (const HierarchyEntry& entry : list) {
    if (entry.oSelf == nullptr) continue;
    count_object(entry.oSelf, r_counts);
    if (const HierarchyList* below = next_list(entry, branch)) count_descendants(*below, r_counts, branch);
  }
  branch.pop_back();
}

// For children B and C, where B has a child D, the order is B, D, C.
void flatten(const HierarchyList& list, std::vector<Object*>& r_objects, ListBranch& branch) {
  branch.push_back(&list);
  for (const HierarchyEntry& entry : list) {
    if (entry.oSelf == nullptr) continue;
    r_objects.push_back(entry.oSelf);
    if (const HierarchyList* below = next_list(entry, branch)) flatten(*below, r_objects, branch);
  }
  branch.pop_back();
}

// The Base is changed first because the object takes over its flag, the new selection bit
// included. The OR only adds: bits the Base no longer has stay set in the object.
void select_base(Object* ob, Base* base) {
  base->flag = static_cast<short>(base->flag | BASE_SELECTED);
  ob->flag = static_cast<short>(ob->flag | base->flag);
}

void show_and_select(Object* ob, Base* base) {
  ob->restrictflag = static_cast<char>(ob->restrictflag & ~(OB_RESTRICT_VIEWPORT | OB_RESTRICT_SELECT));
  select_base(ob, base);
}

Scene* scene_next(const Scene* scene) { return static_cast<Scene*>(scene->id.next); }

// Direct children of ob over every standing view layer of the cached Main.
void count_children_from_bases(const Object* ob, int r_counts[2]) {
  // The fallback while the hierarchy cache is empty. A child with Bases in two scenes is counted
  // once for each.
  const Main* main = context_cache.main;
  for (auto* scene = main != nullptr ? static_cast<Scene*>(main->scenes.first) : nullptr; scene != nullptr;
       scene = scene_next(scene)) {
    const ViewLayer* layer = object_standing_view_layer(scene);
    if (layer == nullptr) continue;
    for (auto* base = static_cast<Base*>(layer->object_bases.first); base != nullptr; base = base->next) {
      if (base->object != nullptr && base->object->parent == ob) count_object(base->object, r_counts);
    }
  }
}

}  // namespace

void hierarchy_for_each_descendant(Object* parent, Scene* scene, const HierarchyList& list,
                                   HierarchyCallback callback) {
  ListBranch branch;
  for_each_descendant(parent, scene, list, callback, branch);
}

void hierarchy_has_stale_objects(const HierarchyList& list, bool* r_found) {
  ListBranch branch;
  has_stale_objects(list, r_found, branch);
}

void hierarchy_count_descendants(const HierarchyList& list, int r_counts[2]) {
  ListBranch branch;
  count_descendants(list, r_counts, branch);
}

void hierarchy_flatten(const HierarchyList* list, std::vector<Object*>& r_objects) {
  if (list == nullptr) return;
  ListBranch branch;
  flatten(*list, r_objects, branch);
}

void show_and_select_callback(Scene* scene, Object* ob) {
  if (Base* base = find_object_base(scene, ob)) show_and_select(ob, base);
}

void show_and_select_render_restricted_callback(Scene* scene, Object* ob) {
  Base* base = find_object_base(scene, ob);
  if (base == nullptr || (ob->restrictflag & OB_RESTRICT_RENDER) == 0) return;
  show_and_select(ob, base);
}

void select_object_callback(Scene* scene, Object* ob) {
  // Tested before the lookup, so an unselectable object causes no search for its Base.
  if ((ob->restrictflag & OB_RESTRICT_SELECT) != 0) return;
  if (Base* base = find_object_base(scene, ob)) select_base(ob, base);
}

int hierarchy_refresh_object(bContext* ctx, Object* ob) {
  if (ctx == nullptr) return 0;
  if (Mo父VpareG.empty()) {
    // The answer 0 tells nothing about ob, which is not looked up after the build.
    hierarchy_build(ctx);
    return 0;
  }
  const HierarchyList* list = ob != nullptr ? hierarchy_list_of(ob) : nullptr;
  if (ob != nullptr && list == nullptr) {
    // A newly added object is answered with 2 without a test of the subtree.
    hierarchy_add_object(ctx, ob);
    return 2;
  }
  bool stale = false;
  if (list != nullptr) {
    hierarchy_has_stale_objects(*list, &stale);
    if (!stale) return 2;
  }
  // Reached with a flag of 1 for an invalid object, or 0 when ob is NULL; in the second case no
  // list was tested.
  const std::uint8_t flag = stale ? 1 : 0;
  ID* id = ob != nullptr ? &ob->id : nullptr;
  print_named_values("要RefillChild·◆", "b有无效物", &flag, "o父要找", &id, refill_report_line,
                     "CLIB_object_parent");
  // The rebuild clears the map that list points into, so list must not be used after this call.
  hierarchy_rebuild(ctx);
  return -1;
}

// Neither builds nor repairs the cache. Only the objects below ob are tested, not ob itself, and 0
// is also the answer when the cache knows nothing about ob.
int hierarchy_subtree_has_stale(Object* ob) {
  if (Mo父VpareG.empty() || ob == nullptr) return 0;
  const HierarchyList* list = hierarchy_list_of(ob);
  if (list == nullptr) return 0;
  bool stale = false;
  hierarchy_has_stale_objects(*list, &stale);
  return stale ? 1 : 0;
}

// The result holds its own copies of the pointers, so it outlasts a rebuild of the cache, though
// not the removal of the objects.
std::vector<Object*> hierarchy_children_of(Object* ob, bool recursive) {
  std::vector<Object*> objects;
  const HierarchyList* list = ob != nullptr ? hierarchy_list_of(ob) : nullptr;
  if (list == nullptr) return objects;
  if (recursive) {
    hierarchy_flatten(list, objects);
    return objects;
  }
  for (const HierarchyEntry& entry : *list) {
    if (entry.oSelf != nullptr) objects.push_back(entry.oSelf);
  }
  return objects;
}

void hierarchy_count_children(bContext* ctx, Object* ob, bool recursive, int r_counts[2], bool show_parent) {
  // The scene is brought up to date first, because the view layer below is looked up by name in
  // the cached scene.
  context_cache_refresh_if_new_scene(ctx);
  context_cache.window = ctx->wm.window;
  context_cache.view_layer =
      context_cache.window != nullptr
          ? view_layer_find_by_name(context_cache.scene, context_cache.window->view_layer_name)
          : nullptr;
  context_cache.main = ctx->data.main;

  // This path returns before show_parent is looked at, so ob is neither shown nor selected, and
  // recursive has no effect.
  if (Mo父VpareG.empty()) {
    count_children_from_bases(ob, r_counts);
    return;
  }
  const HierarchyList* list = hierarchy_list_of(ob);
  if (list == nullptr) return;
  if (show_parent) {
    if (Base* base = find_object_base(ctx->data.scene, ob)) show_and_select(ob, base);
  }
  // The top level is walked here rather than by count_descendants, so ob's own list has to be put
  // on the branch by hand. If A and B are each other's parent, counting from A gives B and A, 2 in
  // all; with an empty branch A's list would be entered again and B counted twice, giving 3.
  ListBranch branch{list};
  for (const HierarchyEntry& entry : *list) {
    if (entry.oSelf == nullptr) continue;
    count_object(entry.oSelf, r_counts);
    if (!recursive) continue;
    if (const HierarchyList* below = next_list(entry, branch)) count_descendants(*below, r_counts, branch);
  }
}
