// Sizing of the overlay sets, the sizing-state query, and the copy-out of a
// set's raw content into the script side's records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KestoLib/画画/overlay_copy.h"
#include "KestoLib/画画/palette.h"
#include "tests/overlay/overlay_fixture.h"

namespace overlay_test {
namespace {

using Sizing = OverlayTest;

TEST_F(Sizing, ArcRecordsAreNamedAndSteelBlue) {
  // The first record has the bare name and the later ones carry their index, so a name built from
  // the index alone would fail at k = 0.
  const char* names[4] = {"圆", "圆1", "圆2", "圆3"};
  for (int k = 0; k < 4; ++k) {
    const 卍画圆& arc = overlay_arc(k);
    ASSERT_NE(arc.name, nullptr);
    EXPECT_STREQ(arc.name, names[k]);
    EXPECT_EQ(arc.path_index, -1);
    EXPECT_EQ(arc.i总段数, -1);
    EXPECT_EQ(arc.colour.y, colour_steel_blue.y);
  }
  EXPECT_EQ(hint_texts.capacity, 100);
  EXPECT_EQ(hint_texts.next, -1);
}

TEST_F(Sizing, SharedSetsReportTheirSizesAndKeepTheirCounts) {
  // The counts are set before any sizing and differ from the -1 an untouched count holds. Sizing
  // must leave them alone, so a sizing that reset them would show up in the loop below.
  画点G.used = 3;
  画线G.segments_used = 2;
  画厶G.used = 1;
  int a[7] = {};
  // The seven outputs come back in a fixed order: 300 shared points, 10 segments, 1000 polylines,
  // 5 rows of the point set, then 10 for each of the three shape sets.
  Δ定义画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
  EXPECT_EQ(std::vector<int>(a, a + 7), (std::vector<int>{300, 10, 1000, 5, 10, 10, 10}));
  // Round 0 checks the sizing above and round 1 the repeated one at the end of the loop body. Both
  // must give the same sizes and leave the counts as they were set.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(画点G.points.size(), 300u);
    EXPECT_EQ(画点G.projected_points.size(), 300u);
    ASSERT_EQ(画点G.rows.size(), 5u);
    EXPECT_EQ(画点G.rows[4].size(), 2u);
    EXPECT_EQ(画点G.row_screen_points.size(), 5u);
    EXPECT_EQ(画线G.V段序V4乛画.size(), 1000u);
    EXPECT_EQ(画线G.V段序V4乛画[999].size(), 4u);
    EXPECT_EQ(画线G.segments.size(), 10u);
    EXPECT_EQ(画厶G.entries.size(), 10u);
    EXPECT_EQ(画厶G.entries[0].size(), 4u);
    EXPECT_EQ(画囗G.entries[9].size(), 5u);
    EXPECT_EQ(画厶囗G.entries[9].size(), 5u);
    EXPECT_EQ(画点G.used, 3);
    EXPECT_EQ(画线G.segments_used, 2);
    // This count was not set by the test, so it still has its load value of -1 although the
    // polyline rows now exist. Having room and being used are kept apart.
    EXPECT_EQ(画线G.polylines_used, -1);
    EXPECT_EQ(画厶G.used, 1);
    EXPECT_EQ(画点G.colour.x, 0.0f);
    EXPECT_EQ(画点G.colour.z, 1.0f);
    // This marks one point before the set is sized again. The check after the loop then proves
    // that resizing to the same size doesn't clear the content.
    画点G.points[7] = pt(1, 2);
    Δ定义画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
  }
  EXPECT_EQ(画点G.points[7].y, 2.0f);  // sizing again keeps what is there
}

TEST_F(Sizing, CurveSizingShrinksTheSharedPointsAndSizesTheCurveSets) {
  size_shared();
  // One shared sizing brings the query to 1, and the curve sizing below leaves it there. The query
  // follows print_count, as the reset at the end shows.
  EXPECT_EQ(iΔ打印次数(), 1);
  int a[7] = {};
  定义曲线画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
  // The first value is still 300 although the shared points end up with 5. The 300 now describes
  // the handle sets of the curves, and the last three values fall from 10 to 5.
  EXPECT_EQ(std::vector<int>(a, a + 7), (std::vector<int>{300, 10, 1000, 5, 5, 5, 5}));
  EXPECT_EQ(iΔ打印次数(), 1);
  EXPECT_EQ(画点G.points.size(), 5u);
  EXPECT_EQ(画点G.rows.size(), 5u);
  EXPECT_EQ(画厶囗G.entries.size(), 5u);
  EXPECT_EQ(triangle_half_width, 5);
  for (int k = 0; k < 4; ++k) {
    const 卍贝兹2次& curve = overlay_curve(k);
    EXPECT_EQ(curve.handle_set.points.size(), 300u);
    // The handle sets of the curves get points only. Their rows stay empty and the row capacity
    // stays -1, so code that walks the rows must not expect the five that the shared set has.
    EXPECT_TRUE(curve.handle_set.rows.empty());
    EXPECT_EQ(curve.handle_set.row_capacity, -1);
    EXPECT_EQ(curve.line_set.V段序V4乛画.size(), 1000u);
    EXPECT_EQ(curve.line_set.segments.size(), 10u);
    EXPECT_EQ(curve.handle_set.used, -1);
  }
  print_count = 0;
  EXPECT_EQ(iΔ打印次数(), 0);
}

TEST_F(Sizing, TheTwoDAndDebugSizings) {
  int n = 0;
  int abc[3] = {};
  // The capture has to exist before the two calls, because both print and the expected text holds
  // their lines in call order.
  test_support::ConsoleCapture capture;
  Δ定义画数2d(&n);
  Δ定义画数db(&abc[0], &abc[1], &abc[2]);
  EXPECT_EQ(capture.out(), "『『『 Δ定义画数2d ,ciSize一一2d__=100\n《《《 Δ定义画数db \n");
  EXPECT_EQ(n, 100);
  EXPECT_EQ(std::vector<int>(abc, abc + 3), (std::vector<int>{50, 30, 30}));
  EXPECT_EQ(VV丅画G.rows.size(), 50u);
  EXPECT_EQ(VV丅画G.rows[0].size(), 2u);
  EXPECT_EQ(marker_screen_points.size(), 50u);
  EXPECT_EQ(polylines_db.rows.size(), 30u);
  EXPECT_EQ(polylines_db.rows[0].size(), 5u);
  EXPECT_EQ(V段序V3一一画dbG.rows[29].size(), 3u);
  EXPECT_EQ(VV丅画G.used, -1);
  // The 2D sizing sizes nothing.
  EXPECT_TRUE(画点G.points.empty());
  EXPECT_TRUE(number_labels.rows.empty());
}

// ---- Copy-out -------------------------------------------------------------------------

template <class T>
T field(const unsigned char* record, std::size_t offset) {
  T v;
  // Copying the bytes out avoids reading the raw record through a pointer of another type, which
  // would break the aliasing rules.
  std::memcpy(&v, record + offset, sizeof v);
  return v;
}

// A list is stored as pointers to its first element and just past its last, eight bytes apart. The
// count is the byte distance over the element size: 4800 bytes of 16-byte points give 300, and two
// equal or null pointers give 0.
std::size_t triple_size(const unsigned char* record, std::size_t offset, std::size_t elem) {
  const auto first = field<std::uintptr_t>(record, offset);
  const auto last = field<std::uintptr_t>(record, offset + 8);
  return (last - first) / elem;
}

TEST_F(Sizing, PointSetCopyAtLoadAndAfterSizing) {
  // The record is a plain byte buffer so that fields can be checked at fixed offsets, independent
  // of the struct's declaration. The last float starts at 132 and ends at 136, and the alignment
  // suits the 64-bit pointers inside.
  alignas(8) unsigned char record[136] = {};
  auto* copy = reinterpret_cast<PointDrawSetCopy*>(record);
  二画点G(copy);
  EXPECT_EQ(field<std::uint64_t>(record, 0), 0u);
  for (std::size_t off : {8u, 12u, 16u, 20u}) EXPECT_EQ(field<std::int32_t>(record, off), -1);
  // Before any sizing the four lists are empty. They start 24 bytes apart, room for three pointers
  // each, of which triple_size reads two.
  for (std::size_t off : {24u, 48u, 72u, 96u}) EXPECT_EQ(triple_size(record, off, 16), 0u);
  EXPECT_EQ(field<float>(record, 120), 0.0f);
  EXPECT_EQ(field<float>(record, 124), 1.0f);
  EXPECT_EQ(field<float>(record, 128), 1.0f);
  EXPECT_EQ(field<float>(record, 132), 1.0f);

  size_shared();
  画点G.points[299] = pt(7, 8, 9);
  画点G.rows[4] = {pt(1, 2), rgba(1, 1, 0)};
  画点G.used = 4;
  二画点G(copy);
  EXPECT_EQ(field<std::int32_t>(record, 8), 300);
  EXPECT_EQ(field<std::int32_t>(record, 12), 5);
  EXPECT_EQ(field<std::int32_t>(record, 16), 4);
  ASSERT_EQ(triple_size(record, 24, 16), 300u);
  EXPECT_EQ(triple_size(record, 48, 16), 300u);
  EXPECT_EQ(triple_size(record, 72, 16), 5u);
  // The rows are a list of lists, so the element size here is that of a ListTriple and not the 16
  // bytes of a point.
  ASSERT_EQ(triple_size(record, 96, sizeof(ListTriple)), 5u);
  const auto* points = static_cast<const 卍Vector*>(copy->points.first);
  EXPECT_EQ(points[299].z, 9.0f);
  const auto* rows = static_cast<const ListTriple*>(copy->rows.first);
  ASSERT_EQ(list_triple_size(rows[4], sizeof(卍Vector)), 2u);
  EXPECT_EQ(static_cast<const 卍Vector*>(rows[4].first)[1].y, 1.0f);

  // Passed back unchanged: storage that holds the content is reused.
  const void* kept = copy->points.first;
  画点G.points[0] = pt(3, 3);
  二画点G(copy);
  // The address must not change when the new content fits, while the value behind it must.
  // Checking both rules out a copy that merely skipped its work.
  EXPECT_EQ(copy->points.first, kept);
  EXPECT_EQ(static_cast<const 卍Vector*>(copy->points.first)[0].x, 3.0f);

  // Shrunk to 5 points and 5 rows, then grown again: rows stay consistent.
  size_curves();
  // The same record now takes a smaller content, so its lists must report 5 and not the 300 they
  // held before.
  二画点G(copy);
  EXPECT_EQ(list_triple_size(copy->points, sizeof(卍Vector)), 5u);
  size_shared();
  二画点G(copy);
  EXPECT_EQ(list_triple_size(copy->points, sizeof(卍Vector)), 300u);
  EXPECT_EQ(list_triple_size(copy->rows, sizeof(ListTriple)), 5u);

  // The record's storage belongs to the caller and has to be released here. Flat lists take the
  // plain free, while the list of rows needs the variant that frees the inner lists as well.
  list_triple_free(copy->points);
  list_triple_free(copy->projected_points);
  list_triple_free(copy->row_screen_points);
  list_triple_free_rows(copy->rows);
}

TEST_F(Sizing, LineAndShapeCopies) {
  size_shared();
  画线G.segments_used = 1;
  画线G.segments[0] = {pt(1, 2), pt(3, 4)};
  画线G.polyline_colour = rgba(0.5f, 0, 0);
  画囗G.used = 2;
  画囗G.entries[1][4] = rgba(1, 0, 1);
  // The records are zeroed because a copy may reuse the storage its target already holds.
  // Uninitialised pointers would be taken for such storage.
  LineDrawSetCopy lines{};
  ShapeDrawSetCopy tris{};
  ShapeDrawSetCopy quads{};
  二画线G(&lines);
  二画厶G(&tris);
  二画囗G(&quads);
  EXPECT_EQ(lines.polyline_capacity, 1000);
  EXPECT_EQ(lines.segment_capacity, 10);
  EXPECT_EQ(lines.segments_used, 1);
  EXPECT_EQ(lines.polylines_used, -1);
  EXPECT_EQ(lines.polyline_colour[0], 0.5f);
  EXPECT_EQ(lines.segment_colour[1], 1.0f);
  ASSERT_EQ(list_triple_size(lines.segments, sizeof(ListTriple)), 10u);
  const auto* segment0 = static_cast<const ListTriple*>(lines.segments.first);
  EXPECT_EQ(static_cast<const 卍Vector*>(segment0->first)[1].y, 4.0f);
  EXPECT_EQ(list_triple_size(lines.V段序V4乛画, sizeof(ListTriple)), 1000u);
  EXPECT_EQ(tris.capacity, 10);
  EXPECT_EQ(tris.used, -1);
  EXPECT_EQ(list_triple_size(static_cast<const ListTriple*>(tris.entries.first)[0], sizeof(卍Vector)), 4u);
  EXPECT_EQ(quads.used, 2);
  // Entry 1 was given a colour as its fifth element, and rgba(1, 0, 1) has its blue part in z.
  // Finding it there shows that the inner lists are copied to their end.
  EXPECT_EQ(static_cast<const 卍Vector*>(static_cast<const ListTriple*>(quads.entries.first)[1].first)[4].z, 1.0f);
  list_triple_free_rows(lines.V段序V4乛画);
  list_triple_free_rows(lines.segments);
  list_triple_free_rows(tris.entries);
  list_triple_free_rows(quads.entries);
}

TEST_F(Sizing, RowListCopiesGiveTheirCount) {
  // The 77 is a value the copy can't produce here, so reading -1 proves that the count was written
  // even with no rows to copy.
  int count = 77;
  ListTriple rows{};
  二VV丅画G(&count, &rows);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(rows.first, nullptr);
  EXPECT_EQ(list_triple_size(rows, sizeof(ListTriple)), 0u);

  size_debug();
  VV丅画G.used = 2;
  VV丅画G.rows[1] = {pt(5, 6), rgba(1, 0, 0)};
  二VV丅画G(&count, &rows);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(list_triple_size(rows, sizeof(ListTriple)), 50u);
  EXPECT_EQ(static_cast<const 卍Vector*>(static_cast<const ListTriple*>(rows.first)[1].first)[0].y, 6.0f);

  // One row replaces the 50 the record held from the copy before, so the copy has to deal with
  // surplus rows in its target.
  V段序V2一一卅彡画G.rows = {{pt(1, 1), pt(2, 2)}};
  V段序V2一一卅彡画G.used = 0;
  二V段序V2一一卅彡画G(&count, &rows);  // the same record, now shorter
  EXPECT_EQ(count, 0);
  ASSERT_EQ(list_triple_size(rows, sizeof(ListTriple)), 1u);
  EXPECT_EQ(static_cast<const 卍Vector*>(static_cast<const ListTriple*>(rows.first)[0].first)[1].x, 2.0f);
  // One record served all three copies, so a single free at the end releases what it holds.
  list_triple_free_rows(rows);
}

}  // namespace
}  // namespace overlay_test
