// Finding a child of a host ID-property group by name: the property, its
// int value or its text. Names are UTF-8, or UTF-16 (char16_t on every
// platform) converted to UTF-8 before the search.
//
// Every lookup takes the group by the address of a group pointer (the
// address of ID.properties, of context_cache.settings_group, ...), so that a
// missing group (a NULL there) is reported on the console.
//
// Reads IDProperty.next, .type, .name, .data.pointer, .data.group and
// .data.val; writes no host field. Not re-entrant: the key buffers below are
// module globals, used from the host's script thread only.
#pragma once

#include "BlenderLib/blender/dna/dna_id.h"

// Handed out by idprop_int_by_wide_name when nothing is found; set to -1
// at every such miss, so a value a caller wrote there does not survive it.
extern int missing_int_value;
// The UTF-8 form of the last wide name idprop_int_by_wide_name looked up.
extern char idp_key_utf8[128];
// The UTF-8 form of the last wide name idp巜wc_ (or idp巜wc2_ without a
// buffer of the caller's) looked up.
extern char idp_lookup_key_buffer[128];
// The directory part of the last source path shown by s巜idp巜s_.
extern char trace_dir_buffer[512];

// The first child of group whose name equals key byte for byte, terminator
// included. A NULL group or key, an empty group, and a property that is not
// a group (it has no children) give NULL. Prints nothing.
IDProperty* idprop_find_child(const IDProperty* group, const char* key);

// The child of *group named name (UTF-8), or NULL. A NULL group pointer is
// reported with the name and gives NULL.
IDProperty* idp巜s_(const char* name, IDProperty** group);

// The child of *group named by a UTF-16 name, or NULL. The name is converted
// to UTF-8 into idp_lookup_key_buffer (idp巜wc_), or into r_key (idp巜wc2_;
// 128 bytes, NULL for idp_lookup_key_buffer). A name whose UTF-8 form is
// longer than 126 bytes, or that cannot be converted, finds nothing (the
// key buffer is then left empty); no property name is that long. A NULL
// group pointer is reported, with the name, and gives NULL.
IDProperty* idp巜wc_(const char16_t* name, IDProperty** group);
IDProperty* idp巜wc2_(const char16_t* name, IDProperty** group, char* r_key);

// The int setting named by a UTF-16 name: the address of the child's
// data.val when *group has an IDP_INT child of that name, else the address
// of missing_int_value, set to -1 (a child of another type, a float or a
// text, counts as missing: its bytes are no int). Never NULL.
int* idprop_int_by_wide_name(const char16_t* name, IDProperty** group);

// The text of *group's IDP_STRING child named name (UTF-8), or NULL.
// A NULL group pointer gets idp巜s_'s report; no such child is reported
// with the group's own name; a child of another type and a text pointer of
// NULL give NULL silently. An empty text gives NULL after a trailer line
// naming the caller, when line points at 0 or more and file is given.
// Inputs:
//   line     the caller's source line, or NULL
//   routine  the caller's routine name, UTF-8, or NULL
//   file     the caller's source path, ANSI, backslash-separated, or NULL
const char* s巜idp巜s_(const char* name, IDProperty** group, const int* line, const char* routine,
                      const char* file);

// The element count of prop when it is an array property of type (IDP_ARRAY
// or IDP_IDPARRAY) whose elements can be read: data.pointer set and len
// within 0 and totallen. 0 otherwise, also for a NULL prop.
int idprop_array_length(const IDProperty* prop, char type);

// The host's own lookup of a group's child by name. A prop that is not a
// group gets the host's assertion line and has no child to give.
IDProperty* IDP_GetPropertyFromGroup(const IDProperty* prop, const char* name);

// The host's assertion line on standard error: unit (a source name such as
// "CLIB_prop"), line, routine and the failed condition. Execution goes on.
void idprop_report_assert(const char* unit, int line, const char* routine, const char* condition);

// The source names the host's assertion lines carry.
inline constexpr char idprop_prop_unit[] = "CLIB_prop";
inline constexpr char idprop_id_unit[] = "CLIB_id";
