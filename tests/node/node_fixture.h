// Shared setup of the node-tree tests: a custom tree shown in a node
// editor with a context of it and a Main with one scene, the mirror empty
// before and after each test, message boxes recorded, and helpers that call
// the hooks and read the mirror's rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlenderLib/node/exports.h"
#include "BlenderLib/node/node_mirror.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "tests/host/node_builder.h"
#include "tests/host/scene_builder.h"
#include "tests/support/capture.h"

namespace node_test {

using Ints = std::vector<int>;

// The mirror and the lookup's globals as loaded.
inline void reset_node_mirror() {
  node_graph_mirrors.clear();
  active_node_tree = nullptr;
  active_node_space = nullptr;
  missing_int_value = -1;
}

// Socket identifiers of a node that can take every kind of link.
inline th::NodeDesc loop_node(int index = -1) {
  return {.idname = "KESTO_NodeLoop",
          .inputs = {"in_put", "clamp_start", "begin", "end"},
          .outputs = {"out_put", "no_stop"},
          .index = index};
}

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_node_mirror();
    scene_ = scenes_.add_scene("Scene");
    file_ = nodes_.tree_file(scenes_.main());
  }
  void TearDown() override { reset_node_mirror(); }

  bContext* ctx() const { return file_.ctx.as<bContext>(); }
  bNodeTree* tree() const { return file_.tree.as<bNodeTree>(); }
  NodeGraphMirror& mirror() { return node_graph_mirrors[tree()]; }

  void add(const th::NodeRecs& n, bContext* c = nullptr) { Δ十十一一node(c ? c : ctx(), n.node.as<bNode>(), true); }
  void remove(const th::NodeRecs& n, bContext* c = nullptr) {
    Δ十十一一node(c ? c : ctx(), n.node.as<bNode>(), false);
  }
  th::NodeRecs added(const th::NodeDesc& desc) {
    th::NodeRecs n = nodes_.node(desc);
    add(n);
    return n;
  }

  // The tables of kind k: row i of the successors and the predecessors.
  Ints successors(int k, int i) { return mirror().mirror_successors[k].at(static_cast<std::size_t>(i)); }
  Ints& predecessors(int k) { return mirror().mirror_predecessor[k]; }

  // Every per-node table of the tree has rows rows.
  void expect_rows(std::size_t rows) {
    NodeGraphMirror& m = mirror();
    EXPECT_EQ(m.mirror_nodes.size(), rows);
    EXPECT_EQ(m.mirror_socket_slots.size(), rows);
    for (int k = 0; k < node_link_kind_count; ++k) {
      EXPECT_EQ(m.mirror_successors[k].size(), rows) << "kind " << k;
      EXPECT_EQ(m.mirror_predecessor[k].size(), rows) << "kind " << k;
    }
  }

  th::Host host_;
  th::SceneBuilder scenes_{host_};
  th::NodeBuilder nodes_{host_};
  th::SceneRec scene_;
  th::NodeTreeFile file_;
  test_support::MessageBoxLog boxes_;
};

}  // namespace node_test
