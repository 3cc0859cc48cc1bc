// The module's mirror of the custom node trees ("kesto_nodes"): per tree,
// its nodes by a node index of the module's own, the start nodes, six
// socket slots per node, the successor lists and predecessor slots of six
// kinds of link, and the object and frame lists of output-group nodes.
//
// The host's node and link lists are never walked: the mirror changes only
// when the script side reports a node or a link added or removed (the node
// hook and the link hook), and through the group-objects refill the node
// hook calls. A node's index is stored in its own int ID property
// "ξ节点索引", so that both hooks can read it back from the node.
//
// Per-node tables are indexed by the node index and have one row per index
// handed out in the tree; no row is ever taken away, and an index is never
// handed out twice. The mirror holds raw addresses of host records (trees,
// nodes, sockets, objects); the host owns them.
//
// Reads bContext.wm.area, .wm.screen, .data.main, ScrArea.next, .spacetype,
// .spacedata, bScreen.areabase, SpaceNode.next, .spacetype, .nodetree,
// .tree_idname, bNodeTree.idname, bNode.prop, .idname, .inputs, .outputs,
// bNodeSocket.next, .identifier, .link, bNodeLink.fromnode, .tonode,
// .fromsock, .tosock and the ID properties named above; writes the value of
// "ξ节点索引" (the node hook) and, through the refill, "bp要删除" and
// "bp有待删除物".
#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"

// The custom tree's node types (bNode.idname).
inline constexpr char node_type_start[] = "KESTO_NodeStart";
inline constexpr char node_type_output_group[] = "KESTO_NodeOutPutGroup";
inline constexpr char node_type_loop[] = "KESTO_NodeLoop";

// The socket slots of one node, by slot number.
enum NodeSocketSlot : int {
  slot_in_put = 0,       // first input "in_put"
  slot_out_put = 1,      // first output "out_put"
  slot_clamp_start = 2,  // first input "clamp_start"
  slot_no_stop = 3,      // first output "no_stop"
  slot_begin = 4,        // first input "begin"
  slot_end = 5,          // first input "end"
};
inline constexpr int node_socket_slot_count = 6;

// Six socket pointers of one node; NULL where the node has no such socket
// or its type fills no such slot.
struct NodeSocketSlots {
  std::array<bNodeSocket*, node_socket_slot_count> slot{};
};

// A kind of link the mirror records: the identifiers of its from-socket
// (an output) and of its to-socket (an input).
struct NodeLinkKind {
  const char* from_socket;
  const char* to_socket;
};
inline constexpr int node_link_kind_count = 6;
inline constexpr NodeLinkKind node_link_kinds[node_link_kind_count] = {
    {"out_put", "in_put"},     {"no_stop", "in_put"}, {"out_put", "clamp_start"},
    {"no_stop", "clamp_start"}, {"out_put", "begin"},  {"out_put", "end"},
};

// The mirror of one custom node tree.
struct NodeGraphMirror {
  // The file the entries were made in; a hook for the same tree address in
  // another file starts the tree afresh.
  Main* file = nullptr;
  // Row i: the node of index i, NULL once it is removed.
  std::vector<bNode*> mirror_nodes;
  // The indices of the tree's start nodes, in order of addition (a removal
  // moves the last entry into the freed place).
  std::vector<int> mirror_start_nodes;
  // Row i: the socket slots of node i, all NULL once it is removed.
  std::vector<NodeSocketSlots> mirror_socket_slots;
  // Per kind, row i: the nodes node i links to, without duplicates.
  std::array<std::vector<std::vector<int>>, node_link_kind_count> mirror_successors;
  // Per kind, row i: the node linked into node i, -1 for none.
  std::array<std::vector<int>, node_link_kind_count> mirror_predecessor;
  // Per output-group node: its frame numbers and its objects, element r of
  // one belonging to element r of the other.
  std::unordered_map<bNode*, std::vector<int>> group_frames;
  std::unordered_map<bNode*, std::vector<Object*>> group_objects;
};

// Every custom tree either hook has touched, by the tree's address. An
// entry is never erased; it is emptied when its tree is met in another file.
extern std::unordered_map<bNodeTree*, NodeGraphMirror> node_graph_mirrors;

// The custom tree the last call of either hook found (NULL when it found
// none), and the first space of that call's context area when that area is
// a node editor (else NULL).
extern bNodeTree* active_node_tree;
extern SpaceNode* active_node_space;

// The index property's key.
inline constexpr char16_t node_index_key[] = u"ξ节点索引";

// The source path the node routines' reports name.
inline constexpr char node_source_file[] = "BlenderLib/node/CLIB_节点_填";

// The active custom node tree of ctx, or NULL; sets active_node_space. A
// context area that is a node editor decides alone: its first space shows
// a custom tree or there is none. Otherwise the first space of the context
// screen's node editors (areas in order, each area's spaces in order) that
// shows a custom tree gives it; a context without a screen is reported.
bNodeTree* ntVrmA(bContext* ctx);

// The start of both hooks: the active custom tree of ctx (kept in
// active_node_tree) and its mirror; without a tree the failure is reported
// for the hook's routine and line, and the result is NULL.
NodeGraphMirror* node_hook_mirror(bContext* ctx, int line, const char* routine);

// The mirror of tree for the file ctx belongs to: created empty when the
// tree is new, emptied when it was made in another file.
NodeGraphMirror& node_graph_mirror_of(bNodeTree* tree, const bContext* ctx);

// The row of the index stored in node: the index when it addresses a row of
// mirror that holds node itself, else -1.
int node_mirror_row(const NodeGraphMirror& mirror, const bNode* node, int index);

// The node hook and the link hook (the exports' bodies).
void node_mirror_node_changed(bContext* ctx, bNode* node, bool added);
void node_mirror_link_changed(bContext* ctx, bNodeLink* link, bool added);

// True when the identifier field of socket equals text within its 64 bytes.
bool node_socket_is(const bNodeSocket* socket, const char* text);
