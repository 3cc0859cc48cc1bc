// The tree lookup, the per-file mirror entries and the node hook. The host
// fields read and written are listed in node_mirror.h.
#include "BlenderLib/node/node_mirror.h"

#include <cstring>

#include "BlenderLib/blender/dna/dna_constants.h"
#include "BlenderLib/node/group_refill.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "BlenderLib/view/node_view.h"
#include "KestoLib/container/containers.h"
#include "KestoLib/module_init.h"
#include "KestoLib/win/report.h"
#include "KestoLib/win/safe_text.h"
#include "platform/plat_console.h"

std::unordered_map<bNodeTree*, NodeGraphMirror> node_graph_mirrors TARNIX_INIT_STANDALONE;
constinit bNodeTree* active_node_tree = nullptr;
constinit SpaceNode* active_node_space = nullptr;

namespace {

constexpr int line_no_screen = 167;
constexpr int line_no_tree = 250;
constexpr char context_source_file[] = "BlenderLib/blender/blenkernel/context0";

// Room a new successor row reserves.
constexpr std::size_t successor_row_room = 4;

// The bound is the field's size, so an idname that fills the field without a terminator is not
// read past its end. A shorter one must match whole, not just as a prefix.
bool node_is(const bNode* node, const char* type) { return std::strncmp(node->idname, type, sizeof node->idname) == 0; }

// The first socket of list whose identifier is text, or NULL.
bNodeSocket* first_socket(const ListBase& list, const char* text) {
  for (auto* socket = static_cast<bNodeSocket*>(list.first); socket != nullptr; socket = socket->next) {
    if (node_socket_is(socket, text)) return socket;
  }
  return nullptr;
}

// Writes only the slots the node's type uses and relies on the others being NULL already, as they
// are in a freshly added row. An output group gets just its output, a start node no "no_stop", and
// only a loop node "begin" and "end".
void fill_socket_slots(const bNode* node, NodeSocketSlots& slots) {
  slots.slot[slot_out_put] = first_socket(node->outputs, "out_put");
  if (node_is(node, node_type_output_group)) return;
  slots.slot[slot_in_put] = first_socket(node->inputs, "in_put");
  slots.slot[slot_clamp_start] = first_socket(node->inputs, "clamp_start");
  if (!node_is(node, node_type_start)) slots.slot[slot_no_stop] = first_socket(node->outputs, "no_stop");
  if (node_is(node, node_type_loop)) {
    slots.slot[slot_begin] = first_socket(node->inputs, "begin");
    slots.slot[slot_end] = first_socket(node->inputs, "end");
  }
}

bool row_in(const std::vector<int>& table, int row) {
  return row >= 0 && static_cast<std::size_t>(row) < table.size();
}

void node_added(bContext* ctx, NodeGraphMirror& mirror, bNode* node, int* index) {
  // Removal sets a row to NULL but keeps it, so the table's size is an index not used before: with
  // three rows, one of them NULL, the new node gets 3.
  const int i = static_cast<int>(mirror.mirror_nodes.size());
  *index = i;
  vector_push(node, mirror.mirror_nodes);
  // The refill finds its mirror through active_node_tree, which node_hook_mirror has just set to
  // this mirror's tree, so both work on the same entry.
  if (node_is(node, node_type_output_group)) {
    bNode* group_node = node;
    Δ重填充1群组物LIB(ctx, &active_node_tree, &group_node);
  }
  if (node_is(node, node_type_start)) vector_push(i, mirror.mirror_start_nodes);

  const int rows = i + 1;
  mirror.mirror_socket_slots.resize(static_cast<std::size_t>(rows));
  fill_socket_slots(node, mirror.mirror_socket_slots[static_cast<std::size_t>(i)]);
  std::vector<int> empty_row;
  empty_row.reserve(successor_row_room);
  for (int k = 0; k < node_link_kind_count; ++k) {
    resize_rows_with_prototype(rows, empty_row, mirror.mirror_successors[k]);
    // New rows need -1 explicitly, since the default 0 would name the node in row 0 as the
    // predecessor.
    mirror.mirror_predecessor[k].resize(static_cast<std::size_t>(rows), -1);
  }
}

// Unlinks the node in both directions while keeping its row, so the indices stored in other nodes
// stay valid. Nothing is touched unless the stored index leads back to this very node.
void node_removed(NodeGraphMirror& mirror, bNode* node, int stored) {
  const int i = node_mirror_row(mirror, node, stored);
  if (i < 0) {
    plat_printf("★★★Δ十十一一node: the stored node index %d is no row of this node (%zu rows); nothing changed\n",
                stored, mirror.mirror_nodes.size());
    return;
  }
  const auto row = static_cast<std::size_t>(i);
  if (node_is(node, node_type_output_group)) {
    map_erase_if_present(node, mirror.group_frames);
    map_erase_if_present(node, mirror.group_objects);
  }
  mirror.mirror_nodes[row] = nullptr;
  // Incoming links: the node is taken out of its predecessor's list. With a link from 2 to 5,
  // removing 5 erases 5 from row 2 and resets predecessor 5 to -1. A node linked to itself has p
  // equal to i and leaves its own row here, before the next loop walks it.
  for (int k = 0; k < node_link_kind_count; ++k) {
    std::vector<int>& predecessor = mirror.mirror_predecessor[k];
    const int p = predecessor[row];
    if (p == -1) continue;
    if (row_in(predecessor, p)) vector_swap_remove(i, mirror.mirror_successors[k][static_cast<std::size_t>(p)], nullptr);
    predecessor[row] = -1;
  }
  if (node_is(node, node_type_start)) vector_swap_remove(i, mirror.mirror_start_nodes, nullptr);
  mirror.mirror_socket_slots[row] = NodeSocketSlots{};
  // Outgoing links: each node in the row's list loses its predecessor. With the link from 2 to 5,
  // removing 2 sets predecessor 5 to -1, so no slot reached from this list still names the removed
  // row.
  for (int k = 0; k < node_link_kind_count; ++k) {
    std::vector<int>& predecessor = mirror.mirror_predecessor[k];
    std::vector<int>& successors = mirror.mirror_successors[k][row];
    for (const int j : successors) {
      if (row_in(predecessor, j)) predecessor[static_cast<std::size_t>(j)] = -1;
    }
    successors.clear();
    predecessor[row] = -1;
  }
}

}  // namespace

bool node_socket_is(const bNodeSocket* socket, const char* text) {
  return std::strncmp(socket->identifier, text, sizeof socket->identifier) == 0;
}

bNodeTree* ntVrmA(bContext* ctx) {
  const ScrArea* area = ctx->wm.area;
  SpaceNode* space = nullptr;
  if (area != nullptr && area->spacetype == SPACE_NODE) space = static_cast<SpaceNode*>(area->spacedata.first);
  // Stored before either way out, so a context without a node editor sets it to NULL rather than
  // keeping the space of an earlier call. The screen search below does not change it.
  active_node_space = space;
  if (space != nullptr) return node_view_shows_custom_tree(space) ? space->nodetree : nullptr;

  const bScreen* screen = ctx->wm.screen;
  if (screen == nullptr) {
    report_assert_failure("__", "◆", "screen 二二 NULL", line_no_screen, U8("ntVrmA"), context_source_file, nullptr);
    return nullptr;
  }
  for (auto* a = static_cast<const ScrArea*>(screen->areabase.first); a != nullptr; a = a->next) {
    if (a->spacetype != SPACE_NODE) continue;
    // Looks at every space of the area, not just the first, which in Blender is the one on
    // display.
    for (auto* s = static_cast<const SpaceNode*>(a->spacedata.first); s != nullptr; s = s->next) {
      if (node_view_shows_custom_tree(s)) return s->nodetree;
    }
  }
  return nullptr;
}

NodeGraphMirror& node_graph_mirror_of(bNodeTree* tree, const bContext* ctx) {
  Main* file = ctx->data.main;
  // The map keeps its elements in place when it grows, so the returned reference stays usable
  // while other trees are added.
  auto [it, inserted] = node_graph_mirrors.try_emplace(tree);
  // After a file load a tree of the new file may sit where a freed tree
  // was: its rows would name the old file's nodes and sockets.
  if (!inserted && it->second.file != file) it->second = NodeGraphMirror{};
  it->second.file = file;
  return it->second;
}

// Comparing the address as well as the range rejects an index that came along with copied
// properties: it addresses a row, but that row holds another node. The node must not be NULL,
// because a removed row holds NULL and would match.
int node_mirror_row(const NodeGraphMirror& mirror, const bNode* node, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= mirror.mirror_nodes.size()) return -1;
  return mirror.mirror_nodes[static_cast<std::size_t>(index)] == node ? index : -1;
}

NodeGraphMirror* node_hook_mirror(bContext* ctx, int line, const char* routine) {
  active_node_tree = ntVrmA(ctx);
  if (active_node_tree == nullptr) {
    report_assert_failure("__", "◆", "nodetreeG 二二 NULL", line, routine, node_source_file, nullptr);
    return nullptr;
  }
  return &node_graph_mirror_of(active_node_tree, ctx);
}

// An addition writes the new index through the property pointer, a removal only reads it. The old
// value stays in the property afterwards, but a repeated removal changes nothing, as the row no
// longer holds the node.
void node_mirror_node_changed(bContext* ctx, bNode* node, bool added) {
  int* index = idprop_int_by_wide_name(node_index_key, &node->prop);
  NodeGraphMirror* mirror = node_hook_mirror(ctx, line_no_tree, U8("Δ十十一一node"));
  if (mirror == nullptr) return;
  if (added) {
    node_added(ctx, *mirror, node, index);
  } else {
    node_removed(*mirror, node, *index);
  }
}
