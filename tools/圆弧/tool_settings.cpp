// Reads Scene.id.properties and IDProperty.next, .type, .name, .data.group
// and .data.val of the settings; writes context_cache.settings_group only.
#include "tools/圆弧/tool_settings.h"

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/blender/dna/dna_constants.h"
#include "BlenderLib/prop/idprop_lookup.h"

namespace {

constexpr char settings_group_name[] = "ppTarnixS";

}  // namespace

IDProperty* tool_settings_lookup_group() {
  // Without a cached scene there is no properties pointer to take the
  // address of: the lookup then sees a missing group, as for a scene
  // without properties.
  IDProperty* no_properties = nullptr;
  IDProperty** properties =
      context_cache.scene != nullptr ? &context_cache.scene->id.properties : &no_properties;
  IDProperty* group = idp巜s_(settings_group_name, properties);
  // A property of that name that is no group holds no settings.
  if (group != nullptr && group->type != IDP_GROUP) group = nullptr;
  context_cache.settings_group = group;
  return group;
}

const int* tool_setting_int_ref(const char16_t* key) {
  return idprop_int_by_wide_name(key, &context_cache.settings_group);
}

int tool_setting_int(const char16_t* key) { return *tool_setting_int_ref(key); }

int tool_segments_per_section(int stored) { return stored >= 1 ? stored : 1; }
