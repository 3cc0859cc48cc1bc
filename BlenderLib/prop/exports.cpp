// The ID-property lookup exports. Read ID.properties and the children of
// the group searched (IDProperty.next, .type, .name, .data.val); write
// nothing of the host's.
#include "BlenderLib/prop/exports.h"

#include "BlenderLib/blender/dna/dna_constants.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "KestoLib/win/safe_text.h"
#include "platform/plat_console.h"

// 1 when *group has a child named name, else 0. A NULL group is reported.
TARNIX_EXPORT int 卩属性(const char* name, IDProperty** group) {
  if (group == nullptr || *group == nullptr) {
    plat_printf("★★★ 卩属性  idp 二二 NULL %d  要找的字= %s\n", 0, text_or_null(name));
    return 0;
  }
  return idprop_find_child(*group, name) != nullptr ? 1 : 0;
}

// The int "oA" of id, sign-extended; 0 when id has no int of that name.
TARNIX_EXPORT std::int64_t oΔΔ返回记录另1物体指针(ID* id) {
  const IDProperty* oa = idp巜s_(U8("oA"), &id->properties);
  // An "oA" of another kind holds no int to return.
  if (oa != nullptr && oa->type == IDP_INT) return static_cast<std::int64_t>(oa->data.val);
  idp巜s_(U8("oS"), &id->properties);
  plat_printf("C__oΔΔ返回物体指针没有idp找\n");
  return 0;
}
