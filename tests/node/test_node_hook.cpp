// The node hook: the tree lookup, node indices and the tables after adds
// and removals (one table of cases per node type), the socket slots, the
// clearing of a removed node's links, and stored indices that name no row
// of the node, and a tree met again in another file.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "tests/host/view_builder.h"
#include "tests/node/node_fixture.h"

namespace node_test {
namespace {

namespace L = th::layout;

// Builds the whole text of one expected message box. The tests compare it with the recorded text
// by equality, so the spaces, line breaks and the line number are all part of what must match.
std::string box_text(const std::string& condition, int line, const std::string& routine, const std::string& file) {
  return "★!!!出错:__\n  名 : ◆ · 条件 : " + condition + "  \n   在第: " + std::to_string(line) + "  行  \n  函数 : " +
         routine + " \n 文件 : " + file;
}
// The two boxes a failed lookup can raise. They differ only in the four values given here, and the
// number is compared as part of the text, so a report that names another number fails the lookup
// cases.
const std::string kNoTreeBox = box_text("nodetreeG 二二 NULL", 250, "Δ十十一一node", "BlenderLib/node/CLIB_节点_填");
const std::string kNoScreenBox =
    box_text("screen 二二 NULL", 167, "ntVrmA", "BlenderLib/blender/blenkernel/context0");

// Keeps the order of the log, so comparing the result with a wanted list checks how many boxes
// came up and in which order, not just their texts.
std::vector<std::string> box_texts(const test_support::MessageBoxLog& log) {
  std::vector<std::string> out;
  for (const auto& b : log.boxes()) out.push_back(b.text);
  return out;
}

// ---- Finding the tree -------------------------------------------------------------------

// What a lookup case builds on: a custom tree and a shader tree.
struct LookupWorld {
  // The host is shared with the fixture by reference, while views is a copy of the builder the
  // test made. The three records below name things that already exist when the world is put
  // together.
  th::Host& host;
  th::ViewBuilder views;
  th::Rec main, tree, shader;

  // Reads the tail of the screen's area list. It gives the area just made because a new editor is
  // appended, so it has to be called before another area is added.
  th::Rec last_area(const th::Rec& screen) const {
    return {static_cast<std::byte*>(screen.get_ptr(L::kbScreen_areabase + L::kListBase_last)), L::kScrAreaSize};
  }
  // Reads the head of the area's space list. In Blender the first space is the one the area
  // currently shows, which is why the lookup cases care about the order of their spaces.
  th::Rec first_space(const th::Rec& area) const {
    return {static_cast<std::byte*>(area.get_ptr(L::kScrArea_spacedata + L::kListBase_first)), L::kSpaceNodeSize};
  }
  // A node editor area of those spaces appended to screen.
  th::Rec editor(const th::Rec& screen, const std::vector<th::NodeSpaceDesc>& spaces) {
    // The new area is fetched back from the end of the list, so the two calls belong together in
    // this order.
    views.add_node_editor(screen, spaces);
    return last_area(screen);
  }
  // An empty record for screen or area makes a context without one, which is how the cases below
  // reach the fallback and the error paths.
  th::Rec context(const th::Rec& screen, const th::Rec& area) {
    return host.make_context({.screen = screen, .area = area, .main = main});
  }
  // A screen whose last node editor, of those spaces, is the context area;
  // r_space gets its first space.
  th::Rec editor_context(const std::vector<th::NodeSpaceDesc>& spaces, th::Rec& r_space, bool custom_elsewhere = false) {
    // The extra editor showing the custom tree goes in first, so that the editor under test is
    // still the screen's last area and becomes the context area.
    th::Rec screen = host.make_screen("S");
    if (custom_elsewhere) editor(screen, {{.tree = tree}});
    th::Rec area = editor(screen, spaces);
    // Set whether or not the lookup succeeds: the test expects the context area's first space to
    // be kept even when that space shows the wrong tree.
    r_space = first_space(area);
    return context(screen, area);
  }
};

// One context and its expected outcome. build is a plain function pointer, so the lambdas in the
// table can capture nothing and take what they need from the world.
struct LookupCase {
  const char* name;
  // Builds the context; r_space gets the space the lookup must keep.
  th::Rec (*build)(LookupWorld& w, th::Rec& r_space);
  // True when the added node must get row 0 of the custom tree; false when the add must leave the
  // node and the mirrors alone.
  bool finds;
  std::vector<const char*> boxes;  // "screen" and "tree" boxes, in order
};
// GoogleTest finds this through the parameter's namespace and uses it to print a failing case by
// name instead of as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

// The cases follow one decision. A context area that is a node editor with spaces decides alone,
// by its first space. With no area, an area of another type or a node editor without spaces, the
// screen's areas are searched instead.
const LookupCase kLookupCases[] = {
    {"AreaShowsTheTree", [](LookupWorld& w, th::Rec& r_space) { return w.editor_context({{.tree = w.tree}}, r_space); },
     true,
     {}},
    {"AreaShowsAnotherTreeTypeWhileAnotherAreaShowsTheTree",
     [](LookupWorld& w, th::Rec& r_space) {
       // The last argument puts the custom tree in another editor of the same screen. The lookup
       // must still fail, which shows that a node editor showing something else does not fall back
       // to the screen.
       return w.editor_context({{.tree_idname = "ShaderNodeTree", .tree = w.shader}}, r_space, true);
     },
     false,
     {"tree"}},
    {"AreaShowsTheTreeOnlyInAnInactiveSpace",
     [](LookupWorld& w, th::Rec& r_space) {
       // The custom tree sits in the second space, and the context area is judged by its first one
       // alone, so this fails although the area does hold the tree.
       return w.editor_context({{.tree_idname = "ShaderNodeTree", .tree = w.shader}, {.tree = w.tree}}, r_space);
     },
     false,
     {"tree"}},
    {"TreeOfAnotherTypeUnderTheCustomTypeName",
     [](LookupWorld& w, th::Rec& r_space) { return w.editor_context({{.tree = w.shader}}, r_space); },
     false,
     {"tree"}},
    {"SpaceOfAnotherTypeInANodeArea",
     [](LookupWorld& w, th::Rec& r_space) {
       // The space carries the right tree but is typed as a 3D view, so a matching tree pointer
       // alone must not be enough.
       return w.editor_context({{.spacetype = L::kSPACE_VIEW3D, .tree = w.tree}}, r_space);
     },
     false,
     {"tree"}},
    {"AreaIsNoNodeEditorScreenGivesTheFirstShowingSpace",
     [](LookupWorld& w, th::Rec&) {
       // The first editor holds no custom tree and the second holds it behind a shader space, so
       // the search has to go on past the first editor and past an editor's first space. r_space
       // stays empty: a tree found through the screen leaves the active space null.
       th::Rec screen = w.host.make_screen("S");
       th::Rec view = w.host.add_area(screen, L::kSPACE_VIEW3D);
       w.editor(screen, {{.tree_idname = "ShaderNodeTree", .tree = w.shader}});
       w.editor(screen, {{.tree_idname = "ShaderNodeTree", .tree = w.shader}, {.tree = w.tree}});
       return w.context(screen, view);
     },
     true,
     {}},
    {"NoAreaScreenGivesTheTree",
     [](LookupWorld& w, th::Rec&) {
       th::Rec screen = w.host.make_screen("S");
       w.editor(screen, {{.tree = w.tree}});
       return w.context(screen, {});
     },
     true,
     {}},
    {"NodeEditorWithoutSpacesFallsBackToTheScreen",
     [](LookupWorld& w, th::Rec&) {
       th::Rec screen = w.host.make_screen("S");
       // An area of node type to which no space is given, so there is no first space to judge and
       // the search goes on to the screen.
       th::Rec empty = w.host.add_area(screen, L::kSPACE_NODE);
       w.editor(screen, {{.tree = w.tree}});
       return w.context(screen, empty);
     },
     true,
     {}},
    {"ScreenWithoutCustomTree",
     [](LookupWorld& w, th::Rec&) {
       th::Rec screen = w.host.make_screen("S");
       w.host.add_area(screen, L::kSPACE_VIEW3D);
       w.editor(screen, {{.tree_idname = "ShaderNodeTree", .tree = w.shader}});
       // The screen exists but shows no custom tree, so the tree box comes alone. The last case
       // has no screen either and gets the screen box before it.
       return w.context(screen, {});
     },
     false,
     {"tree"}},
    {"NoAreaNoScreen", [](LookupWorld& w, th::Rec&) { return w.context({}, {}); }, false, {"screen", "tree"}},
};

class TreeLookup : public NodeTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(TreeLookup, FindsTheTreeOrReports) {
  const LookupCase& c = GetParam();
  th::ViewBuilder views(host_);
  LookupWorld world{host_, views, scenes_.main(), file_.tree, views.node_tree("Shader", "ShaderNodeTree")};
  th::Rec space;
  th::Rec lookup_ctx = c.build(world, space);
  // Earlier values that every call overwrites.
  active_node_tree = reinterpret_cast<bNodeTree*>(&world);
  // The address of a local object is neither null nor a wanted space, so a value left over from
  // before the call would fail the checks in both outcomes.
  active_node_space = reinterpret_cast<SpaceNode*>(&world);

  // The 5 is a marker: a successful add replaces it with 0, a failed one must leave it as it is.
  th::NodeRecs n = nodes_.node(loop_node(5));
  add(n, lookup_ctx.as<bContext>());

  // Checked for successes and failures alike. Where the case left r_space empty, this expects
  // null.
  EXPECT_EQ(active_node_space, space.as<SpaceNode>());
  std::vector<std::string> want;
  for (const char* b : c.boxes) want.push_back(std::strcmp(b, "screen") == 0 ? kNoScreenBox : kNoTreeBox);
  EXPECT_EQ(box_texts(boxes_), want);
  if (c.finds) {
    EXPECT_EQ(active_node_tree, tree());
    EXPECT_EQ(n.stored_index(), 0);
    expect_rows(1);
  } else {
    // The refused add must stop before it makes any rows. The map is asked directly here because
    // mirror() looks the tree up with operator[], which in a standard map would insert the very
    // entry that must be missing.
    EXPECT_EQ(active_node_tree, nullptr);
    EXPECT_EQ(n.stored_index(), 5);
    EXPECT_TRUE(node_graph_mirrors.empty());
  }
}

// The case names become part of the test names, so GoogleTest needs them unique within a table and
// made of letters, digits and underscores. The same holds for the other tables.
INSTANTIATE_TEST_SUITE_P(Contexts, TreeLookup, ::testing::ValuesIn(kLookupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Indices and tables, by node type -----------------------------------------------

// The socket each slot must hold: an identifier of the slot's list (inputs
// for slots 0, 2, 4, 5, outputs for 1 and 3), or nullptr for NULL.
using SlotIds = std::array<const char*, node_socket_slot_count>;

// A node type with its sockets and what the add must record for it. Identifiers left out of slots
// are null, so the case without sockets can give an empty list and expect six null slots.
struct TypeCase {
  const char* name;
  th::NodeDesc desc;
  SlotIds slots;
  // Whether the node's row must appear in the mirror's list of start nodes.
  bool start;
  // Whether the node must get an entry in both group_frames and group_objects, which are keyed by
  // the node and not by its row.
  bool group;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

// Several nodes offer more sockets than their type may use: the start node has no_stop, begin and
// end, yet those slots must stay null. In the prefix case in_put2 and out_put_ come before the
// exact names, so a comparison by prefix would pick the wrong socket.
const TypeCase kTypeCases[] = {
    {"StartHasNoNoStopSlot",
     {.idname = "KESTO_NodeStart", .inputs = {"in_put", "clamp_start", "begin", "end"}, .outputs = {"out_put", "no_stop"}},
     {"in_put", "out_put", "clamp_start", nullptr, nullptr, nullptr},
     true,
     false},
    {"OutputGroupHasTheOutPutSlotOnly",
     {.idname = "KESTO_NodeOutPutGroup", .inputs = {"in_put", "clamp_start"}, .outputs = {"out_put", "no_stop"}},
     {nullptr, "out_put", nullptr, nullptr, nullptr, nullptr},
     false,
     true},
    {"LoopWithoutEnd",
     {.idname = "KESTO_NodeLoop", .inputs = {"in_put", "clamp_start", "begin"}, .outputs = {"out_put", "no_stop"}},
     {"in_put", "out_put", "clamp_start", "no_stop", "begin", nullptr},
     false,
     false},
    {"LoopTakesTheFirstMatchAndNoPrefix",
     {.idname = "KESTO_NodeLoop",
      .inputs = {"in_put2", "in_put", "end", "in_put", "begin", "end"},
      .outputs = {"out_put_", "no_stop", "out_put"}},
     {"in_put", "out_put", nullptr, "no_stop", "begin", "end"},
     false,
     false},
    {"OtherTypeGetsTheGeneralSlots",
     {.idname = "ShaderNodeMix", .inputs = {"in_put", "clamp_start", "begin", "end"}, .outputs = {"out_put", "no_stop"}},
     {"in_put", "out_put", "clamp_start", "no_stop", nullptr, nullptr},
     false,
     false},
    {"LoopWithoutSockets", {.idname = "KESTO_NodeLoop"}, {}, false, false},
};

class NodeTypes : public NodeTest, public ::testing::WithParamInterface<TypeCase> {};

// The node under test is added between two loop nodes, so its row is 1. A row with neighbours on
// both sides shows whether an add or a removal disturbs the others.
TEST_P(NodeTypes, IndicesSlotsAndRowsAfterAddsAndARemoval) {
  const TypeCase& c = GetParam();
  th::NodeDesc desc = c.desc;
  desc.index = 41;  // what the script side left there: overwritten
  th::NodeRecs a = added(loop_node());
  th::NodeRecs b = added(desc);
  th::NodeRecs cc = added(loop_node());
  EXPECT_EQ(a.stored_index(), 0);
  EXPECT_EQ(b.stored_index(), 1);
  EXPECT_EQ(cc.stored_index(), 2);
  EXPECT_EQ(mirror().mirror_nodes, (std::vector<bNode*>{a.node.as<bNode>(), b.node.as<bNode>(), cc.node.as<bNode>()}));
  expect_rows(3);

  // Used only before the next add, since growing the table may move its rows; the checks after the
  // removal go through mirror() again.
  const NodeSocketSlots& slots = mirror().mirror_socket_slots[1];
  for (int s = 0; s < node_socket_slot_count; ++s) {
    // Slots 1 and 3 are looked up among the outputs, the other four among the inputs. A null
    // identifier becomes an empty record, whose pointer is null.
    const bool input = s == slot_in_put || s == slot_clamp_start || s == slot_begin || s == slot_end;
    const th::Rec want = c.slots[s] == nullptr ? th::Rec{} : (input ? b.input(c.slots[s]) : b.output(c.slots[s]));
    EXPECT_EQ(slots.slot[s], want.as<bNodeSocket>()) << "slot " << s;
  }
  // The start list holds row numbers, not node pointers, hence the 1 for the node in the middle.
  EXPECT_EQ(mirror().mirror_start_nodes, c.start ? Ints{1} : Ints{});
  EXPECT_EQ(mirror().group_frames.count(b.node.as<bNode>()), c.group ? 1u : 0u);
  EXPECT_EQ(mirror().group_objects.count(b.node.as<bNode>()), c.group ? 1u : 0u);

  // Removal blanks row 1 and keeps it, so the next node gets 3 and not the freed 1. Reusing or
  // closing the gap would break the rule that a stored index names its node's row: the third node
  // still stores 2. The removed node itself keeps its old 1.
  remove(b);
  th::NodeRecs d = added(loop_node());
  EXPECT_EQ(d.stored_index(), 3);
  EXPECT_EQ(b.stored_index(), 1);
  expect_rows(4);
  EXPECT_EQ(mirror().mirror_nodes[1], nullptr);
  for (int s = 0; s < node_socket_slot_count; ++s) EXPECT_EQ(mirror().mirror_socket_slots[1].slot[s], nullptr);
  EXPECT_TRUE(mirror().mirror_start_nodes.empty());
  EXPECT_EQ(mirror().group_frames.count(b.node.as<bNode>()), 0u);
  EXPECT_EQ(mirror().group_objects.count(b.node.as<bNode>()), 0u);
  EXPECT_TRUE(boxes_.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Types, NodeTypes, ::testing::ValuesIn(kTypeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, TheFirstNodeOfANewTreeGetsOneEmptyRowEverywhere) {
  th::NodeRecs n = added(loop_node(9));
  EXPECT_EQ(n.stored_index(), 0);
  expect_rows(1);
  for (int k = 0; k < node_link_kind_count; ++k) {
    // -1 stands for no predecessor, while a row without successors is an empty list.
    EXPECT_EQ(predecessors(k), Ints{-1});
    EXPECT_TRUE(successors(k, 0).empty());
    // A fresh row must already have room for four successors although it holds none.
    EXPECT_GE(mirror().mirror_successors[k][0].capacity(), 4u);
  }
  // The mirror remembers which Main its rows belong to; a call with another Main makes it start
  // over.
  EXPECT_EQ(mirror().file, scenes_.main().as<Main>());
}

// The start list is not kept in order. Removing row 0 from {0, 4, 7} puts the last entry, 7, in
// its place and shortens the list, which gives {7, 4}.
TEST_F(NodeTest, StartListRemovalMovesTheLastEntryIntoTheGap) {
  std::vector<th::NodeRecs> n;
  for (int i = 0; i < 8; ++i) {
    th::NodeDesc d = loop_node();
    if (i == 0 || i == 4 || i == 7) d.idname = "KESTO_NodeStart";
    n.push_back(added(d));
  }
  EXPECT_EQ(mirror().mirror_start_nodes, (Ints{0, 4, 7}));
  remove(n[0]);
  EXPECT_EQ(mirror().mirror_start_nodes, (Ints{7, 4}));
}

// An add does not look for the node among the existing rows. Both rows point to it, but its stored
// index names just the newer one, and removal goes by that index.
TEST_F(NodeTest, AddingTheSameNodeTwiceGivesItASecondIndex) {
  th::NodeRecs n = added(loop_node());
  add(n);
  EXPECT_EQ(n.stored_index(), 1);
  expect_rows(2);
  EXPECT_EQ(mirror().mirror_nodes[0], n.node.as<bNode>());
  EXPECT_EQ(mirror().mirror_nodes[1], n.node.as<bNode>());
}

// i links by kind 0 to j1 and j2 and is linked into by p in kind 4.
TEST_F(NodeTest, RemovalClearsTheNodesLinksInEveryKind) {
  // The nodes get rows 0 to 3 in this order, which the numbers below rely on: i is 0, j1 is 1, j2
  // is 2 and p is 3.
  th::NodeRecs i = added(loop_node()), j1 = added(loop_node()), j2 = added(loop_node()), p = added(loop_node());
  const th::Rec links[] = {nodes_.link(i, i.output("out_put"), j1, j1.input("in_put")),
                           nodes_.link(i, i.output("out_put"), j2, j2.input("in_put")),
                           nodes_.link(p, p.output("out_put"), i, i.input("begin"))};
  // j1 stays in i's list when j2 comes: its "out_put" is linked on.
  th::NodeBuilder::set_socket_link(j1.output("out_put"), links[2].p);
  for (const th::Rec& l : links) Δ十十一一link(ctx(), l.as<bNodeLink>(), true);
  ASSERT_EQ(successors(0, 0), (Ints{1, 2}));
  ASSERT_EQ(successors(4, 3), Ints{0});

  // Links have to go from both ends. Entries 1 and 2 of the kind 0 predecessors named i and return
  // to -1, and i's row leaves p's successor list in kind 4, so that no other row still points at
  // the blanked one.
  remove(i);
  EXPECT_EQ(predecessors(0), (Ints{-1, -1, -1, -1}));
  EXPECT_TRUE(successors(0, 0).empty());
  EXPECT_TRUE(successors(4, 3).empty());
  for (int k = 0; k < node_link_kind_count; ++k) EXPECT_EQ(predecessors(k)[0], -1) << "kind " << k;
}

// ---- Stored indices that name no row of the node ---------------------------------------

struct StoredIndexCase {
  // Where the index is kept on the node: in its property, nowhere because the group lacks the
  // property, or nowhere because the node has no group.
  enum Holder { property, no_property, no_group };
  const char* name;
  Holder holder;
  // Ignored by the two cases without the property, whose messages show -1, the value the fixture
  // sets for a missing integer.
  int index;  // stored in the property before the removal
  const char* console;
};
void PrintTo(const StoredIndexCase& c, std::ostream* os) { *os << c.name; }

// Index 0 is within the three rows but belongs to the first node, so a range check is not enough:
// the row must also hold the node being removed. Without a group, the property lookup prints a
// line of its own first.
const StoredIndexCase kStoredIndexCases[] = {
    {"PastTheRows", StoredIndexCase::property, 7,
     "★★★Δ十十一一node: the stored node index 7 is no row of this node (3 rows); nothing changed\n"},
    {"Negative", StoredIndexCase::property, -40,
     "★★★Δ十十一一node: the stored node index -40 is no row of this node (3 rows); nothing changed\n"},
    {"AnotherNodesRow", StoredIndexCase::property, 0,
     "★★★Δ十十一一node: the stored node index 0 is no row of this node (3 rows); nothing changed\n"},
    {"NoIndexProperty", StoredIndexCase::no_property, 0,
     "★★★Δ十十一一node: the stored node index -1 is no row of this node (3 rows); nothing changed\n"},
    {"NoPropertyGroup", StoredIndexCase::no_group, 0,
     "★★★ idp巜wc2_  idp 二二 NULL 0  要找的字=ξ节点索引\n"
     "★★★Δ十十一一node: the stored node index -1 is no row of this node (3 rows); nothing changed\n"},
};

class StoredIndex : public NodeTest, public ::testing::WithParamInterface<StoredIndexCase> {};

TEST_P(StoredIndex, ARemovalChangesNothingButOneLine) {
  const StoredIndexCase& c = GetParam();
  th::NodeRecs a = added(loop_node());
  th::NodeDesc start = loop_node();
  // As a start node it also has an entry in the start list, so a removal that wrongly went through
  // would show there too.
  start.idname = "KESTO_NodeStart";
  start.index_property = c.holder == StoredIndexCase::property;
  start.property_group = c.holder != StoredIndexCase::no_group;
  th::NodeRecs b = added(start);
  th::NodeRecs d = added(loop_node());
  // Puts something in the link tables, so that comparing them before and after means more than
  // comparing empty lists.
  Δ十十一一link(ctx(), nodes_.link(a, a.output("out_put"), d, d.input("in_put")).as<bNodeLink>(), true);
  if (c.holder == StoredIndexCase::property) b.store_index(c.index);
  // A copy, not a reference, because the removal works on the live mirror it is compared with.
  const NodeGraphMirror before = mirror();

  // Capturing starts after the setup, so anything printed while adding the nodes is not part of
  // the comparison.
  test_support::ConsoleCapture console;
  remove(b);
  EXPECT_EQ(console.out(), c.console);
  const NodeGraphMirror& after = mirror();
  EXPECT_EQ(after.mirror_nodes, before.mirror_nodes);
  EXPECT_EQ(after.mirror_start_nodes, before.mirror_start_nodes);
  EXPECT_EQ(after.mirror_successors, before.mirror_successors);
  EXPECT_EQ(after.mirror_predecessor, before.mirror_predecessor);
  EXPECT_EQ(after.mirror_socket_slots[1].slot, before.mirror_socket_slots[1].slot);
}

INSTANTIATE_TEST_SUITE_P(Indices, StoredIndex, ::testing::ValuesIn(kStoredIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The last row against one past it, in both hooks: the node of the last row
// stores its own index or the row count.
struct RowBoundaryCase {
  const char* name;
  int index;  // stored in the last node before its link and its removal
  // Whether both hooks must accept the index. With three rows, 2 is the last valid one and 3 the
  // first that is not.
  bool is_row;
};
void PrintTo(const RowBoundaryCase& c, std::ostream* os) { *os << c.name; }

const RowBoundaryCase kRowBoundaryCases[] = {
    {"TheLastRow", 2, true},
    {"TheRowCount", 3, false},
};

class RowBoundary : public NodeTest, public ::testing::WithParamInterface<RowBoundaryCase> {};

TEST_P(RowBoundary, OnlyIndicesBelowTheRowCountAreRows) {
  const RowBoundaryCase& c = GetParam();
  th::NodeRecs a = added(loop_node());
  added(loop_node());
  th::NodeRecs last = added(loop_node());
  ASSERT_EQ(last.stored_index(), 2);
  // The node table's spare room past its last row holds the node too, so
  // that only the row count keeps index 3 out.
  std::vector<bNode*>& nodes = mirror().mirror_nodes;
  nodes.push_back(last.node.as<bNode>());
  nodes.pop_back();
  // Set after the adds, which would have overwritten it. The link and the removal below then both
  // read this value.
  last.store_index(c.index);

  test_support::ConsoleCapture link_console;
  // The link hook finds its two rows through the indices stored on the nodes, here 0 and either 2
  // or 3. One bad end is enough to refuse the whole link, and the message names both indices.
  Δ十十一一link(ctx(), nodes_.link(a, a.output("out_put"), last, last.input("in_put")).as<bNodeLink>(), true);
  EXPECT_EQ(link_console.out(),
            c.is_row ? ""
                     : "★★★Δ十十一一link: the stored node indices 0, 3 are no rows of the link's nodes (3 rows); "
                       "nothing changed\n");
  EXPECT_EQ(successors(0, 0), c.is_row ? Ints{2} : Ints{});
  // An accepted link is entered twice: row 2 in the first node's successors and row 0 as the last
  // node's predecessor. A refused one must leave both tables as they were.
  EXPECT_EQ(predecessors(0), (Ints{-1, -1, c.is_row ? 0 : -1}));

  test_support::ConsoleCapture node_console;
  remove(last);
  EXPECT_EQ(node_console.out(),
            c.is_row ? "" : "★★★Δ十十一一node: the stored node index 3 is no row of this node (3 rows); nothing changed\n");
  // A refused removal leaves the node's pointer in its row. The link tables checked next are empty
  // in both cases, once because the removal cleared the link and once because it was never
  // entered.
  EXPECT_EQ(mirror().mirror_nodes[2], c.is_row ? nullptr : last.node.as<bNode>());
  EXPECT_TRUE(successors(0, 0).empty());
  EXPECT_EQ(predecessors(0), (Ints{-1, -1, -1}));
  // Three rows remain even after the accepted removal, which blanks a row without erasing it.
  expect_rows(3);
}

INSTANTIATE_TEST_SUITE_P(Indices, RowBoundary, ::testing::ValuesIn(kRowBoundaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A tree met again in another file ----------------------------------------------------

// After a file load a tree of the new file can sit at the address of a freed
// one: it starts with its own rows, and no row of the old file's nodes or
// sockets is read again.
TEST_F(NodeTest, ATreeOfAnotherFileStartsAfresh) {
  th::NodeRecs a = added(loop_node()), b = added(loop_node());
  Δ十十一一link(ctx(), nodes_.link(a, a.output("out_put"), b, b.input("in_put")).as<bNodeLink>(), true);
  ASSERT_EQ(successors(0, 0), Ints{1});

  // Screen and area stay the same, so the lookup arrives at the same tree address and just the
  // Main differs. That difference alone must make the mirror drop its rows.
  th::Rec other_main = host_.make_main();
  th::Rec other_ctx = host_.make_context({.screen = file_.screen, .area = file_.area, .main = other_main});
  // Built and added in two steps because added() would use the fixture's own context, which
  // belongs to the first Main.
  th::NodeRecs c = nodes_.node(loop_node());
  add(c, other_ctx.as<bContext>());
  EXPECT_EQ(c.stored_index(), 0);
  // One row and not three: the two rows of the first file are gone before the new node gets its
  // index. Row 0's old successor list, {1}, must not survive either.
  expect_rows(1);
  EXPECT_EQ(mirror().mirror_nodes[0], c.node.as<bNode>());
  EXPECT_TRUE(successors(0, 0).empty());
  EXPECT_EQ(mirror().file, other_main.as<Main>());

  // The old file's nodes have no rows any more: their link is refused.
  test_support::ConsoleCapture console;
  // The old nodes still store 0 and 1. Row 0 now holds the new node and row 1 does not exist, so
  // neither end matches, and taking a link away is refused just as adding one would be.
  Δ十十一一link(other_ctx.as<bContext>(), nodes_.link(a, a.output("out_put"), b, b.input("in_put")).as<bNodeLink>(),
               false);
  EXPECT_EQ(console.out(),
            "★★★Δ十十一一link: the stored node indices 0, 1 are no rows of the link's nodes (1 rows); nothing changed\n");

  // Calls for the file the tree now belongs to keep its rows.
  th::NodeRecs d = nodes_.node(loop_node());
  // The Main matches the one recorded by the previous add, so the rows stay and the node follows
  // as row 1.
  add(d, other_ctx.as<bContext>());
  EXPECT_EQ(d.stored_index(), 1);
  expect_rows(2);
}

TEST_F(NodeTest, ANodeAddedWithoutIndexPropertyStillGetsItsRow) {
  th::NodeDesc desc = loop_node();
  // There is no property to write the index to, but the row must be made all the same. Such a node
  // cannot be found again by its index, so a later removal changes nothing, as the stored index
  // cases show.
  desc.index_property = false;
  th::NodeRecs n = nodes_.node(desc);
  add(n);
  expect_rows(1);
  EXPECT_EQ(mirror().mirror_nodes[0], n.node.as<bNode>());
}

}  // namespace
}  // namespace node_test
