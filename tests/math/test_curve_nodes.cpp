// The curve node array: growth of its storage, resizing, lookups of nodes
// that do not exist with their reports, and copies and moves of records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/画画/palette.h"
#include "tests/support/capture.h"

namespace {

// A C-heap name, as the record frees it.
char* heap_text(const char* text) {
  // The extra byte holds the terminator, which strlen does not count: "old" takes 4 bytes.
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// Checks a node against the state a reset leaves: weights 1, vectors 0, links null. For the
// vectors it looks at selected components only. The index is passed in because it depends on where
// the node lives: -1 for a node outside an array, its slot for one inside.
void expect_default_node(const CurveNode& node, int index) {
  EXPECT_EQ(node.index, index);
  EXPECT_EQ(node.in_weight, 1.0f);
  EXPECT_EQ(node.out_weight, 1.0f);
  EXPECT_EQ(node.position.x, 0.0f);
  EXPECT_EQ(node.position.y, 0.0f);
  EXPECT_EQ(node.position.z, 0.0f);
  EXPECT_EQ(node.in_handle.x, 0.0f);
  EXPECT_EQ(node.out_handle_point.z, 0.0f);
  EXPECT_EQ(node.joined_node, nullptr);
  EXPECT_EQ(node.other_end, nullptr);
  EXPECT_EQ(node.owner, nullptr);
  EXPECT_EQ(node.path_point, nullptr);
}

// Each coordinate is a different multiple of i, so one component is enough to tell which node is
// being looked at: point_of(3) is (3, 6, 9).
卍Vector point_of(int i) { return vec_from_int3(i, 2 * i, 3 * i); }

// Marks a node so that a reset shows.
void mark(CurveNode& node, float v) {
  // A value other than 0 and 1 shows in every field set here. With v = 1 the in_weight would look
  // like a default one.
  node.position = {v, v, v, 0.0f};
  node.in_weight = v;
  node.out_handle = {v, 0.0f, 0.0f, 0.0f};
}

// The dummy node is shared by every test of the process.
class CurveNodeTest : public testing::Test {
 protected:
  // Failed lookups hand out the dummy for writing, so what one test leaves in it would be read by
  // the next. It is put back both before and after each test.
  void SetUp() override { curve_node_construct(dummy_curve_node); }
  void TearDown() override { curve_node_construct(dummy_curve_node); }
};

// ---- a new record --------------------------------------------------------------------

TEST_F(CurveNodeTest, NewRecordIsEmptyAndFrontGivesTheDummy) {
  卍贝兹2次 rec;
  EXPECT_EQ(rec.name, nullptr);
  EXPECT_EQ(rec.isize, 0);
  // size一 is the index of the last node, one less than isize, so an empty record has -1 here and
  // not 0.
  EXPECT_EQ(rec.size一, -1);
  EXPECT_EQ(rec.capacity, 0);
  EXPECT_EQ(rec.placed_nodes, 0);
  EXPECT_EQ(rec.sample_count, 0);
  EXPECT_EQ(rec.nodes, nullptr);
  EXPECT_EQ(rec.node_flags.ready, 0);
  EXPECT_TRUE(rec.samples.empty());
  // Compares the bytes of the whole vector, so w has to match as well as x, y and z.
  EXPECT_EQ(std::memcmp(&rec.colour, &colour_steel_blue, sizeof(卍Vector)), 0);
  EXPECT_EQ(rec.handle_set.used, -1);
  EXPECT_EQ(rec.line_set.segments_used, -1);
  EXPECT_EQ(bezier2_count_ref(rec), &rec.isize);

  // The front of an empty record prints a report as well as returning the dummy. The null name
  // appears in it as (null).
  test_support::ConsoleCapture capture;
  CurveNode* front = bezier2_front(rec);
  EXPECT_EQ(capture.out(), "★★front()  isize= 0,name=(null)\n");
  ASSERT_EQ(front, &dummy_curve_node);
  expect_default_node(*front, -1);
}

TEST_F(CurveNodeTest, ConstructFreesAndResetsAFilledRecord) {
  卍贝兹2次 rec;
  rec.name = heap_text("c");
  // Several kinds of member are filled first, namely the name, nodes, counts, samples, colour and
  // handle set, so that anything the construct call skips shows in the checks below.
  bezier2_resize(rec, 4);
  rec.placed_nodes = 4;
  rec.samples.resize(9);
  rec.colour = colour_red;
  rec.handle_set.used = 2;
  bezier2_construct(rec);
  EXPECT_EQ(rec.name, nullptr);
  EXPECT_EQ(rec.isize, 0);
  EXPECT_EQ(rec.size一, -1);
  EXPECT_EQ(rec.capacity, 0);
  EXPECT_EQ(rec.nodes, nullptr);
  EXPECT_EQ(rec.placed_nodes, 0);
  EXPECT_TRUE(rec.samples.empty());
  EXPECT_EQ(rec.colour.x, colour_steel_blue.x);
  EXPECT_EQ(rec.handle_set.used, -1);
}

// ---- lookups ---------------------------------------------------------------------------

struct LookupCase {
  std::string description;
  int nodes;
  const char* name;
  int index;
  // This is the text of one lookup. The test does two, so it expects the text twice.
  std::string output;  // what the lookup prints
  bool dummy;
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.description; }

class CurveLookupTest : public testing::TestWithParam<LookupCase> {
 protected:
  void TearDown() override { curve_node_construct(dummy_curve_node); }
};

TEST_P(CurveLookupTest, NodeOrDummyWithItsReport) {
  const LookupCase& c = GetParam();
  卍贝兹2次 rec;
  if (c.name != nullptr) rec.name = heap_text(c.name);
  for (int i = 0; i < c.nodes; ++i) bezier2_append(rec, point_of(i));

  test_support::ConsoleCapture capture;
  CurveNode* node = bezier2_at(rec, c.index);
  // The cast selects the const overload, which must return the same address and print the same
  // report as the other one.
  const CurveNode* const_node = bezier2_at(static_cast<const 卍贝兹2次&>(rec), c.index);
  EXPECT_EQ(capture.out(), c.output + c.output);
  EXPECT_EQ(node, const_node);
  if (c.dummy) {
    EXPECT_EQ(node, &dummy_curve_node);
  } else {
    // Comparing addresses shows that the lookup gives the slot in the array itself, so callers can
    // change the node through it.
    ASSERT_EQ(node, &rec.nodes[c.index]);
    EXPECT_EQ(node->index, c.index);
  }
}

// An empty record is reported as empty whatever the index, as with index 5 in EmptyNamed.
// Otherwise a negative index and one above size一 have reports of their own. AtCount is the
// boundary: with 3 nodes size一 is 2, so index 3 is the first one refused.
INSTANTIATE_TEST_SUITE_P(
    CurveNodes, CurveLookupTest,
    testing::ValuesIn(std::vector<LookupCase>{
        {"First", 3, nullptr, 0, "", false},
        {"Last", 3, nullptr, 2, "", false},
        {"Empty", 0, nullptr, 0, "★★[]  isize= 0,name=(null)\n", true},
        {"EmptyNamed", 0, "path", 5, "★★[]  isize= 0,name=path\n", true},
        {"Negative", 3, nullptr, -1, "★★★[]卍贝兹2次越界:ξ ＜ 0 ,ξ = -1 , name=(null)\n", true},
        {"NegativeNamed", 3, "path", -7, "★★★[]卍贝兹2次越界:ξ ＜ 0 ,ξ = -7 , name=path\n", true},
        {"AtCount", 3, nullptr, 3, "★★★[]卍贝兹2次越界:size一 ＜ ξ,ξ = 3  ,isize= 3,size一= 2, name=(null)\n", true},
        {"FarPastNamed", 1, "path", 40, "★★★[]卍贝兹2次越界:size一 ＜ ξ,ξ = 40  ,isize= 1,size一= 0, name=path\n",
         true},
    }),
    [](const auto& info) { return info.param.description; });

// Front means the end of the array here: with four nodes it is nodes[3], the last one appended.
// Nothing is printed when a node exists.
TEST_F(CurveNodeTest, FrontIsTheNewestNode) {
  卍贝兹2次 rec;
  for (int i = 0; i < 4; ++i) bezier2_append(rec, point_of(i));
  test_support::ConsoleCapture capture;
  EXPECT_EQ(bezier2_front(rec), &rec.nodes[3]);
  EXPECT_EQ(bezier2_front(static_cast<const 卍贝兹2次&>(rec)), &rec.nodes[3]);
  EXPECT_EQ(capture.out(), "");
}

TEST_F(CurveNodeTest, WritesThroughAMissingNodeStayInTheDummy) {
  卍贝兹2次 empty;
  test_support::ConsoleCapture capture;
  // The write lands in the shared dummy. The front of the same empty record is that dummy again,
  // so the y of 2 can be read back there.
  curve_node_set_position(*bezier2_at(empty, 0), vec_from_int3(1, 2, 3));
  EXPECT_EQ(bezier2_front(empty)->position.y, 2.0f);
}

// ---- growth ------------------------------------------------------------------------------

TEST_F(CurveNodeTest, FirstAppendMakesRoomForTen) {
  卍贝兹2次 rec;
  // The w of 9 is passed in to show that it is dropped: the node takes x, y and z and its own w
  // stays 0.
  bezier2_append(rec, 卍Vector{1.5f, -2.0f, 3.0f, 9.0f});
  EXPECT_EQ(rec.capacity, 10);
  EXPECT_EQ(rec.isize, 1);
  EXPECT_EQ(rec.size一, 0);
  const CurveNode& node = rec.nodes[0];
  EXPECT_EQ(node.index, 0);
  EXPECT_EQ(node.position.x, 1.5f);
  EXPECT_EQ(node.position.y, -2.0f);
  EXPECT_EQ(node.position.z, 3.0f);
  EXPECT_EQ(node.position.w, 0.0f);
  EXPECT_EQ(node.in_weight, 1.0f);
  EXPECT_EQ(node.out_weight, 1.0f);
  EXPECT_EQ(node.other_end, nullptr);
}

TEST_F(CurveNodeTest, EleventhAppendGrowsToTwentyKeepingTheNodes) {
  卍贝兹2次 rec;
  for (int i = 0; i < 10; ++i) bezier2_append(rec, point_of(i));
  EXPECT_EQ(rec.capacity, 10);
  // A weight that no append sets shows that growth carries the whole node over and does not
  // rebuild it from its position.
  rec.nodes[4].out_weight = 0.5f;
  bezier2_append(rec, point_of(10));
  // Append goes from 10 to 20 here. The n + 10 rule of a resize would give 21 for 11 nodes.
  EXPECT_EQ(rec.capacity, 20);
  EXPECT_EQ(rec.isize, 11);
  EXPECT_EQ(rec.size一, 10);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rec.nodes[i].index, i);
    EXPECT_EQ(rec.nodes[i].position.z, static_cast<float>(3 * i));
  }
  EXPECT_EQ(rec.nodes[4].out_weight, 0.5f);
}

TEST_F(CurveNodeTest, ResizeGrowsShrinksAndResetsWhatComesBack) {
  卍贝兹2次 rec;
  bezier2_resize(rec, 25);
  EXPECT_EQ(rec.capacity, 35);
  EXPECT_EQ(rec.isize, 25);
  EXPECT_EQ(rec.size一, 24);
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    expect_default_node(rec.nodes[i], i);
  }
  for (int i = 0; i < 25; ++i) mark(rec.nodes[i], static_cast<float>(i + 1));
  // Kept to show that shrinking to 5 and growing back to 8 stay within the capacity of 35 and
  // leave the nodes where they are.
  CurveNode* storage = rec.nodes;

  bezier2_resize(rec, 5);
  EXPECT_EQ(rec.capacity, 35);
  EXPECT_EQ(rec.isize, 5);
  EXPECT_EQ(rec.size一, 4);
  EXPECT_EQ(rec.nodes[6].in_weight, 7.0f);  // beyond the count, still there

  // Going from 5 to 8 resets nodes 5, 6 and 7, which still held their old marks. Node 8 lies
  // beyond the new count and keeps its mark of 9.
  bezier2_resize(rec, 8);
  EXPECT_EQ(rec.nodes, storage);
  EXPECT_EQ(rec.isize, 8);
  EXPECT_EQ(rec.size一, 7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rec.nodes[i].in_weight, static_cast<float>(i + 1));
  for (int i = 5; i < 8; ++i) {
    SCOPED_TRACE(i);
    expect_default_node(rec.nodes[i], i);
  }
  EXPECT_EQ(rec.nodes[8].in_weight, 9.0f);

  // Past the capacity: n + 10, the old nodes moved along.
  bezier2_resize(rec, 40);
  // The saved storage pointer must not be used from here on, since 40 is past the capacity of 35
  // and the nodes have moved.
  EXPECT_EQ(rec.capacity, 50);
  EXPECT_EQ(rec.nodes[2].in_weight, 3.0f);
  expect_default_node(rec.nodes[39], 39);
}

TEST_F(CurveNodeTest, ResizeToTheCountChangesNothing) {
  卍贝兹2次 rec;
  for (int i = 0; i < 3; ++i) bezier2_append(rec, point_of(i));
  // The last node is marked because a reset that started one slot too early would hit it first.
  mark(rec.nodes[2], 5.0f);
  CurveNode* storage = rec.nodes;
  bezier2_resize(rec, 3);
  EXPECT_EQ(rec.nodes, storage);
  EXPECT_EQ(rec.capacity, 10);
  EXPECT_EQ(rec.isize, 3);
  EXPECT_EQ(rec.size一, 2);
  EXPECT_EQ(rec.nodes[2].in_weight, 5.0f);
  EXPECT_EQ(rec.nodes[2].index, 2);
}

TEST_F(CurveNodeTest, NegativeResizeEmptiesAndAppendsStartAtZero) {
  卍贝兹2次 rec;
  bezier2_resize(rec, 4);
  // A negative count acts as zero: isize becomes 0 and size一 -1, not -3 and -4, so the next append
  // goes into slot 0.
  bezier2_resize(rec, -3);
  EXPECT_EQ(rec.isize, 0);
  EXPECT_EQ(rec.size一, -1);
  bezier2_append(rec, point_of(7));
  EXPECT_EQ(rec.isize, 1);
  EXPECT_EQ(rec.nodes[0].index, 0);
  EXPECT_EQ(rec.nodes[0].position.x, 7.0f);
}

TEST_F(CurveNodeTest, NodeConstructAndSetPosition) {
  CurveNode node;
  expect_default_node(node, -1);
  mark(node, 2.0f);
  node.position.w = 0.0f;
  // Setting the position returns the same node, ignores the w of 8 and leaves the weight of 2
  // alone. Only the construct call below clears the rest.
  EXPECT_EQ(&curve_node_set_position(node, 卍Vector{4.0f, 5.0f, 6.0f, 8.0f}), &node);
  EXPECT_EQ(node.position.x, 4.0f);
  EXPECT_EQ(node.position.z, 6.0f);
  EXPECT_EQ(node.position.w, 0.0f);
  EXPECT_EQ(node.in_weight, 2.0f);
  curve_node_construct(node);
  expect_default_node(node, -1);
}

// ---- copies and moves ----------------------------------------------------------------------

// A record of three nodes whose end nodes are linked as the curve tool
// start links them, with node 0 joined to a node of a neighbour.
class CurveCopyTest : public CurveNodeTest {
 protected:
  void SetUp() override {
    CurveNodeTest::SetUp();
    bezier2_append(neighbour_, point_of(9));
    source_.name = heap_text("src");
    for (int i = 0; i < 3; ++i) bezier2_append(source_, point_of(i));
    source_.samples = {point_of(1), point_of(2)};
    source_.handle_set.used = 3;
    std::vector<int> flagged{0, 2};
    bool2_build_from_vector(source_.node_flags, flagged, 3);
    // The links are addresses inside the node array, so they are made after the last append. An
    // append that grew the array would move the nodes away from under them.
    link_ends(source_);
    // This link leaves the record. A copy has to keep it as it is, while other_end and owner have
    // to be turned to the copy's own nodes and record.
    source_.nodes[0].joined_node = &neighbour_.nodes[0];
  }

  static void link_ends(卍贝兹2次& rec) {
    rec.nodes[0].other_end = &rec.nodes[2];
    rec.nodes[2].other_end = &rec.nodes[0];
    rec.nodes[0].owner = &rec;
    rec.nodes[2].owner = &rec;
  }

  void expect_linked_into_itself(const 卍贝兹2次& rec) {
    // Guards the indexing below. A failed ASSERT returns from this helper only, and the calling
    // test goes on.
    ASSERT_EQ(rec.isize, 3);
    EXPECT_EQ(rec.nodes[0].other_end, &rec.nodes[2]);
    EXPECT_EQ(rec.nodes[2].other_end, &rec.nodes[0]);
    EXPECT_EQ(rec.nodes[0].owner, &rec);
    EXPECT_EQ(rec.nodes[2].owner, &rec);
    EXPECT_EQ(rec.nodes[0].joined_node, &neighbour_.nodes[0]);
    EXPECT_EQ(rec.nodes[1].owner, nullptr);
  }

  // Declared before source_ and so destroyed after it, which keeps the joined node alive as long
  // as the record that points to it.
  卍贝兹2次 neighbour_;
  卍贝兹2次 source_;
};

TEST_F(CurveCopyTest, CopyOwnsItsNodesAndLinksIntoItself) {
  卍贝兹2次 copy = source_;
  ASSERT_NE(copy.nodes, source_.nodes);
  ASSERT_NE(copy.name, source_.name);
  EXPECT_STREQ(copy.name, "src");
  EXPECT_EQ(copy.capacity, 10);
  EXPECT_EQ(copy.size一, 2);
  EXPECT_EQ(copy.samples.size(), 2u);
  EXPECT_EQ(copy.handle_set.used, 3);
  expect_linked_into_itself(copy);
  // The source is checked again because relinking the copy must not touch the nodes it was copied
  // from.
  expect_linked_into_itself(source_);
  copy.nodes[1].position.x = 99.0f;
  EXPECT_EQ(source_.nodes[1].position.x, 1.0f);
}

TEST_F(CurveCopyTest, AssignmentReplacesWhatTheTargetHeld) {
  卍贝兹2次 target;
  target.name = heap_text("old");
  // The target starts with more room than the source. Afterwards its capacity is the source's 10,
  // so the larger storage is not kept.
  bezier2_resize(target, 30);
  target = source_;
  EXPECT_STREQ(target.name, "src");
  EXPECT_EQ(target.capacity, 10);
  expect_linked_into_itself(target);

  const 卍贝兹2次& same = target;
  // Self-assignment: freeing the target's nodes before copying them would lose them.
  target = same;
  expect_linked_into_itself(target);

  卍贝兹2次 empty;
  target = empty;
  EXPECT_EQ(target.nodes, nullptr);
  EXPECT_EQ(target.isize, 0);
  EXPECT_EQ(target.name, nullptr);
}

TEST_F(CurveCopyTest, MoveTakesTheStorageAndLeavesTheSourceEmpty) {
  // The same address after the move shows that the array was handed over, not copied. The
  // other_end links then stay right by themselves, but owner must be changed to the new record.
  CurveNode* storage = source_.nodes;
  卍贝兹2次 moved = std::move(source_);
  EXPECT_EQ(moved.nodes, storage);
  EXPECT_STREQ(moved.name, "src");
  expect_linked_into_itself(moved);
  EXPECT_EQ(source_.nodes, nullptr);
  EXPECT_EQ(source_.name, nullptr);
  EXPECT_EQ(source_.isize, 0);
  EXPECT_EQ(source_.size一, -1);
  EXPECT_EQ(source_.capacity, 0);
  EXPECT_TRUE(source_.samples.empty());
  EXPECT_EQ(source_.handle_set.used, -1);

  卍贝兹2次 target;
  bezier2_resize(target, 12);
  target = std::move(moved);
  EXPECT_EQ(target.nodes, storage);
  expect_linked_into_itself(target);
  EXPECT_EQ(moved.nodes, nullptr);

  // The emptied source is usable again.
  bezier2_append(source_, point_of(1));
  // The moved-from record has capacity 0, so this append allocates afresh and makes room for ten,
  // as in a new record.
  EXPECT_EQ(source_.capacity, 10);
}

TEST_F(CurveCopyTest, RecordsLiveInAGrowingVector) {
  std::vector<卍贝兹2次> curves;
  for (int i = 0; i < 9; ++i) {
    // As the vector grows it relocates the records it already holds, and each one's owner links
    // must follow it to the new address.
    curves.push_back(source_);
    link_ends(curves.back());
  }
  // Checked only after the last push, when the early records have been through the relocations.
  for (const 卍贝兹2次& c : curves) expect_linked_into_itself(c);
}

}  // namespace
