// The object exports. The host fields each reads and writes are listed in
// the file it calls.
#include "BlenderLib/object/exports.h"

#include "BlenderLib/object/hierarchy_cache.h"
#include "BlenderLib/object/hierarchy_print.h"
#include "BlenderLib/object/hierarchy_walk.h"
#include "BlenderLib/object/object_base_map.h"
#include "BlenderLib/object/object_matrix.h"
#include "BlenderLib/object/object_selection.h"
#include "BlenderLib/object/origin_to_selection.h"
#include "BlenderLib/object/subtree_selection.h"
#include "platform/plat_console.h"

namespace {

bool low_byte(int v) { return (v & 0xFF) != 0; }

// VoPushChild's storage: room for five objects per key of the cache.
constexpr std::size_t children_per_key_reserved = 5;

}  // namespace

// [Base map, names, plausibility]

// The selected objects of the window's view layer, in base order.
TARNIX_EXPORT ObjectList selected_objects(bContext* ctx) {
  const std::vector<Object*> objects = object_collect_selected(ctx);
  return object_list_from(objects, objects.size());
}

TARNIX_EXPORT void 充Base(bContext* ctx, int clearFirst) { object_base_map_refill(ctx, low_byte(clearFirst)); }

TARNIX_EXPORT void Δ检查重填Mo物baceG(bContext* ctx, Object* ob) { object_base_map_refill_unless_known(ctx, ob); }

TARNIX_EXPORT int 卩o(Object* ob) { return object_is_plausible(ob) ? 1 : 0; }

TARNIX_EXPORT Object* o巜c(const char* name, bContext* ctx, int contextSceneOnly) {
  return object_find_by_name(name, ctx, low_byte(contextSceneOnly));
}

TARNIX_EXPORT Image* ima巜s(const char* name, bContext* ctx) { return image_find_by_name(name, ctx); }

TARNIX_EXPORT void LinkO(bContext* ctx, Object* ob, std::int64_t skipCache) { object_link_scene(ctx, ob, skipCache); }

// [Hierarchy cache]

TARNIX_EXPORT int 充子(bContext* ctx) { return hierarchy_build(ctx) ? 1 : 0; }

TARNIX_EXPORT int 重充子(bContext* ctx) { return hierarchy_rebuild(ctx) ? 1 : 0; }

TARNIX_EXPORT void 十oSelf(bContext* ctx, Object* ob) { hierarchy_add_object(ctx, ob); }

TARNIX_EXPORT void 链1子(bContext* ctx, Scene* scene, Object* ob) { hierarchy_link_child(ctx, scene, ob); }

TARNIX_EXPORT void 一1子(Scene* scene, Object* ob) { hierarchy_unlink_child(scene, ob); }

// 0: no context, or the cache was empty and is built; 2: ob added or valid;
// -1: an invalid object (or no ob), reported, and the cache rebuilt.
TARNIX_EXPORT int i填空子(bContext* ctx, Object* ob) { return hierarchy_refresh_object(ctx, ob); }

TARNIX_EXPORT int iΔ有无效物pare(Object* ob) { return hierarchy_subtree_has_stale(ob); }

// ob's children (the whole subtree, pre-order, with recursive).
TARNIX_EXPORT ObjectList VoPushChild(Object* ob, int recursive) {
  const std::vector<Object*> objects = hierarchy_children_of(ob, low_byte(recursive));
  return object_list_from(objects, children_per_key_reserved * Mo父VpareG.size());
}

// counts[0] += children, counts[1] += those shown in viewports.
TARNIX_EXPORT void 显子(bContext* ctx, Object** ob, int recursive, int counts[2], int showParent) {
  hierarchy_count_children(ctx, *ob, low_byte(recursive), counts, low_byte(showParent));
}

TARNIX_EXPORT void ΔΔ灬父子层级SLIB() {
  plat_printf("ΔΔ灬父子层级SLIB  size=%d  \n", static_cast<int>(Mo父VpareG.size()));
  hierarchy_clear_caches();
}

// The cache's address, for PTMoVpareBaseG凸.
TARNIX_EXPORT void* Mo父VpareG巜() { return &Mo父VpareG; }

TARNIX_EXPORT void PTMoVpareBaseG凸(void* handle) { print_object_parent_map(static_cast<const ObjectParentMap*>(handle)); }

// [Standalone operations]

// ob's origin onto its selection, every position rewritten to keep its world
// place. centre is not read or written.
TARNIX_EXPORT void Δ轴到所选(Object* ob, float* centre, int alignToSelection, int applyFirst) {
  (void)centre;
  object_origin_to_selection(ob, alignToSelection != 0, applyFirst != 0);
}

TARNIX_EXPORT void Θ(bContext* C, Object* ob, int subtree, int selfAndChildren, int unhide, int unhideRenderHidden,
                     int tagRedraw) {
  SubtreeSelection how;
  how.subtree = low_byte(subtree);
  how.self_and_children = low_byte(selfAndChildren);
  how.unhide = low_byte(unhide);
  how.unhide_render_hidden = low_byte(unhideRenderHidden);
  how.tag_redraw = low_byte(tagRedraw);
  subtree_select(C, ob, how);
}

// Walks the bases below base's object; changes nothing. passedOn is not read.
TARNIX_EXPORT void outline_delete_hierarchy(void* passedOn, Scene* scene, Base* base) {
  (void)passedOn;
  outline_walk_descendant_bases(scene, base);
}

TARNIX_EXPORT void Δ逆矩阵(Object* ob) { object_invert_world_matrix(ob); }

TARNIX_EXPORT void PT物f44(Object* ob) { object_print_world_matrices(ob); }

// What n copies of ob's mesh merged into one add: n - 1 times each count.
TARNIX_EXPORT void Δ合并物体增加点数(Object* ob, int n, int* verts, int* edges, int* loops, int* polys) {
  mesh_merged_copies_added(ob, n, verts, edges, loops, polys);
}
