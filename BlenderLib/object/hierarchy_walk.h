// Walks over the hierarchy cache: subtrees visited with a callback, tested
// for objects that are no longer valid, counted and flattened; the
// callbacks that show and select objects; and the queries behind the
// hierarchy exports.
//
// Every walk follows ΨVpare depth first (pre-order), treats a NULL ΨVpare as
// the end of a branch and an entry with a NULL oSelf as nothing to visit,
// count or test, and does not enter a list that is already on its branch
// (a parent cycle).
//
// Reads Object.parent, .restrictflag, .id.us, .id.name, .type, .mode,
// Base.flag, .object, and what find_object_base reads. The callbacks write
// Object.restrictflag, Object.flag and Base.flag.
#pragma once

#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/object/hierarchy_cache.h"

using HierarchyCallback = void (*)(Scene* scene, Object* ob);

// callback(scene, oSelf) for every entry of list, each followed by the walk
// of its ΨVpare with oSelf as parent. Nothing when list is empty or its
// first entry's object is not a child of parent.
void hierarchy_for_each_descendant(Object* parent, Scene* scene, const HierarchyList& list,
                                   HierarchyCallback callback);

// Sets *r_found when an object of list's subtree fails the plausibility
// test; nothing when *r_found is already set.
void hierarchy_has_stale_objects(const HierarchyList& list, bool* r_found);

// Adds every object of list's subtree to r_counts[0], and those not hidden
// in viewports (restrictflag without bit 1) to r_counts[1].
void hierarchy_count_descendants(const HierarchyList& list, int r_counts[2]);

// Appends the objects of list's subtree (NULL list: none), pre-order.
void hierarchy_flatten(const HierarchyList* list, std::vector<Object*>& r_objects);

// Finds ob's Base for scene; when found, shows ob in viewports and makes it
// selectable (restrictflag loses bits 1 and OB_RESTRICT_SELECT), selects
// the Base and ORs Base.flag into Object.flag.
void show_and_select_callback(Scene* scene, Object* ob);
// The same for an object whose restrictflag holds OB_RESTRICT_RENDER only
// (the Base is looked up, and cached, in any case).
void show_and_select_render_restricted_callback(Scene* scene, Object* ob);
// Selects ob's Base (and ORs Base.flag into Object.flag) unless ob is
// OB_RESTRICT_SELECT or has no Base.
void select_object_callback(Scene* scene, Object* ob);

// The answer of the cache about ob: 0 when ctx is NULL, or the cache was
// empty (it is built); 2 when ob was no key (it is added) or its subtree is
// valid; -1 after an invalid object was found or for a NULL ob: the console
// line "要RefillChild·◆ 〔b有无效物 =flag〕 〔o父要找 = name〕..." and a full
// rebuild.
int hierarchy_refresh_object(bContext* ctx, Object* ob);

// 1 when ob is a key whose subtree holds an invalid object, else 0.
int hierarchy_subtree_has_stale(Object* ob);

// ob's children in cache order; with recursive the whole subtree,
// pre-order. None for a NULL ob or one that is no key.
std::vector<Object*> hierarchy_children_of(Object* ob, bool recursive);

// Adds ob's children to r_counts (all / visible in viewports): from the
// bases of the file when the cache is empty (direct children only), else
// from the cache (the subtree with recursive); with show_parent ob itself
// is shown and selected first. The context cache follows ctx.
void hierarchy_count_children(bContext* ctx, Object* ob, bool recursive, int r_counts[2], bool show_parent);
