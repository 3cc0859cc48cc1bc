/*
 * Rebuilds the paired object and frame lists of one output-group node from the entries in its ID
 * properties. The node hook runs it while adding such a node, once the active tree and its mirror
 * entry are set. Both lists are emptied before the properties are read, and each resolved entry
 * then appends to both in the same step, which keeps equal positions paired.
 */
#include "BlenderLib/node/group_refill.h"

#include <cstdint>
#include <vector>

#include "BlenderLib/node/node_mirror.h"
#include "BlenderLib/object/object_lookup.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "KestoLib/math/int_clamp.h"
#include "KestoLib/win/safe_text.h"
#include "platform/plat_console.h"

namespace {

constexpr int line_entry_name = 98;
// Both lists make room for this many entries at every refill.
constexpr std::size_t group_list_room = 24;

}  // namespace

void Δ重填充1群组物LIB(bContext* ctx, bNodeTree** tree, bNode** node) {
  if (*node == nullptr) {
    plat_printf(" Δ重填充1群组物LIB  没有群组物\n");
    return;
  }
  bNode* n = *node;
  NodeGraphMirror& mirror = node_graph_mirrors[*tree];
  std::vector<int>& frames = mirror.group_frames[n];
  frames.clear();
  frames.reserve(group_list_room);
  std::vector<Object*>& objects = mirror.group_objects[n];
  objects.clear();
  objects.reserve(group_list_room);

  IDProperty* entries = idp巜wc_(u"cp群组物体", &n->prop);
  const int count = idprop_array_length(entries, IDP_IDPARRAY);
  if (count == 0) return;
  const int step = *idprop_int_by_wide_name(u"ip延时", &n->prop);
  // count x step stays far inside 64 bits.
  std::int64_t frame = 0;
  auto* records = static_cast<IDProperty*>(entries->data.pointer);
  for (int e = 0; e < count; ++e) {
    IDProperty* entry = &records[e];
    const char* name = s巜idp巜s_("name", &entry, &line_entry_name, U8("Δ重填充1群组物LIB"), node_source_file);
    Object* ob = name != nullptr ? object_find_by_name(name, ctx, false) : nullptr;
    if (ob != nullptr) {
      frames.push_back(clamp_to_int(frame));
      objects.push_back(ob);
      // Advances only past a resolved entry: with a step of 5, entries found, missing, found get
      // the frames 0 and 5, not 0 and 10.
      frame += step;
    } else {
      *idprop_int_by_wide_name(u"bp要删除", &entry) = 1;
      *idprop_int_by_wide_name(u"bp有待删除物", &n->prop) = 1;
    }
  }
}
