// The tool settings: ID properties of the scene, in the group "ppTarnixS"
// of the cached scene's ID.properties, kept in the user's file.
//
// Reads ID.properties of context_cache.scene and the group's children
// (through idprop_lookup.h); writes only context_cache.settings_group.
#pragma once

#include "BlenderLib/blender/dna/dna_id.h"

// Keys of the settings (UTF-16, converted to UTF-8 for the search).
inline constexpr char16_t tool_key_segments[] = u"ip每节曲段数";  // samples per path point (arcs) or per section (curves)
inline constexpr char16_t tool_key_node_spacing[] = u"ip乚隔数";  // every value-th path point is a curve node

// Looks the group up anew: context_cache.settings_group := the child
// "ppTarnixS" of the cached scene's properties when it is a group, else
// NULL. A scene without properties (or no cached scene) gets the NULL-group
// line of the lookup. Result: the group, or NULL.
IDProperty* tool_settings_lookup_group();

// The int setting named key in context_cache.settings_group: its value, or
// -1 when the group or the key is missing or the key holds no int (the
// lookup reports a missing group on the console).
int tool_setting_int(const char16_t* key);

// Where that value lives: the int in the host's property, or the lookup's
// missing value (-1 until the next miss). Read it while the group stands.
const int* tool_setting_int_ref(const char16_t* key);

// The most segments (arcs) or samples (curves) a build makes, whatever
// "ip每节曲段数" holds. Each is kept with a drawn row, so a stored count far
// beyond any drawing (a million, INT_MAX) would ask for gigabytes and end
// the host process; a million still place the vertices of the longest path
// finely.
inline constexpr int tool_max_samples = 1 << 20;

// The segments per section a build uses for the stored value: the value
// when it is 1 or more; 1 for a missing setting (-1), 0 or a negative
// value, which would give no samples at all.
int tool_segments_per_section(int stored);
