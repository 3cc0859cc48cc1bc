// The named sparse bool array: segment building, lookups and their
// messages, rebuilds that reuse or free byte maps, copies and moves.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "KestoLib/container/bool2.h"
#include "tests/support/capture.h"

namespace {

using Ints = std::vector<int>;
using Bytes = std::vector<std::uint8_t>;

// Copies sizes[s] bytes, not capacities[s]: a reused map can be longer than its segment, and the
// bytes beyond the size do not belong to it.
Bytes segment_bytes(const 卍Bool2& a, std::size_t s) {
  return Bytes(a.maps[s], a.maps[s] + a.sizes[s]);
}

// The byte a lookup reads, with its console output dropped.
int read_quiet(const 卍Bool2& a, int i) {
  test_support::ConsoleCapture capture;
  return *bool2_at(a, i);
}

// Bytes of a segment with `gap` absent indices between two present ones. A gap of 18 gives 20
// bytes, which covers indices 0 to 19.
Bytes ones_with_gap(int gap) {
  Bytes bytes(static_cast<std::size_t>(gap) + 2, 0);
  bytes.front() = 1;
  bytes.back() = 1;
  return bytes;
}

// ---- build ----------------------------------------------------------------------

struct BuildCase {
  // Input and expected state of a build from scratch. A count of 0 leaves isize at 0 and size一 at
  // -1; otherwise size一 is the count minus one.
  std::string description;
  Ints indices;
  int count = 0;
  std::vector<Ints> ranges;
  std::vector<Bytes> bytes;
  int min = 0, max = 0;
  int isize = 0, size_last = -1;
};
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.description; }

class Bool2BuildTest : public testing::TestWithParam<BuildCase> {};

TEST_P(Bool2BuildTest, Segments) {
  const BuildCase& c = GetParam();
  卍Bool2 a("sel");
  bool2_build_from_vector(a, c.indices, c.count);
  EXPECT_EQ(a.ready, 1);
  EXPECT_EQ(a.ranges, c.ranges);
  // These are assertions that stop the test, since the loop below indexes all three arrays by
  // segment.
  ASSERT_EQ(a.maps.size(), c.bytes.size());
  ASSERT_EQ(a.sizes.size(), c.bytes.size());
  ASSERT_EQ(a.capacities.size(), c.bytes.size());
  for (std::size_t s = 0; s < c.bytes.size(); ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(a.sizes[s], static_cast<int>(c.bytes[s].size()));
    // A map made by a first build is allocated at exactly its size; only a rebuild can leave spare
    // capacity.
    EXPECT_EQ(a.capacities[s], a.sizes[s]);
    EXPECT_EQ(segment_bytes(a, s), c.bytes[s]);
  }
  EXPECT_EQ(a.min, c.min);
  EXPECT_EQ(a.max, c.max);
  EXPECT_EQ(a.isize, c.isize);
  EXPECT_EQ(a.size一, c.size_last);

  // The deque build gives the same array.
  卍Bool2 b("sel");
  bool2_build_from_deque(b, std::deque<int>(c.indices.begin(), c.indices.end()), c.count);
  EXPECT_EQ(b.ranges, a.ranges);
  for (std::size_t s = 0; s < b.maps.size(); ++s) EXPECT_EQ(segment_bytes(b, s), segment_bytes(a, s));
}

// Indices are sorted and deduplicated: {5, 3, 3, 7} spans 3 to 7 and gives bytes 1 0 1 0 1. A new
// segment starts at 20 absent indices: {0, 20} has 19 between them and stays whole, {0, 21} has 20
// and splits. For INT_MIN and INT_MAX the distance does not fit in an int, yet the two must still
// end up in separate segments.
INSTANTIATE_TEST_SUITE_P(
    Bool2, Bool2BuildTest,
    testing::ValuesIn(std::vector<BuildCase>{
        {"UnsortedWithDuplicates", {5, 3, 3, 7}, 10, {{3, 7}}, {{1, 0, 1, 0, 1}}, 3, 7, 10, 9},
        {"Gap18OneSegment", {0, 19}, 20, {{0, 19}}, {ones_with_gap(18)}, 0, 19, 20, 19},
        {"Gap19OneSegment", {20, 0}, 21, {{0, 20}}, {ones_with_gap(19)}, 0, 20, 21, 20},
        {"Gap20TwoSegments", {0, 21}, 22, {{0, 0}, {21, 21}}, {{1}, {1}}, 0, 21, 22, 21},
        {"ThreeSegments",
         {100, 0, 2, 50, 1, 52},
         0,
         {{0, 2}, {50, 52}, {100, 100}},
         {{1, 1, 1}, {1, 0, 1}, {1}},
         0,
         100,
         0,
         -1},
        {"HugeGap", {0, 2000000000}, 0, {{0, 0}, {2000000000, 2000000000}}, {{1}, {1}}, 0, 2000000000, 0, -1},
        {"WholeIntRange", {INT_MAX, INT_MIN}, 0, {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}}, {{1}, {1}}, INT_MIN,
         INT_MAX, 0, -1},
        {"SingleIndex", {4}, 1, {{4, 4}}, {{1}}, 4, 4, 1, 0},
    }),
    [](const auto& info) { return info.param.description; });

// ---- lookup -----------------------------------------------------------------------

struct LookupCase {
  std::string description;
  int index = 0;
  int value = 0;
  std::string output;
  bool false_byte = true;  // the shared zero byte rather than a byte of a map
};
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.description; }

class Bool2LookupTest : public testing::TestWithParam<LookupCase> {
 protected:
  // One segment covering 3 to 7, with a count of 10, so indices 8 and 9 are valid but not stored.
  void SetUp() override { bool2_build_from_vector(array_, Ints{5, 3, 3, 7}, 10); }
  卍Bool2 array_{"sel"};
};

TEST_P(Bool2LookupTest, ReadsByte) {
  const LookupCase& c = GetParam();
  test_support::ConsoleCapture capture;
  const std::uint8_t* byte = bool2_at(array_, c.index);
  EXPECT_EQ(capture.out(), c.output);
  ASSERT_NE(byte, nullptr);
  EXPECT_EQ(*byte, c.value);
  // Comparing addresses tells a stored zero from the shared one: index 4 reads a zero inside the
  // map, index 2 falls outside the segment and gets bool2_false_byte.
  EXPECT_EQ(byte == &bool2_false_byte, c.false_byte);
}

// Being outside the segment is silent as long as the index is below the count. Index 9 is the last
// quiet one, while 10 and -1 print a message and still return a readable zero.
INSTANTIATE_TEST_SUITE_P(
    Bool2, Bool2LookupTest,
    testing::ValuesIn(std::vector<LookupCase>{
        {"Lowest", 3, 1, "", false},
        {"MissingInside", 4, 0, "", false},
        {"PresentInside", 5, 1, "", false},
        {"Highest", 7, 1, "", false},
        {"BelowSegment", 2, 0, ""},
        {"AboveSegment", 8, 0, ""},
        {"LastValid", 9, 0, ""},
        {"PastCount", 10, 0, "★★★卍Bool2越界:size一>0,ξ = 10  ·isize= 10 · name=sel\n"},
        {"Negative", -1, 0, "★★★卍Bool2越界:ξ ＜ 0,ξ = -1 · name=sel,isize=10,size一=9\n"},
    }),
    [](const auto& info) { return info.param.description; });

TEST(Bool2Lookup, UnbuiltArrayReportsAndReadsZero) {
  卍Bool2 a;
  {
    test_support::ConsoleCapture capture;
    EXPECT_EQ(bool2_at(a, 0), &bool2_false_byte);
    EXPECT_EQ(capture.out(), "★★卍Bool2未初始化 , name=(null),isize=0,size一=-1\n");
  }
  {
    // An empty list builds nothing, and a bad index is reported as well.
    bool2_build_from_vector(a, {}, 10);
    EXPECT_EQ(a.ready, 0);
    EXPECT_EQ(a.isize, 0);
    EXPECT_EQ(a.min, -1);
    test_support::ConsoleCapture capture;
    // The two checks are separate, so one call on an unbuilt array with a negative index prints
    // both messages, in this order.
    EXPECT_EQ(bool2_at(a, -2), &bool2_false_byte);
    EXPECT_EQ(capture.out(),
              "★★卍Bool2未初始化 , name=(null),isize=0,size一=-1\n"
              "★★★卍Bool2越界:ξ ＜ 0,ξ = -2 · name=(null),isize=0,size一=-1\n");
  }
}

// The upper bound is checked only while size一 is above 0. A count of 1 gives size一 = 0, so index 5
// can be stored and read, and 1000 gives zero without a message.
TEST(Bool2Lookup, CountOfOneOrNoneSkipsUpperBound) {
  卍Bool2 a("one");
  bool2_build_from_vector(a, {0, 5}, 1);
  EXPECT_EQ(a.size一, 0);
  test_support::ConsoleCapture capture;
  EXPECT_EQ(*bool2_at(a, 5), 1);
  EXPECT_EQ(*bool2_at(a, 1000), 0);
  EXPECT_EQ(capture.out(), "");
}

// ---- rebuilds ---------------------------------------------------------------------

TEST(Bool2Rebuild, EmptyListAndCountZeroKeepState) {
  卍Bool2 a("sel");
  bool2_build_from_vector(a, {3, 4}, 10);
  const std::uint8_t* map = a.maps[0];
  // An empty list returns before anything is touched: the new count of 50 is dropped and even the
  // map pointer is the same.
  bool2_build_from_vector(a, {}, 50);
  EXPECT_EQ(a.isize, 10);
  EXPECT_EQ(a.ranges, (std::vector<Ints>{{3, 4}}));
  EXPECT_EQ(a.maps[0], map);

  // A count of 0 or less still rebuilds the segments but keeps the previous count, here 10.
  bool2_build_from_vector(a, {6}, 0);
  EXPECT_EQ(a.isize, 10);
  EXPECT_EQ(a.size一, 9);
  bool2_build_from_vector(a, {6}, -4);
  EXPECT_EQ(a.isize, 10);
  EXPECT_EQ(a.min, 6);
  EXPECT_EQ(a.max, 6);
  EXPECT_EQ(read_quiet(a, 3), 0);
  EXPECT_EQ(read_quiet(a, 6), 1);
}

TEST(Bool2Rebuild, GrowsReusesAndDropsMaps) {
  卍Bool2 a("sel");
  bool2_build_from_vector(a, {0, 1, 2}, 0);
  // Indices 0 to 2 need three bytes.
  EXPECT_EQ(a.capacities, (Ints{3}));

  // More bytes in a segment: a larger map.
  bool2_build_from_vector(a, {0, 9}, 0);
  // 0 and 9 have only 8 absent indices between them, so they share one segment of 10 bytes.
  EXPECT_EQ(a.capacities, (Ints{10}));
  EXPECT_EQ(a.sizes, (Ints{10}));
  const std::uint8_t* grown = a.maps[0];

  // Fewer bytes: the map is reused with its capacity.
  bool2_build_from_vector(a, {1, 2}, 0);
  EXPECT_EQ(a.maps[0], grown);
  EXPECT_EQ(a.capacities, (Ints{10}));
  EXPECT_EQ(a.sizes, (Ints{2}));
  EXPECT_EQ(read_quiet(a, 0), 0);
  EXPECT_EQ(read_quiet(a, 2), 1);
  // Index 3 lies within the capacity of the map but beyond its two valid bytes, so it must not be
  // read from there.
  EXPECT_EQ(read_quiet(a, 3), 0);

  // More segments, then fewer: exactly that many remain (the dropped maps
  // are freed, which the sanitizer build checks).
  bool2_build_from_vector(a, {0, 100, 200, 300}, 0);
  EXPECT_EQ(a.maps.size(), 4u);
  // The first segment needs only one byte and goes on using the map of capacity 10.
  EXPECT_EQ(a.maps[0], grown);
  bool2_build_from_vector(a, {5, 200}, 0);
  EXPECT_EQ(a.maps.size(), 2u);
  EXPECT_EQ(a.sizes.size(), 2u);
  EXPECT_EQ(a.capacities.size(), 2u);
  EXPECT_EQ(a.ranges, (std::vector<Ints>{{5, 5}, {200, 200}}));
  // Index 300 was present in the previous build; its segment is gone, so nothing stale may be
  // read.
  EXPECT_EQ(read_quiet(a, 300), 0);
  EXPECT_EQ(read_quiet(a, 200), 1);
}

// ---- names, copies and moves ----------------------------------------------------------

TEST(Bool2Copy, DeepCopyNamedCopy) {
  卍Bool2 source("sel");
  // Leaves a map of capacity 10 and a count of 12, both of which outlast the next build.
  bool2_build_from_vector(source, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 12);
  bool2_build_from_vector(source, {1, 3, 40}, 0);  // the first map keeps capacity 10
  const 卍Bool2 copy(source);
  ASSERT_NE(copy.name, nullptr);
  EXPECT_STREQ(copy.name, "selcopy");
  EXPECT_EQ(copy.ranges, source.ranges);
  EXPECT_EQ(copy.sizes, source.sizes);
  // The copy allocates each map at its used size: the first segment spans 1 to 3, so its capacity
  // is 3 and not the 10 of the source.
  EXPECT_EQ(copy.capacities, copy.sizes);
  EXPECT_EQ(copy.isize, 12);
  EXPECT_EQ(copy.size一, 11);
  EXPECT_EQ(copy.min, 1);
  EXPECT_EQ(copy.max, 40);
  EXPECT_EQ(copy.ready, 1);
  for (std::size_t s = 0; s < copy.maps.size(); ++s) EXPECT_NE(copy.maps[s], source.maps[s]);
  // The range takes in negative indices, both segments, the gap between them and indices past the
  // last one.
  for (int i = -2; i <= 42; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read_quiet(copy, i), read_quiet(source, i));
  }

  const 卍Bool2 unnamed;
  const 卍Bool2 unnamed_copy(unnamed);
  // Without a name there is nothing to append the suffix to, so the name stays null.
  EXPECT_EQ(unnamed_copy.name, nullptr);
}

TEST(Bool2Copy, NameIsOwnCopy) {
  char text[] = "path";
  卍Bool2 a(text);
  // Overwrites the caller's buffer; an array that had kept the pointer would now be called xxxx.
  std::strcpy(text, "xxxx");
  EXPECT_STREQ(a.name, "path");
  const 卍Bool2 unnamed(nullptr);
  EXPECT_EQ(unnamed.name, nullptr);
}

TEST(Bool2Copy, AssignmentIsDeepAndSafe) {
  卍Bool2 source("sel");
  bool2_build_from_vector(source, {2, 4}, 0);
  卍Bool2 target("old");
  bool2_build_from_vector(target, {0, 50, 100}, 200);
  target = source;
  // Assignment renames like the copy constructor does, and the target's old name, segments and
  // count of 200 are all replaced.
  EXPECT_STREQ(target.name, "selcopy");
  EXPECT_EQ(target.ranges, (std::vector<Ints>{{2, 4}}));
  EXPECT_EQ(target.isize, 0);
  EXPECT_NE(target.maps[0], source.maps[0]);
  EXPECT_EQ(segment_bytes(target, 0), (Bytes{1, 0, 1}));

  卍Bool2& alias = target;
  // Assigning to itself must change nothing; a real copy would have made the name selcopycopy.
  target = alias;
  EXPECT_STREQ(target.name, "selcopy");
  EXPECT_EQ(segment_bytes(target, 0), (Bytes{1, 0, 1}));
}

TEST(Bool2Move, TakesOverAndLeavesSourceUnbuilt) {
  卍Bool2 source("sel");
  bool2_build_from_vector(source, {2, 4}, 8);
  const std::uint8_t* map = source.maps[0];
  卍Bool2 moved(std::move(source));
  EXPECT_STREQ(moved.name, "sel");
  // The same address shows that the map changed owner and was not copied. The source then has to
  // forget it, or both destructors would free it.
  EXPECT_EQ(moved.maps[0], map);
  EXPECT_EQ(moved.isize, 8);
  EXPECT_EQ(source.name, nullptr);
  EXPECT_TRUE(source.maps.empty());
  EXPECT_EQ(source.ready, 0);
  EXPECT_EQ(source.size一, -1);

  卍Bool2 target("old");
  bool2_build_from_vector(target, {0, 50}, 0);
  target = std::move(moved);
  EXPECT_STREQ(target.name, "sel");
  EXPECT_EQ(target.maps[0], map);
  EXPECT_EQ(read_quiet(target, 4), 1);
  EXPECT_EQ(moved.name, nullptr);
  EXPECT_TRUE(moved.maps.empty());

  卍Bool2& alias = target;
  // Moving onto itself must not release the maps that it is about to take over.
  target = std::move(alias);
  EXPECT_STREQ(target.name, "sel");
  EXPECT_EQ(read_quiet(target, 2), 1);
}

// Growth relocates the elements. std::vector moves a copyable type only if its move constructor is
// noexcept and copies it otherwise, and a copy would turn the name 0 into 0copy.
TEST(Bool2Move, ArraysInAGrowingVectorKeepNames) {
  std::vector<卍Bool2> arrays;
  for (int k = 0; k < 9; ++k) {
    arrays.emplace_back(std::to_string(k).c_str());
    bool2_build_from_vector(arrays.back(), {k}, 0);
  }
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(std::string(arrays[static_cast<std::size_t>(k)].name), std::to_string(k));
    EXPECT_EQ(read_quiet(arrays[static_cast<std::size_t>(k)], k), 1);
  }
}

TEST(Bool2Destroy, LeavesUsableUnbuiltArray) {
  卍Bool2 a("sel");
  bool2_build_from_vector(a, {1, 2}, 5);
  bool2_destroy(a);
  EXPECT_EQ(a.name, nullptr);
  EXPECT_EQ(a.ready, 0);
  EXPECT_TRUE(a.maps.empty());
  EXPECT_TRUE(a.ranges.empty());
  test_support::ConsoleCapture capture;
  EXPECT_EQ(bool2_at(a, 1), &bool2_false_byte);
  // Destroying resets the name, the ready flag and the segments but not the count, so the message
  // still shows isize 5 and size一 4.
  EXPECT_EQ(capture.out(), "★★卍Bool2未初始化 , name=(null),isize=5,size一=4\n");
  // The destructor runs over the destroyed array without a second free.
}

TEST(Bool2Globals, MinusOneRow) { EXPECT_EQ(minus_one_row, (Ints{-1})); }

}  // namespace
