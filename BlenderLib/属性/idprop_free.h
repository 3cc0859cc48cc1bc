// Freeing what ID properties own, as the host frees it: texts, arrays,
// arrays of groups, the children of groups and the elements of arrays of
// properties, and the users of referenced data-blocks.
//
// Element layouts, as Blender 2.80 keeps them: an IDP_ARRAY whose subtype
// is IDP_GROUP holds len pointers to separately allocated groups; an
// IDP_IDPARRAY holds len IDProperty records one after the other in one
// block. Every block is given back through mem_entry_points.
//
// A property left behind holds nothing it freed: its pointer is NULL, its
// len and totallen 0, a group's list is empty, an ID reference is NULL; so
// the host never frees or follows a block a second time.
//
// Reads and writes IDProperty.type, .subtype, .data.pointer, .data.group,
// .len and .totallen of the properties freed, and, through id_us_min,
// ID.us and ID.tag of referenced data-blocks.
#pragma once

#include "BlenderLib/blender/dna/dna_id.h"

// Frees what prop owns, counting referenced data-blocks' users down.
// prop itself stays (its name, type and place in its group).
void idprop_free_content(IDProperty* prop);

// As idprop_free_content; IDP_ID references (in prop and, passed on, in
// nested groups and arrays of properties) lose a user only when
// do_id_user is set. NULL does nothing.
void idprop_free_content_opt(IDProperty* prop, bool do_id_user);

// Frees the content of every child, then every child, and empties the
// list (len 0). A prop that is not a group is reported and left alone.
void IDP_FreeGroup(IDProperty* prop, bool do_id_user);

// Frees the content of each of the len element records, then the element
// block. A prop that is not an IDP_IDPARRAY is reported and left alone.
void IDP_FreeIDPArray(IDProperty* prop, bool do_id_user);

// Frees the text. A prop that is not an IDP_STRING is reported and left
// alone (its pointer may be an array or an ID).
void IDP_FreeString(IDProperty* prop);

// Shrinks an array of groups to new_len (0 <= new_len <= len) elements: each
// element group past it is freed (content, with user counting, then the
// group) and its slot emptied. The element block itself stays. A prop
// that is not an IDP_ARRAY of groups, or a longer new_len, is left alone.
void idprop_group_array_resize(IDProperty* prop, int new_len);
