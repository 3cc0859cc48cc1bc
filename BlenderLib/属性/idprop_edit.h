// Making ID properties and linking them into and out of host groups, as
// the host's own routines do. Records come from mem_entry_points, zeroed.
//
// Reads and writes IDProperty.next, .prev, .type, .flag, .name, .data.group,
// .data.val and .len of the groups and properties handled, and the group
// pointer given to node_idprop_get_or_create (ID.properties).
#pragma once

#include "BlenderLib/blender/dna/dna_id.h"

// A new property: IDP_INT holding value, or an empty IDP_GROUP. Its name is
// name cut to 63 bytes (cut by bytes). NULL for another type, or when the
// allocator gives nothing.
// Inputs:
//   name  UTF-8, or NULL for an empty name
IDProperty* idprop_create(char type, int value, const char* name);

// Appends prop to group's children (len + 1; prop's next NULL, its prev the
// old last child). False, and nothing changes, when group already has a
// child of prop's name, or when group is not a group (reported).
bool IDP_AddToGroup(IDProperty* group, IDProperty* prop);

// Takes prop out of group's children (len - 1; its neighbours joined, first
// and last follow). prop is not freed. A group that is not a group is
// reported and left alone.
void IDP_RemoveFromGroup(IDProperty* group, IDProperty* prop);

// The child of *group named by a UTF-16 name, made as an int of value 0
// when missing; also stored through r_result (when not NULL).
//
// A new property is announced on the console and logged in the debug log
// (plat_debug_log_path(); silently skipped when the file cannot be opened).
// With no group (*group NULL) a group "goup1" is made and stored through
// group; that group and its property carry IDP_FLAG_GHOST and flag bit 0x1.
// Result: the child, or NULL when the name has no UTF-8 form of at most 511
// bytes or the allocator gives nothing (then nothing is made).
IDProperty* node_idprop_get_or_create(const char16_t* name, IDProperty** group, IDProperty** r_result);
