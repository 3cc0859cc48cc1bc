// The refill of an output-group node, run by the node hook when it adds the
// node: its objects and frame numbers, the marks of entries whose object is
// missing, and entry arrays that are not what they should be.
#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BlenderLib/node/group_refill.h"
#include "tests/node/node_fixture.h"

namespace node_test {
namespace {

namespace L = th::layout;

// What the case does to the entry array after building it.
enum class ArrayShape { as_built, a_group, an_int_array, len_past_totallen, negative_len, no_records };

// The fields up to delay, with shape and delay_as_text, are what the case sets up; objects,
// frames, entry_marks, node_mark and console are what must be found after the refill. The two
// set-up fields with defaults stand last so that a row which needs neither can end at its console
// text.
struct RefillCase {
  const char* name;
  std::vector<th::GroupEntryDesc> entries;
  std::optional<int> delay;  // "ip延时"
  std::vector<std::string> objects;
  Ints frames;
  // One mark for each entry, missing ones included, whereas objects and frames hold only the
  // entries that were found, so these lists can differ in length.
  Ints entry_marks;  // "bp要删除" of each entry afterwards, -1 without one
  int node_mark;     // "bp有待删除物" afterwards
  std::string console;
  ArrayShape shape = ArrayShape::as_built;
  bool delay_as_text = false;  // "ip延时" a string property holding the delay
};
// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const RefillCase& c, std::ostream* os) { *os << c.name; }

th::GroupEntryDesc entry(std::string name) { return {.name = std::move(name)}; }

// Must be defined above kRefillCases: both are initialized at run time in the order of their
// definitions, and the table copies this string.
const std::string kTrailer = "------------行:98 ----函数:Δ重填充1群组物LIB----文件:BlenderLib/node/CLIB_节点_填\n";

// A frame is the delay times the number of objects found before, not the entry's position: A, B, C
// with delay 10 and no B gives 0 and 10 for A and C, not 0 and 20. A missing delay counts as -1,
// hence 0, -1, -2. The product is clamped to the int range, so the third A with delay INT_MAX gets
// INT_MAX rather than a wrapped 2 * INT_MAX. The rows with a wrong array shape expect empty lists
// and every mark still 0.
const RefillCase kRefillCases[] = {
    {"SecondOfThreeMissing", {entry("A"), entry("B"), entry("C")}, 10, {"A", "C"}, {0, 10}, {0, 1, 0}, 1, ""},
    {"DelayZero", {entry("A"), entry("C"), entry("A")}, 0, {"A", "C", "A"}, {0, 0, 0}, {0, 0, 0}, 0, ""},
    {"SameNameTwice", {entry("C"), entry("C")}, 7, {"C", "C"}, {0, 7}, {0, 0}, 0, ""},
    {"ObjectOnlyInAnotherScene", {entry("Elsewhere"), entry("A")}, 3, {"Elsewhere", "A"}, {0, 3}, {0, 0}, 0, ""},
    {"NoDelayProperty", {entry("A"), entry("C"), entry("A")}, std::nullopt, {"A", "C", "A"}, {0, -1, -2}, {0, 0, 0}, 0,
     ""},
    {"MissingEntriesTakeNoFrame", {entry("X"), entry("A"), entry("Y"), entry("C")}, 4, {"A", "C"}, {0, 4},
     {1, 0, 1, 0}, 1, ""},
    {"EntryWithoutName", {{.name = std::nullopt}, entry("A")}, 2, {"A"}, {0}, {1, 0}, 1,
     "★s巜idp巜s_ return NULL = 0·idp->name=·c=name\n"},
    {"EntryWithEmptyName", {entry(""), entry("A")}, 2, {"A"}, {0}, {1, 0}, 1, kTrailer},
    {"NameLongerThanAnObjectName", {entry(std::string(64, 'A'))}, 2, {}, {}, {1}, 1, ""},
    {"EntryWithoutMark", {{.name = "B", .mark = false}, entry("A")}, 2, {"A"}, {0}, {-1, 0}, 1, ""},
    {"HugeDelayIsClamped", {entry("A"), entry("A"), entry("A")}, INT_MAX, {"A", "A", "A"}, {0, INT_MAX, INT_MAX},
     {0, 0, 0}, 0, ""},
    {"HugeNegativeDelayIsClamped", {entry("A"), entry("A"), entry("A")}, INT_MIN, {"A", "A", "A"},
     {0, INT_MIN, INT_MIN}, {0, 0, 0}, 0, ""},
    {"ArrayOfAnotherType", {entry("B"), entry("A")}, 1, {}, {}, {0, 0}, 0, "", ArrayShape::a_group},
    {"IntArray", {entry("B"), entry("A")}, 1, {}, {}, {0, 0}, 0, "", ArrayShape::an_int_array},
    {"LenPastTotallen", {entry("B"), entry("A")}, 1, {}, {}, {0, 0}, 0, "", ArrayShape::len_past_totallen},
    {"NegativeLen", {entry("B"), entry("A")}, 1, {}, {}, {0, 0}, 0, "", ArrayShape::negative_len},
    {"NoRecords", {entry("B"), entry("A")}, 1, {}, {}, {0, 0}, 0, "", ArrayShape::no_records},
    {"DelayOfAnotherTypeCountsAsAbsent", {entry("A"), entry("C")}, 10, {"A", "C"}, {0, -1}, {0, 0}, 0, "",
     ArrayShape::as_built, true},
};

class GroupRefillTest : public NodeTest {
 protected:
  void SetUp() override {
    // Has to run first: it creates scene_, whose layer takes the objects below.
    NodeTest::SetUp();
    // B, X and Y deliberately get no object; entries with these names are the missing ones of the
    // cases.
    for (const char* name : {"A", "C"}) objects_[name] = scenes_.add_object(scene_.layer, name).ob;
    th::SceneRec other = scenes_.add_scene("Other");
    // Lives in the layer of the second scene only, and its case still expects it to be found, so
    // the search may not stop at the first scene.
    objects_["Elsewhere"] = scenes_.add_object(other.layer, "Elsewhere").ob;
  }

  // An output-group node with the entries, the delay and the node mark 0.
  th::NodeRecs group_node(const RefillCase& c, std::vector<th::Rec>& r_entries) {
    th::NodeRecs n = nodes_.node({.idname = "KESTO_NodeOutPutGroup", .outputs = {"out_put"}});
    r_entries = nodes_.group_entries(n, c.entries);
    // Same key as the int property below but with the digits as a string, so a lookup that checks
    // only the name would find it.
    if (c.delay && c.delay_as_text) host_.add_idprop_string(n.props, th::kGroupDelayKey, std::to_string(*c.delay));
    if (c.delay && !c.delay_as_text) host_.add_idprop_int(n.props, th::kGroupDelayKey, *c.delay);
    // Starts at 0 so that a 1 read later can only come from the refill; the handle is kept because
    // the tests read and reset the value directly.
    node_mark_ = host_.add_idprop_int(n.props, th::kNodeMarkKey, 0);
    // A view of the record inside the node's properties, so the changes below reach the node
    // itself. It can only be found once group_entries has built the array.
    th::Rec array = entries_of(n);
    switch (c.shape) {
      case ArrayShape::as_built:
        break;
      case ArrayShape::a_group:
        // Only the type changes; the entry records stay where they are, and r_entries can still be
        // used to check that their marks were left alone.
        array.set<char>(L::kIDProperty_type, L::kIDP_GROUP);
        break;
      case ArrayShape::an_int_array:
        array.set<char>(L::kIDProperty_type, L::kIDP_ARRAY);
        array.set<char>(L::kIDProperty_subtype, L::kIDP_INT);
        break;
      case ArrayShape::len_past_totallen:
        // One more than the two entries the case builds.
        array.set<int>(L::kIDProperty_len, 3);
        break;
      case ArrayShape::negative_len:
        array.set<int>(L::kIDProperty_len, -2);
        break;
      case ArrayShape::no_records:
        // The length keeps its built value, so it alone does not tell that there is nothing to
        // read.
        array.set_ptr(L::kIDProperty_data_pointer, nullptr);
        break;
    }
    return n;
  }
  // Follows the linked list of the node's child properties and compares names. Without a match the
  // result is an empty record, not an error.
  th::Rec entries_of(const th::NodeRecs& n) const {
    for (void* p = n.props.get_ptr(L::kIDProperty_data_group); p != nullptr;) {
      th::Rec child{static_cast<std::byte*>(p), L::kIDPropertySize};
      if (child.get_text(L::kIDProperty_name, 64) == th::kGroupEntriesKey) return child;
      p = child.get_ptr(L::kIDProperty_next);
    }
    return {};
  }
  // The same list walk inside one entry. The -1 for an entry without the mark property keeps it
  // apart from an unmarked entry, which gives 0.
  static int entry_mark(const th::Rec& e) {
    for (void* p = e.get_ptr(L::kIDProperty_data_group); p != nullptr;) {
      th::Rec child{static_cast<std::byte*>(p), L::kIDPropertySize};
      if (child.get_text(L::kIDProperty_name, 64) == th::kEntryMarkKey) return child.get<int>(L::kIDProperty_data_val);
      p = child.get_ptr(L::kIDProperty_next);
    }
    return -1;
  }
  // Keeps order and repeats, so a name given twice yields the same pointer twice. at() throws for
  // a name without an object, which turns a mistyped case into a failure instead of a null pointer
  // in the expected list.
  std::vector<Object*> objects(const std::vector<std::string>& names) {
    std::vector<Object*> out;
    for (const std::string& n : names) out.push_back(objects_.at(n).as<Object>());
    return out;
  }

  std::map<std::string, th::Rec> objects_;
  th::Rec node_mark_;
};

// Adds the parameter to the fixture in a class of its own, so that the single tests further down
// can use GroupRefillTest without one.
class GroupRefill : public GroupRefillTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(GroupRefill, ObjectsFramesAndMarks) {
  const RefillCase& c = GetParam();
  std::vector<th::Rec> entries;
  th::NodeRecs n = group_node(c, entries);
  // Starts after the node is built, so only the output of the hook is compared.
  test_support::ConsoleCapture console;
  add(n);
  EXPECT_EQ(console.out(), c.console);
  bNode* node = n.node.as<bNode>();
  // at() also demands that the node has a list at all: cases that expect no objects need an empty
  // list, not a missing one.
  EXPECT_EQ(mirror().group_objects.at(node), objects(c.objects));
  EXPECT_EQ(mirror().group_frames.at(node), c.frames);
  // Room for 24 entries is expected even where the lists end up empty or short.
  EXPECT_GE(mirror().group_objects.at(node).capacity(), 24u);
  EXPECT_GE(mirror().group_frames.at(node).capacity(), 24u);
  Ints marks;
  for (const th::Rec& e : entries) marks.push_back(entry_mark(e));
  EXPECT_EQ(marks, c.entry_marks);
  EXPECT_EQ(node_mark_.get<int>(L::kIDProperty_data_val), c.node_mark);
  // The refill runs before the node's rows exist; they follow it.
  expect_rows(1);
  EXPECT_EQ(mirror().mirror_socket_slots[0].slot[slot_out_put], n.output("out_put").as<bNodeSocket>());
}

INSTANTIATE_TEST_SUITE_P(Entries, GroupRefill, ::testing::ValuesIn(kRefillCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupRefillTest, ASecondRefillReplacesTheListsAndAnEmptyArrayEmptiesThem) {
  // Only the entries and the delay matter here; the expected fields are left empty and are not
  // read.
  RefillCase c{"", {entry("A"), entry("B"), entry("C")}, 5, {}, {}, {}, 0, ""};
  std::vector<th::Rec> entries;
  th::NodeRecs n = group_node(c, entries);
  add(n);
  bNode* node = n.node.as<bNode>();
  ASSERT_EQ(mirror().group_frames.at(node), (Ints{0, 5}));

  add(n);  // the same node reported again: a second refill
  EXPECT_EQ(mirror().group_frames.at(node), (Ints{0, 5}));
  EXPECT_EQ(mirror().group_objects.at(node), objects({"A", "C"}));

  // Only the length becomes 0. The records remain, which is why the mark of entries[1] can still
  // be read below.
  entries_of(n).set<int>(L::kIDProperty_len, 0);
  // The first refill set this to 1 for the missing B. Back at 0, it shows whether the refill of an
  // empty array sets it again.
  node_mark_.set<int>(L::kIDProperty_data_val, 0);
  add(n);
  EXPECT_TRUE(mirror().group_frames.at(node).empty());
  EXPECT_TRUE(mirror().group_objects.at(node).empty());
  EXPECT_EQ(entry_mark(entries[1]), 1);  // an earlier mark stays
  EXPECT_EQ(node_mark_.get<int>(L::kIDProperty_data_val), 0);
}

TEST_F(GroupRefillTest, ANodeWithoutPropertyGroupEndsWithEmptyLists) {
  th::NodeRecs n = nodes_.node({.idname = "KESTO_NodeOutPutGroup", .property_group = false});
  test_support::ConsoleCapture console;
  add(n);
  // Two lookups fail in this order: first the node's stored index, then the entry array.
  EXPECT_EQ(console.out(), "★★★ idp巜wc2_  idp 二二 NULL 0  要找的字=ξ节点索引\n"
                           "★★★ idp巜wc_ idp 二二 NULL 0  要找的字=cp群组物体\n");
  EXPECT_TRUE(mirror().group_objects.at(n.node.as<bNode>()).empty());
  EXPECT_TRUE(mirror().group_frames.at(n.node.as<bNode>()).empty());
}

TEST_F(GroupRefillTest, ANullNodeIsReportedAndChangesNothing) {
  bNodeTree* t = tree();
  bNode* none = nullptr;
  test_support::ConsoleCapture console;
  // Called directly rather than through the node hook, with the addresses of local pointers,
  // because the function takes pointers to the tree and node pointers.
  Δ重填充1群组物LIB(ctx(), &t, &none);
  EXPECT_EQ(console.out(), " Δ重填充1群组物LIB  没有群组物\n");
  // Looks at the map itself: the mirror() helper uses operator[], which would insert the very
  // entry that must not exist.
  EXPECT_TRUE(node_graph_mirrors.empty());
}

}  // namespace
}  // namespace node_test
