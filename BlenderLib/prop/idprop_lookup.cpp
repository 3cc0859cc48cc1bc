// Reads IDProperty.next, .type, .name, .data.pointer, .data.group and
// .data.val of the groups searched and of their children; writes nothing of
// the host's.
#include "BlenderLib/prop/idprop_lookup.h"

#include <cstddef>
#include <cstring>

#include "BlenderLib/blender/dna/dna_constants.h"
#include "KestoLib/win/safe_text.h"
#include "KestoLib/win/text_convert.h"
#include "platform/plat_console.h"
#include "platform/plat_text.h"

constinit int missing_int_value = -1;
constinit char idp_key_utf8[128] = {};
constinit char idp_lookup_key_buffer[128] = {};
constinit char trace_dir_buffer[512] = {};

namespace {

constexpr int get_property_assert_line = 700;

// The most bytes a key may take with its terminator: the terminator is also
// written at the index of that count, which must stay inside 128 bytes.
constexpr int wide_key_max_bytes = static_cast<int>(sizeof idp_key_utf8) - 1;

// name (a char[64] field) equals key up to and including key's terminator.
// A name without a terminator in its field equals no key.
bool idprop_name_equals(const char (&name)[MAX_IDPROP_NAME], const char* key) {
  if (name[0] != key[0]) return false;
  for (std::size_t i = 0; i < sizeof name; ++i) {
    if (name[i] != key[i]) return false;
    if (key[i] == '\0') return true;
  }
  return false;
}

void print_null_group(const char* name) {
  plat_printf("★★★idp巜s_ ,idp 二二 NULL %d  要找的字= %s\n", 0, text_or_null(name));
}

bool group_missing(IDProperty** group) { return group == nullptr || *group == nullptr; }

enum class WideLookup { wc, wc2 };

// The NULL-group report of the wide lookups: the narrow head, then the
// name through the wide console stream.
void print_null_group_wide(WideLookup which, const char16_t* name) {
  if (which == WideLookup::wc) {
    plat_printf("★★★ idp巜wc_ idp 二二 NULL %d  ", 0);
  } else {
    plat_printf("★★★ idp巜wc2_  idp 二二 NULL %d  ", 0);
  }
  plat_console_write_utf16(plat_stdout, u"要找的字=");
  plat_console_write_utf16(plat_stdout, name);
  plat_console_write_utf16(plat_stdout, u"\n");
}

// The UTF-8 form of name in r_key (128 bytes). False, with r_key emptied,
// when name is NULL, cannot be converted or is too long for the buffer.
bool wide_key_to_utf8(const char16_t* name, char* r_key) {
  r_key[0] = '\0';
  if (name == nullptr) return false;
  const int count = plat_utf16_to_multibyte(plat_cp_utf8, name, -1, nullptr, 0);
  if (count <= 0 || count > wide_key_max_bytes) return false;
  r_key[count] = '\0';
  if (plat_utf16_to_multibyte(plat_cp_utf8, name, -1, r_key, count) != count) {
    r_key[0] = '\0';
    return false;
  }
  return true;
}

IDProperty* find_by_wide_name(WideLookup which, const char16_t* name, IDProperty** group,
                              char* r_key) {
  if (group_missing(group)) {
    print_null_group_wide(which, name);
    return nullptr;
  }
  if (!wide_key_to_utf8(name, r_key)) return nullptr;
  return idprop_find_child(*group, r_key);
}

// The source path up to its last backslash (the whole path without one),
// cut to fit trace_dir_buffer.
void store_directory_part(const char* file) {
  const char* last = std::strrchr(file, '\\');
  std::size_t count = last != nullptr ? static_cast<std::size_t>(last - file) : std::strlen(file);
  if (count > sizeof trace_dir_buffer - 1) count = sizeof trace_dir_buffer - 1;
  std::memcpy(trace_dir_buffer, file, count);
  trace_dir_buffer[count] = '\0';
}

}  // namespace

void idprop_report_assert(const char* unit, int line, const char* routine, const char* condition) {
  plat_eprintf("BLI_assert failed: %s:%d, %s(), at '%s'\n", unit, line, routine, condition);
}

IDProperty* idprop_find_child(const IDProperty* group, const char* key) {
  if (group == nullptr || key == nullptr || group->type != IDP_GROUP) return nullptr;
  for (auto* child = static_cast<IDProperty*>(group->data.group.first); child != nullptr;
       child = child->next) {
    if (idprop_name_equals(child->name, key)) return child;
  }
  return nullptr;
}

IDProperty* idp巜s_(const char* name, IDProperty** group) {
  if (group_missing(group)) {
    print_null_group(name);
    return nullptr;
  }
  return idprop_find_child(*group, name);
}

IDProperty* idp巜wc_(const char16_t* name, IDProperty** group) {
  return find_by_wide_name(WideLookup::wc, name, group, idp_lookup_key_buffer);
}

IDProperty* idp巜wc2_(const char16_t* name, IDProperty** group, char* r_key) {
  return find_by_wide_name(WideLookup::wc2, name, group,
                           r_key != nullptr ? r_key : idp_lookup_key_buffer);
}

int* idprop_int_by_wide_name(const char16_t* name, IDProperty** group) {
  IDProperty* child = idp巜wc2_(name, group, idp_key_utf8);
  if (child != nullptr && child->type == IDP_INT) return &child->data.val;
  missing_int_value = -1;
  return &missing_int_value;
}

const char* s巜idp巜s_(const char* name, IDProperty** group, const int* line, const char* routine,
                      const char* file) {
  if (group_missing(group)) {
    print_null_group(name);
    return nullptr;
  }
  const IDProperty* child = idprop_find_child(*group, name);
  if (child == nullptr) {
    plat_printf("★s巜idp巜s_ return NULL = %d·idp->name=%.*s·c=%s\n", 0,
                static_cast<int>(sizeof (*group)->name), (*group)->name, text_or_null(name));
    return nullptr;
  }
  // The pointer of any other kind is an array or an ID, not a text.
  if (child->type != IDP_STRING || child->data.pointer == nullptr) return nullptr;
  const char* text = static_cast<const char*>(child->data.pointer);
  if (text[0] != '\0') return text;
  if (line != nullptr && *line >= 0 && file != nullptr) {
    store_directory_part(file);
    plat_printf("------------行:%d ----函数:%s----文件:%s", *line, text_or_null(utf8_to_ansi(routine)),
                trace_dir_buffer);
  }
  plat_printf("\n");
  return nullptr;
}

int idprop_array_length(const IDProperty* prop, char type) {
  if (prop == nullptr || prop->type != type || prop->data.pointer == nullptr) return 0;
  if (prop->len < 0 || prop->len > prop->totallen) return 0;
  return prop->len;
}

IDProperty* IDP_GetPropertyFromGroup(const IDProperty* prop, const char* name) {
  if (prop == nullptr) return nullptr;
  if (prop->type != IDP_GROUP) {
    idprop_report_assert(idprop_prop_unit, get_property_assert_line, "IDP_GetPropertyFromGroup",
                         "prop->type == IDP_GROUP");
  }
  return idprop_find_child(prop, name);
}
