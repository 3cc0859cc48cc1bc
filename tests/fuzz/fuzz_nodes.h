// The custom node tree of a fuzz input and its calls: random node and link
// add and remove reports through the two hooks, random values written into
// the nodes' stored indices and into the "out_put" sockets' link fields
// between the reports, from contexts that find the tree, find none, have no
// screen or belong to another file; and the console dumps on the file's
// objects. Built on the first such call of an input.
//
// Checked after every call: the mirror's tables (every row count equal,
// every index inside the rows, every slot a socket of its own node, every
// group object one of the file's), the index written into a node reported
// added, and the bytes of every record the hooks may read, outside the int
// properties they may write.
#pragma once

#include <string>
#include <vector>

#include "tests/fuzz/fuzz_file.h"
#include "tests/host/node_builder.h"

namespace fuzz {

// The mirror of tree as the checks see it (tests/fuzz/fuzz_node_mirror.cpp,
// the one place here that reads the module's node state).
struct NodeMirrorView {
  bool has_entry = false;
  int rows = 0;
};
// Fails (fuzz_checks.h) when the mirror of any tree breaks a rule above.
// nodes, sockets (per node, in slot-list order) and objects are the records
// the mirror may name.
NodeMirrorView check_node_mirror(const void* tree, const std::vector<const void*>& nodes,
                                 const std::vector<std::vector<const void*>>& sockets,
                                 const std::vector<const void*>& objects, const std::string& call);
// The tree the last hook call found, or NULL.
const void* last_found_node_tree();

class NodeFuzz {
 public:
  NodeFuzz(FuzzedDataProvider& in, FuzzFile& f) : in_(in), f_(f), builder_(f.host) {}

  // A few calls of the node hooks or of the dumps.
  void call();

 private:
  struct Node {
    th::NodeRecs recs;
    bool group = false;
  };
  struct Snap {
    th::Rec rec;
    std::vector<std::byte> bytes;
    bool int_property = false;  // data.val may change
  };

  void build();
  void step();
  void add_node();
  void group_properties(const th::NodeRecs& n);
  void node_call();
  void link_call();
  void store_index();
  void set_out_link();
  void dump_call();
  void* context();

  void watch(const th::Rec& rec, bool int_property = false);
  void watch_property_tree(const th::Rec& prop);
  void rewatch(const th::Rec& rec);
  // Traces the call, then checks the records and the mirror.
  void after(const std::string& call);

  FuzzedDataProvider& in_;
  FuzzFile& f_;
  th::NodeBuilder builder_;
  bool built_ = false;
  th::Rec tree_;
  std::vector<th::Rec> contexts_;  // 0: the editor of the tree, then the others
  std::vector<Node> nodes_;
  std::vector<th::Rec> links_;
  std::vector<Snap> snaps_;
  NodeMirrorView view_;  // after the last call
};

}  // namespace fuzz
