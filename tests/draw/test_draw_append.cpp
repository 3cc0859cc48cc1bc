// The empty-entry rule and the append rule of the draw lists: ring appends
// and their 1e-5 substitution, placed writes that move down over empty
// entries, disabled counts, and full lists that must stay drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "KestoLib/画画/draw_append.h"
#include "KestoLib/画画/draw_sets.h"
#include "KestoLib/画画/palette.h"

namespace {

constexpr float nan_f = std::numeric_limits<float>::quiet_NaN();
// Ring appends of points and coloured rows store this in place of an x or y of 0, so that a point
// appended at the origin does not count as empty.
constexpr float sub = draw_zero_substitute;

// Compares with ==, so -0 equals 0 and a NaN fails even against itself; entries that may hold NaN
// go through same_bits.
void expect_vec(const 卍Vector& v, const 卍Vector& e) {
  EXPECT_EQ(v.x, e.x);
  EXPECT_EQ(v.y, e.y);
  EXPECT_EQ(v.z, e.z);
  EXPECT_EQ(v.w, e.w);
}

// Bit-exact equality, so that entries holding NaN compare equal to themselves.
bool same_bits(const 卍Vector& a, const 卍Vector& b) {
  return std::memcmp(&a, &b, sizeof(卍Vector)) == 0;
}

// ---- empty entries -----------------------------------------------------------------

struct PointEmptyCase {
  std::string description;
  卍Vector point;
  bool empty;
};
void PrintTo(const PointEmptyCase& c, std::ostream* os) { *os << c.description; }

class PointEmptyTest : public testing::TestWithParam<PointEmptyCase> {};

// Asks both overloads: the bare point, and a row whose first vector is that point. The red in the
// row must not make it non-empty.
TEST_P(PointEmptyTest, ByXAndYOnly) {
  const PointEmptyCase& c = GetParam();
  EXPECT_EQ(is_empty_draw_entry(c.point), c.empty);
  EXPECT_EQ(is_empty_draw_entry(draw_row{c.point, colour_red}, draw_entry_row), c.empty);
}

// A point is empty when x and y both equal 0; z does not count. -0.0 equals 0, so it is empty,
// while NaN equals nothing and so keeps its entry.
INSTANTIATE_TEST_SUITE_P(DrawAppend, PointEmptyTest,
                         testing::ValuesIn(std::vector<PointEmptyCase>{
                             {"XOnly", {5.0f, 0.0f, 0.0f, 0.0f}, false},
                             {"YOnly", {0.0f, -2.0f, 0.0f, 0.0f}, false},
                             {"ZOnly", {0.0f, 0.0f, 7.0f, 0.0f}, true},
                             {"NegativeZero", {-0.0f, 0.0f, 1.0f, 0.0f}, true},
                             {"Substitute", {sub, sub, 0.0f, 0.0f}, false},
                             {"NaN", {nan_f, 0.0f, 0.0f, 0.0f}, false},
                         }),
                         [](const auto& info) { return info.param.description; });

struct RowEmptyCase {
  std::string description;
  draw_entry_kind kind;
  draw_row row;
  bool empty;
};
void PrintTo(const RowEmptyCase& c, std::ostream* os) { *os << c.description; }

class RowEmptyTest : public testing::TestWithParam<RowEmptyCase> {};

TEST_P(RowEmptyTest, ByItsKindsRule) {
  const RowEmptyCase& c = GetParam();
  EXPECT_EQ(is_empty_draw_entry(c.row, c.kind), c.empty);
}

const 卍Vector o{0.0f, 0.0f, 0.0f, 0.0f};
const 卍Vector a{1.0f, 2.0f, 3.0f, 0.0f};

// A segment is empty when its first two points agree in x and y, wherever they lie: (1, 2, 3) to
// (1, 2, 9) is empty, a step in x from 1 to 1.5 is not, nor is NaN, which differs from itself. A
// face is empty with corners 0 and 2 at the origin, a face tail with corners 0 and 1; the other
// corners and the colour do not count. A row with too few points is empty.
INSTANTIATE_TEST_SUITE_P(
    DrawAppend, RowEmptyTest,
    testing::ValuesIn(std::vector<RowEmptyCase>{
        {"SegmentEndsDifferInZOnly", draw_entry_segment, {{1.0f, 2.0f, 3.0f, 0.0f}, {1.0f, 2.0f, 9.0f, 0.0f}}, true},
        {"SegmentEndsDifferInX", draw_entry_segment, {{1.0f, 2.0f, 3.0f, 0.0f}, {1.5f, 2.0f, 3.0f, 0.0f}}, false},
        {"SegmentAwayFromOriginStillEmpty", draw_entry_segment, {a, a}, true},
        {"SegmentOfNaN", draw_entry_segment, {{nan_f, 1.0f, 0.0f, 0.0f}, {nan_f, 1.0f, 0.0f, 0.0f}}, false},
        {"PolylineByFirstTwo", draw_entry_segment, {o, o, a, a}, true},
        {"SegmentTooShort", draw_entry_segment, {a}, true},
        {"FaceCorners0And2AtOrigin", draw_entry_face, {o, a, o, a, colour_grey}, true},
        {"FaceCorner2Off", draw_entry_face, {o, o, a, o, colour_grey}, false},
        {"FaceTailCorners0And1AtOrigin", draw_entry_face_tail, {o, o, a, a, colour_grey}, true},
        {"FaceTailCorner1Off", draw_entry_face_tail, {o, a, o, o, colour_grey}, false},
        {"RowWithoutPosition", draw_entry_row, {}, true},
    }),
    [](const auto& info) { return info.param.description; });

// ---- point lists ---------------------------------------------------------------------

struct PointAppendCase {
  std::string description;
  int length;
  std::vector<std::pair<int, 卍Vector>> entries;  // non-zero entries before the write
  // Number of live entries before the write; -1 means the list is disabled.
  int count;
  // -1 asks for a ring append at the count; the other values are placed writes that start from
  // that index.
  int at;
  卍Vector value;
  int slot;             // -1: nothing written
  int count_after;
  卍Vector stored = {};  // entry slot afterwards
};
void PrintTo(const PointAppendCase& c, std::ostream* os) { *os << c.description; }

class PointAppendTest : public testing::TestWithParam<PointAppendCase> {};

TEST_P(PointAppendTest, WritesOneEntry) {
  const PointAppendCase& c = GetParam();
  // Entries not listed in the case are zero, thus empty, and a placed write can move down over
  // them.
  std::vector<卍Vector> list(static_cast<std::size_t>(c.length));
  for (const auto& [i, v] : c.entries) list[static_cast<std::size_t>(i)] = v;
  const std::vector<卍Vector> before = list;
  int count = c.count;

  EXPECT_EQ(append_draw_point(list, count, c.at, c.value), c.slot);
  EXPECT_EQ(count, c.count_after);
  ASSERT_EQ(list.size(), before.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    if (static_cast<int>(i) == c.slot) {
      expect_vec(list[i], c.stored);
    } else {
      EXPECT_TRUE(same_bits(list[i], before[i]));
    }
  }
}

const 卍Vector p{4.0f, 5.0f, 6.0f, 0.0f};
const 卍Vector q{7.0f, 8.0f, 9.0f, 0.0f};

// Entries (1, 1), (2, 1) and so on: x starts at 1, so none is empty and a placed write cannot move
// down past them.
std::vector<std::pair<int, 卍Vector>> filled(int n) {
  std::vector<std::pair<int, 卍Vector>> entries;
  for (int i = 0; i < n; ++i) entries.push_back({i, {static_cast<float>(i + 1), 1.0f, 0.0f, 0.0f}});
  return entries;
}

// A ring append writes at the count, or at 0 when the count is -1 or has reached the length: count
// 5 of 5 writes entry 0 and becomes 1. A placed write starts at its index, at most the length, and
// moves down while the entry below is empty: index 9 in a list of 5 with two filled ends at 2.
// Still at the length, as with a full list, it is dropped and the count stays. Otherwise a lower
// count rises to slot + 1, and one above the length is cut to it: 8 becomes 5.
INSTANTIATE_TEST_SUITE_P(
    DrawAppend, PointAppendTest,
    testing::ValuesIn(std::vector<PointAppendCase>{
        {"RingZeroXAndY", 5, {}, 0, -1, {0.0f, 0.0f, 3.0f, 0.0f}, 0, 1, {sub, sub, 3.0f, 0.0f}},
        {"RingZeroX", 5, {}, 0, -1, {0.0f, 2.0f, 3.0f, 0.0f}, 0, 1, {sub, 2.0f, 3.0f, 0.0f}},
        {"RingZeroZKept", 5, {}, 2, -1, {4.0f, 5.0f, 0.0f, 0.0f}, 2, 3, {4.0f, 5.0f, 0.0f, 0.0f}},
        {"RingNegativeZero", 5, {}, 0, -1, {-0.0f, 1.0f, 0.0f, 0.0f}, 0, 1, {sub, 1.0f, 0.0f, 0.0f}},
        {"RingDisabledCount", 5, {}, -1, -1, p, 0, 1, p},
        // Filling the last entry leaves the whole list live.
        {"RingFillsLastEntry", 5, filled(4), 4, -1, p, 4, 5, p},
        {"RingPastFullStartsAgain", 5, filled(5), 5, -1, p, 0, 1, p},
        {"RingCountAboveLength", 5, filled(5), 8, -1, p, 0, 1, p},
        {"PlacedMovesDownOverEmpties", 10, {{0, q}}, 0, 3, p, 1, 2, p},
        {"PlacedKeepsZero", 10, {}, 0, 0, {0.0f, 0.0f, 3.0f, 0.0f}, 0, 1, {0.0f, 0.0f, 3.0f, 0.0f}},
        {"PlacedToEmptyListStart", 10, {}, 0, 6, p, 0, 1, p},
        {"PlacedDisabledCount", 10, {{0, q}}, -1, 1, p, 1, 2, p},
        {"PlacedBelowCountKeepsCount", 10, filled(7), 7, 2, p, 2, 7, p},
        // The last entry takes the write; entry 0 stays.
        {"PlacedLastEntry", 10, filled(9), 9, 9, p, 9, 10, p},
        {"PlacedOverwritesLastEntry", 10, filled(10), 10, 9, p, 9, 10, p},
        {"PlacedPastEndMovesDown", 5, filled(2), 2, 9, p, 2, 3, p},
        {"PlacedPastFullListDropped", 5, filled(5), 5, 7, p, -1, 5},
        {"PlacedPastFullListDisabledStays", 5, filled(5), -1, 5, p, -1, -1},
        {"PlacedCountCappedAtLength", 5, filled(1), 8, 1, p, 1, 5, p},
        {"PlacedStopsAtNaN", 10, {{0, q}, {1, {nan_f, 0.0f, 0.0f, 0.0f}}}, 2, 3, p, 2, 3, p},
        {"PlacedPassesZOnlyEntry", 10, {{0, q}, {1, {0.0f, 0.0f, 7.0f, 0.0f}}}, 1, 2, p, 1, 2, p},
        {"EmptyListTakesNothing", 0, {}, -1, -1, p, -1, -1},
        {"EmptyListPlacedTakesNothing", 0, {}, 3, 0, p, -1, 3},
    }),
    [](const auto& info) { return info.param.description; });

// ---- coloured rows and shapes ----------------------------------------------------------

TEST(DrawAppendRow, PositionThenColourKeepingTheRowsAlpha) {
  std::vector<draw_row> rows(3, zero_points2);
  // This alpha has to survive: the write sets the colour's x, y and z and leaves w to the row.
  rows[0][1].w = 0.25f;
  int count = -1;
  EXPECT_EQ(append_draw_row(rows, count, -1, {0.0f, 3.0f, 0.0f, 0.0f}, colour_yellow), 0);
  EXPECT_EQ(count, 1);
  expect_vec(rows[0][0], {sub, 3.0f, 0.0f, 0.0f});
  expect_vec(rows[0][1], {1.0f, 1.0f, 0.0f, 0.25f});

  // A placed write moves down to just after row 0 and stores 0 unchanged.
  EXPECT_EQ(append_draw_row(rows, count, 2, {0.0f, 0.0f, 5.0f, 0.0f}, colour_red), 1);
  EXPECT_EQ(count, 2);
  expect_vec(rows[1][0], {0.0f, 0.0f, 5.0f, 0.0f});
  expect_vec(rows[1][1], {1.0f, 0.0f, 0.0f, 0.0f});
  // Row 1 is empty by the point rule, so the next placed write lands on it.
  EXPECT_EQ(append_draw_row(rows, count, 2, p, colour_cyan), 1);
  expect_vec(rows[1][0], p);
  EXPECT_TRUE(same_bits(rows[2][0], zero_vec) && same_bits(rows[2][1], zero_vec));
}

TEST(DrawAppendRow, ShortRowIsLengthened) {
  std::vector<draw_row> rows(2);
  int count = 0;
  EXPECT_EQ(append_draw_row(rows, count, -1, p, colour_teal), 0);
  ASSERT_EQ(rows[0].size(), 2u);
  expect_vec(rows[0][0], p);
  expect_vec(rows[0][1], {0.0f, 0.5f, 0.5f, 0.0f});
}

TEST(DrawAppendEntry, SegmentsMoveDownByTheirOwnRuleAndStoreZeros) {
  std::vector<draw_row> segments(4, zero_points2);
  int count = -1;
  // Ring append: no substitution for segment points.
  EXPECT_EQ(append_draw_entry(segments, count, -1, {o, a}, draw_entry_segment), 0);
  // An x and y of 0 stay as given here, since a segment is judged by the distance between its
  // ends, not by its place.
  expect_vec(segments[0][0], o);
  EXPECT_EQ(count, 1);
  // A segment away from the origin but of zero extent in x and y is empty.
  segments[1] = {a, {1.0f, 2.0f, 8.0f, 0.0f}};
  // Index 3 moves down over segments 2 and 1, both without extent, and stops above segment 0,
  // whose ends (0, 0) and (1, 2) differ.
  EXPECT_EQ(append_draw_entry(segments, count, 3, {p, q}, draw_entry_segment), 1);
  EXPECT_EQ(count, 2);
  expect_vec(segments[1][1], q);
}

TEST(DrawAppendEntry, FacesKeepTheRowsColourBeyondTheCorners) {
  std::vector<draw_row> faces(3, zero_points5);
  // Corners 0 and 2 lie off the origin, so row 0 is live and the write asked for at 2 stops at row
  // 1.
  faces[0] = {a, o, a, o, colour_grey};
  int count = 1;
  // Only four corners are given; the row's fifth vector, the colour, is left as it was: zero.
  EXPECT_EQ(append_draw_entry(faces, count, 2, {p, p, q, q}, draw_entry_face), 1);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(faces[1].size(), 5u);
  expect_vec(faces[1][3], q);
  expect_vec(faces[1][4], zero_vec);
}

// ---- draw sets -------------------------------------------------------------------------

TEST(DrawAppendSet, FirstWriteSizesTheSet) {
  // The lists get their size from the capacity on the first write, projected_points along with
  // points, and used goes from -1 to 1.
  PointDrawSet set;
  set.capacity = 3;
  EXPECT_EQ(append_draw_point(set, -1, p), 0);
  EXPECT_EQ(set.points.size(), 3u);
  EXPECT_EQ(set.projected_points.size(), 3u);
  EXPECT_EQ(set.used, 1);
  // With no row capacity the rows stay unsized and take nothing.
  EXPECT_EQ(append_draw_row(set, -1, p, colour_red), -1);
  EXPECT_EQ(set.rows_used, -1);
  EXPECT_TRUE(set.rows.empty());

  set.row_capacity = 2;
  EXPECT_EQ(append_draw_row(set, 0, p, colour_red), 0);
  EXPECT_EQ(set.rows_used, 1);
  EXPECT_EQ(set.rows.size(), 2u);
}

// Capacity is left at its default, which gives no room: the writes return -1 and neither size the
// lists nor enable the count.
TEST(DrawAppendSet, UnsizedSetTakesNothing) {
  PointDrawSet points;
  EXPECT_EQ(append_draw_point(points, -1, p), -1);
  EXPECT_EQ(points.used, -1);
  EXPECT_TRUE(points.points.empty());

  ShapeDrawSet shapes;
  EXPECT_EQ(append_draw_entry(shapes, -1, {p, q, p, q, colour_grey}, draw_entry_face), -1);
  EXPECT_EQ(shapes.used, -1);
  EXPECT_TRUE(shapes.entries.empty());
}

TEST(DrawAppendSet, SetFilledToCapacityStaysDrawn) {
  PointDrawSet set;
  set.capacity = 3;
  // Each append raises the count, and the third brings it to 3, the capacity, rather than back to
  // 0; only a further append would start again at entry 0.
  for (int i = 0; i < 3; ++i) append_draw_point(set, -1, {static_cast<float>(i + 1), 1.0f, 0.0f, 0.0f});
  EXPECT_EQ(set.used, 3);
  // Handle points written at their node's index, up to the last entry.
  PointDrawSet handles;
  handles.capacity = 3;
  // Each write stays at its index because the entry below is already non-empty, x being 1; an
  // empty entry below would pull it down.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(append_draw_point(handles, i, {1.0f, static_cast<float>(i + 1), 0.0f, 0.0f}), i);
  EXPECT_EQ(handles.used, 3);
  EXPECT_EQ(handles.points[0].y, 1.0f);

  ShapeDrawSet faces;
  faces.capacity = 2;
  // Here the fifth vector is given as well, so the colour is written together with the corners.
  EXPECT_EQ(append_draw_entry(faces, -1, {p, p, q, q, colour_grey}, draw_entry_face), 0);
  EXPECT_EQ(append_draw_entry(faces, -1, {q, q, p, p, colour_green}, draw_entry_face), 1);
  EXPECT_EQ(faces.used, 2);
  EXPECT_EQ(faces.entries[0].size(), 5u);
  expect_vec(faces.entries[1][4], colour_green);
}

}  // namespace
