// The context cache: the host records hanging off the bContext that the
// tools, the overlay projection and the object caches reach between calls
// (the file's Main, the scene, the window and its view layer, the 3D view's
// main region with its RegionView3D), and the redraw tag of that region.
//
// Reads bContext.wm.window, .wm.screen, .data.main, .data.scene,
// wmWindow.view_layer_name, bScreen.areabase, ScrArea.next, .spacetype,
// .regionbase, ARegion.next, .regiontype, .regiondata, Scene.view_layers and
// ViewLayer.name. Writes only ScrArea.do_refresh, ARegion.do_draw and
// ARegion.drawrct (the redraw tag) and Scene.base (unlinking its first
// element). The cache holds host addresses only and frees nothing.
#pragma once

#include "BlenderLib/blender/dna/dna_context.h"
#include "BlenderLib/blender/dna/dna_id.h"
#include "BlenderLib/blender/dna/dna_main.h"
#include "BlenderLib/blender/dna/dna_scene.h"
#include "BlenderLib/blender/dna/dna_screen.h"

struct ContextCache {
  Main* main;                  // the file of the last refresh: its identity
  Scene* scene;
  wmWindow* window;
  ViewLayer* view_layer;       // scene's layer named by the window; NULL without window
  IDProperty* settings_group;  // scene group "ppTarnixS", filled by the tool starts
  ARegion* view3d_region;      // first window region of the first 3D view having one
  RegionView3D* rv3d;          // regiondata of view3d_region
  bContext* context;           // the context of the last full refresh
  ARegion* node_region;        // the custom node editor's window region
  View2D* node_v2d;            // its View2D
};

// All NULL at load.
extern ContextCache context_cache;

// Full refresh from ctx: empties settings_group, takes main, scene, window
// and view layer from ctx, searches the 3D view (context_cache_fill) and
// remembers ctx. node_region and node_v2d are left alone within one file;
// a new Main (a file load) empties them with the rest of the old screen.
void refresh_context_cache(bContext* ctx);

// The refresh without emptying settings_group and without remembering ctx:
// main, scene, window, view_layer, and the 3D-view search. A search that
// finds nothing keeps view3d_region and rv3d within one file; for a new Main
// (a file load freed the old screen) it clears them.
void context_cache_fill(bContext* ctx);

// The first RGN_TYPE_WINDOW region of the first SPACE_VIEW3D area of screen
// that has one; NULL when there is none or screen is NULL.
ARegion* context_find_view3d_region(const bScreen* screen);

// Tags the 3D view's main region of ctx's screen for a full redraw: the
// first 3D-view area with a window region gets RGN_DRAW set, RGN_DRAW_PARTIAL
// and RGN_DRAW_NO_REBUILD cleared and drawrct emptied (left alone while it
// holds RGN_DRAWING); 3D-view areas before it that have no window region get
// do_refresh. No screen: nothing happens.
void tag_view3d_redraw(bContext* ctx);

// Refreshes fully when ctx's Main differs from the cached one.
// Result: 1 refreshed, 0 not.
int context_cache_refresh_if_new_main(bContext* ctx);

// Refreshes fully when no scene is cached or ctx's scene differs.
// Result: 0 not refreshed, 1 refreshed over a cached scene, -1 refreshed
// with none cached before.
int context_cache_refresh_if_new_scene(bContext* ctx);

// Makes sure view3d_region and rv3d are set. Without refresh_window a cached
// region is taken as it is; with it the window is taken again from ctx.
// Otherwise the 3D view of ctx's screen is searched and stored when found.
// Result: true when a region is cached afterwards.
bool context_cache_ensure_view3d(bContext* ctx, bool refresh_window);

// Unlinks the first element of the context scene's legacy base list (not
// freed), then tags the 3D view for redraw.
void context_unlink_first_base(bContext* ctx);
