// The console dump of a parent-to-children map like Mo父VpareG.
//
// Reads ID.name of the objects the map holds (and of the entries' Bases'
// objects), Base.object. Writes nothing.
#pragma once

#include "BlenderLib/object/hierarchy_cache.h"

// Prints the number of keys, then every key (in the map's order) with its
// list, four levels deep through ΨVpare. Names are the whole ID.name as
// stored (code included, bytes unconverted), "(null)" for a missing object;
// ΨVpare is shown as the low 32 bits of its address.
void print_object_parent_map(const ObjectParentMap* map);
