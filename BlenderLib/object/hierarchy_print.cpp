// Reads ID.name and Base.object. Writes nothing.
#include "BlenderLib/object/hierarchy_print.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/plat_console.h"

namespace {

// A whole ID.name as stored, terminated inside the buffer even when the
// field holds no terminator.
struct PrintedName {
  // The extra byte holds the terminator of a name that fills the whole field: with length
  // MAX_ID_NAME it lands in the last element.
  char text[MAX_ID_NAME + 1];
};

// Returned by value so that one plat_printf call can take several names: each temporary lives
// until the end of the full expression, so its text pointer stays valid during the call. A shared
// buffer would show one name in every place.
PrintedName object_name(const Object* ob) {
  PrintedName name{};
  if (ob == nullptr) {
    std::memcpy(name.text, "(null)", sizeof("(null)"));
    return name;
  }
  // The bound is tested before the byte is read, so an unterminated field is never read past its
  // end.
  std::size_t length = 0;
  while (length < sizeof(ob->id.name) && ob->id.name[length] != '\0') ++length;
  std::memcpy(name.text, ob->id.name, length);
  name.text[length] = '\0';
  return name;
}

PrintedName base_object_name(const Base* base) { return object_name(base != nullptr ? base->object : nullptr); }

// The low 32 bits of the list's address, as an int.
int list_address_low(const HierarchyList* list) {
  // A NULL list gives 0. The int can be negative: an address ending in F0000010 hexadecimal prints
  // as -268435440.
  return static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(list)));
}

// Signed to suit %zd. The list must not be NULL; the callers test ΨVpare first.
std::ptrdiff_t list_size(const HierarchyList* list) { return static_cast<std::ptrdiff_t>(list->size()); }

// The last level prints ΨVpare without following it. This fixed depth ends the dump even when the
// parent links form a cycle, so no branch record is kept here.
void print_fourth_level(const HierarchyList& list) {
  for (const HierarchyEntry& e : list) {
    plat_printf("      -----里面的 pare第四层.oSelf= %s · pare第四层.base= %s · pare第四层.ΨVpare= %d\n",
                object_name(e.oSelf).text, base_object_name(e.base).text, list_address_low(e.ΨVpare));
  }
}

void print_third_level(const HierarchyList& list) {
  for (const HierarchyEntry& e : list) {
    plat_printf("    ----里面的 pare第三层.oSelf= %s · pare第三层.oP= %s · pare第三层.base= %s · "
                "pare第三层.ΨVpare= %d\n",
                object_name(e.oSelf).text, object_name(e.oP).text, base_object_name(e.base).text,
                list_address_low(e.ΨVpare));
    if (e.ΨVpare == nullptr) continue;
    plat_printf("     ----pare第三层.ΨVpare->size()= %zd\n", list_size(e.ΨVpare));
    print_fourth_level(*e.ΨVpare);
  }
}

void print_second_level(const HierarchyList& list) {
  for (const HierarchyEntry& e : list) {
    plat_printf("   ---里面的,pare第二层.oSelf= %s · pare第二层.oP= %s · pare第二层.base= %s ·pare.ΨVpare= %d\n",
                object_name(e.oSelf).text, object_name(e.oP).text, base_object_name(e.base).text,
                list_address_low(e.ΨVpare));
    if (e.ΨVpare == nullptr) continue;
    plat_printf("   ---pare第二层.ΨVpare->size()= %zd\n", list_size(e.ΨVpare));
    print_third_level(*e.ΨVpare);
  }
}

void print_first_level(const HierarchyList& list) {
  for (const HierarchyEntry& e : list) {
    plat_printf("  --pare第一层.oSelf= %s · pare第一层.oP= %s · pare第一层.base= %s · pare第一层.ΨVpare= %d\n",
                object_name(e.oSelf).text, object_name(e.oP).text, base_object_name(e.base).text,
                list_address_low(e.ΨVpare));
    if (e.ΨVpare == nullptr) continue;
    plat_printf("  --pare第一层.ΨVpare->size()= %zd\n", list_size(e.ΨVpare));
    print_second_level(*e.ΨVpare);
  }
}

}  // namespace

// The map must not be NULL, and its objects and Bases must still be alive, since their names are
// read through the stored pointers. Every key starts its own dump, so an object that is both child
// and parent appears under its parent and again as a key.
void print_object_parent_map(const ObjectParentMap* map) {
  plat_printf("---------PTMoVpareBaseG------------%d--------------------\n", static_cast<int>(map->size()));
  for (const auto& [parent, children] : *map) {
    // The key's name follows "o父= " directly: a space flag on %s, which C
    // leaves undefined, adds nothing in the host's runtime.
    plat_printf("o父= %s · IT.second.size()= %d\n", object_name(parent).text, static_cast<int>(children.size()));
    print_first_level(children);
  }
}
