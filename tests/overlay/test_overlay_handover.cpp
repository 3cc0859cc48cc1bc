// The hand-over of the overlay sets to the draw callback: arrays sized from
// what the sizing exports reported, with guard cells after them; pixels
// checked against the exact orthographic projection.
#include <gtest/gtest.h>

#include <string>

#include "tests/overlay/overlay_fixture.h"

namespace overlay_test {
namespace {

using Handover = OverlayTest;

// The arrays of 下上画bl, sized as Δ定义画数 reports.
struct SharedArrays {
  // 77 marks a count that was not written. It differs from -1 and from the counts the tests
  // expect, so an export that skips a group can be told from one that reports it as disabled.
  int counts[6] = {77, 77, 77, 77, 77, 77};
  float colours[3][4] = {};
  // Sizes are in whole entries: one polyline entry is four points and one quad entry is five
  // slots. Guarded adds its own guard cells after them.
  Guarded<RegionPoint2> points{300};
  Guarded<RegionPoint2[2]> segments{10};
  Guarded<RegionPoint2[4]> polylines{1000};
  Guarded<RegionSlot4[4]> tris{10};
  Guarded<RegionSlot4[5]> quads{10};
  Guarded<RegionSlot4[5]> faces{10};

  // Without points only the array pointer is null; the count and colour pointers stay valid, so a
  // test can see whether they were written. The last three groups take no colour pointer because
  // each entry carries its colour in its last used slot.
  void hand_over(bool with_points = true) {
    下上画bl(&counts[0], with_points ? points.data() : nullptr, colours[0], &counts[1], segments.data(), colours[1],
            &counts[2], polylines.data(), colours[2], &counts[3], tris.data(), &counts[4], quads.data(), &counts[5],
            faces.data());
  }
  bool guards_intact() const {
    return points.guards_intact() && segments.guards_intact() && polylines.guards_intact() &&
           tris.guards_intact() && quads.guards_intact() && faces.guards_intact();
  }
};

// ---- The protocol, on the plain points of 画点G --------------------------------------

TEST_F(Handover, LiveEntriesAreProjectedLeftoversBlankedUpToTheFirstEmpty) {
  size_shared();
  画点G.used = 2;
  画点G.points[0] = pt(2.0f, 1.0f);
  画点G.points[1] = pt(-4.0f, 0.5f, 3.0f);
  画点G.points[2] = pt(8.0f, 8.0f);  // left over from a longer drawing
  画点G.points[4] = pt(1.0f, 1.0f);  // after the first empty entry: not reached
  // The preset z of 42 has to survive, since projecting a live point replaces only x and y of its
  // kept copy. The copy of the leftover point is preset to nines to show that blanking resets z as
  // well.
  画点G.projected_points[0].z = 42.0f;
  画点G.projected_points[2] = pt(9.0f, 9.0f, 9.0f);
  SharedArrays out;
  out.hand_over();

  // The leftover at index 2 is blanked in the caller's array but not counted.
  EXPECT_EQ(out.counts[0], 2);
  // Worked through the view, the point (2, 1) gives x = (0.5 + 0.25 + 0.5) * 100 + 100 = 225 and y
  // = (0.5 - 0.25) * 50 + 50 = 62.5.
  EXPECT_EQ(out.points[0].x, px_of(2, 1));
  EXPECT_EQ(out.points[0].y, py_of(1));
  EXPECT_EQ(out.points[1].x, px_of(-4, 0.5f));
  EXPECT_EQ(out.points[1].y, py_of(0.5f));
  EXPECT_EQ(out.points[2].x, 0.0f);
  EXPECT_EQ(out.points[2].y, 0.0f);
  // Entry 3 is empty and ends the walk without being written itself, so the guard bytes start
  // right there and the live point at index 4 has no effect.
  EXPECT_TRUE(out.points.untouched_from(3));
  // The kept copies: x and y of the live points, the blanked one zero.
  EXPECT_EQ(画点G.projected_points[0].x, px_of(2, 1));
  EXPECT_EQ(画点G.projected_points[0].y, py_of(1));
  EXPECT_EQ(画点G.projected_points[0].z, 42.0f);
  EXPECT_EQ(画点G.projected_points[2].x, 0.0f);
  EXPECT_EQ(画点G.projected_points[2].z, 0.0f);
  EXPECT_EQ(out.colours[0][0], 0.0f);
  EXPECT_EQ(out.colours[0][1], 1.0f);
  EXPECT_EQ(out.colours[0][3], 1.0f);
  EXPECT_TRUE(out.guards_intact());
}

struct ProtocolCase {
  const char* name;
  bool sized;
  int used;
  bool view;       // a 3D view is cached
  int count;       // expected first count (77: untouched)
  bool written;    // the point array was written
};

class HandoverProtocol : public OverlayTest, public ::testing::WithParamInterface<ProtocolCase> {};

TEST_P(HandoverProtocol, CountColourAndArray) {
  const ProtocolCase& c = GetParam();
  if (c.sized) size_shared();
  // The view is dropped only after the sizing, so this case differs from the live one in nothing
  // but the cached context.
  if (!c.view) context_cache = ContextCache{};
  画点G.used = c.used;
  画点G.colour = rgba(0.25f, 0.5f, 0.75f, 0.5f);
  // Writing element 0 is valid only once the sizing has given the list its entries.
  if (c.sized) 画点G.points[0] = pt(1.0f, 1.0f);
  SharedArrays out;
  out.hand_over();
  EXPECT_EQ(out.counts[0], c.count);
  // The colour is handed over in every case, even when the count comes back as -1 and no point is
  // written.
  EXPECT_EQ(out.colours[0][0], 0.25f);
  EXPECT_EQ(out.colours[0][3], 0.5f);
  EXPECT_EQ(!out.points.untouched_from(0), c.written);
  EXPECT_TRUE(out.guards_intact());
}

// A disabled set and a set without a view both give -1, whatever the stored count. A set that was
// never sized hands back its count of 3 but writes no entry, so that count alone does not mean
// points were delivered.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandoverProtocol,
    ::testing::Values(ProtocolCase{"DisabledHandsBackMinusOne", true, -1, true, -1, false},
                      ProtocolCase{"NeverSizedHandsBackTheCount", false, 3, true, 3, false},
                      ProtocolCase{"NoCachedViewDrawsNothing", true, 1, false, -1, false},
                      ProtocolCase{"DisabledWithoutView", true, -1, false, -1, false},
                      ProtocolCase{"Live", true, 1, true, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Handover, ANullArrayLeavesItsGroupAloneAndTheOthersGoOn) {
  size_shared();
  画点G.used = 1;
  画点G.points[0] = pt(1.0f, 1.0f);
  画线G.segments_used = 1;
  画线G.segments[0] = {pt(0.0f, 1.0f), pt(2.0f, 3.0f)};
  SharedArrays out;
  out.hand_over(false);
  EXPECT_EQ(out.counts[0], 77);
  // Green is the channel to look at: the default point colour has 1 there, so a zero shows that
  // the colour was skipped together with the count.
  EXPECT_EQ(out.colours[0][1], 0.0f);
  EXPECT_EQ(out.counts[1], 1);
  EXPECT_EQ(out.segments[0][1].x, px_of(2, 3));
  // A group passed as NULL throughout is left alone even when disabled.
  画点G.used = -1;
  // Nothing can be observed through null pointers, so this call passes by returning.
  下上画bl(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, nullptr, nullptr, nullptr);
}

// ---- Segment, polyline and shape groups ----------------------------------------------

TEST_F(Handover, SegmentsAndPolylinesProjectEveryPoint) {
  size_shared();
  画线G.segments_used = 1;
  画线G.segments[0] = {pt(0.0f, 1.0f), pt(2.0f, 3.0f)};
  // Emptiness compares x and y of the first two points and ignores z, so the 7 does not make this
  // a segment. It ends the leftover walk before anything is written to entry 1.
  画线G.segments[1] = {pt(5.0f, 5.0f), pt(5.0f, 5.0f, 7.0f)};  // same x and y: empty, ends the leftovers
  画线G.polylines_used = 2;
  画线G.V段序V4乛画[0] = {pt(0, 0), pt(1, 0), pt(1, 1), pt(0, 1)};
  画线G.V段序V4乛画[1] = {pt(3, 3), pt(3, 3), pt(4, 4), pt(4, 4)};  // empty entry inside the count
  画线G.segment_colour = rgba(1, 0, 0);
  画线G.polyline_colour = rgba(0, 0, 1, 0.5f);
  SharedArrays out;
  out.hand_over();
  EXPECT_EQ(out.counts[1], 1);
  EXPECT_EQ(out.segments[0][0].x, px_of(0, 1));
  EXPECT_EQ(out.segments[0][0].y, py_of(1));
  EXPECT_EQ(out.segments[0][1].y, py_of(3));
  EXPECT_TRUE(out.segments.untouched_from(1));
  EXPECT_EQ(out.colours[1][0], 1.0f);
  // The empty polyline inside the count is still counted. All four of its points are written as
  // zero, which keeps the indices of the other entries in step with the stored list.
  EXPECT_EQ(out.counts[2], 2);
  for (int j = 0; j < 4; ++j) {
    const 卍Vector& p = 画线G.V段序V4乛画[0][static_cast<std::size_t>(j)];
    EXPECT_EQ(out.polylines[0][j].x, px_of(p.x, p.y));
    EXPECT_EQ(out.polylines[0][j].y, py_of(p.y));
    EXPECT_EQ(out.polylines[1][j].x, 0.0f);
    EXPECT_EQ(out.polylines[1][j].y, 0.0f);
  }
  EXPECT_EQ(out.colours[2][3], 0.5f);
  // The leftovers after the count: row 2 is empty (all zero), so nothing more.
  EXPECT_TRUE(out.polylines.untouched_from(2));
  EXPECT_TRUE(out.guards_intact());
}

TEST_F(Handover, TrianglesAndBoxesHandTheirCornersAndColour) {
  size_shared();
  画厶G.used = 1;
  画厶G.entries[0] = {pt(0, 0), pt(2, 0), pt(0, 2), rgba(0.5f, 0.25f, 1, 0.5f)};
  画囗G.used = 1;
  画囗G.entries[0] = {pt(0, 0), pt(2, 0), pt(2, 2), pt(0, 2), rgba(1, 1, 0, 0.5f)};
  SharedArrays out;
  out.hand_over();
  EXPECT_EQ(out.counts[3], 1);
  EXPECT_EQ(out.tris[0][1].x, px_of(2, 0));
  EXPECT_EQ(out.tris[0][2].y, py_of(2));
  // Only x and y of a corner slot are written; z keeps its guard bytes.
  EXPECT_TRUE(out.tris.float_untouched(out.tris[0][0].z));
  EXPECT_EQ(out.tris[0][3].x, 0.5f);
  EXPECT_EQ(out.tris[0][3].z, 1.0f);
  EXPECT_EQ(out.tris[0][3].w, 1.0f);  // opaque, whatever the stored alpha
  EXPECT_EQ(out.counts[4], 1);
  EXPECT_EQ(out.quads[0][3].x, px_of(0, 2));
  EXPECT_EQ(out.quads[0][4].y, 1.0f);
  EXPECT_EQ(out.quads[0][4].w, 1.0f);
  EXPECT_TRUE(out.guards_intact());
}

TEST_F(Handover, TranslucentFacesAreQuadsOrTrianglesWithAlphaOneTenth) {
  size_shared();
  画厶囗G.used = 2;
  画厶囗G.entries[0] = {pt(0, 0), pt(2, 0), pt(2, 2), pt(0, 2), rgba(0.2f, 0.7f, 0.8f)};
  // The same five elements hold a triangle when the colour sits in element 3 and element 4 is
  // zero. The output follows that layout: three corners, the colour in slot 3, and slot 4 not
  // written.
  画厶囗G.entries[1] = {pt(1, 1), pt(3, 1), pt(1, 3), rgba(1, 0, 1), pt(0, 0)};  // a triangle
  画厶囗G.entries[2] = {pt(6, 6), pt(7, 6), pt(7, 7), pt(6, 7), rgba(1, 1, 1)};  // a leftover
  SharedArrays out;
  out.hand_over();
  EXPECT_EQ(out.counts[5], 2);
  EXPECT_EQ(out.faces[0][3].x, px_of(0, 2));
  EXPECT_EQ(out.faces[0][4].x, 0.2f);
  // The stored alpha is 1 for both faces, yet 0.1 is handed over.
  EXPECT_EQ(out.faces[0][4].w, 0.1f);
  EXPECT_EQ(out.faces[1][2].y, py_of(3));
  EXPECT_EQ(out.faces[1][3].x, 1.0f);
  EXPECT_EQ(out.faces[1][3].z, 1.0f);
  EXPECT_EQ(out.faces[1][3].w, 0.1f);
  EXPECT_TRUE(out.faces.float_untouched(out.faces[1][4].x));
  // The leftover is blanked as wide as the last face handed over: 3 corners.
  for (int j = 0; j < 3; ++j) EXPECT_EQ(out.faces[2][j].x, 0.0f);
  EXPECT_TRUE(out.faces.float_untouched(out.faces[2][3].x));
  EXPECT_TRUE(out.faces.untouched_from(3));
}

// ---- Points with no place on the screen ------------------------------------------------

TEST_F(Handover, PointsBehindTheEyeAreBlankedNotMirrored) {
  size_shared();
  use_perspective();
  画点G.used = 2;
  // With w = -z this point has w = 2, so x = 0.5 / 2 = 0.25 and y = 2 * 0.25 / 2 = 0.25, which
  // land on pixel 125, 62.5. Dividing the next point by its w of -2 would put it at 75, 37.5
  // instead of blanking it.
  画点G.points[0] = pt(0.5f, 0.25f, -2.0f);
  画点G.points[1] = pt(0.5f, 0.25f, 2.0f);
  画点G.projected_points[1] = pt(5, 5, 5);
  画线G.segments_used = 1;
  画线G.segments[0] = {pt(0.5f, 0.25f, -2.0f), pt(1.0f, 1.0f, 0.0f)};
  SharedArrays out;
  out.hand_over();
  EXPECT_EQ(out.points[0].x, 125.0f);
  EXPECT_EQ(out.points[0].y, 62.5f);
  EXPECT_EQ(out.points[1].x, 0.0f);
  EXPECT_EQ(out.points[1].y, 0.0f);
  EXPECT_EQ(画点G.projected_points[1].x, 0.0f);
  EXPECT_EQ(画点G.projected_points[1].z, 0.0f);
  // The first end alone would project to 125, but the second has w = 0, and one end without a
  // place on the screen blanks the whole segment. The segment still counts.
  EXPECT_EQ(out.segments[0][0].x, 0.0f);
  EXPECT_EQ(out.segments[0][1].x, 0.0f);
  EXPECT_EQ(out.counts[1], 1);
}

// ---- Never past what the sizing reported ------------------------------------------------

TEST_F(Handover, AnArcLongerThanReportedStopsAtTheReportedSize) {
  // The arc sampler grows its segment list to its sample count; the caller's
  // array holds the 200 segments that were reported.
  卍画圆& arc = overlay_arc(0);
  // The list is longer than the caller's array and its count of 249 lies above 200, so neither the
  // list size nor the count would keep the writes inside the array. Only the reported size does.
  arc.画线.segments.assign(250, {pt(1, 1), pt(2, 2)});
  arc.画线.segments_used = 249;
  arc.handle_set.points = {pt(1, 1)};
  arc.handle_set.used = 1;
  int counts[8];
  float colours[8][4];
  Guarded<RegionPoint2> handles(1);
  Guarded<RegionPoint2[2]> segments(200);
  下上圆画(&counts[0], handles.data(), colours[0], &counts[1], segments.data(), colours[1], &counts[2], nullptr,
          colours[2], &counts[3], nullptr, colours[3], &counts[4], nullptr, colours[4], &counts[5], nullptr,
          colours[5], &counts[6], nullptr, colours[6], &counts[7], nullptr, colours[7]);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 200);
  EXPECT_EQ(segments[199][1].x, px_of(2, 2));
  EXPECT_TRUE(segments.guards_intact());
  EXPECT_TRUE(handles.guards_intact());
  // The array for this group is null and the count is written all the same: -1 for a disabled set
  // comes before the look at the array. A live set with a null array leaves its count alone.
  EXPECT_EQ(counts[2], -1);  // 圆1 never drawn
}

TEST_F(Handover, CountsAboveAShrunkListStopAtItsEnd) {
  // The order matters: the shared sizing makes room for the 100 points filled in below, and the
  // curve sizing then cuts the same list to 5.
  size_shared();
  画点G.used = 100;
  for (int i = 0; i < 100; ++i) 画点G.points[static_cast<std::size_t>(i)] = pt(1, 1);
  size_curves();  // 画点G down to 5 points and rows
  ASSERT_EQ(画点G.points.size(), 5u);
  画点G.rows_used = 50;
  画厶囗G.used = 9;
  Guarded<RegionPoint2> points(5);
  Guarded<TriangleOut> triangles(5);
  Guarded<RegionSlot4[5]> faces(5);
  int count = 0;
  float colour[4];
  下上画bl(&count, points.data(), colour, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
          nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(points.guards_intact());
  // The rows were not filled, but the count is still cut from 50 to 5: it follows the length of
  // the list, not the number of rows with content.
  下上点厶画(&count, triangles.data());
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(triangles.guards_intact());
  // The 27 nulls are nine groups of count, array and colour, each left alone. Only the faces at
  // the end take part, and their count of 9 is cut to 5.
  下上曲线画(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
           nullptr, nullptr, nullptr, &count, faces.data());
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(faces.guards_intact());
}

TEST_F(Handover, ALongCurveStopsAtTheReportedPolylines) {
  size_curves();
  LineDrawSet& lines = overlay_curve(2).line_set;
  lines.V段序V4乛画.assign(1100, {pt(1, 1), pt(2, 1), pt(3, 1), pt(4, 1)});
  // The list really holds the 1050 polylines it claims, so the cut to 1000 can only come from the
  // reported size.
  lines.polylines_used = 1050;
  Guarded<RegionPoint2[4]> polylines(1000);
  int counts[10];
  for (int& c : counts) c = 77;
  float colours[9][4];
  下上曲线画(&counts[0], nullptr, colours[0], &counts[1], nullptr, colours[1], &counts[2], nullptr, colours[2],
           &counts[3], nullptr, colours[3], &counts[4], nullptr, colours[4], &counts[5], nullptr, colours[5],
           &counts[6], nullptr, colours[6], &counts[7], polylines.data(), colours[7], &counts[8], nullptr,
           colours[8], &counts[9], nullptr);
  // The ten counts are four handle groups, one segment group, four polyline groups and the faces.
  // Curve 2 therefore has its polylines at index 5 + 2 = 7.
  EXPECT_EQ(counts[7], 1000);
  EXPECT_EQ(polylines[999][3].x, px_of(4, 1));
  EXPECT_TRUE(polylines.guards_intact());
  EXPECT_EQ(counts[0], -1);
}

// ---- Coloured points as triangles ---------------------------------------------------------

TEST_F(Handover, ColouredPointsBecomeTrianglesSizedByTheCurveSizing) {
  size_shared();
  画点G.rows_used = 1;
  画点G.rows[0] = {pt(2, 1), rgba(1, 1, 0, 0.25f)};
  Guarded<TriangleOut> tri(5);
  int count = 0;
  下上点厶画(&count, tri.data());
  // The point lands at 225, 62.5. With a half width of 3 and a height of 2 the corners are (222,
  // 60.5), (228, 60.5) and (225, 65.5).
  const float sx = px_of(2, 1);
  const float sy = py_of(1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(tri[0].corners[0].x, sx - 3.0f);
  EXPECT_EQ(tri[0].corners[0].y, sy - 2.0f);
  EXPECT_EQ(tri[0].corners[1].x, sx + 3.0f);
  EXPECT_EQ(tri[0].corners[2].x, sx);
  EXPECT_EQ(tri[0].corners[2].y, sy + 3.0f);
  EXPECT_EQ(tri[0].colour.y, 1.0f);
  // The stored alpha of 0.25 is replaced by 1.
  EXPECT_EQ(tri[0].colour.w, 1.0f);
  EXPECT_EQ(画点G.row_screen_points[0].x, sx);
  EXPECT_TRUE(tri.untouched_from(1));

  // The curve sizing also sets the triangle size, from 6 by 5 pixels to 10 by 7. Row 0 survives
  // the resize, so the second hand-over draws the same point.
  size_curves();
  下上点厶画(&count, tri.data());
  EXPECT_EQ(tri[0].corners[1].x - tri[0].corners[0].x, 10.0f);
  EXPECT_EQ(tri[0].corners[2].y - tri[0].corners[0].y, 7.0f);
  EXPECT_TRUE(tri.guards_intact());
}

// ---- Labels ----------------------------------------------------------------------------

class HintHandover : public OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    // A zero anchor counts as empty, so each test fills only the entries it needs, while next = 2
    // puts entries 0 and 1 in the count.
    hint_texts.anchors.assign(100, {pt(0, 0), pt(0, 0)});
    hint_texts.anchor_screen_points.resize(100);
    hint_texts.texts.resize(100);
    hint_texts.next = 2;
  }
  Guarded<LabelOut> labels{100};
  Guarded<TextSlot> texts{100};
  int count = 77;
};

TEST_F(HintHandover, TextsAreCutAt63BytesAndAnchorsCopiedWhenAlready2D) {
  hint_texts.anchors[0] = {pt(20, 20, 3), rgba(1, 0.5f, 0)};
  hint_texts.texts[0] = std::string(70, 'h');
  hint_texts.texts[1] = "empty anchor";
  // The last argument of 1 means the anchors are already in region pixels: x, y and z are copied,
  // and 20 stays 20. With 0 they are projected, and z is not written.
  下上字画(&count, labels.data(), texts.data(), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(labels[0].x, 20.0f);
  EXPECT_EQ(labels[0].z, 3.0f);
  EXPECT_EQ(labels[0].g, 0.5f);
  EXPECT_EQ(labels[0].alpha, 1.0f);
  EXPECT_EQ(std::string(texts[0].text), std::string(63, 'h'));
  // The empty anchor: x and y blanked, its text slot left alone.
  EXPECT_EQ(labels[1].x, 0.0f);
  EXPECT_TRUE(labels.float_untouched(labels[1].r));
  EXPECT_TRUE(texts.untouched_from(1));
  EXPECT_TRUE(labels.guards_intact());
}

TEST_F(HintHandover, ProjectedAnchorsNeedAView) {
  hint_texts.anchors[0] = {pt(2, 1, 3), rgba(1, 0.5f, 0)};
  hint_texts.texts[0] = U8("拖动手柄");
  下上字画(&count, labels.data(), texts.data(), 0);
  EXPECT_EQ(labels[0].x, px_of(2, 1));
  EXPECT_EQ(labels[0].y, py_of(1));
  EXPECT_TRUE(labels.float_untouched(labels[0].z));
  EXPECT_EQ(std::string(texts[0].text), U8("拖动手柄"));
  // Only the projecting mode depends on the cached view. Without one it hands back -1, while the
  // copying mode still reports both entries.
  context_cache = ContextCache{};
  下上字画(&count, labels.data(), texts.data(), 0);
  EXPECT_EQ(count, -1);
  下上字画(&count, labels.data(), texts.data(), 1);
  EXPECT_EQ(count, 2);
}

TEST_F(Handover, NumberLabelsAndMarkersThatNothingFillsHandBackMinusOne) {
  Guarded<LabelOut> labels(50);
  int count = 77;
  下上数画(&count, labels.data(), 1);
  EXPECT_EQ(count, -1);
  // Set back to 77 because the call before has already left -1 here, which would hide a marker
  // export that writes nothing.
  count = 77;
  下上丅画db(&count, labels.data());
  EXPECT_EQ(count, -1);
  EXPECT_TRUE(labels.untouched_from(0));
}

TEST_F(Handover, NumberLabelsProjectOnlyWhenAskedTo) {
  number_labels.rows = {{pt(2, 1, 5), rgba(0, 1, 0)}};
  number_labels.used = 1;
  Guarded<LabelOut> labels(1);
  int count = 77;
  // The flag has the opposite sense to the one of the hint texts: here 0 copies the anchor as it
  // is and 1 projects it.
  下上数画(&count, labels.data(), 0);
  EXPECT_EQ(labels[0].x, 2.0f);
  EXPECT_EQ(labels[0].z, 5.0f);
  下上数画(&count, labels.data(), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(labels[0].x, px_of(2, 1));
  EXPECT_EQ(labels[0].g, 1.0f);
  EXPECT_TRUE(labels.guards_intact());
}

TEST_F(Handover, DebugMarkersSegmentsAndPolylines) {
  // The sizing has to come first, since it gives the three lists the rows that are indexed below.
  size_debug();
  VV丅画G.used = 1;
  VV丅画G.rows[0] = {pt(2, 1), rgba(1, 0, 0)};
  V段序V3一一画dbG.used = 1;
  V段序V3一一画dbG.rows[0] = {pt(0, 0), pt(2, 1), rgba(0, 0, 1)};
  polylines_db.used = 1;
  polylines_db.rows[0] = {pt(0, 0), pt(1, 0), pt(1, 1), pt(0, 1), rgba(0, 1, 0)};
  Guarded<LabelOut> markers(50);
  Guarded<RegionSlot4[3]> segments(30);
  Guarded<RegionSlot4[5]> polylines(30);
  int counts[3];
  下上丅画db(&counts[0], markers.data());
  下上一一画db(&counts[1], segments.data());
  下上乛画db(&counts[2], polylines.data());
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(markers[0].x, px_of(2, 1));
  EXPECT_EQ(markers[0].r, 1.0f);
  // The markers also keep their pixel position in a list of their own, apart from the caller's
  // array.
  EXPECT_EQ(marker_screen_points[0].y, py_of(1));
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(segments[0][1].x, px_of(2, 1));
  EXPECT_EQ(segments[0][2].z, 1.0f);
  EXPECT_EQ(segments[0][2].w, 1.0f);
  EXPECT_EQ(counts[2], 1);
  EXPECT_EQ(polylines[0][2].y, py_of(1));
  EXPECT_EQ(polylines[0][4].y, 1.0f);
  EXPECT_TRUE(markers.untouched_from(1));
  EXPECT_TRUE(segments.untouched_from(1));
  EXPECT_TRUE(polylines.untouched_from(1));
}

// ---- The curve overlays after they were disabled ------------------------------------------------

TEST_F(Handover, DisabledCurveOverlaysHandBackMinusOneEverywhere) {
  size_shared();
  size_curves();
  for (int k = 0; k < 4; ++k) {
    overlay_curve(k).handle_set.used = 3;
    overlay_curve(k).line_set.polylines_used = 3;
  }
  画线G.segments_used = 2;
  画厶囗G.used = 1;
  {
    // The capture lives only in this block, so the line printed while disabling stays out of the
    // test log and normal output is back before the checks.
    test_support::ConsoleCapture quiet;
    〇画艹dr();
  }
  int counts[10];
  for (int& c : counts) c = 77;
  float colours[9][4];
  Guarded<RegionPoint2> handles(300);
  Guarded<RegionPoint2[2]> segments(10);
  Guarded<RegionPoint2[4]> polylines(1000);
  Guarded<RegionSlot4[5]> faces(5);
  // One handle array serves four groups and one polyline array serves another four. That works
  // because disabled groups write no entries, and a write by any of them would show in the shared
  // guard bytes.
  下上曲线画(&counts[0], handles.data(), colours[0], &counts[1], handles.data(), colours[1], &counts[2],
           handles.data(), colours[2], &counts[3], handles.data(), colours[3], &counts[4], segments.data(),
           colours[4], &counts[5], polylines.data(), colours[5], &counts[6], polylines.data(), colours[6],
           &counts[7], polylines.data(), colours[7], &counts[8], polylines.data(), colours[8], &counts[9],
           faces.data());
  for (int c : counts) EXPECT_EQ(c, -1);
  EXPECT_TRUE(handles.untouched_from(0));
  EXPECT_TRUE(polylines.untouched_from(0));
  EXPECT_TRUE(faces.untouched_from(0));
}

}  // namespace
}  // namespace overlay_test
