// The link hook: records a link of the custom tree in the successor list of
// its from node and the predecessor slot of its to node, by the link's
// kind, or takes it out, then sweeps the from node's list of that kind.
//
// Reads bNodeLink.fromnode, .tonode, .fromsock, .tosock,
// bNodeSocket.identifier, .link (of the "out_put" sockets in the slots),
// bNode.prop and the nodes' "ξ节点索引"; writes no host record.
#include <cstddef>
#include <vector>

#include "BlenderLib/node/node_mirror.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "KestoLib/container/containers.h"
#include "KestoLib/win/safe_text.h"
#include "platform/plat_console.h"

namespace {

constexpr int line_no_tree = 402;

// The index stored in node, -1 for none (no node, no property).
int stored_node_index(bNode* node) {
  if (node == nullptr) return -1;
  return *idprop_int_by_wide_name(node_index_key, &node->prop);
}

// The kind of link by its two sockets' identifiers, or -1.
int link_kind(const bNodeLink* link) {
  if (link->fromsock == nullptr || link->tosock == nullptr) return -1;
  for (int k = 0; k < node_link_kind_count; ++k) {
    if (node_socket_is(link->fromsock, node_link_kinds[k].from_socket) &&
        node_socket_is(link->tosock, node_link_kinds[k].to_socket)) {
      return k;
    }
  }
  return -1;
}

// Takes out of successors (row i of kind k) every other node m whose
// predecessor is i and whose "out_put" socket carries no link. The walk goes
// by position: the entry moved into a freed position is tested at the next
// pass only. A node without an "out_put" socket in its slots (or a removed
// one) stays: nothing tells whether it is still linked.
void sweep(NodeGraphMirror& mirror, int k, int i, int j) {
  std::vector<int>& successors = mirror.mirror_successors[k][static_cast<std::size_t>(i)];
  const std::vector<int>& predecessor = mirror.mirror_predecessor[k];
  for (std::size_t pos = 0; pos < successors.size(); ++pos) {
    const int m = successors[pos];
    if (m == j) continue;
    if (m < 0 || static_cast<std::size_t>(m) >= predecessor.size() || predecessor[static_cast<std::size_t>(m)] != i) {
      continue;
    }
    const bNodeSocket* out = mirror.mirror_socket_slots[static_cast<std::size_t>(m)].slot[slot_out_put];
    if (out == nullptr || out->link != nullptr) continue;
    erase_unordered(static_cast<int>(pos), successors);
  }
}

}  // namespace

void node_mirror_link_changed(bContext* ctx, bNodeLink* link, bool added) {
  NodeGraphMirror* found = node_hook_mirror(ctx, line_no_tree, U8("Δ十十一一link"));
  if (found == nullptr) return;
  NodeGraphMirror& mirror = *found;

  // Both indices are read (each lookup prints its own notice) before either
  // is tested.
  const int from = stored_node_index(link->fromnode);
  const int to = stored_node_index(link->tonode);
  if (from == -1 || to == -1) return;
  const int k = link_kind(link);
  if (k < 0) return;
  const int i = node_mirror_row(mirror, link->fromnode, from);
  const int j = node_mirror_row(mirror, link->tonode, to);
  if (i < 0 || j < 0) {
    plat_printf("★★★Δ十十一一link: the stored node indices %d, %d are no rows of the link's nodes (%zu rows); "
                "nothing changed\n",
                from, to, mirror.mirror_nodes.size());
    return;
  }

  std::vector<int>& successors = mirror.mirror_successors[k][static_cast<std::size_t>(i)];
  std::vector<int>& predecessor = mirror.mirror_predecessor[k];
  if (added) {
    if (vector_push_unique_int(j, successors)) predecessor[static_cast<std::size_t>(j)] = i;
  } else if (!successors.empty()) {
    if (vector_swap_remove(j, successors, nullptr) == 1) predecessor[static_cast<std::size_t>(j)] = -1;
  }
  sweep(mirror, k, i, j);
}
