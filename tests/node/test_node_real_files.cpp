// The node hooks on real Blender 2.80 records: the screens of the release
// file show no custom tree, and the nodes, sockets and links of one of its
// material trees, rewritten to the custom tree's types and identifiers, are
// mirrored as the hooks report them. Fields are located through the file's
// own layout, not the module's records.
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/host/blend/blend_records.h"
#include "tests/host/idprop_builder.h"
#include "tests/node/node_fixture.h"

namespace node_test {
namespace {

namespace L = th::layout;
namespace ml = blend::main_layout;
using blend::read_pointer;

const std::string kNoTreeBox =
    "★!!!出错:__\n  名 : ◆ · 条件 : nodetreeG 二二 NULL  \n   在第: 250  行  \n  函数 : Δ十十一一node \n"
    " 文件 : BlenderLib/node/CLIB_节点_填";

class RealNodes : public ::testing::Test, protected blend_test::RecordFields {
 protected:
  void SetUp() override { reset_node_mirror(); }
  void TearDown() override { reset_node_mirror(); }

  bContext* ctx() const { return static_cast<bContext*>(bf_->context()); }
  void set_context_screen(void* screen) const {
    std::memcpy(static_cast<std::byte*>(bf_->context()) + ml::kContext_wm_screen, &screen, sizeof screen);
    void* none = nullptr;
    std::memcpy(static_cast<std::byte*>(bf_->context()) + ml::kContext_wm_area, &none, sizeof none);
  }
  void* context_area() const { return read_pointer(bf_->context(), ml::kContext_wm_area); }

  // The nodes of the tree of "Material.002": Material Output, Principled
  // BSDF, Image Texture.
  void* material_tree() const { return get(bf_->find_id("MAMaterial.002"), "Material", "nodetree"); }
};

TEST_F(RealNodes, TheReleaseFilesScreensHoldNoCustomTree) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  open(blend_test::kReleaseFile);
  ASSERT_NE(bf_->context(), nullptr) << bf_->context_error();
  auto* node = static_cast<bNode*>(list(material_tree(), "bNodeTree", "nodes").at(0));
  test_support::MessageBoxLog log;
  test_support::ConsoleCapture quiet;  // the node has no property group: the lookup says so
  std::size_t calls = 0, node_editors = 0;
  for (void* screen : bf_->ids("SN")) {
    set_context_screen(screen);
    Δ十十一一node(ctx(), node, true);
    ++calls;
    // A node editor of the screen as the context area (its tree is a shader
    // or compositor tree).
    if (bf_->context_select_area(L::kSPACE_NODE)) {
      Δ十十一一node(ctx(), node, true);
      EXPECT_EQ(active_node_space, get(context_area(), "ScrArea", "spacedata"));
      ++calls;
      ++node_editors;
    }
  }
  EXPECT_EQ(bf_->ids("SN").size(), 15u);
  EXPECT_EQ(node_editors, 2u);
  std::vector<plat_message_box_record> boxes = log.boxes();
  ASSERT_EQ(boxes.size(), calls);
  for (const auto& b : boxes) EXPECT_EQ(b.text, kNoTreeBox);
  EXPECT_TRUE(node_graph_mirrors.empty());
  EXPECT_EQ(active_node_tree, nullptr);
}

TEST_F(RealNodes, TheHooksMirrorRealNodesRewrittenToTheCustomTree) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  open(blend_test::kReleaseFile);
  ASSERT_NE(bf_->context(), nullptr) << bf_->context_error();
  void* tree = material_tree();
  std::vector<void*> nodes = list(tree, "bNodeTree", "nodes");
  ASSERT_EQ(nodes.size(), 3u);
  void* output = nodes[0];
  void* bsdf = nodes[1];
  void* image = nodes[2];
  ASSERT_EQ(name64(output, "bNode", "name"), "Material Output");
  ASSERT_EQ(name64(bsdf, "bNode", "name"), "Principled BSDF");
  ASSERT_EQ(name64(image, "bNode", "name"), "Image Texture");

  // The tree, node types and socket identifiers of the custom tree.
  set_name64(tree, "bNodeTree", "idname", "kesto_nodes");
  set_name64(image, "bNode", "idname", "KESTO_NodeStart");
  set_name64(bsdf, "bNode", "idname", "KESTO_NodeLoop");
  set_name64(output, "bNode", "idname", "KESTO_NodeOutPutGroup");
  auto rename = [&](void* node, const char* sockets, const std::vector<std::string>& ids) {
    std::vector<void*> s = list(node, "bNode", sockets);
    for (std::size_t i = 0; i < ids.size(); ++i) set_name64(s.at(i), "bNodeSocket", "identifier", ids[i]);
    return s;
  };
  const std::vector<void*> image_out = rename(image, "outputs", {"out_put", "no_stop"});
  const std::vector<void*> bsdf_in = rename(bsdf, "inputs", {"in_put", "clamp_start", "begin", "end"});
  const std::vector<void*> bsdf_out = rename(bsdf, "outputs", {"out_put"});
  rename(output, "inputs", {"in_put"});

  // Each node's property group, as the script side makes it; the output
  // group names the file's Cube and an object the file does not have.
  th::Host host;
  th::NodeBuilder builder(host);
  std::vector<th::NodeRecs> recs;
  for (void* node : {image, bsdf, output}) {
    th::NodeRecs r;
    r.node = th::Rec{static_cast<std::byte*>(node), L::kbNodeSize};
    r.props = host.make_idprop_group("");
    r.index = host.add_idprop_int(r.props, th::kNodeIndexKey, -1);
    set(node, "bNode", "prop", r.props.p);
    recs.push_back(r);
  }
  std::vector<th::Rec> entries = builder.group_entries(recs[2], {{.name = "Cube"}, {.name = "Gone"}});
  host.add_idprop_int(recs[2].props, th::kGroupDelayKey, 12);
  th::Rec node_mark = host.add_idprop_int(recs[2].props, th::kNodeMarkKey, 0);

  // The Shading screen's node editor shows the tree.
  set_context_screen(bf_->find_id("SRShading"));
  ASSERT_TRUE(bf_->context_select_area(L::kSPACE_NODE));
  void* space = get(context_area(), "ScrArea", "spacedata");
  set_name64(space, "SpaceNode", "tree_idname", "kesto_nodes");
  set(space, "SpaceNode", "nodetree", tree);

  for (void* node : {image, bsdf, output}) Δ十十一一node(ctx(), static_cast<bNode*>(node), true);
  EXPECT_EQ(recs[0].stored_index(), 0);
  EXPECT_EQ(recs[1].stored_index(), 1);
  EXPECT_EQ(recs[2].stored_index(), 2);
  NodeGraphMirror& m = node_graph_mirrors[static_cast<bNodeTree*>(tree)];
  EXPECT_EQ(m.file, bf_->main());
  EXPECT_EQ(m.mirror_start_nodes, Ints{0});
  using Slots = std::array<bNodeSocket*, node_socket_slot_count>;
  auto socket = [](void* s) { return static_cast<bNodeSocket*>(s); };
  EXPECT_EQ(m.mirror_socket_slots[0].slot, (Slots{nullptr, socket(image_out[0]), nullptr, nullptr, nullptr, nullptr}));
  EXPECT_EQ(m.mirror_socket_slots[1].slot, (Slots{socket(bsdf_in[0]), socket(bsdf_out[0]), socket(bsdf_in[1]), nullptr,
                                                  socket(bsdf_in[2]), socket(bsdf_in[3])}));
  EXPECT_EQ(m.mirror_socket_slots[2].slot, Slots{});
  auto* output_node = static_cast<bNode*>(output);
  EXPECT_EQ(m.group_objects.at(output_node), std::vector<Object*>{static_cast<Object*>(bf_->find_id("OBCube"))});
  EXPECT_EQ(m.group_frames.at(output_node), Ints{0});
  EXPECT_EQ(node_mark.get<int>(L::kIDProperty_data_val), 1);
  for (std::size_t e = 0; e < entries.size(); ++e) {
    for (const th::Rec& child : th::idp_children(entries[e])) {
      if (th::idp_name(child) == th::kEntryMarkKey) {
        EXPECT_EQ(child.get<int>(L::kIDProperty_data_val), static_cast<int>(e)) << e;
      }
    }
  }

  // The tree's own links, in its list order.
  const std::vector<void*> links = list(tree, "bNodeTree", "links");
  ASSERT_EQ(links.size(), 2u);
  for (void* l : links) Δ十十一一link(ctx(), static_cast<bNodeLink*>(l), true);
  EXPECT_EQ(m.mirror_successors[0], (std::vector<Ints>{{1}, {2}, {}}));
  EXPECT_EQ(m.mirror_predecessor[0], (Ints{-1, 0, 1}));
  for (int k = 1; k < node_link_kind_count; ++k) EXPECT_EQ(m.mirror_predecessor[k], Ints(3, -1)) << "kind " << k;

  void* image_to_bsdf = get(links[0], "bNodeLink", "fromnode") == image ? links[0] : links[1];
  Δ十十一一link(ctx(), static_cast<bNodeLink*>(image_to_bsdf), false);
  EXPECT_EQ(m.mirror_successors[0], (std::vector<Ints>{{}, {2}, {}}));
  EXPECT_EQ(m.mirror_predecessor[0], (Ints{-1, -1, 1}));

  Δ十十一一node(ctx(), static_cast<bNode*>(bsdf), false);
  EXPECT_EQ(m.mirror_nodes, (std::vector<bNode*>{static_cast<bNode*>(image), nullptr, output_node}));
  EXPECT_EQ(m.mirror_successors[0], (std::vector<Ints>{{}, {}, {}}));
  EXPECT_EQ(m.mirror_predecessor[0], (Ints{-1, -1, -1}));
}

}  // namespace
}  // namespace node_test
