// The map from (scene, object) to the object's Base, filled in bulk over
// every scene of the file or lazily one object at a time.
//
// Blender 2.80 keeps selection and visibility on the Base (one per view
// layer) and has no link from an Object back to it; this map is that link.
// It holds raw host addresses and owns none of them: after the host loads
// another file every address in it is stale until a refill.
//
// Reads bContext.wm.window, .data.main, .data.scene, wmWindow.view_layer_name,
// Main.scenes, Scene.id.next, .view_layers, ViewLayer.object_bases,
// Base.next, .object. Writes no host record; writes the context cache
// (main, scene, window, view_layer, the 3D view) where the routines say so.
#pragma once

#include <unordered_map>

#include "BlenderLib/blender/dna/dna_records.h"

// Object -> its Base; a NULL value marks an object a lookup did not find
// (searched again at the next lookup).
using ObjectBaseMap = std::unordered_map<Object*, Base*>;
// Scene -> that scene's ObjectBaseMap.
using SceneObjectBaseMap = std::unordered_map<Scene*, ObjectBaseMap>;

// Empty at load; emptied only by the refills and the hierarchy rebuilds.
extern SceneObjectBaseMap Mo物baceG;

// The view layer that stands for scene: the cached view layer for the
// cached scene when one is cached, else the scene's default view layer
// (NULL for a scene without view layers, after the host's assertion line).
ViewLayer* object_standing_view_layer(Scene* scene);

// The first Base of layer's object_bases whose object is ob; NULL when none
// or layer is NULL.
Base* view_layer_find_object_base(const ViewLayer* layer, const Object* ob);

// The slot of (scene, ob), both levels created when missing (a new slot
// holds NULL). The reference stays valid while the key is in the map.
Base*& object_base_slot(Scene* scene, Object* ob);

// The Base of ob for scene: the slot's Base when it holds one; otherwise the
// first match in scene's default view layer, then in the default view
// layers of the other scenes of the cached context's Main (in Main.scenes
// order; only when a context is cached). What is found, NULL included, is
// stored in the slot.
Base* find_object_base(Scene* scene, Object* ob);

enum class BaseMapFill { keep_first, replace };

// For every scene of context_cache.main (none without a Main), in list
// order: the scene's inner map is created and every Base of its standing
// view layer entered under its object. keep_first leaves a key that is
// already there (NULL value included), replace overwrites it.
void fill_object_base_map(BaseMapFill mode);

// The cache follows ctx for a refill: a full refresh when no scene is cached
// or ctx's scene differs; ctx's window cached when none is; the view layer
// looked up again by the cached window (NULL without a window); the cached
// Main set to ctx's.
void object_base_map_prepare_cache(bContext* ctx);

// The refill of the map: optionally emptied first, then filled over every
// scene (replace mode when emptied first, keep-first otherwise), and the
// context cache filled from ctx (main to the 3D view; settings_group and
// context stay).
void object_base_map_refill(bContext* ctx, bool clear_first);

// Refills with clear_first unless ob is already a key (NULL value included)
// of the inner map of ctx's scene; that inner map is created when missing.
void object_base_map_refill_unless_known(bContext* ctx, Object* ob);

// Makes sure the map holds an inner map for scene (an empty one when it has
// none).
void object_base_map_ensure_scene(Scene* scene);
