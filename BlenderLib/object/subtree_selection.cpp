// Reads bContext.data.scene, .wm.screen, Object.parent, .restrictflag,
// Base.flag, .object, Scene.view_layers, ViewLayer.object_bases, Base.next;
// writes Object.restrictflag, .flag, Base.flag and the redraw tag, through
// the show and select routines of hierarchy_walk.h and tag_view3d_redraw.
#include "BlenderLib/object/subtree_selection.h"

#include <unordered_set>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/blender/blenkernel/view_layer.h"
#include "BlenderLib/object/hierarchy_cache.h"
#include "BlenderLib/object/hierarchy_walk.h"
#include "platform/plat_console.h"

namespace {

// The action for the object itself and for every descendant of the subtree.
HierarchyCallback subtree_action(const SubtreeSelection& how) {
  if (how.unhide_render_hidden) return show_and_select_render_restricted_callback;
  if (how.unhide) return show_and_select_callback;
  return select_object_callback;
}

// The action for the direct children: render-hidden mode selects them as
// the plain mode does.
HierarchyCallback children_action(const SubtreeSelection& how) {
  if (!how.unhide_render_hidden && how.unhide) return show_and_select_callback;
  return select_object_callback;
}

void select_below(bContext* C, Scene* scene, Object* ob, const SubtreeSelection& how) {
  hierarchy_refresh_object(C, ob);
  const HierarchyList* list = hierarchy_list_of(ob);
  if (list == nullptr) return;
  plat_printf("Vpare父第一层旧_.size()= %d\n", static_cast<int>(list->size()));
  if (how.subtree) {
    hierarchy_for_each_descendant(ob, scene, *list, subtree_action(how));
    return;
  }
  const HierarchyCallback action = children_action(how);
  for (const HierarchyEntry& entry : *list) {
    if (entry.oSelf != nullptr) action(scene, entry.oSelf);
  }
}

// Whether ancestor is among the parents, grandparents, ... of ob. A parent
// cycle ends the climb when it comes round.
bool descends_from(const Object* ob, const Object* ancestor) {
  std::unordered_set<const Object*> climbed{ob};
  for (const Object* p = ob->parent; p != nullptr; p = p->parent) {
    if (p == ancestor) return true;
    if (!climbed.insert(p).second) return false;
  }
  return false;
}

}  // namespace

void subtree_select(bContext* C, Object* ob, const SubtreeSelection& how) {
  if (C == nullptr) return;
  Scene* scene = C->data.scene;
  if (ob != nullptr) {
    if (how.self_and_children) subtree_action(how)(scene, ob);
    if (how.subtree || how.self_and_children) select_below(C, scene, ob, how);
  }
  if (how.tag_redraw) tag_view3d_redraw(C);
}

int outline_walk_descendant_bases(Scene* scene, Base* base) {
  if (base == nullptr || scene == nullptr) return 0;
  const ViewLayer* layer = BKE_view_layer_default_view(scene);
  if (layer == nullptr || base->object == nullptr) return 0;
  int visited = 0;
  for (const Base* b = static_cast<const Base*>(layer->object_bases.first); b != nullptr; b = b->next) {
    if (b->object != nullptr && descends_from(b->object, base->object)) ++visited;
  }
  return visited;
}
