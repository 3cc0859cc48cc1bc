// Reads and writes IDProperty.type, .subtype, .data.pointer, .data.group,
// .len and .totallen of the properties it frees and, for IDP_ID
// references, ID.us and ID.tag (id_us_min). Blocks go back through
// mem_entry_points.
#include "BlenderLib/属性/idprop_free.h"

#include "BlenderLib/blender/dna/dna_constants.h"
#include "BlenderLib/blender/intern/mem_alloc.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "BlenderLib/属性/id_users.h"

namespace {

// Releases what a property owns while leaving the property record itself in place.
// idprop_free_content_opt picks a routine by type, and the group and property-array routines call
// it back for their children, so a nested tree is freed from the inside out. What a block points
// to is released before the block, and afterwards the owner's pointer or list ends and its len are
// cleared. The typed routines check the type themselves because they can also be called directly.
constexpr int free_idp_array_assert_line = 85;
constexpr int free_string_assert_line = 420;
constexpr int free_group_assert_line = 741;

void idprop_clear_pointer(IDProperty* prop) {
  prop->data.pointer = nullptr;
  prop->len = 0;
  prop->totallen = 0;
}

void idprop_free_array(IDProperty* prop) {
  if (prop->data.pointer != nullptr) {
    // Has to come before the free: it walks the slots up to len to free each element group, but
    // leaves the slot block for the next line. Any other subtype is freed as one flat block.
    if (prop->subtype == IDP_GROUP) idprop_group_array_resize(prop, 0);
    mem_entry_points.free(prop->data.pointer);
  }
  idprop_clear_pointer(prop);
}

void idprop_free_id_reference(IDProperty* prop, bool do_id_user) {
  // The user is dropped while the pointer still leads to the data-block. The data-block is not
  // freed here; the property only refers to it.
  if (do_id_user) id_us_min(static_cast<ID*>(prop->data.pointer));
  idprop_clear_pointer(prop);
}

}  // namespace

void idprop_free_content(IDProperty* prop) { idprop_free_content_opt(prop, true); }

void idprop_free_content_opt(IDProperty* prop, bool do_id_user) {
  if (prop == nullptr) return;
  switch (prop->type) {
    case IDP_STRING:
      IDP_FreeString(prop);
      break;
    case IDP_ARRAY:
      idprop_free_array(prop);
      break;
    case IDP_GROUP:
      IDP_FreeGroup(prop, do_id_user);
      break;
    case IDP_ID:
      idprop_free_id_reference(prop, do_id_user);
      break;
    case IDP_IDPARRAY:
      IDP_FreeIDPArray(prop, do_id_user);
      break;
    default:
      break;  // ints, floats and doubles own nothing
  }
}

void IDP_FreeGroup(IDProperty* prop, bool do_id_user) {
  if (prop == nullptr) return;
  if (prop->type != IDP_GROUP) {
    idprop_report_assert(idprop_prop_unit, free_group_assert_line, "IDP_FreeGroup",
                         "prop->type == IDP_GROUP");
    return;
  }
  auto* child = static_cast<IDProperty*>(prop->data.group.first);
  while (child != nullptr) {
    // Read before the child is freed, since its next pointer goes with it.
    IDProperty* next = child->next;
    idprop_free_content_opt(child, do_id_user);
    mem_entry_points.free(child);
    child = next;
  }
  prop->data.group.first = nullptr;
  prop->data.group.last = nullptr;
  prop->len = 0;
}

void IDP_FreeIDPArray(IDProperty* prop, bool do_id_user) {
  if (prop == nullptr) return;
  if (prop->type != IDP_IDPARRAY) {
    idprop_report_assert(idprop_prop_unit, free_idp_array_assert_line, "IDP_FreeIDPArray",
                         "prop->type == IDP_IDPARRAY");
    return;
  }
  auto* elements = static_cast<IDProperty*>(prop->data.pointer);
  if (elements != nullptr) {
    // The elements are records inside one block, so only their contents are freed singly; the
    // block goes back once, below.
    for (int i = 0; i < prop->len; ++i) idprop_free_content_opt(&elements[i], do_id_user);
    mem_entry_points.free(elements);
  }
  idprop_clear_pointer(prop);
}

void IDP_FreeString(IDProperty* prop) {
  if (prop == nullptr) return;
  if (prop->type != IDP_STRING) {
    idprop_report_assert(idprop_prop_unit, free_string_assert_line, "IDP_FreeString",
                         "prop->type == IDP_STRING");
    return;
  }
  if (prop->data.pointer != nullptr) mem_entry_points.free(prop->data.pointer);
  idprop_clear_pointer(prop);
}

void idprop_group_array_resize(IDProperty* prop, int new_len) {
  if (prop == nullptr || prop->type != IDP_ARRAY || prop->subtype != IDP_GROUP) return;
  if (new_len < 0 || new_len > prop->len) return;
  auto** elements = static_cast<IDProperty**>(prop->data.pointer);
  if (elements != nullptr) {
    // With len 5 and new_len 2, slots 2, 3 and 4 are freed and slots 0 and 1 keep their groups.
    for (int i = new_len; i < prop->len; ++i) {
      if (elements[i] == nullptr) continue;
      idprop_free_content(elements[i]);
      mem_entry_points.free(elements[i]);
      elements[i] = nullptr;
    }
  }
  prop->len = new_len;
}
