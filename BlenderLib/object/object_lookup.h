// Objects and images by name, and the plausibility test of an Object
// address.
//
// Reads bContext.data.main, .data.scene, Main.scenes, .images, ID.next,
// .name, .us, Scene.view_layers, ViewLayer.object_bases, Base.next, .object,
// Object.type, .mode, .restrictflag. Writes nothing.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"

// Blender's Image: only its ID head is read here.
struct Image;

// The longest name (without the two-letter code) that an ID.name holds
// with its terminator.
inline constexpr int object_lookup_name_max = MAX_ID_NAME - 3;

// True when ob looks like a live Object: ID.us >= 1, type <= 30, mode <= 100
// and restrictflag (unsigned) <= 20. False for NULL. The test reads the
// record, so it only tells a plausible record from a freed or foreign one.
bool object_is_plausible(const Object* ob);

// The first object whose whole ID.name is "OB" + name, over the bases of the
// default view layer of every scene of ctx's Main in list order (only ctx's
// scene when context_scene_only). NULL for a NULL name, a name longer than
// object_lookup_name_max bytes, or no match.
Object* object_find_by_name(const char* name, bContext* ctx, bool context_scene_only);

// The first image of ctx's Main.images whose whole ID.name is "IM" + name.
// A NULL name prints "s要找的物名 ima=  0!!\n"; it, a name longer than
// object_lookup_name_max bytes and no match give NULL.
Image* image_find_by_name(const char* name, bContext* ctx);
