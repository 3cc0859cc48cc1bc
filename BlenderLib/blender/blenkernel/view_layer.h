// View layers of a scene: the default one and the one of a given name.
//
// Reads Scene.view_layers and ViewLayer.next, .name and .flag; writes
// nothing.
#pragma once

#include "BlenderLib/blender/dna/dna_scene.h"

// The scene's default view layer: the first layer (in list order) whose
// flag lacks VIEW_LAYER_RENDER, else the first layer. A scene without view
// layers prints the host's assertion line on standard error and gives NULL;
// a NULL scene gives NULL without a line.
ViewLayer* BKE_view_layer_default_view(const Scene* scene);

// The first view layer of scene whose name equals name, compared byte by
// byte up to the terminator and never past the 64 bytes of either name
// field; NULL when none matches, the list is empty or scene or name is NULL.
ViewLayer* view_layer_find_by_name(const Scene* scene, const char* name);
