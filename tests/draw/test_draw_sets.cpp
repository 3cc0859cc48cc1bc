// Draw-set records: the constructed state, sizing, freeing, copies, and the
// palette.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "KestoLib/画画/draw_sets.h"
#include "KestoLib/画画/palette.h"

namespace {

// Exercises the point, line and shape draw sets through the free functions that construct, resize
// and destroy them, then the colour constants. A test writes capacities into a set, resize turns
// them into list lengths, and destroy releases the lists again. In capacities and counts -1 means
// unset, which resize treats differently from 0. Sets are local to their tests, so the tests can
// run in any order. Vectors are compared with exact equality, which holds because the expected
// floats are stored or converted the same way, not computed.
void expect_vec(const 卍Vector& v, float x, float y, float z, float w) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
  EXPECT_EQ(v.w, w);
}

// The length is checked first, so an empty row passes only when length is 0. Negative zero counts
// as zero, while a NaN component fails because it compares unequal to everything.
bool all_zero(const draw_row& row, std::size_t length) {
  if (row.size() != length) return false;
  for (const 卍Vector& v : row) {
    if (v.x != 0.0f || v.y != 0.0f || v.z != 0.0f || v.w != 0.0f) return false;
  }
  return true;
}

// ---- constructed state -----------------------------------------------------------

TEST(DrawSetConstruct, CountsDisabledListsEmptyColourCyan) {
  PointDrawSet p;
  EXPECT_EQ(p.reserved, 0u);
  EXPECT_EQ(p.capacity, -1);
  EXPECT_EQ(p.row_capacity, -1);
  EXPECT_EQ(p.used, -1);
  EXPECT_EQ(p.rows_used, -1);
  EXPECT_TRUE(p.points.empty() && p.projected_points.empty() && p.row_screen_points.empty() && p.rows.empty());
  // Cyan is spelled out in numbers, so a wrong palette constant cannot hide a wrong default here.
  expect_vec(p.colour, 0.0f, 1.0f, 1.0f, 1.0f);

  LineDrawSet l;
  EXPECT_EQ(l.reserved, 0u);
  EXPECT_EQ(l.polyline_capacity, -1);
  EXPECT_EQ(l.segment_capacity, -1);
  EXPECT_EQ(l.polylines_used, -1);
  EXPECT_EQ(l.segments_used, -1);
  EXPECT_TRUE(l.V段序V4乛画.empty() && l.segments.empty());
  expect_vec(l.polyline_colour, 0.0f, 1.0f, 1.0f, 1.0f);
  expect_vec(l.segment_colour, 0.0f, 1.0f, 1.0f, 1.0f);

  ShapeDrawSet s;
  EXPECT_EQ(s.reserved, 0u);
  EXPECT_EQ(s.capacity, -1);
  EXPECT_EQ(s.used, -1);
  EXPECT_TRUE(s.entries.empty());
}

TEST(DrawSetConstruct, ConstructResetsAUsedSet) {
  PointDrawSet p;
  p.reserved = 7;
  p.capacity = 3;
  p.row_capacity = 2;
  p.used = 1;
  p.rows_used = 2;
  p.colour = colour_red;
  // Fills all four lists (3 points, 2 rows) before the construct call; without it the lists would
  // already be empty and the emptiness checks below would prove nothing.
  point_draw_set_resize(p);
  point_draw_set_construct(p);
  EXPECT_EQ(p.reserved, 0u);
  EXPECT_EQ(p.capacity, -1);
  EXPECT_EQ(p.row_capacity, -1);
  EXPECT_EQ(p.used, -1);
  EXPECT_EQ(p.rows_used, -1);
  EXPECT_TRUE(p.points.empty() && p.projected_points.empty() && p.row_screen_points.empty() && p.rows.empty());
  expect_vec(p.colour, 0.0f, 1.0f, 1.0f, 1.0f);

  LineDrawSet l;
  l.segments_used = 4;
  // The list is filled directly, without a capacity, so that construct has something to discard.
  l.segments.assign(3, zero_points2);
  l.segment_colour = colour_red;
  line_draw_set_construct(l);
  EXPECT_EQ(l.segments_used, -1);
  EXPECT_TRUE(l.segments.empty());
  expect_vec(l.segment_colour, 0.0f, 1.0f, 1.0f, 1.0f);
}

// ---- sizing ----------------------------------------------------------------------

struct PointSizingCase {
  std::string description;
  int capacity = -1;
  int row_capacity = -1;
  std::size_t points = 0;  // length of points and projected_points after sizing
  std::size_t rows = 0;    // length of rows and row_screen_points after sizing
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type; otherwise a failure prints the raw bytes of the struct.
void PrintTo(const PointSizingCase& c, std::ostream* os) { *os << c.description; }

class PointDrawSetResizeTest : public testing::TestWithParam<PointSizingCase> {};

TEST_P(PointDrawSetResizeTest, SizesEachListToItsCapacity) {
  const PointSizingCase& c = GetParam();
  PointDrawSet p;
  p.capacity = c.capacity;
  p.row_capacity = c.row_capacity;
  point_draw_set_resize(p);
  EXPECT_EQ(p.points.size(), c.points);
  EXPECT_EQ(p.projected_points.size(), c.points);
  EXPECT_EQ(p.rows.size(), c.rows);
  EXPECT_EQ(p.row_screen_points.size(), c.rows);
  // A row holds two vectors whatever the capacities are. With no rows the loop does nothing, and
  // the size checks above carry the case.
  for (const draw_row& row : p.rows) EXPECT_TRUE(all_zero(row, 2));
  for (const 卍Vector& v : p.points) expect_vec(v, 0.0f, 0.0f, 0.0f, 0.0f);
  // Sizing never touches the counts.
  EXPECT_EQ(p.used, -1);
  EXPECT_EQ(p.rows_used, -1);
}

// The descriptions become test names, so they must be unique and free of spaces and punctuation.
// Points and rows are sized independently: 4 with -1 gives 4 points and no rows.
INSTANTIATE_TEST_SUITE_P(DrawSets, PointDrawSetResizeTest,
                         testing::ValuesIn(std::vector<PointSizingCase>{
                             {"PointsAndRows", 300, 5, 300, 5},
                             {"RowsUnsized", 4, -1, 4, 0},
                             {"RowCapacityZero", 4, 0, 4, 0},
                             {"NeverSized", -1, -1, 0, 0},
                             {"PointCapacityZero", 0, 2, 0, 2},
                         }),
                         [](const auto& info) { return info.param.description; });

TEST(PointDrawSetResize, SecondSizingKeepsEntriesAndNegativeCapacityKeepsLists) {
  PointDrawSet p;
  p.capacity = 3;
  p.row_capacity = 2;
  point_draw_set_resize(p);
  p.points[2] = {1.0f, 2.0f, 3.0f, 0.0f};
  p.rows[1][1] = colour_red;
  // The capacities are unchanged, so this call must leave the marked point and row entry alone
  // rather than refill the lists with zeros.
  point_draw_set_resize(p);
  ASSERT_EQ(p.points.size(), 3u);
  expect_vec(p.points[2], 1.0f, 2.0f, 3.0f, 0.0f);
  expect_vec(p.rows[1][1], 1.0f, 0.0f, 0.0f, 1.0f);

  // Growing keeps them too.
  p.capacity = 5;
  p.row_capacity = 4;
  point_draw_set_resize(p);
  ASSERT_EQ(p.points.size(), 5u);
  ASSERT_EQ(p.rows.size(), 4u);
  expect_vec(p.points[2], 1.0f, 2.0f, 3.0f, 0.0f);
  expect_vec(p.rows[1][1], 1.0f, 0.0f, 0.0f, 1.0f);
  // Growing from 2 to 4 rows adds rows 2 and 3, and the new ones start as zero pairs.
  EXPECT_TRUE(all_zero(p.rows[3], 2));

  // A negative capacity means leave the lists as they are, not shrink them to nothing: the lengths
  // stay at 5 and 4.
  p.capacity = -1;
  p.row_capacity = -1;
  point_draw_set_resize(p);
  EXPECT_EQ(p.points.size(), 5u);
  EXPECT_EQ(p.projected_points.size(), 5u);
  EXPECT_EQ(p.rows.size(), 4u);
  EXPECT_EQ(p.row_screen_points.size(), 4u);
}

TEST(ShapeDrawSetResize, RowsOfFiveZerosAndNegativeCapacityKeepsEntries) {
  ShapeDrawSet s;
  // A fresh set has capacity -1, so this sizing adds no entries.
  shape_draw_set_resize(s);
  EXPECT_TRUE(s.entries.empty());

  s.capacity = 3;
  shape_draw_set_resize(s);
  ASSERT_EQ(s.entries.size(), 3u);
  for (const draw_row& row : s.entries) EXPECT_TRUE(all_zero(row, 5));
  // Marks the last of the five vectors in a row, so the check after the next sizing shows the
  // contents survive as well as the length.
  s.entries[0][4] = colour_grey;

  s.capacity = -1;
  shape_draw_set_resize(s);
  ASSERT_EQ(s.entries.size(), 3u);
  expect_vec(s.entries[0][4], 0.5f, 0.5f, 0.5f, 1.0f);
  EXPECT_EQ(s.used, -1);
}

// ---- freeing and copies ------------------------------------------------------------

TEST(DrawSetDestroy, FreesListsKeepsCountsAndCanBeSizedAgain) {
  PointDrawSet p;
  p.capacity = 10;
  p.row_capacity = 10;
  p.used = 4;
  point_draw_set_resize(p);
  point_draw_set_destroy(p);
  // Checks capacity, not size: clearing a vector empties it but keeps its allocation, and destroy
  // has to give the memory back.
  EXPECT_EQ(p.points.capacity(), 0u);
  EXPECT_EQ(p.projected_points.capacity(), 0u);
  EXPECT_EQ(p.row_screen_points.capacity(), 0u);
  EXPECT_EQ(p.rows.capacity(), 0u);
  EXPECT_EQ(p.used, 4);
  // Destroy leaves the capacity field at 10, so sizing works again without setting it anew.
  point_draw_set_resize(p);
  EXPECT_EQ(p.points.size(), 10u);

  LineDrawSet l;
  l.segments.assign(10, zero_points2);
  l.V段序V4乛画.assign(10, zero_points4);
  l.segments_used = 3;
  line_draw_set_destroy(l);
  EXPECT_EQ(l.segments.capacity(), 0u);
  EXPECT_EQ(l.V段序V4乛画.capacity(), 0u);
  EXPECT_EQ(l.segments_used, 3);
}

TEST(DrawSetCopy, CopyCarriesEverythingAndOwnsItsLists) {
  PointDrawSet p;
  // Every byte is different, so a copy that dropped or swapped part of the 64-bit value would
  // show.
  p.reserved = 0x1122334455667788ull;
  p.capacity = 2;
  p.row_capacity = 1;
  p.used = 1;
  point_draw_set_resize(p);
  p.points[0] = {4.0f, 5.0f, 6.0f, 0.0f};

  PointDrawSet copy = p;
  EXPECT_EQ(copy.reserved, p.reserved);
  EXPECT_EQ(copy.used, 1);
  ASSERT_EQ(copy.points.size(), 2u);
  // Writing through the copy must not reach the original, which shows that the two do not share
  // list storage.
  copy.points[0].x = 9.0f;
  EXPECT_EQ(p.points[0].x, 4.0f);

  std::vector<PointDrawSet> sets(3, p);
  sets.push_back(p);  // reallocation moves the sets
  EXPECT_EQ(sets[0].points[0].x, 4.0f);
  EXPECT_EQ(sets[3].rows.size(), 1u);
}

// ---- palette -----------------------------------------------------------------------

struct PaletteCase {
  std::string description;
  // Holding an address means the colour is read when the test runs, not while the cases are being
  // registered, so the initialisation order of globals does not matter.
  const 卍Vector* colour;
  double r, g, b;
};
void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.description; }

class PaletteTest : public testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteTest, OpaqueWithItsComponentsAsFloat) {
  const PaletteCase& c = GetParam();
  // The cast matters for values such as 0.2, whose double and float forms differ; both sides must
  // be rounded to float for exact equality to hold.
  expect_vec(*c.colour, static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(DrawSets, PaletteTest,
                         testing::ValuesIn(std::vector<PaletteCase>{
                             {"SteelBlue", &colour_steel_blue, 0.2, 0.7, 0.8},
                             {"DarkGreen", &colour_dark_green, 0, 0.5, 0},
                             {"Teal", &colour_teal, 0, 0.5, 0.5},
                             {"Grey", &colour_grey, 0.5, 0.5, 0.5},
                             {"PaleBlue", &colour_pale_blue, 0.9, 0.9, 1},
                             {"Red", &colour_red, 1, 0, 0},
                             {"Green", &colour_green, 0, 1, 0},
                             {"Cyan", &colour_cyan, 0, 1, 1},
                             {"Yellow", &colour_yellow, 1, 1, 0},
                         }),
                         [](const auto& info) { return info.param.description; });

}  // namespace
