// The ID-property editing exports. Read and write ID.properties and the
// properties under it (see idprop_edit.h and idprop_free.h); referenced
// data-blocks lose users as the host counts them.
#include "BlenderLib/属性/exports.h"

#include "BlenderLib/blender/dna/dna_constants.h"
#include "BlenderLib/blender/intern/mem_alloc.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "BlenderLib/属性/idprop_edit.h"
#include "BlenderLib/属性/idprop_free.h"
#include "KestoLib/win/safe_text.h"
#include "platform/plat_console.h"

namespace {

IDProperty* find_named_child(const ID* id, const char* name) {
  if (id->properties == nullptr || name == nullptr) return nullptr;
  return IDP_GetPropertyFromGroup(id->properties, name);
}

}  // namespace

// Takes the child named name out of id's properties and frees it with all
// it owns. No group or no such child: nothing happens.
TARNIX_EXPORT void DeleteAttri(void* /*unused*/, ID* id, const char* name) {
  IDProperty* prop = find_named_child(id, name);
  if (prop == nullptr) return;
  IDP_RemoveFromGroup(id->properties, prop);
  idprop_free_content(prop);
  mem_entry_points.free(prop);
}

// Frees what the child named name owns; the child stays, empty.
TARNIX_EXPORT void DeleteDict(ID* id, const char* name) {
  IDProperty* prop = find_named_child(id, name);
  if (prop != nullptr) idprop_free_content(prop);
}

// Finds or makes the int "ip属性" of id (and id's group when it has none),
// then prints its value.
TARNIX_EXPORT void ΔΔ创建字典属性(void* /*unused*/, ID* id) {
  if (id->properties == nullptr) {
    // The missing group is reported as every lookup of the module does.
    idp巜s_(U8("LL"), &id->properties);
    idp巜s_(U8("iKesto"), &id->properties);
  }
  IDProperty* prop = nullptr;
  node_idprop_get_or_create(u"ip属性", &id->properties, &prop);
  if (prop == nullptr) {
    plat_printf("★★★ΔΔ创建字典属性: no property made\n");
  } else if (prop->type != IDP_INT) {
    plat_printf("★★ΔΔ创建字典属性: %.*s is of type %d, not an int\n", static_cast<int>(sizeof prop->name),
                prop->name, prop->type);
  } else {
    plat_printf("创建了属性   %d      \n", prop->data.val);
  }
}
