/*
 * Builds node-tree records in host memory: an editor showing a tree, nodes with sockets and ID
 * properties, and links between sockets. A caller makes a node first, since links and group
 * entries write into records the node already owns. Each builder returns Recs for what it wrote,
 * and NodeRecs keeps the sockets and the index property at hand so tests need not walk the host
 * lists. Nodes and links come back with NULL list neighbours and are not put into the tree's own
 * lists here.
 */
#include "tests/host/node_builder.h"

#include <cstring>
#include <stdexcept>

namespace th {

namespace L = layout;

namespace {

// In C++20 a u8 literal is an array of char8_t, which std::string does not accept; the bytes stay
// the same when read as char.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A char[64] field holding text, zero behind it.
void set_name64(const Rec& rec, std::size_t offset, const std::string& text) {
  // Clearing comes first, as it would wipe the text if done after; all 64 bytes are then defined
  // whatever the allocation held.
  std::memset(rec.p + offset, 0, 64);
  rec.set_text(offset, 64, text);
}

Rec first_with_identifier(const std::vector<Rec>& sockets, const std::string& identifier) {
  for (const Rec& s : sockets) {
    if (s.get_text(L::kbNodeSocket_identifier, 64) == identifier) return s;
  }
  return {};
}

}  // namespace

const std::string kNodeIndexKey = utf8(u8"ξ节点索引");
const std::string kGroupEntriesKey = utf8(u8"cp群组物体");
const std::string kGroupDelayKey = utf8(u8"ip延时");
const std::string kEntryMarkKey = utf8(u8"bp要删除");
const std::string kNodeMarkKey = utf8(u8"bp有待删除物");

// A stored -1 and a missing property give the same result; test index itself to tell them apart.
int NodeRecs::stored_index() const { return index ? index.get<int>(L::kIDProperty_data_val) : -1; }

void NodeRecs::store_index(int value) const {
  if (!index) throw std::logic_error("test host: the node has no index property");
  index.set<int>(L::kIDProperty_data_val, value);
}

Rec NodeRecs::input(const std::string& identifier) const { return first_with_identifier(inputs, identifier); }
Rec NodeRecs::output(const std::string& identifier) const { return first_with_identifier(outputs, identifier); }

NodeTreeFile NodeBuilder::tree_file(const Rec& main) {
  NodeTreeFile f;
  f.main = main ? main : host_.make_main();
  f.tree = host_.make_id(L::kbNodeTreeSize, "NT", "NodeTree");
  set_name64(f.tree, L::kbNodeTree_idname, "kesto_nodes");
  f.screen = host_.make_screen("Nodes");
  f.area = host_.add_area(f.screen, L::kSPACE_NODE);
  f.space = host_.alloc(L::kSpaceNodeSize);
  f.space.set<char>(L::kSpaceNode_spacetype, L::kSPACE_NODE);
  f.space.set_ptr(L::kSpaceNode_nodetree, f.tree);
  set_name64(f.space, L::kSpaceNode_tree_idname, "kesto_nodes");
  // The editor has to hang in the area's space list for code that starts from the context's area
  // to reach the tree.
  Host::list_append(f.area, L::kScrArea_spacedata, f.space);
  host_.add_region(f.area, {.regiontype = L::kRGN_TYPE_WINDOW});
  f.ctx = host_.make_context({.screen = f.screen, .area = f.area, .main = f.main});
  return f;
}

NodeRecs NodeBuilder::node(const NodeDesc& desc) {
  NodeRecs n;
  n.node = host_.alloc(L::kbNodeSize);
  n.node.set_ptr(L::kLink_next, nullptr);
  n.node.set_ptr(L::kLink_prev, nullptr);
  set_name64(n.node, L::kbNode_idname, desc.idname);
  set_name64(n.node, L::kbNode_name, desc.idname);
  set_name64(n.node, L::kbNode_label, "");
  n.node.clear_list(L::kbNode_inputs);
  n.node.clear_list(L::kbNode_outputs);
  n.node.set_ptr(L::kbNode_prop, nullptr);
  // index_property counts only inside a property group: without the group no index is stored,
  // whatever desc.index says.
  if (desc.property_group) {
    n.props = host_.make_idprop_group("");
    n.node.set_ptr(L::kbNode_prop, n.props);
    if (desc.index_property) n.index = host_.add_idprop_int(n.props, kNodeIndexKey, desc.index);
  }
  for (const std::string& id : desc.inputs) add_socket(n, true, id);
  for (const std::string& id : desc.outputs) add_socket(n, false, id);
  return n;
}

// The socket goes to the end of both the host list and the matching vector, so inputs[k] stays the
// k-th socket of the node's input list.
Rec NodeBuilder::add_socket(NodeRecs& node, bool input, const std::string& identifier) {
  Rec socket = host_.alloc(L::kbNodeSocketSize);
  set_name64(socket, L::kbNodeSocket_identifier, identifier);
  socket.set_ptr(L::kbNodeSocket_link, nullptr);
  Host::list_append(node.node, input ? L::kbNode_inputs : L::kbNode_outputs, socket);
  (input ? node.inputs : node.outputs).push_back(socket);
  return socket;
}

Rec NodeBuilder::link(const NodeRecs& from, const Rec& from_socket, const NodeRecs& to, const Rec& to_socket) {
  Rec link = host_.alloc(L::kbNodeLinkSize);
  link.set_ptr(L::kLink_next, nullptr);
  link.set_ptr(L::kLink_prev, nullptr);
  link.set_ptr(L::kbNodeLink_fromnode, from.node);
  link.set_ptr(L::kbNodeLink_tonode, to.node);
  link.set_ptr(L::kbNodeLink_fromsock, from_socket);
  link.set_ptr(L::kbNodeLink_tosock, to_socket);
  // Only the receiving socket gets a link field; a second link into the same socket replaces the
  // first there.
  if (to_socket) set_socket_link(to_socket, link.p);
  return link;
}

void NodeBuilder::set_socket_link(const Rec& socket, const void* link) { socket.set_ptr(L::kbNodeSocket_link, link); }

std::vector<Rec> NodeBuilder::group_entries(const NodeRecs& node, const std::vector<GroupEntryDesc>& entries) {
  if (!node.props) throw std::logic_error("test host: the node has no property group");
  Rec array = host_.add_idprop_group(node.props, kGroupEntriesKey);
  // The property is made as a group and then retyped, which reuses its name and its place in the
  // node's group.
  array.set<char>(L::kIDProperty_type, L::kIDP_IDPARRAY);
  // The extra byte keeps the request above zero when there are no entries, so the array then has
  // length 0.
  Rec records = host_.alloc(entries.size() * L::kIDPropertySize + 1);
  std::vector<Rec> out;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    // Entries are views into the one block: entry 2 starts 2 * kIDPropertySize bytes in, directly
    // behind entry 1.
    Rec entry{records.p + e * L::kIDPropertySize, L::kIDPropertySize};
    // The record must be zero before children are added, so that its child list starts out empty.
    std::memset(entry.p, 0, L::kIDPropertySize);
    entry.set<char>(L::kIDProperty_type, L::kIDP_GROUP);
    // An empty string still makes a "name" property; only an unset optional leaves it out.
    if (entries[e].name) host_.add_idprop_string(entry, "name", *entries[e].name);
    if (entries[e].mark) host_.add_idprop_int(entry, kEntryMarkKey, 0);
    out.push_back(entry);
  }
  array.set_ptr(L::kIDProperty_data_pointer, records);
  array.set<int>(L::kIDProperty_len, static_cast<int>(entries.size()));
  array.set<int>(L::kIDProperty_totallen, static_cast<int>(entries.size()));
  return out;
}

}  // namespace th
