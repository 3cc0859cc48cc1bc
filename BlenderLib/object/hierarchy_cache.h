// The parent-to-children cache of the object hierarchy: every parent Object
// maps to the list of its children, and each child's entry can point at the
// child's own list, so that subtrees are walked without rescanning the file.
//
// Invariants:
// - ΨVpare holds the address of a list stored as a value of Mo父VpareG. The
//   map is node based (std::unordered_map): a value keeps its address while
//   other keys come and go. A key is erased only after every ΨVpare that
//   points at its list has been cleared.
// - The host's parent links may form a cycle (a damaged file, an object its
//   own parent): the builds never follow an object already on the current
//   branch, and every walk over ΨVpare skips a list already on its branch.
//
// Reads bContext.wm.window, .data.main, .data.scene, wmWindow.view_layer_name,
// Main.scenes, Scene.id.next, .view_layers, ViewLayer.object_bases,
// Base.next, .object, Object.parent. Writes no host record; the context
// cache and the Base map follow ctx where the routines say so.
#pragma once

#include <unordered_map>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"

struct HierarchyEntry;
using HierarchyList = std::vector<HierarchyEntry>;

// One child of a parent.
struct HierarchyEntry {
  Object* oSelf;         // the child
  Object* oP;            // oSelf's Object.parent when the entry was made
  Base* base;            // the child's Base
  HierarchyList* ΨVpare;  // the child's own list in Mo父VpareG; NULL when not linked

  // Entries are the same child of the same parent; base and ΨVpare do not count.
  bool operator==(const HierarchyEntry& other) const { return oSelf == other.oSelf && oP == other.oP; }
};

using ObjectParentMap = std::unordered_map<Object*, HierarchyList>;

// Parent -> its children. Empty at load.
extern ObjectParentMap Mo父VpareG;

// The list of ob when ob is a key, else NULL.
HierarchyList* hierarchy_list_of(Object* ob);

// Enters ob under its parent when ob's Base is in the Base map's slot for
// (scene, ob) (looked at without searching; the slot is created NULL when
// missing): the entry {the Base's object, its parent, the Base, NULL} joins
// the parent's list unless an equal one is there; then the parent is linked
// under the grandparent (when there is one): every entry of the
// grandparent's list that holds the parent gets ΨVpare = the parent's list,
// or, without such an entry, one is appended from the parent's Base (none
// without a Base); a list made for the grandparent here is linked under its
// own parent the same way. A NULL ob or one without a parent: false. A NULL slot:
// hierarchy_add_object(ctx, ob) and false. Otherwise true.
bool hierarchy_attach_child(bContext* ctx, Scene* scene, Object* ob);

// Rebuilds the lists of parent's subtree from the bases of the default view
// layers of every scene of ctx's Main (which becomes the cached Main):
// parent's list gets every object whose parent is parent, in scene order,
// then base order, each with its Base (find_object_base for scene; the Base
// met in the scan when that finds none) and ΨVpare linking its own list when
// it has children. Without children an existing list is emptied and no key
// is made.
void hierarchy_collect_children(bContext* ctx, Scene* scene, Object* parent);

// Adds or refreshes one object: a new key is entered under its parent
// (hierarchy_attach_child), a known one has its subtree collected again and
// is linked under its parent (an entry appended from its Base when the
// parent's list has none; none without a Base; a parent list made here is
// linked under its own parent in turn). A NULL ob: nothing. An empty cache
// is built first.
void hierarchy_add_object(bContext* ctx, Object* ob);

// Builds or extends the cache over every scene of the file. A new Main
// refreshes the context cache and empties the cache; the cached scene,
// window and view layer follow ctx; an empty cache is filled from a
// refilled Base map; then every object with a parent, scene by scene in
// base order of the standing view layers, is attached. False as soon as an
// attach fails (the object had no Base in the map), else true.
bool hierarchy_build(bContext* ctx);

// Empties both caches, refills the Base map and builds the cache anew.
bool hierarchy_rebuild(bContext* ctx);

// When ob has a parent: builds an empty cache, then attaches ob for scene.
void hierarchy_link_child(bContext* ctx, Scene* scene, Object* ob);

// When ob has a parent and the cache is not empty: the first entry of the
// parent's list that holds ob's Base's object (from the map's slot for
// scene, without searching) under its current parent is removed, the last
// entry moving into its place; then ob's own key is erased, every ΨVpare
// that pointed at its list cleared first.
void hierarchy_unlink_child(Scene* scene, Object* ob);

// Empties the hierarchy cache and the Base map.
void hierarchy_clear_caches();
