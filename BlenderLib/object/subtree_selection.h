// Selecting, and on request unhiding, an object with its direct children or
// its whole cached subtree; and the walk over the bases that descend from a
// base.
//
// Children come from the hierarchy cache (Mo父VpareG), brought up to date
// for the object first; each object's Base from the Base map. Nothing is
// ever deselected or hidden. Parent cycles of a damaged file end every walk.
//
// Reads bContext.data.scene, .wm.screen, Object.parent, .restrictflag,
// Base.flag, .object, Scene.view_layers, ViewLayer.object_bases, Base.next,
// and what the hierarchy cache and the Base map read. Writes
// Object.restrictflag (the viewport bit and OB_RESTRICT_SELECT cleared),
// Base.flag (BASE_SELECTED set), Object.flag (ORed with Base.flag) and the
// redraw tag of the 3D view; nothing else.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"

// Which objects the selection reaches, and how it treats them.
struct SubtreeSelection {
  bool subtree = false;             // every cached descendant
  bool self_and_children = false;   // the object itself, and its direct children unless subtree
  bool unhide = false;              // show and select every object reached
  bool unhide_render_hidden = false;  // only those disabled for rendering (wins over unhide)
  bool tag_redraw = false;          // tag the 3D view at the end
};

// Modes and actions:
//   render-hidden (unhide_render_hidden): the object and its subtree are
//     shown and selected when they have OB_RESTRICT_RENDER; direct
//     children are selected as in plain mode;
//   unhide (unhide alone): every object reached is shown and selected;
//   plain: every object reached without OB_RESTRICT_SELECT is selected.
// An object without a Base is left as it is; its descendants are still
// visited. With subtree set, the walk starts only when the first cached
// child of ob still has ob as its parent. When ob is a key of the cache,
// "Vpare父第一层旧_.size()= %d\n" is printed with its child count.
void subtree_select(bContext* C, Object* ob, const SubtreeSelection& how);

// The bases of scene's default view layer whose objects descend from
// base's object (base's own object excluded), each visited once; nothing
// is written. A NULL base, a scene without view layers (after the host's
// assertion line) and parent cycles end the walk.
// Result: the number of descendant bases visited.
int outline_walk_descendant_bases(Scene* scene, Base* base);
