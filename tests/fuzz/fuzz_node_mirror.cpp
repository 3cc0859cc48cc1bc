// The node-tree mirror as the fuzz checks read it: with fuzz_reset.cpp and
// fuzz_tool_records.cpp one of the files of the harness that see the
// module's own headers. It reads module state only, no host record.
#include <algorithm>
#include <string>
#include <vector>

#include "BlenderLib/node/node_mirror.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/fuzz/fuzz_nodes.h"

namespace fuzz {

namespace {

// Compares addresses only and reads nothing behind p. A null p is found only if the list itself
// holds a null.
bool among(const void* p, const std::vector<const void*>& list) {
  return std::find(list.begin(), list.end(), p) != list.end();
}

// nodes and sockets run in parallel: sockets[i] lists the sockets of nodes[i]. The row counts are
// compared first because the later loops use one row index for several tables.
void check_tree(const NodeGraphMirror& m, const std::vector<const void*>& nodes,
                const std::vector<std::vector<const void*>>& sockets, const std::vector<const void*>& objects,
                const std::string& call) {
  const std::size_t rows = m.mirror_nodes.size();
  if (m.mirror_socket_slots.size() != rows) fail("socket slot rows differ from the node rows", call);
  for (int k = 0; k < node_link_kind_count; ++k) {
    if (m.mirror_successors[k].size() != rows || m.mirror_predecessor[k].size() != rows) {
      fail("link table rows differ from the node rows", call);
    }
    for (const std::vector<int>& row : m.mirror_successors[k]) {
      for (std::size_t a = 0; a < row.size(); ++a) {
        if (row[a] < 0 || static_cast<std::size_t>(row[a]) >= rows) fail("a successor outside the rows", call);
        // The search starts one past a, so each pair is compared once: in {2, 5, 2} the first 2 is
        // looked for in {5, 2} and found.
        if (std::find(row.begin() + static_cast<std::ptrdiff_t>(a) + 1, row.end(), row[a]) != row.end()) {
          fail("a successor twice in one list", call);
        }
      }
    }
    for (const int p : m.mirror_predecessor[k]) {
      // -1 is accepted as no predecessor; with 3 rows the valid values are -1 to 2. rows is cast
      // to int so that -1 is not compared as a huge unsigned number.
      if (p < -1 || p >= static_cast<int>(rows)) fail("a predecessor outside the rows", call);
    }
  }
  for (const int s : m.mirror_start_nodes) {
    if (s < 0 || static_cast<std::size_t>(s) >= rows) fail("a start node outside the rows", call);
  }
  for (std::size_t i = 0; i < rows; ++i) {
    const bNode* node = m.mirror_nodes[i];
    // The position found here is also the index into sockets, which is why the iterator is kept
    // rather than a yes or no.
    const auto at = std::find(nodes.begin(), nodes.end(), node);
    for (const bNodeSocket* slot : m.mirror_socket_slots[i].slot) {
      if (slot == nullptr) continue;
      // The order of the tests matters: with at equal to nodes.end() the index would lie past the
      // end of sockets. A row with a null node may hold only null slots.
      if (node == nullptr || at == nodes.end() || !among(slot, sockets[static_cast<std::size_t>(at - nodes.begin())])) {
        fail("a socket slot that is no socket of its row's node", call);
      }
    }
    // A null row passes; only an address that is not in the tree's node list fails.
    if (node != nullptr && at == nodes.end()) fail("a node row naming no node of the tree", call);
  }
  for (const auto& [node, frames] : m.group_frames) {
    const auto objs = m.group_objects.find(node);
    // The lookup result is tested before its size is read, so a group with frames but no object
    // list fails here as well.
    if (objs == m.group_objects.end() || objs->second.size() != frames.size()) {
      fail("an output group's frames and objects differ in number", call);
    }
    for (const Object* ob : objs->second) {
      if (!among(ob, objects)) fail("a group object that is no object of the file", call);
    }
  }
}

}  // namespace

// Goes through every mirror entry, not just the one of tree, so an entry left under another tree's
// address is a failure. Without entries the view keeps its defaults, has_entry false and 0 rows.
NodeMirrorView check_node_mirror(const void* tree, const std::vector<const void*>& nodes,
                                 const std::vector<std::vector<const void*>>& sockets,
                                 const std::vector<const void*>& objects, const std::string& call) {
  NodeMirrorView view;
  for (const auto& [t, m] : node_graph_mirrors) {
    if (t != tree) fail("a mirror entry for a tree no context shows", call);
    check_tree(m, nodes, sockets, objects, call);
    view.has_entry = true;
    view.rows = static_cast<int>(m.mirror_nodes.size());
  }
  return view;
}

// Hands out the address for comparison; nothing is read through it here.
const void* last_found_node_tree() { return active_node_tree; }

}  // namespace fuzz
