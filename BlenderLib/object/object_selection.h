// The selected objects of the window's view layer, and preparing a scene's
// entry in the Base map for the 3D view.
//
// Reads bContext.wm.window, .wm.screen, .data.main, .data.scene,
// wmWindow.view_layer_name, Scene.view_layers, ViewLayer.name,
// .object_bases, Base.next, .flag, .object. Writes no host record except the
// 3D view's redraw tag (ARegion.do_draw, .drawrct, ScrArea.do_refresh); the
// context cache and the Base map follow ctx.
#pragma once

#include <cstdint>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"

// The objects of the cached view layer (after the cache follows ctx) whose
// Base holds BASE_SELECTED, in base order. A Base is taken from the Base map
// of ctx's scene; where the map has none for an object of the layer being
// walked, that layer's own Base stands. No view layer for the window, or a
// context without a window: no objects.
std::vector<Object*> object_collect_selected(bContext* ctx);

// ob NULL: the assertion report and nothing else. Otherwise, unless
// skip_cache is non-zero, an (empty) inner map for ctx's scene is made sure
// of, and the 3D view is tagged for redraw.
void object_link_scene(bContext* ctx, Object* ob, std::int64_t skip_cache);
