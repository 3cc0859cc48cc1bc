// Taking overlay geometry off the screen: zeroing entries of the shared
// lists (all, or the tail after an index), of the curve records' sets, and
// disabling the curve overlays.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/overlay/overlay_fixture.h"

namespace overlay_test {
namespace {

// ---- The row lists of 〇画, one table ----------------------------------------------

struct RowListCase {
  const char* name;
  // Each lambda in the table spells out auto& as its return type, because plain deduction would
  // give a value and the tests have to write into the global list itself.
  std::function<std::vector<draw_row>&()> rows;
  std::function<std::int32_t&()> count;
  std::size_t length;  // elements per row
  std::size_t zeroed;  // elements 0 to zeroed - 1 are zeroed; the rest stays
  bool by_first;       // cleared when element 0 has x = 0 or y = 0 (else: element 1 at x = y = 0)
  bool tail_stops;     // the tail walk ends at a cleared entry
};

class ClearRows : public OverlayTest, public ::testing::WithParamInterface<RowListCase> {
 protected:
  // Six live rows: every element (k + 1, k + 2, 1, 1) for row k.
  void fill(int count) {
    const RowListCase& c = GetParam();
    // There are six rows whatever the count, so a test can put the count below or beyond them. Row
    // k gets x = k + 1, which is never zero, so neither cleared test applies and live can tell the
    // rows apart.
    c.rows().assign(6, draw_row(c.length));
    for (std::size_t k = 0; k < 6; ++k) {
      for (auto& e : c.rows()[k]) e = 卍Vector{k + 1.0f, k + 2.0f, 1.0f, 1.0f};
    }
    c.count() = count;
  }
  // Checks both halves of a row. In a triangle row, elements 0 to 2 must be zero in all four
  // components, while element 3, the colour, must keep a nonzero x.
  bool zeroed(std::size_t k) const {
    const RowListCase& c = GetParam();
    const draw_row& row = c.rows()[k];
    for (std::size_t j = 0; j < c.zeroed; ++j) {
      if (row[j].x != 0.0f || row[j].y != 0.0f || row[j].z != 0.0f || row[j].w != 0.0f) return false;
    }
    for (std::size_t j = c.zeroed; j < row.size(); ++j) {
      if (row[j].x == 0.0f) return false;
    }
    return true;
  }
  // Reads only x of element 0, so a row that went through make_cleared still counts as live until
  // the walk really zeroes it.
  bool live(std::size_t k) const { return GetParam().rows()[k][0].x == k + 1.0f; }
  // Makes row k cleared by the list's own test, without emptying element 0's z.
  void make_cleared(std::size_t k) {
    const RowListCase& c = GetParam();
    draw_row& row = c.rows()[k];
    if (c.by_first) {
      // One coordinate is enough, because this kind of list takes a zero in either x or y as
      // cleared.
      row[0].y = 0.0f;
    } else {
      row[1].x = row[1].y = 0.0f;
    }
  }
};

TEST_P(ClearRows, AllZeroesUpToAndIncludingTheCount) {
  // The count is an inclusive last index: with 2, rows 0, 1 and 2 are zeroed and rows 3 to 5 stay.
  // The count itself is not lowered.
  fill(2);
  〇画(-1);
  for (std::size_t k = 0; k <= 2; ++k) EXPECT_TRUE(zeroed(k)) << k;
  for (std::size_t k = 3; k < 6; ++k) EXPECT_TRUE(live(k)) << k;
  EXPECT_EQ(GetParam().count(), 2);
}

TEST_P(ClearRows, TailStartsAfterFromAndEndsAtACleared) {
  fill(1);
  // Row 4 sits in the middle of the tail, which begins at row 2. A list that stops there leaves
  // row 5 with x = 6; the coloured points step over row 4 and zero row 5 as well.
  make_cleared(4);
  〇画(1);
  EXPECT_TRUE(live(0));
  EXPECT_TRUE(live(1));
  EXPECT_TRUE(zeroed(2));
  EXPECT_TRUE(zeroed(3));
  EXPECT_EQ(live(5), GetParam().tail_stops);
}

TEST_P(ClearRows, ACountPastTheListEndStopsThere) {
  fill(1000);
  〇画(-1);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_TRUE(zeroed(k)) << k;
  // The two ends of the int range, where from + 1 would overflow for the first. The lowest value
  // is written as a subtraction because 2147483648 does not fit an int. The rows are already zero,
  // so these calls pass by returning.
  〇画(2147483647);
  〇画(-2147483647 - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ClearRows,
    ::testing::Values(
        RowListCase{"Segments", []() -> auto& { return 画线G.segments; }, []() -> auto& { return 画线G.segments_used; },
                    2, 2, false, true},
        RowListCase{"Polylines", []() -> auto& { return 画线G.V段序V4乛画; },
                    []() -> auto& { return 画线G.polylines_used; }, 4, 4, false, true},
        RowListCase{"Markers", []() -> auto& { return VV丅画G.rows; }, []() -> auto& { return VV丅画G.used; }, 2, 2, true,
                    true},
        RowListCase{"TwoPointRows", []() -> auto& { return V段序V2一一卅彡画G.rows; },
                    []() -> auto& { return V段序V2一一卅彡画G.used; }, 2, 2, false, true},
        RowListCase{"TrianglesKeepTheirColour", []() -> auto& { return 画厶G.entries; },
                    []() -> auto& { return 画厶G.used; }, 4, 3, false, true},
        RowListCase{"BoxesKeepTheirColour", []() -> auto& { return 画囗G.entries; }, []() -> auto& { return 画囗G.used; },
                    5, 4, false, true},
        RowListCase{"FacesKeepTheirColour", []() -> auto& { return 画厶囗G.entries; },
                    []() -> auto& { return 画厶囗G.used; }, 5, 4, false, true},
        RowListCase{"HintAnchors", []() -> auto& { return hint_texts.anchors; },
                    []() -> auto& { return hint_texts.next; }, 2, 2, true, true},
        // The coloured points skip a cleared row and go on.
        RowListCase{"ColouredPoints", []() -> auto& { return 画点G.rows; }, []() -> auto& { return 画点G.rows_used; }, 2,
                    2, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Lists with screen copies and texts ------------------------------------------------

using Clear = OverlayTest;

TEST_F(Clear, PointsOnAnAxisCountAsClearedAndScreenCopiesFollow) {
  size_shared();
  画点G.used = 2;
  画点G.points[0] = pt(1, 1);
  画点G.points[1] = pt(4, 0, 1);  // y = 0: cleared for this walk, though a reader would show it
  画点G.points[2] = pt(2, 2);
  // The nonzero copies show which ones the walk resets: a copy is zeroed with its point and kept
  // where the point is skipped.
  for (int i = 0; i < 3; ++i) 画点G.projected_points[static_cast<std::size_t>(i)] = pt(9, 9, 9);
  〇画(-1);
  EXPECT_EQ(画点G.points[0].x, 0.0f);
  EXPECT_EQ(画点G.projected_points[0].x, 0.0f);
  EXPECT_EQ(画点G.points[1].x, 4.0f);
  EXPECT_EQ(画点G.projected_points[1].x, 9.0f);
  EXPECT_EQ(画点G.points[2].x, 0.0f);
  EXPECT_EQ(画点G.projected_points[2].z, 0.0f);
}

TEST_F(Clear, ScreenCopiesShorterThanTheirListAreNotOverrun) {
  画点G.points.assign(8, pt(1, 1));
  画点G.projected_points.assign(2, pt(9, 9));
  // The count of 50 lies beyond both vectors, and the copies end at index 1 while the points run
  // to index 7, so each vector needs its own bound.
  画点G.used = 50;
  hint_texts.anchors.assign(4, {pt(1, 1), rgba(1, 1, 1)});
  hint_texts.next = 3;
  〇画(-1);
  EXPECT_EQ(画点G.points[7].x, 0.0f);
  EXPECT_EQ(画点G.projected_points[1].x, 0.0f);
  EXPECT_EQ(hint_texts.anchors[3][0].x, 0.0f);
}

TEST_F(Clear, HintTextsStayWhileTheirAnchorsAreZeroed) {
  hint_texts.anchors.assign(3, {pt(20, 20), rgba(1, 1, 1)});
  hint_texts.anchor_screen_points.assign(3, pt(5, 5));
  hint_texts.texts = {"a", "b", "c"};
  // An inclusive bound here too: 0 still clears anchor 0, while anchor 1 keeps its x of 20.
  hint_texts.next = 0;
  〇画(-1);
  EXPECT_EQ(hint_texts.anchors[0][0].x, 0.0f);
  EXPECT_EQ(hint_texts.anchor_screen_points[0].x, 0.0f);
  EXPECT_EQ(hint_texts.anchors[1][0].x, 20.0f);
  EXPECT_EQ(hint_texts.texts[0], "a");
  EXPECT_EQ(hint_texts.next, 0);
}

// ---- The curve records ------------------------------------------------------------------

TEST_F(Clear, CurveClearingZeroesEveryLivePolylineButOnlyTheHandleTail) {
  size_curves();
  for (int k = 0; k < 4; ++k) {
    卍贝兹2次& curve = overlay_curve(k);
    curve.line_set.polylines_used = 7;
    for (std::size_t i = 0; i < 9; ++i) curve.line_set.V段序V4乛画[i] = {pt(1, 1), pt(2, 2), pt(3, 3), pt(4, 4)};
    curve.handle_set.used = 9;
    for (std::size_t i = 0; i < 9; ++i) curve.handle_set.points[i] = pt(i + 1.0f, 1);
  }
  画厶囗G.used = 0;
  画厶囗G.entries[0] = {pt(1, 1), pt(2, 2), pt(3, 3), pt(4, 4), rgba(1, 0, 0)};
  画点G.rows_used = 0;
  画点G.rows[0] = {pt(1, 1), rgba(1, 1, 0)};
  test_support::ConsoleCapture capture;
  // The argument steers only the tail walks. The polylines go by their own count of 7 and lose
  // entries 0 to 7, while the handles keep 0 to 5 and lose 6 to 8.
  〇画dr(5);
  EXPECT_EQ(capture.out(), "《 《 《 〇画dr \n");
  for (int k = 0; k < 4; ++k) {
    const 卍贝兹2次& curve = overlay_curve(k);
    for (std::size_t i = 0; i <= 7; ++i) EXPECT_EQ(curve.line_set.V段序V4乛画[i][3].x, 0.0f) << k << " " << i;
    EXPECT_EQ(curve.line_set.V段序V4乛画[8][0].x, 1.0f);
    for (std::size_t i = 0; i <= 5; ++i) EXPECT_EQ(curve.handle_set.points[i].x, i + 1.0f);
    for (std::size_t i = 6; i < 9; ++i) EXPECT_EQ(curve.handle_set.points[i].x, 0.0f);
    EXPECT_EQ(curve.line_set.polylines_used, 7);
  }
  // 画厶囗G and the coloured points follow from's tail walk: index 0 is kept.
  EXPECT_EQ(画厶囗G.entries[0][0].x, 1.0f);
  EXPECT_EQ(画点G.rows[0][0].x, 1.0f);
  // With -1 the tail begins at index 0. The face keeps its colour in element 4, but the coloured
  // point loses its colour along with its position.
  〇画dr(-1);
  EXPECT_EQ(画厶囗G.entries[0][0].x, 0.0f);
  EXPECT_EQ(画厶囗G.entries[0][4].x, 1.0f);
  EXPECT_EQ(画点G.rows[0][1].x, 0.0f);
}

TEST_F(Clear, DisablingTheCurveOverlaysSetsTheirCountsToMinusOne) {
  size_shared();
  size_curves();
  for (int k = 0; k < 4; ++k) {
    overlay_curve(k).handle_set.used = 2;
    overlay_curve(k).line_set.polylines_used = 2;
    overlay_curve(k).line_set.segments_used = 2;
  }
  画线G.segments_used = 1;
  画线G.polylines_used = 1;
  画厶囗G.used = 1;
  画点G.rows_used = 1;
  画点G.used = 1;
  test_support::ConsoleCapture capture;
  〇画艹dr();
  EXPECT_EQ(capture.out(), "《《《 〇画艹dr \n");
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(overlay_curve(k).handle_set.used, -1);
    EXPECT_EQ(overlay_curve(k).line_set.polylines_used, -1);
    // Disabling does not reach the segment count of a curve record, nor the polylines and plain
    // points of the shared sets checked below.
    EXPECT_EQ(overlay_curve(k).line_set.segments_used, 2);
  }
  EXPECT_EQ(画线G.segments_used, -1);
  EXPECT_EQ(画厶囗G.used, -1);
  EXPECT_EQ(画点G.rows_used, -1);
  EXPECT_EQ(画线G.polylines_used, 1);
  EXPECT_EQ(画点G.used, 1);
}

}  // namespace
}  // namespace overlay_test
