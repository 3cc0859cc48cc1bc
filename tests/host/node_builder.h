// Builders of the custom node tree for the node-tree tests: a tree shown in
// a node editor with a context of that editor, nodes with their ID-property
// group (the index property "ξ节点索引", the output-group entries), sockets
// by identifier, and links that set their sockets' link fields. Built on
// th::Host and its layout table; never the module's record headers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/host/host.h"

namespace th {

// The node property keys, UTF-8 as the host stores them.
extern const std::string kNodeIndexKey;     // "ξ节点索引"
extern const std::string kGroupEntriesKey;  // "cp群组物体"
extern const std::string kGroupDelayKey;    // "ip延时"
extern const std::string kEntryMarkKey;     // "bp要删除"
extern const std::string kNodeMarkKey;      // "bp有待删除物"

struct NodeDesc {
  std::string idname{};
  std::vector<std::string> inputs{};  // socket identifiers, in list order
  std::vector<std::string> outputs{};
  int index = -1;              // the stored "ξ节点索引"
  bool index_property = true;  // false: the group has no "ξ节点索引"
  bool property_group = true;  // false: bNode.prop is NULL
};

struct NodeRecs {
  Rec node;
  Rec props;  // bNode.prop, empty when NULL
  Rec index;  // the "ξ节点索引" property, empty when absent
  std::vector<Rec> inputs, outputs;

  // The value of "ξ节点索引"; -1 without the property.
  int stored_index() const;
  void store_index(int value) const;
  // The first socket of that identifier (empty when there is none).
  Rec input(const std::string& identifier) const;
  Rec output(const std::string& identifier) const;
};

// A custom tree ("kesto_nodes") shown in the only area of a screen, a node
// editor, and a context of that area, its screen and main.
struct NodeTreeFile {
  Rec main, tree, screen, area, space, ctx;
};

// One entry of an output-group node: its name (none: no "name" property)
// and whether it carries the mark "bp要删除" (0).
struct GroupEntryDesc {
  std::optional<std::string> name{};
  bool mark = true;
};

class NodeBuilder {
 public:
  explicit NodeBuilder(Host& host) : host_(host) {}

  // The tree file; main is made when none is given.
  NodeTreeFile tree_file(const Rec& main = {});

  NodeRecs node(const NodeDesc& desc);
  // A socket of that identifier appended to the node's inputs or outputs.
  Rec add_socket(NodeRecs& node, bool input, const std::string& identifier);

  // A link from from_socket of from to to_socket of to; the to socket's
  // link field points at it, as the host sets it.
  Rec link(const NodeRecs& from, const Rec& from_socket, const NodeRecs& to, const Rec& to_socket);
  static void set_socket_link(const Rec& socket, const void* link);

  // "cp群组物体" in node's group: an IDP_IDPARRAY of one group record per
  // entry, laid one after another in one block as the host stores them.
  // Returns the entries.
  std::vector<Rec> group_entries(const NodeRecs& node, const std::vector<GroupEntryDesc>& entries);

 private:
  Host& host_;
};

}  // namespace th
