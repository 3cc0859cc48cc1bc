// The custom node editor's view: which node editors show the custom node
// tree, and the conversion of a point of a View2D's view space into region
// pixels.
//
// Reads bContext.wm.screen, bScreen.areabase, ScrArea.next, .spacetype,
// .spacedata, .regionbase, SpaceNode.next, .spacetype, .nodetree,
// .tree_idname, bNodeTree.idname, ARegion.next, .regiontype, .v2d and
// View2D.cur, .mask. Writes no host record; fills context_cache.node_region
// and .node_v2d.
#pragma once

#include <unordered_map>
#include <vector>

#include "BlenderLib/blender/dna/dna_context.h"
#include "BlenderLib/blender/dna/dna_node.h"
#include "BlenderLib/blender/dna/dna_screen.h"

// A point in a node editor's view space.
struct NodeViewItem {
  float x;
  float y;
};

// What one node editor's window region shows: the custom tree, and points
// to mark in it (the module adds none, so the lists stay empty).
struct NodeEditorView {
  bNodeTree* tree = nullptr;
  std::vector<NodeViewItem> items;
};

extern std::unordered_map<ARegion*, NodeEditorView> node_editor_map;

// The tree type of the custom node tree.
inline constexpr char node_view_tree_idname[] = "kesto_nodes";

// True when the tree-type name idname (a char[64] field) is the custom
// tree's, compared within its 64 bytes.
bool node_view_is_custom_tree(const char idname[64]);

// True when space is a node editor space showing a custom tree: its own
// spacetype SPACE_NODE, its tree type the custom one, and a tree of that
// type. space is not NULL.
bool node_view_shows_custom_tree(const SpaceNode* space);

// Region pixels of the view point (x, y) of v2d.
// clip non-zero: a point outside cur gives V2D_IS_CLIPPED twice.
// clip 0: no range test; a value an int cannot hold (out of range or NaN)
// becomes the lowest int.
void view2d_point_to_region(const View2D* v2d, float x, float y, int clip, int out[2]);

// Fills node_editor_map with every node editor of ctx's screen that shows a
// custom tree, keyed by its window region, and caches the first such region
// and its View2D. force false with both cached: nothing happens. A context
// without a screen is reported and leaves the map empty.
void node_view_load(bContext* ctx, bool force);
