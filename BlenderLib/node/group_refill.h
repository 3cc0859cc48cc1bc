// The refill of an output-group node ("KESTO_NodeOutPutGroup"): its objects
// and frame numbers in the node-tree mirror, from the object names the node
// holds in its ID properties.
//
// Node properties (children of bNode.prop, or of an entry):
//   "cp群组物体"     the entries: an IDP_IDPARRAY of groups, in order
//   "name"          of an entry: an object's name without the "OB" code
//   "ip延时"        the frame step between consecutive objects (-1 when absent)
//   "bp要删除"      of an entry: set to 1 when its object is not found
//   "bp有待删除物"  set to 1 when an entry's object is not found
// The marks are never cleared by the module, and written only where the
// property exists.
//
// Reads bNode.prop, the properties above (IDProperty.type, .name,
// .data.pointer, .data.group, .data.val, .len, .totallen), and for the
// object lookup bContext.data.main, Main.scenes, Scene.view_layers,
// ViewLayer.flag, .object_bases, Base.object, ID.name; writes the two marks.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"

// Rebuilds the object list and the frame list of *node within the mirror of
// *tree: every entry whose name resolves to an object of ctx's file (the
// default view layers of every scene, in order) adds the object and the
// frame r x step (r counting the resolved objects, clamped to the int
// range); an entry that is not resolved, or has no name, takes no frame and
// is marked. A "cp群组物体" of another type, or whose len is negative or
// past its totallen, or that has no records, counts as absent: both lists
// end empty. A NULL *node is reported on the console and changes nothing.
void Δ重填充1群组物LIB(bContext* ctx, bNodeTree** tree, bNode** node);
