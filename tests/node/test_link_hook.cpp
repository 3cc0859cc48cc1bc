// The link hook: the kind of a link by its sockets, the successor lists and
// predecessor slots after sequences of adds and removals (with the sweep),
// and links whose stored indices name no rows of their nodes.
#include <string>
#include <vector>

#include "tests/node/node_fixture.h"

namespace node_test {
namespace {

class LinkTest : public NodeTest {
 protected:
  void SetUp() override {
    NodeTest::SetUp();
    // The nodes go through the node hook one after another, so node i owns row i, and the numbers
    // in the cases below are both node and row numbers.
    for (int i = 0; i < 6; ++i) n_.push_back(added(loop_node()));
  }
  // Builds a link record without telling the hook. Each call makes a new record, so an add and a
  // later removal of the same link share their nodes and sockets but not their address.
  th::Rec link(int from, const char* out, int to, const char* in) {
    return nodes_.link(n_[from], n_[from].output(out), n_[to], n_[to].input(in));
  }
  void report(const th::Rec& l, bool added) { Δ十十一一link(ctx(), l.as<bNodeLink>(), added); }

  std::vector<th::NodeRecs> n_;  // nodes 0 to 5, every socket of every kind
};

// ---- Kinds ------------------------------------------------------------------------------

struct KindCase {
  const char* name;
  const char* out;
  const char* in;
  int kind;  // -1: none
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// Both identifiers together decide the kind: out_put pairs with in_put, clamp_start, begin and end
// as 0, 2, 4 and 5, no_stop only with in_put and clamp_start as 1 and 3. The comparison is exact,
// so a trailing underscore or a capital letter gives no kind.
const KindCase kKindCases[] = {
    {"OutPutToInPut", "out_put", "in_put", 0},        {"NoStopToInPut", "no_stop", "in_put", 1},
    {"OutPutToClampStart", "out_put", "clamp_start", 2}, {"NoStopToClampStart", "no_stop", "clamp_start", 3},
    {"OutPutToBegin", "out_put", "begin", 4},          {"OutPutToEnd", "out_put", "end", 5},
    {"NoStopToBegin", "no_stop", "begin", -1},         {"NoStopToEnd", "no_stop", "end", -1},
    {"OutPutToAnotherInput", "out_put", "in_put_", -1}, {"CaseMatters", "Out_put", "in_put", -1},
};

class LinkKinds : public LinkTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(LinkKinds, RecordOnlyTheirKindsTables) {
  const KindCase& c = GetParam();
  // Sockets of any identifier the case needs, on nodes 1 and 2.
  th::Rec out = n_[1].output(c.out) ? n_[1].output(c.out) : nodes_.add_socket(n_[1], false, c.out);
  th::Rec in = n_[2].input(c.in) ? n_[2].input(c.in) : nodes_.add_socket(n_[2], true, c.in);
  report(nodes_.link(n_[1], out, n_[2], in), true);
  // Looks at the tables of every kind, so that a write into a wrong one shows too.
  // NoStopToClampStart, kind 3, must leave successor 2 in row 1 and predecessor 1 in row 2 of kind
  // 3 alone; for kind -1 no table may change.
  for (int k = 0; k < node_link_kind_count; ++k) {
    SCOPED_TRACE("kind " + std::to_string(k));
    EXPECT_EQ(successors(k, 1), k == c.kind ? Ints{2} : Ints{});
    EXPECT_EQ(predecessors(k)[2], k == c.kind ? 1 : -1);
  }
}

INSTANTIATE_TEST_SUITE_P(Sockets, LinkKinds, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Sequences ---------------------------------------------------------------------------

// One report of a kind-0 link ("out_put" into "in_put"), or a change of a
// node's "out_put" socket link field.
struct Step {
  // An add or remove step reports a link to the hook. The two out_link steps only write the
  // socket's field and report nothing, so their effect appears with the next report.
  enum What { add, remove, out_link_set, out_link_clear } what;
  // For the out_link steps, the node whose own socket field changes; they leave to unused.
  int from;
  int to = -1;
};

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  // The order within a row counts, since the sweep fills a gap with the last entry.
  std::vector<Ints> successors;  // rows 0 to 5 of kind 0
  Ints predecessors;             // of kind 0
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

// A row has one predecessor slot, so the later of two adds takes it: after 0 to 2 and 1 to 2 it
// holds 1, while both successor lists keep 2. A removal resets the slot only if the from node's
// list held the successor: in RemovedWithoutAdd row 0 never listed 1, and the slot keeps 3. The
// sweep goes over the from node's list after a report. In SweepTakesAnUnlinkedSuccessor it drops 1
// from [1, 2] and leaves the slot of row 1 at 0, as it touches successor lists only.
const SequenceCase kSequenceCases[] = {
    {"OneLink", {{Step::add, 0, 1}}, {{1}, {}, {}, {}, {}, {}}, {-1, 0, -1, -1, -1, -1}},
    {"AddedTwice", {{Step::add, 0, 1}, {Step::add, 0, 1}}, {{1}, {}, {}, {}, {}, {}}, {-1, 0, -1, -1, -1, -1}},
    {"AddedAndRemoved", {{Step::add, 0, 1}, {Step::remove, 0, 1}}, {{}, {}, {}, {}, {}, {}}, {-1, -1, -1, -1, -1, -1}},
    {"RemovedWithoutAdd",
     {{Step::add, 3, 1}, {Step::remove, 0, 1}},
     {{}, {}, {}, {1}, {}, {}},
     {-1, 3, -1, -1, -1, -1}},
    {"RemovalOfAnotherSuccessorKeepsPredecessor",
     {{Step::out_link_set, 1}, {Step::out_link_set, 2}, {Step::add, 0, 1}, {Step::add, 0, 2}, {Step::remove, 0, 3}},
     {{1, 2}, {}, {}, {}, {}, {}},
     {-1, 0, 0, -1, -1, -1}},
    {"SweepTakesAnUnlinkedSuccessor", {{Step::add, 0, 1}, {Step::add, 0, 2}}, {{2}, {}, {}, {}, {}, {}},
     {-1, 0, 0, -1, -1, -1}},
    {"SweepKeepsALinkedSuccessor",
     {{Step::add, 0, 1}, {Step::out_link_set, 1}, {Step::add, 0, 2}},
     {{1, 2}, {}, {}, {}, {}, {}},
     {-1, 0, 0, -1, -1, -1}},
    {"SweepRunsAfterARemovalToo",
     {{Step::add, 0, 1}, {Step::out_link_set, 1}, {Step::add, 0, 2}, {Step::out_link_clear, 1}, {Step::remove, 0, 4}},
     {{2}, {}, {}, {}, {}, {}},
     {-1, 0, 0, -1, -1, -1}},
    // [1, 2, 3, 4, 5], all but 5 unlinked: 1 goes and 5 moves into its
    // place; 2 goes and 4 moves into its place, untested; 3 goes.
    {"SweepDoesNotTestTheMovedEntry",
     {{Step::out_link_set, 3},
      {Step::out_link_set, 4},
      {Step::add, 0, 1},
      {Step::out_link_set, 1},
      {Step::add, 0, 2},
      {Step::out_link_set, 2},
      {Step::add, 0, 3},
      {Step::add, 0, 4},
      {Step::out_link_clear, 1},
      {Step::out_link_clear, 2},
      {Step::out_link_clear, 3},
      {Step::out_link_clear, 4},
      {Step::add, 0, 5}},
     {{5, 4}, {}, {}, {}, {}, {}},
     {-1, 0, 0, 0, 0, 0}},
    {"SecondFromNodeTakesThePredecessor",
     {{Step::add, 0, 2}, {Step::add, 1, 2}},
     {{2}, {2}, {}, {}, {}, {}},
     {-1, -1, 1, -1, -1, -1}},
    {"RemovingTheOlderLinkResetsThePredecessor",
     {{Step::add, 0, 2}, {Step::add, 1, 2}, {Step::remove, 0, 2}},
     {{}, {2}, {}, {}, {}, {}},
     {-1, -1, -1, -1, -1, -1}},
};

class LinkSequences : public LinkTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(LinkSequences, LeaveTheListsAndSlots) {
  const SequenceCase& c = GetParam();
  // Never reported to the hook. It only provides a link address for the out_link_set steps, where
  // it matters that the field is not null.
  th::Rec elsewhere = nodes_.link(n_[5], n_[5].output("no_stop"), n_[5], n_[5].input("end"));
  for (const Step& s : c.steps) {
    switch (s.what) {
      case Step::add:
      case Step::remove:
        // Add and remove differ only in the flag; the link record is new each time, so a removal
        // has to find its entry by the nodes and not by the record.
        report(link(s.from, "out_put", s.to, "in_put"), s.what == Step::add);
        break;
      case Step::out_link_set:
        th::NodeBuilder::set_socket_link(n_[s.from].output("out_put"), elsewhere.p);
        break;
      case Step::out_link_clear:
        th::NodeBuilder::set_socket_link(n_[s.from].output("out_put"), nullptr);
        break;
    }
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(successors(0, i), c.successors[static_cast<std::size_t>(i)]) << "row " << i;
  EXPECT_EQ(predecessors(0), c.predecessors);
  // The steps report links of kind 0 only, so the predecessor slots of the other kinds must still
  // be at their initial -1.
  for (int k = 1; k < node_link_kind_count; ++k) EXPECT_EQ(predecessors(k), Ints(6, -1)) << "kind " << k;
}

INSTANTIATE_TEST_SUITE_P(Reports, LinkSequences, ::testing::ValuesIn(kSequenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A successor without an "out_put" socket in its slots (none on the node,
// or the node was removed) cannot be shown to be unlinked: it stays.
TEST_F(LinkTest, TheSweepNeverFollowsANullSlot) {
  // The seventh node, hence row 6. It has no output sockets, so its out_put slot is null.
  th::NodeRecs bare = added({.idname = "KESTO_NodeLoop", .inputs = {"in_put"}});
  report(nodes_.link(n_[0], n_[0].output("out_put"), bare, bare.input("in_put")), true);
  // The second add gives the sweep the list [6, 1] to go over. Entry 6 has no socket whose link
  // field could be read and must stay in front, neither dropped nor replaced by 1.
  report(link(0, "out_put", 1, "in_put"), true);
  EXPECT_EQ(successors(0, 0), (Ints{6, 1}));
}

TEST_F(LinkTest, AToNodeWithoutIndexChangesNothingSilently) {
  // -1 is the value for a missing index, which the hook passes over without a word; other indices
  // that fit no row print a notice, as the LinkRows cases show.
  n_[2].store_index(-1);
  test_support::ConsoleCapture console;
  report(link(1, "out_put", 2, "in_put"), true);
  EXPECT_EQ(console.out(), "");
  EXPECT_TRUE(successors(0, 1).empty());
}

// The to node's index is read also when the from node has none: its lookup
// prints the notice of a node without a property group.
TEST_F(LinkTest, BothIndicesAreReadBeforeEitherIsTested) {
  n_[1].store_index(-1);
  // Never added to the mirror and without a property group, so reading its index is bound to print
  // the notice expected below.
  th::NodeRecs bare = nodes_.node({.idname = "KESTO_NodeLoop", .inputs = {"in_put"}, .property_group = false});
  test_support::ConsoleCapture console;
  report(nodes_.link(n_[1], n_[1].output("out_put"), bare, bare.input("in_put")), true);
  // The from index is already -1, so this text can only appear if the to index is read before the
  // from index leads to a return.
  EXPECT_EQ(console.out(), "★★★ idp巜wc2_  idp 二二 NULL 0  要找的字=ξ节点索引\n");
  EXPECT_TRUE(successors(0, 1).empty());
}

struct LinkRowCase {
  const char* name;
  int from_index, to_index;  // stored before the report
  bool remove_to;            // the to node was reported removed
  const char* console;
};
void PrintTo(const LinkRowCase& c, std::ostream* os) { *os << c.name; }

// An index must lie within the rows and its row must hold the link's own node. 60 fails the range
// with 6 rows, and so does -9, which is not taken for the silent -1. Index 3 is in range, but row
// 3 holds node 3 and not node 2. Removing node 2 keeps the count at 6, yet row 2 no longer belongs
// to it.
const LinkRowCase kLinkRowCases[] = {
    {"FromPastTheRows", 60, 2, false,
     "★★★Δ十十一一link: the stored node indices 60, 2 are no rows of the link's nodes (6 rows); nothing changed\n"},
    {"ToOfAnotherNode", 1, 3, false,
     "★★★Δ十十一一link: the stored node indices 1, 3 are no rows of the link's nodes (6 rows); nothing changed\n"},
    {"NegativeFrom", -9, 2, false,
     "★★★Δ十十一一link: the stored node indices -9, 2 are no rows of the link's nodes (6 rows); nothing changed\n"},
    {"ToNodeRemoved", 1, 2, true,
     "★★★Δ十十一一link: the stored node indices 1, 2 are no rows of the link's nodes (6 rows); nothing changed\n"},
};

class LinkRows : public LinkTest, public ::testing::WithParamInterface<LinkRowCase> {};

TEST_P(LinkRows, AreUsedOnlyWhenTheyHoldTheLinksNodes) {
  const LinkRowCase& c = GetParam();
  // Gives the tables something to lose: row 4 lists successor 2, and the slot of row 2 holds 4.
  report(link(4, "out_put", 2, "in_put"), true);
  if (c.remove_to) remove(n_[2]);
  // Stored after the removal, so that the hook meets exactly the indices of the case whatever the
  // removal left in the nodes.
  n_[1].store_index(c.from_index);
  n_[2].store_index(c.to_index);
  // A copy and not a reference, since it is compared with the live mirror after the reports.
  const NodeGraphMirror before = mirror();
  // Adding and removing must both refuse the indices. The capture is made anew in each pass, so
  // each report has to print the message exactly once.
  for (bool added : {true, false}) {
    test_support::ConsoleCapture console;
    report(link(1, "out_put", 2, "in_put"), added);
    EXPECT_EQ(console.out(), c.console);
    EXPECT_EQ(mirror().mirror_successors, before.mirror_successors);
    EXPECT_EQ(mirror().mirror_predecessor, before.mirror_predecessor);
  }
}

INSTANTIATE_TEST_SUITE_P(Indices, LinkRows, ::testing::ValuesIn(kLinkRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkTest, NoTreeIsReportedAndChangesNothing) {
  // A context with the same Main but an empty screen, so there is no node editor from which a tree
  // could be found.
  th::Rec other = host_.make_context({.screen = host_.make_screen("Empty"), .main = scenes_.main()});
  // A normal report first, so that the mirror holds a link which the failing report could damage.
  report(link(0, "out_put", 1, "in_put"), true);
  const NodeGraphMirror before = mirror();
  Δ十十一一link(other.as<bContext>(), link(1, "out_put", 2, "in_put").as<bNodeLink>(), true);
  EXPECT_EQ(active_node_tree, nullptr);
  // Stops the test here if no box was recorded, because the next check reads the first one.
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text,
            "★!!!出错:__\n  名 : ◆ · 条件 : nodetreeG 二二 NULL  \n   在第: 402  行  \n  函数 : Δ十十一一link \n"
            " 文件 : BlenderLib/node/CLIB_节点_填");
  // mirror() looks up the fixture's own tree and not active_node_tree, so it still reaches the
  // tables although the active tree is null.
  EXPECT_EQ(mirror().mirror_successors, before.mirror_successors);
}

}  // namespace
}  // namespace node_test
