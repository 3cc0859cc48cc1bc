// Reads and writes IDProperty.next, .prev, .type, .flag, .name, .data.group,
// .data.val and .len of the groups and properties it handles, and the group
// pointer it is given (ID.properties); appends to the debug log.
#include "BlenderLib/属性/idprop_edit.h"

#include <cstring>
#include <fstream>

#include "BlenderLib/blender/blenlib/listbase.h"
#include "BlenderLib/blender/dna/dna_constants.h"
#include "BlenderLib/blender/intern/mem_alloc.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "KestoLib/win/safe_text.h"
#include "KestoLib/win/text_convert.h"
#include "platform/plat_console.h"
#include "platform/plat_files.h"
#include "platform/plat_text.h"

namespace {

constexpr int add_to_group_assert_line = 640;
constexpr int remove_from_group_assert_line = 681;

// What a group made for a data-block without properties, and its first
// property, carry in flag.
constexpr short created_group_flags = IDP_FLAG_GHOST | 0x1;

// The UTF-8 form of the name node_idprop_get_or_create was given.
constinit char node_idprop_name_utf8[512] = {};

bool node_idprop_convert_name(const char16_t* name) {
  node_idprop_name_utf8[0] = '\0';
  if (name == nullptr) return false;
  const int count = plat_utf16_to_multibyte(plat_cp_utf8, name, -1, nullptr, 0);
  if (count <= 0 || count > static_cast<int>(sizeof node_idprop_name_utf8)) return false;
  if (plat_utf16_to_multibyte(plat_cp_utf8, name, -1, node_idprop_name_utf8, count) != count) {
    node_idprop_name_utf8[0] = '\0';
    return false;
  }
  return true;
}

// One line per created property; the host's process may have no such file
// or drive, which is no error.
void debug_log_created(const char* name) {
  std::ofstream log(plat_debug_log_path(), std::ios::out | std::ios::app);
  if (!log) return;
  log << "未知寄主" << "  属性->" << utf8_to_oem_string(name) << "\n";
}

}  // namespace

IDProperty* idprop_create(char type, int value, const char* name) {
  if (type != IDP_INT && type != IDP_GROUP) return nullptr;
  auto* prop = static_cast<IDProperty*>(
      mem_entry_points.calloc(sizeof(IDProperty), type == IDP_INT ? "IDProperty int" : "IDProperty coll"));
  if (prop == nullptr) return nullptr;
  prop->type = type;
  if (type == IDP_INT) prop->data.val = value;
  const char* text = text_or_empty(name);
  const std::size_t count = strnlen(text, sizeof prop->name - 1);
  std::memcpy(prop->name, text, count);  // the terminator is the calloc's zero
  return prop;
}

bool IDP_AddToGroup(IDProperty* group, IDProperty* prop) {
  if (group == nullptr || prop == nullptr) return false;
  if (group->type != IDP_GROUP) {
    idprop_report_assert(idprop_prop_unit, add_to_group_assert_line, "IDP_AddToGroup",
                         "coll->type == IDP_GROUP");
    return false;
  }
  if (idprop_find_child(group, prop->name) != nullptr) return false;
  auto* last = static_cast<IDProperty*>(group->data.group.last);
  prop->next = nullptr;
  prop->prev = last;
  if (last != nullptr) {
    last->next = prop;
  } else {
    group->data.group.first = prop;
  }
  group->data.group.last = prop;
  group->len += 1;
  return true;
}

void IDP_RemoveFromGroup(IDProperty* group, IDProperty* prop) {
  if (group == nullptr || prop == nullptr) return;
  if (group->type != IDP_GROUP) {
    idprop_report_assert(idprop_prop_unit, remove_from_group_assert_line, "IDP_RemoveFromGroup",
                         "coll->type == IDP_GROUP");
    return;
  }
  group->len -= 1;
  listbase_unlink(&group->data.group, prop);
}

IDProperty* node_idprop_get_or_create(const char16_t* name, IDProperty** group, IDProperty** r_result) {
  if (r_result != nullptr) *r_result = nullptr;
  if (group == nullptr || !node_idprop_convert_name(name)) return nullptr;
  if (*group != nullptr) {
    IDProperty* found = idprop_find_child(*group, node_idprop_name_utf8);
    if (found != nullptr) {
      if (r_result != nullptr) *r_result = found;
      return found;
    }
  }
  plat_printf("idpω是 NULL   %d ", 0);
  IDProperty* prop = idprop_create(IDP_INT, 0, node_idprop_name_utf8);
  if (prop == nullptr) return nullptr;
  debug_log_created(node_idprop_name_utf8);
  if (*group == nullptr) {
    IDProperty* made = idprop_create(IDP_GROUP, 0, U8("goup1"));
    if (made == nullptr) {
      mem_entry_points.free(prop);
      return nullptr;
    }
    made->flag |= created_group_flags;
    prop->flag |= created_group_flags;
    *group = made;
  }
  if (!IDP_AddToGroup(*group, prop)) {
    // A name longer than 63 bytes was cut: it may be that of a child already
    // there, which is then the result.
    char cut_name[MAX_IDPROP_NAME];
    std::memcpy(cut_name, prop->name, sizeof cut_name);
    mem_entry_points.free(prop);
    prop = idprop_find_child(*group, cut_name);
  }
  if (r_result != nullptr) *r_result = prop;
  return prop;
}
