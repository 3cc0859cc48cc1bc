// The container helpers: sizing with the 1.2x reserve, prototype rows,
// unordered removal, copies of index ranges and the map wrappers.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "KestoLib/container/containers.h"
#include "tests/support/capture.h"

namespace {

using Ints = std::vector<int>;

// ---- resize_reserve ---------------------------------------------------------

struct ResizeReserveCase {
  std::string description;
  Ints initial;
  std::size_t initial_capacity = 0;  // reserved before the call when above the size
  int n = 0;
  Ints expected;
  std::size_t expected_capacity = 0;
};
void PrintTo(const ResizeReserveCase& c, std::ostream* os) { *os << c.description; }

class ResizeReserveTest : public testing::TestWithParam<ResizeReserveCase> {};

// Prepares a vector with known contents and capacity, then checks the contents and the exact
// capacity after the call.
TEST_P(ResizeReserveTest, SizesAndReserves) {
  const ResizeReserveCase& c = GetParam();
  Ints v = c.initial;
  // reserve never shrinks, so an initial capacity at or below the size changes nothing.
  v.reserve(c.initial_capacity);
  resize_reserve(c.n, v);
  EXPECT_EQ(v, c.expected);
  // The standard promises only at least the requested capacity; the exact numbers in the table
  // rely on the library granting no more.
  EXPECT_EQ(v.capacity(), c.expected_capacity);
}

// The reserve is n * 1.2 rounded down: 10 gives 12, 5 gives 6, 1 gives 1. A capacity of 11 would
// hold 10 elements but is below 12, so it grows; 12 is enough and stays. Going from 8 elements to
// 3 needs a capacity of only 3 and keeps the old 8.
INSTANTIATE_TEST_SUITE_P(
    Containers, ResizeReserveTest,
    testing::ValuesIn(std::vector<ResizeReserveCase>{
        {"EmptyTo10", {}, 0, 10, Ints(10, 0), 12},
        {"EmptyTo1", {}, 0, 1, {0}, 1},
        {"EmptyTo0", {}, 0, 0, {}, 0},
        {"Capacity100To5", {}, 100, 5, Ints(5, 0), 100},
        {"Capacity11To10Grows", {}, 11, 10, Ints(10, 0), 12},
        {"Capacity12To10Kept", {}, 12, 10, Ints(10, 0), 12},
        {"ShrinkKeepsCapacity", {1, 2, 3, 4, 5, 6, 7, 8}, 8, 3, {1, 2, 3}, 8},
        {"GrowKeepsOldAndZeroesNew", {7, 7}, 2, 5, {7, 7, 0, 0, 0}, 6},
        {"ToZeroEmpties", {1, 2}, 2, 0, {}, 2},
    }),
    [](const auto& info) { return info.param.description; });

TEST(ContainersSizing, TableClearAndReserve) {
  std::vector<Ints> table = {{1}};
  // Two rows of three: the existing row {1} is extended with zeros to {1, 0, 0}, and the added row
  // is all zeros.
  resize_reserve_table(2, 3, table);
  EXPECT_EQ(table, (std::vector<Ints>{{1, 0, 0}, {0, 0, 0}}));
  EXPECT_GE(table.capacity(), 2u);

  Ints v = {1, 2, 3};
  // Old values do not survive: a plain resize to 2 would have left {1, 2}.
  clear_resize(2, v);
  EXPECT_EQ(v, (Ints{0, 0}));

  clear_reserve(10, v);
  EXPECT_TRUE(v.empty());
  // 10 with the 1.2x reserve is 12; the size stays 0.
  EXPECT_GE(v.capacity(), 12u);

  std::vector<Ints> rows;
  push_empty_row(rows);
  push_empty_row(rows);
  EXPECT_EQ(rows, (std::vector<Ints>{{}, {}}));
  std::deque<std::deque<std::uint8_t>> runs;
  push_empty_inner_deque(runs);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].empty());
}

// ---- resize_rows_with_prototype -----------------------------------------------

struct PrototypeCase {
  // A table is brought to three rows, and each added row takes its contents and spare capacity
  // from proto.
  std::string description;
  std::vector<Ints> initial;
  Ints proto;
  std::size_t proto_capacity = 0;
  bool clear_first = false;
  std::vector<Ints> expected;
  std::size_t new_row_capacity = 0;  // of the added rows; 0: not checked
};
void PrintTo(const PrototypeCase& c, std::ostream* os) { *os << c.description; }

class PrototypeTest : public testing::TestWithParam<PrototypeCase> {};

TEST_P(PrototypeTest, AddsRows) {
  const PrototypeCase& c = GetParam();
  std::vector<Ints> table = c.initial;
  Ints proto = c.proto;
  proto.reserve(c.proto_capacity);
  // Read after the reserve, so it includes the spare room that the call must leave in place.
  const std::size_t capacity_before = proto.capacity();
  if (c.clear_first) {
    clear_resize_rows_with_prototype(3, proto, table);
  } else {
    resize_rows_with_prototype(3, proto, table);
  }
  EXPECT_EQ(table, c.expected);
  // The prototype is only read: its contents and capacity have to be unchanged, so a caller can
  // use it again.
  EXPECT_EQ(proto, c.proto);
  EXPECT_EQ(proto.capacity(), capacity_before);
  if (c.new_row_capacity == 0) return;
  // Rows that were there before are not checked for capacity; after clearing, all three rows are
  // new.
  const std::size_t old = c.clear_first ? 0 : c.initial.size();
  for (std::size_t i = old; i < table.size(); ++i) {
    SCOPED_TRACE(i);
    // Copying a std::vector does not carry over its capacity, so an empty prototype with room for
    // 8 helps only if each new row is given that reserve itself.
    EXPECT_EQ(table[i].capacity(), c.new_row_capacity);
  }
}

// One old row plus two new ones make three in the cases that keep old rows. In Shrinks, four rows
// become three: the last one is dropped and the prototype {5} is not used.
INSTANTIATE_TEST_SUITE_P(
    Containers, PrototypeTest,
    testing::ValuesIn(std::vector<PrototypeCase>{
        {"EmptyWithCapacity", {}, {}, 8, false, {{}, {}, {}}, 8},
        {"Filled", {}, {1, 2}, 0, false, {{1, 2}, {1, 2}, {1, 2}}},
        {"FilledKeepsOldRows", {{9}}, {1, 2}, 0, false, {{9}, {1, 2}, {1, 2}}},
        {"EmptyWithCapacityKeepsOldRows", {{9}}, {}, 8, false, {{9}, {}, {}}, 8},
        {"ClearFirst", {{9}}, {}, 8, true, {{}, {}, {}}, 8},
        {"Shrinks", {{1}, {2}, {3}, {4}}, {5}, 0, false, {{1}, {2}, {3}}},
    }),
    [](const auto& info) { return info.param.description; });

// ---- erase_unordered ----------------------------------------------------------

struct EraseCase {
  std::string description;
  Ints initial;
  int index = 0;
  Ints expected;
  std::string output;
};
void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.description; }

class EraseUnorderedTest : public testing::TestWithParam<EraseCase> {};

// Erases in constant time by filling the hole from the end, which means the order of the remaining
// elements is not kept.
TEST_P(EraseUnorderedTest, MovesLastIntoHole) {
  const EraseCase& c = GetParam();
  Ints v = c.initial;
  test_support::ConsoleCapture capture;
  erase_unordered(c.index, v);
  EXPECT_EQ(capture.out(), c.output);
  EXPECT_EQ(v, c.expected);
}

// Erasing index 1 of {5, 6, 7} moves 7 into the hole and gives {5, 7}; for index 2 the last
// element is just dropped. Index 0 of an empty vector is ignored silently, while index 3 or -1 on
// three elements prints a message and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Containers, EraseUnorderedTest,
    testing::ValuesIn(std::vector<EraseCase>{
        {"Middle", {5, 6, 7}, 1, {5, 7}, ""},
        {"Last", {5, 6, 7}, 2, {5, 6}, ""},
        {"First", {5, 6, 7}, 0, {7, 6}, ""},
        {"Single", {5}, 0, {}, ""},
        {"Empty", {}, 0, {}, ""},
        {"PastEnd", {5, 6, 7}, 3, {5, 6, 7},
         "★★★erase_unordered: index 3 outside a vector of 3, nothing erased\n"},
        {"Negative", {5, 6, 7}, -1, {5, 6, 7},
         "★★★erase_unordered: index -1 outside a vector of 3, nothing erased\n"},
    }),
    [](const auto& info) { return info.param.description; });

// The shape of the module's point type: the hole keeps its own w.
struct Point4 {
  float x, y, z, w;
};

// A record without x, y, z, w is moved whole.
struct Entry {
  const void* self;
  const void* parent;
  int tag;
};

TEST(ContainersErase, FourFloatRecordKeepsHoleW) {
  // The rule is picked at compile time from the element type, so a wrong choice for a type fails
  // the build and not just the test.
  static_assert(erase_unordered_keeps_hole_w<Point4>::value);
  static_assert(!erase_unordered_keeps_hole_w<Entry>::value);
  static_assert(!erase_unordered_keeps_hole_w<int>::value);

  std::vector<Point4> points = {{1, 2, 3, 0.25f}, {4, 5, 6, 0.5f}, {7, 8, 9, 0.75f}};
  // The last point supplies x, y, z = 7, 8, 9, while the hole keeps its w of 0.25; the 0.75 of the
  // last point is lost.
  erase_unordered(0, points);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].x, 7);
  EXPECT_EQ(points[0].y, 8);
  EXPECT_EQ(points[0].z, 9);
  EXPECT_EQ(points[0].w, 0.25f);
  EXPECT_EQ(points[1].w, 0.5f);

  int a = 0, b = 0;
  std::vector<Entry> entries = {{&a, &b, 1}, {&b, &a, 2}, {&b, &b, 3}};
  // All three members of the last entry must arrive together, pointers as well as tag.
  erase_unordered(1, entries);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].self, &b);
  EXPECT_EQ(entries[1].parent, &b);
  EXPECT_EQ(entries[1].tag, 3);
}

// ---- vector_swap_remove ---------------------------------------------------------

struct SwapRemoveCase {
  // Removal by value. expected_index is the position at which the value was found, before the last
  // element was moved there.
  std::string description;
  Ints initial;
  int value = 0;
  bool pass_index = true;
  int expected_result = 0;
  Ints expected;
  int expected_index = -77;  // -77: untouched
};
void PrintTo(const SwapRemoveCase& c, std::ostream* os) { *os << c.description; }

class SwapRemoveTest : public testing::TestWithParam<SwapRemoveCase> {};

TEST_P(SwapRemoveTest, RemovesFirstMatch) {
  const SwapRemoveCase& c = GetParam();
  Ints v = c.initial;
  // A value that cannot be an index, so an untouched output is recognisable after a failed search
  // or when no pointer was passed.
  int index = -77;
  EXPECT_EQ(vector_swap_remove(c.value, v, c.pass_index ? &index : nullptr), c.expected_result);
  EXPECT_EQ(v, c.expected);
  EXPECT_EQ(index, c.expected_index);
}

// In {6, 5, 6} the first 6 is at index 0; the last 6 moves into its place, leaving {6, 5}, and the
// index is 0. Exactly one match is removed per call.
INSTANTIATE_TEST_SUITE_P(
    Containers, SwapRemoveTest,
    testing::ValuesIn(std::vector<SwapRemoveCase>{
        {"Found", {5, 6, 7}, 6, true, 1, {5, 7}, 1},
        {"NotFound", {5, 6, 7}, 9, true, 0, {5, 6, 7}},
        {"OnlyElement", {5}, 5, true, 1, {}, 0},
        {"FirstOfDuplicates", {6, 5, 6}, 6, true, 1, {6, 5}, 0},
        {"NoIndexPointer", {5, 6, 7}, 5, false, 1, {7, 6}},
    }),
    [](const auto& info) { return info.param.description; });

TEST(ContainersSwapRemove, Pointers) {
  int a = 0, b = 0, c = 0;
  std::vector<int*> v = {&a, &b, &c};
  int* const target = &a;
  EXPECT_EQ(vector_swap_remove(target, v, nullptr), 1);
  // &a was at index 0, so the last pointer, &c, takes its place and &b stays where it was.
  EXPECT_EQ(v, (std::vector<int*>{&c, &b}));
  vector_push(&a, v);
  EXPECT_EQ(v.back(), &a);
}

// ---- copy and append --------------------------------------------------------

TEST(ContainersAppend, PushUnique) {
  Ints v = {5};
  // The return value tells whether the value was added; a value already present leaves the vector
  // as it was.
  EXPECT_FALSE(vector_push_unique_int(5, v));
  EXPECT_EQ(v, (Ints{5}));
  EXPECT_TRUE(vector_push_unique_int(6, v));
  EXPECT_EQ(v, (Ints{5, 6}));
}

// Says which input, if any, is also passed as the output of the join.
enum class ConcatOut { Distinct, IsA, IsB, AllSame };

struct ConcatCase {
  std::string description;
  ConcatOut out_kind;
  // out is used only with Distinct, and b is not used with AllSame, where a is passed three times.
  Ints a, b, out;
  Ints expected;
};
void PrintTo(const ConcatCase& c, std::ostream* os) { *os << c.description; }

class ConcatTest : public testing::TestWithParam<ConcatCase> {};

TEST_P(ConcatTest, Joins) {
  const ConcatCase& c = GetParam();
  Ints a = c.a, b = c.b, out = c.out;
  switch (c.out_kind) {
    case ConcatOut::Distinct:
      // With a separate output both inputs must come back unchanged.
      concat_int_vectors(a, b, out);
      EXPECT_EQ(out, c.expected);
      EXPECT_EQ(a, c.a);
      EXPECT_EQ(b, c.b);
      break;
    case ConcatOut::IsA:
      // Appending to a itself is enough here, since a is already the front part of the result.
      concat_int_vectors(a, b, a);
      EXPECT_EQ(a, c.expected);
      EXPECT_EQ(b, c.b);
      break;
    case ConcatOut::IsB:
      // The contents of a have to end up in front of b's own elements, so a plain append to the
      // output would give {3, 1, 2}.
      concat_int_vectors(a, b, b);
      EXPECT_EQ(b, c.expected);
      EXPECT_EQ(a, c.a);
      break;
    case ConcatOut::AllSame:
      // Growing the output can move the storage that is being read, so the source elements must
      // not be reached through old iterators.
      concat_int_vectors(a, a, a);
      EXPECT_EQ(a, c.expected);
      break;
  }
}

// A separate output is appended to and not cleared: {9} becomes {9, 1, 2, 3}.
INSTANTIATE_TEST_SUITE_P(
    Containers, ConcatTest,
    testing::ValuesIn(std::vector<ConcatCase>{
        {"OutIsA", ConcatOut::IsA, {1, 2}, {3}, {}, {1, 2, 3}},
        {"OutIsB", ConcatOut::IsB, {1, 2}, {3}, {}, {1, 2, 3}},
        {"AllSame", ConcatOut::AllSame, {1, 2}, {}, {}, {1, 2, 1, 2}},
        {"EmptyOut", ConcatOut::Distinct, {1, 2}, {3}, {}, {1, 2, 3}},
        {"FilledOutAppends", ConcatOut::Distinct, {1, 2}, {3}, {9}, {9, 1, 2, 3}},
    }),
    [](const auto& info) { return info.param.description; });

TEST(ContainersAppend, IntsToDeque) {
  std::deque<int> d = {0};
  // An empty source leaves the deque as it was, and new values go to the back.
  append_ints_to_deque({}, d);
  EXPECT_EQ(d, (std::deque<int>{0}));
  append_ints_to_deque({1, 2}, d);
  EXPECT_EQ(d, (std::deque<int>{0, 1, 2}));
}

struct CopyRangeCase {
  std::string description;
  bool tail = false;  // copy_tail_from_index(from) instead of copy_index_range(from, to)
  int from = 0;
  int to = 0;
  Ints expected;
  std::string output;
};
void PrintTo(const CopyRangeCase& c, std::ostream* os) { *os << c.description; }

class CopyRangeTest : public testing::TestWithParam<CopyRangeCase> {};

TEST_P(CopyRangeTest, CopiesOrEmpties) {
  const CopyRangeCase& c = GetParam();
  const Ints v = {10, 11, 12, 13, 14};
  // Starts with other contents, so each case also shows that the old output is replaced, even when
  // the result is empty.
  Ints out = {99, 99};
  test_support::ConsoleCapture capture;
  if (c.tail) {
    copy_tail_from_index(c.from, v, out);
  } else {
    copy_index_range(c.from, c.to, v, out);
  }
  EXPECT_EQ(capture.out(), c.output);
  EXPECT_EQ(out, c.expected);
}

// The range includes both ends: 2 to 4 gives three elements. An end just before the start, 3 to 2,
// is a valid empty range, while 4 to 2 is reported. For the tail, start 5 equals the size and is
// quietly empty, and 6 is reported. Every reported case empties the output.
INSTANTIATE_TEST_SUITE_P(
    Containers, CopyRangeTest,
    testing::ValuesIn(std::vector<CopyRangeCase>{
        {"TailFromStart", true, 0, 0, {10, 11, 12, 13, 14}, ""},
        {"TailFrom3", true, 3, 0, {13, 14}, ""},
        {"TailFromSize", true, 5, 0, {}, ""},
        {"TailPastEnd", true, 6, 0, {}, "★★★copy_tail_from_index: start 6 outside a vector of 5, out emptied\n"},
        {"TailNegative", true, -1, 0, {}, "★★★copy_tail_from_index: start -1 outside a vector of 5, out emptied\n"},
        {"Range2To4", false, 2, 4, {12, 13, 14}, ""},
        {"RangeOne", false, 0, 0, {10}, ""},
        {"RangeEmpty", false, 3, 2, {}, ""},
        {"RangePastEnd", false, 3, 5, {}, "★★★copy_index_range: range 3..5 outside a vector of 5, out emptied\n"},
        {"RangeNegative", false, -1, 2, {}, "★★★copy_index_range: range -1..2 outside a vector of 5, out emptied\n"},
        {"RangeReversed", false, 4, 2, {}, "★★★copy_index_range: range 4..2 outside a vector of 5, out emptied\n"},
    }),
    [](const auto& info) { return info.param.description; });

// ---- search -------------------------------------------------------------------

TEST(ContainersSearch, ContainsAndCount) {
  // Adds up the inner sizes, 2 + 0 + 1; an empty row counts as nothing.
  EXPECT_EQ(count_nested_ints({{1, 2}, {}, {3}}), 3);
  EXPECT_EQ(count_nested_ints({}), 0);

  EXPECT_FALSE(vector_contains(0, Ints{}));
  EXPECT_TRUE(vector_contains(7, Ints{5, 7}));
  EXPECT_FALSE(vector_contains_eq(6, Ints{5, 7}));
  EXPECT_TRUE(vector_contains_eq(5, Ints{5, 7}));

  using Pair = std::pair<std::uint64_t, std::uint64_t>;
  const std::vector<Pair> pairs = {{1, 2}, {3, 4}};
  EXPECT_TRUE(vector_contains(Pair{3, 4}, pairs));
  // Both halves must match: 3 and 2 each occur in the list, but not together in one pair.
  EXPECT_FALSE(vector_contains(Pair{3, 2}, pairs));
}

struct CstrCase {
  std::string description;
  const char* a;
  const char* b;
  bool equal;
};
void PrintTo(const CstrCase& c, std::ostream* os) { *os << c.description; }

class CstrEqualTest : public testing::TestWithParam<CstrCase> {};

TEST_P(CstrEqualTest, ComparesBytes) {
  EXPECT_EQ(cstr_equal(GetParam().a, GetParam().b), GetParam().equal);
  // Compared in both orders, because a comparison that stops at the end of its first argument
  // would accept ab against abc one way round.
  EXPECT_EQ(cstr_equal(GetParam().b, GetParam().a), GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(Containers, CstrEqualTest,
                         testing::ValuesIn(std::vector<CstrCase>{
                             {"Same", "abc", "abc", true},
                             {"LastDiffers", "abc", "abd", false},
                             {"Prefix", "ab", "abc", false},
                             {"BothEmpty", "", "", true},
                             {"OneEmpty", "", "a", false},
                             {"Utf8", "\xe7\x82\xb9", "\xe7\x82\xb9", true},
                         }),
                         [](const auto& info) { return info.param.description; });

// ---- map wrappers ---------------------------------------------------------------

TEST(ContainersMaps, IntMaps) {
  std::unordered_map<int, int> m = {{3, 4}};
  // The existing value wins: key 3 keeps 4 and the 9 is discarded. The result says whether an
  // insertion took place.
  EXPECT_FALSE(insert_int_pair_if_absent(3, 9, m));
  EXPECT_EQ(m.at(3), 4);
  EXPECT_TRUE(insert_int_pair_if_absent(5, 9, m));
  EXPECT_EQ(m.at(5), 9);

  std::unordered_map<int, int>::iterator it;
  // The iterator is set in either case, to the new entry with value 0 or to the one already there.
  EXPECT_TRUE(insert_key_zero_or_find(7, m, it));
  EXPECT_EQ(it->first, 7);
  EXPECT_EQ(it->second, 0);
  EXPECT_FALSE(insert_key_zero_or_find(3, m, it));
  EXPECT_EQ(it->second, 4);

  EXPECT_TRUE(find_int_key(5, m, it));
  EXPECT_EQ(it->second, 9);
  EXPECT_FALSE(find_int_key(6, m, it));
  // After a failed search the iterator is end() and must not be dereferenced.
  EXPECT_EQ(it, m.end());

  std::unordered_map<int, std::unordered_map<int, int>> nested;
  EXPECT_TRUE(insert_key_with_empty_map_if_absent(1, nested));
  nested[1][2] = 3;
  // The second call must not replace the inner map, which has been given an entry in the meantime.
  EXPECT_FALSE(insert_key_with_empty_map_if_absent(1, nested));
  EXPECT_EQ(nested[1].size(), 1u);
}

TEST(ContainersMaps, VectorValueKeepsCapacityRule) {
  std::unordered_map<int, Ints> m;
  std::unordered_map<int, Ints>::iterator it;

  Ints reserved;
  reserved.reserve(16);
  EXPECT_TRUE(insert_key_with_vector_or_find(1, reserved, m, it));
  EXPECT_EQ(it->first, 1);
  EXPECT_TRUE(it->second.empty());
  // A copied vector would lose the reserve, so the stored value needs it applied on its own.
  EXPECT_GE(it->second.capacity(), 16u);
  EXPECT_TRUE(reserved.empty());
  // The vector passed as a model is not moved from: it keeps its reserve and can serve for further
  // keys.
  EXPECT_EQ(reserved.capacity(), 16u);

  EXPECT_TRUE(insert_key_with_vector_or_find(2, Ints{1, 2}, m, it));
  EXPECT_EQ(it->second, (Ints{1, 2}));

  // Key 2 exists, so {7} is ignored and the iterator leads to the stored {1, 2}.
  EXPECT_FALSE(insert_key_with_vector_or_find(2, Ints{7}, m, it));
  EXPECT_EQ(it->first, 2);
  EXPECT_EQ(it->second, (Ints{1, 2}));
}

TEST(ContainersMaps, PointerAndTextMaps) {
  int a = 0, b = 0;
  std::unordered_map<const int*, const int*> pointers;
  EXPECT_TRUE(insert_pointer_pair_if_absent(&a, &b, pointers));
  // Keys are compared by address, and the first value stays.
  EXPECT_FALSE(insert_pointer_pair_if_absent(&a, &a, pointers));
  EXPECT_EQ(pointers.at(&a), &b);
  EXPECT_TRUE(contains_key(&a, pointers));
  EXPECT_FALSE(contains_key(&b, pointers));
  EXPECT_TRUE(map_erase_if_present(&a, pointers));
  // A second erase of the same key reports false and does no harm.
  EXPECT_FALSE(map_erase_if_present(&a, pointers));

  std::unordered_map<const int*, Ints> lists;
  std::unordered_map<const int*, Ints>::iterator it;
  EXPECT_TRUE(insert_key_with_empty_vector_or_find(&a, lists, it));
  // The iterator from the insertion is used to fill the list; the next call must find that same
  // list and not an empty one.
  it->second.push_back(5);
  EXPECT_FALSE(insert_key_with_empty_vector_or_find(&a, lists, it));
  EXPECT_EQ(it->second, (Ints{5}));

  std::unordered_map<std::uint64_t, Ints> by_id;
  // The key needs more than 32 bits; narrowed to 32 it would become 0.
  EXPECT_TRUE(insert_key_with_empty_vector_if_absent(std::uint64_t{1} << 40, by_id));
  by_id.begin()->second.push_back(1);
  EXPECT_FALSE(insert_key_with_empty_vector_if_absent(std::uint64_t{1} << 40, by_id));
  EXPECT_EQ(by_id.begin()->second, (Ints{1}));
  EXPECT_TRUE(contains_key(std::uint64_t{1} << 40, by_id));

  std::unordered_map<std::string, const int*> names;
  EXPECT_TRUE(insert_string_pointer_pair_if_absent("OBCube", &a, names));
  // Text keys follow the same rule: the second pointer for the same name is refused.
  EXPECT_FALSE(insert_string_pointer_pair_if_absent("OBCube", &b, names));
  EXPECT_EQ(names.at("OBCube"), &a);
}

}  // namespace

// The module's point type takes the hole-keeps-w rule of erase_unordered.
#include "KestoLib/math/vector.h"

namespace {

// Repeats the check made with Point4 on the real vector type, so a change to its members that
// switched the rule off would fail to compile.
TEST(ContainersVector, EraseUnorderedOfPointsKeepsTheHoleAlpha) {
  static_assert(erase_unordered_keeps_hole_w<卍Vector>::value);
  std::vector<卍Vector> points = {{1, 2, 3, 0.25f}, {4, 5, 6, 0.5f}, {7, 8, 9, 1}};
  erase_unordered(0, points);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].x, 7);
  EXPECT_EQ(points[0].z, 9);
  // The moved point had w = 1, but the hole's own 0.25 remains.
  EXPECT_EQ(points[0].w, 0.25f);
}

}  // namespace
