// Reads ID.name, .lib, .flag and Library.filepath; writes ID.us and ID.tag
// only.
#include "BlenderLib/属性/id_users.h"

#include "BlenderLib/blender/dna/dna_constants.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "platform/plat_console.h"

namespace {

constexpr int ensure_real_assert_line = 34;
constexpr int us_min_assert_line = 114;

// A fake user is one the count always keeps.
int id_user_limit(const ID* id) { return (id->flag & LIB_FAKEUSER) != 0 ? 1 : 0; }

// The library's path, "[Main]" for a data-block of the file itself, with
// the width that bounds it: a path fills its field when it has no
// terminator.
struct LibraryPath {
  const char* text;
  int width;
};
LibraryPath id_library_path(const ID* id) {
  static constexpr char main_file[] = "[Main]";
  if (id->lib == nullptr) return {main_file, static_cast<int>(sizeof main_file - 1)};
  return {id->lib->filepath, static_cast<int>(sizeof id->lib->filepath)};
}

constexpr int id_name_width = MAX_ID_NAME;

}  // namespace

void id_us_ensure_real(ID* id) {
  if (id == nullptr) return;
  const int limit = id_user_limit(id);
  id->tag |= LIB_TAG_EXTRAUSER;
  if (id->us > limit) return;
  if (id->us < limit || (id->tag & LIB_TAG_EXTRAUSER_SET) != 0) {
    const LibraryPath lib = id_library_path(id);
    plat_printf("ID user count error: %.*s (from '%.*s')\n", id_name_width, id->name, lib.width, lib.text);
    idprop_report_assert(idprop_id_unit, ensure_real_assert_line, "id_us_ensure_real", "0");
  }
  id->tag |= LIB_TAG_EXTRAUSER_SET;
  id->us = limit + 1;
}

void id_us_min(ID* id) {
  if (id == nullptr) return;
  const int limit = id_user_limit(id);
  if (id->us > limit) {
    id->us -= 1;
  } else {
    const LibraryPath lib = id_library_path(id);
    plat_printf("ID user decrement error: %.*s (from '%.*s'): %d ＜二 %d\n", id_name_width, id->name,
                lib.width, lib.text, id->us, limit);
    idprop_report_assert(idprop_id_unit, us_min_assert_line, "id_us_min", "0");
    id->us = limit;
  }
  // A data-block that needs an extra user must not be left at the limit.
  if (id->us == limit && (id->tag & LIB_TAG_EXTRAUSER) != 0) id_us_ensure_real(id);
}
