// The tangent handles' states between the drags: a hover without a press,
// a second W release, the hover lost and the handles built again, a middle
// press and a cancel during a drag, W during a node drag, W released over
// a node of a path not loaded yet, the next start after an apply; and what
// the handles do where the overlays or the node give them nothing to work
// with: a handle vector of zero length, lists the sizing exports have not
// sized, handles no redraw has drawn yet, handles at world x = 0 or y = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/handle/handle_tangent_drag.h"

namespace handle_test {
namespace {

const std::vector<AlongAcross> kOutAndBack = {{8, 0}, {16, 2}, {-60, 0}, {-70, 0}};

class HandleTangent : public HandleTangentDrag {
 protected:
  // The L in the close top view, started, handles of node 1 of path 1
  // shown.
  std::array<TangentModel, 2> start_l_and_show(int j = 1) {
    make_view_file(close_top_view());
    mo_ = make_curve_shape(l_shape(), identity_mat(), false, 0);
    start_curve_edit(mo_, 2);
    return show_tangents(1, j);
  }
  // Hovers handle i at its drawn pixel and presses the left button there.
  void grab(int i) {
    const std::array<int, 2> at = row_pixel(i);
    ev().move(at[0], at[1]);
    ev().redraw();
    ev().press(LEFTMOUSE);
    ASSERT_TRUE(handle_tool_state.is_dragging);
    ASSERT_EQ(handle_tool_state.grabbed_tangent, i);
  }

  // A straight grid row of seven vertices along world x from the origin
  // (the object moved so that its first vertex is at x = y = 0), seen from
  // above with the origin at pixel (50, 25): every node and every handle
  // vector has y = 0. Result: the end node at the origin.
  int start_straight_row() {
    make_view_file(close_top_view_at(-0.5f, -0.5f));
    const th::MeshDesc d = th::grid_desc(kEditNx, kEditNx);
    Mat m = identity_mat();
    m[12] = -1.0f;
    m[13] = -4.0f;
    m_ = m;
    mo_ = make(d, edit_row(4, 1, 7), m);
    start_curve_edit(mo_, 1);
    const int last = curve_block_0.isize - 1;
    const int j = curve_block_0.nodes[0].position.x == 0.0f ? 0 : last;
    EXPECT_EQ(curve_block_0.nodes[j].position.x, 0.0f);
    EXPECT_EQ(curve_block_0.nodes[j].position.y, 0.0f);
    return j;
  }

  // Moves the mouse from the drawn pixel of the grabbed handle i by the
  // given pixels along its line.
  void slide(int i, const TangentModel& m, double along) {
    const std::array<int, 2> at = row_pixel(i);
    const PixelStep s = handle_steps(m, {{along, 0}})[0];
    ev().move(at[0] + s.dx, at[1] + s.dy);
  }

  MeshObject mo_;
};

// A second W release while the handles are shown builds nothing (the
// dragged handle stays where it is) and tags the view for redraw.
TEST_F(HandleTangent, ASecondWReleaseBuildsNothingAndTagsARedraw) {
  const std::array<TangentModel, 2> m = start_l_and_show();
  const double w = drag_tangent(mo_, 1, 1, 2, handle_steps(m[1], {{9, 0}}));
  const 卍Vector handle = 画点G.rows[2][0];
  ev().take_redraw_tag();
  expect_slots(ev().press(WKEY), th::slots(kUnwritten, 1, 0, kUnwritten, 0));
  expect_slots(ev().release(WKEY), th::slots(0, 1, 0, kUnwritten, kUnwritten));
  EXPECT_TRUE(ev().take_redraw_tag());
  expect_d3(d3c(画点G.rows[2][0]), d3c(handle), 0.0, "the dragged handle");
  EXPECT_EQ(curve_block_1.nodes[1].out_weight, float(w));
}

// The hover lost after a middle press: the handles and their segments are
// gone, the tangent mode is off and the curve points are hovered again; W
// over the dragged node shows its handle where the drag left it.
TEST_F(HandleTangent, HoverLostHidesTheHandlesAndTheFactorStaysInTheNode) {
  const std::array<TangentModel, 2> m = start_l_and_show();
  const double w = drag_tangent(mo_, 1, 1, 2, handle_steps(m[1], {{12, 0}}));
  ASSERT_GT(w, 1.2);
  expect_slots(ev().press(MIDDLEMOUSE), th::slots(kUnwritten, 0, 1, kUnwritten, kUnwritten));
  ev().take_redraw_tag();
  expect_slots(ev().move(2, 95), th::slots(0, 0, 0, kUnwritten, kUnwritten));
  EXPECT_TRUE(ev().take_redraw_tag());
  EXPECT_EQ(handle_tool_state.last_hovered_index, -1);
  EXPECT_FALSE(handle_tool_state.tangent_mode);
  EXPECT_FALSE(handle_tool_state.tangent_handles_shown);
  EXPECT_EQ(handle_tool_state.grabbed_tangent, -1);
  for (int i = 0; i < 3; ++i) expect_d3(d3c(画点G.rows[std::size_t(i)][0]), {}, 0.0, "row " + std::to_string(i));
  for (int e = 0; e < 2; ++e) {
    expect_d3(d3c(V段序V3一一画dbG.rows[std::size_t(e)][0]), {}, 0.0, "segment");
    expect_d3(d3c(V段序V3一一画dbG.rows[std::size_t(e)][1]), {}, 0.0, "segment");
  }
  ev().redraw();
  EXPECT_EQ(ev().drawn().rows[2].corners[0].x, 0.0f) << "handed over blank";

  show_tangents(1, 1);
  EXPECT_EQ(curve_block_1.nodes[1].out_weight, float(w));
  expect_d3(d3c(画点G.rows[2][0]), m[1].at(w), 2e-5, "the handle at the dragged factor");
}

// A middle press during a tangent drag takes the handles away: the drag
// branch goes on until the release without changing the factor.
TEST_F(HandleTangent, MiddlePressDuringATangentDragLeavesTheFactor) {
  const std::array<TangentModel, 2> m = start_l_and_show();
  grab(1);
  const std::array<int, 2> at = row_pixel(1);
  slide(1, m[0], -6);
  const float w = curve_block_1.nodes[1].in_weight;
  ASSERT_NE(w, 1.0f);
  expect_slots(ev().press(MIDDLEMOUSE), th::slots(kUnwritten, 0, 1, kUnwritten, kUnwritten));
  EXPECT_EQ(handle_tool_state.hovered_index, -1);
  EXPECT_EQ(handle_tool_state.grabbed_tangent, -1);
  EXPECT_TRUE(handle_tool_state.is_dragging);
  expect_slots(ev().move(at[0] - 20, at[1]), th::slots(1, 0, 0, 1, kUnwritten));
  EXPECT_EQ(curve_block_1.nodes[1].in_weight, w);
  expect_d3(d3c(画点G.rows[1][0]), {}, 0.0, "the row stays cleared");
  expect_slots(ev().release(LEFTMOUSE), th::slots(0, 0, 0, 0, kUnwritten));
  EXPECT_EQ(curve_block_1.nodes[1].in_weight, w);
}

// ESC during a tangent drag: the tool ends with the overlays cleared; the
// node keeps the factor it has, the tangent state is left as it is.
TEST_F(HandleTangent, CancelDuringATangentDragKeepsTheFactor) {
  const std::array<TangentModel, 2> m = start_l_and_show();
  grab(2);
  slide(2, m[1], 9);
  const float w = curve_block_1.nodes[1].out_weight;
  ASSERT_GT(w, 1.0f);
  expect_slots(ev().press(ESCKEY), th::slots(kUnwritten, kUnwritten, kUnwritten, kUnwritten, 1));
  EXPECT_EQ(curve_block_1.nodes[1].out_weight, w);
  EXPECT_TRUE(handle_tool_state.tangent_handles_shown);
  EXPECT_TRUE(handle_tool_state.tangent_mode);
  for (int i = 1; i < 3; ++i) expect_d3(d3c(画点G.rows[std::size_t(i)][0]), {}, 0.0, "row " + std::to_string(i));
  for (int e = 0; e < 2; ++e) expect_d3(d3c(V段序V3一一画dbG.rows[std::size_t(e)][1]), {}, 0.0, "segment");
}

// W pressed over a node of path 0, the middle button pressed and released
// while W is held, W released over a node of path 1, which that event
// hovers first: the handles shown are those of path 1's node, they stay
// through the next event (which finds path 1 loaded) and can be grabbed
// and dragged.
struct ViewCase {
  const char* name;
  th::View3DDesc (*view)();
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class WReleaseOverAnotherPath : public HandleTangent, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(WReleaseOverAnotherPath, ShowsThatNodesHandlesWhichCanBeGrabbed) {
  make_view_file(GetParam().view());
  mo_ = make_curve_shape(l_shape(), identity_mat(), false, 0);
  start_curve_edit(mo_, 2);
  const int j = 2;
  const std::array<int, 2> on0 = node_pixel(0, j), on1 = node_pixel(1, j);
  ev().move(on0[0], on0[1]);
  ev().move(on0[0], on0[1]);
  ASSERT_EQ(handle_tool_state.loaded_path, 0);
  ASSERT_EQ(current_curve, &curve_block_0);
  ev().redraw();
  ev().press(WKEY);
  ev().press(MIDDLEMOUSE);
  ev().release(MIDDLEMOUSE);
  ev().set_event(WKEY, KM_RELEASE, on1[0], on1[1]);
  expect_slots(ev().step(), th::slots(0, 1, 0, kUnwritten, kUnwritten));
  ASSERT_EQ(handle_tool_state.hovered_index, j);
  ASSERT_EQ(handle_tool_state.current_path, 1);
  EXPECT_EQ(current_curve, &curve_block_1);
  const CurveNode& node = curve_block_1.nodes[j];
  const std::array<TangentModel, 2> m = {tangent_model(node, 1), tangent_model(node, 2)};
  expect_tangents_built(1, j, m);

  expect_slots(ev().move(on1[0], on1[1]), th::slots(0, 1, 0, kUnwritten, kUnwritten));
  expect_tangents_built(1, j, m);
  ev().redraw();
  grab(2);
  slide(2, m[1], 9);
  EXPECT_GT(node.out_weight, 1.0f);
  ev().release(LEFTMOUSE);
  EXPECT_FALSE(handle_tool_state.is_dragging);
}

INSTANTIATE_TEST_SUITE_P(Views, WReleaseOverAnotherPath,
                         ::testing::Values(ViewCase{"TopView", close_top_view},
                                           ViewCase{"Perspective", perspective_view}),
                         [](const auto& info) { return std::string(info.param.name); });

// W pressed and released while a curve node is dragged: the node stops
// until the left button comes up (the release builds no handles), and
// from then on the curve points are hovered and grabbed again, in another
// path as in the same one. With W still held at the left release, its
// release shows the dragged node's handles.
struct WDuringDragCase {
  const char* name;
  bool w_up_before_the_release;
};
void PrintTo(const WDuringDragCase& c, std::ostream* os) { *os << c.name; }

class WDuringANodeDrag : public HandleTangent, public ::testing::WithParamInterface<WDuringDragCase> {};

TEST_P(WDuringANodeDrag, LeavesTheCurvePointsGrabbable) {
  make_view_file(close_top_view());
  mo_ = make_curve_shape(l_shape(), identity_mat(), false, 0);
  start_curve_edit(mo_, 2);
  const std::array<int, 2> at = node_pixel(1, 1);
  const std::array<int, 2> other = node_pixel(0, 2);
  ev().move(at[0], at[1]);
  ev().redraw();
  ev().press(LEFTMOUSE);
  ASSERT_EQ(handle_tool_state.grabbed_index, 1);
  ev().move(at[0] + 4, at[1] + 3);
  const D3 dragged = d3c(curve_block_1.nodes[1].position);
  ev().press(WKEY);
  expect_slots(ev().move(at[0] + 12, at[1] + 6), th::slots(1, 1, 0, 1, kUnwritten));
  if (GetParam().w_up_before_the_release) {
    expect_slots(ev().release(WKEY), th::slots(1, 1, 0, 1, kUnwritten));
    EXPECT_FALSE(handle_tool_state.tangent_handles_shown);
    ev().move(at[0] + 14, at[1] + 8);
  }
  expect_d3(d3c(curve_block_1.nodes[1].position), dragged, 0.0, "W stops the node");
  ev().release(LEFTMOUSE);
  expect_d3(d3c(curve_block_1.nodes[1].position), dragged, 0.0, "the node after the release");
  ev().redraw();

  if (!GetParam().w_up_before_the_release) {
    ev().set_event(WKEY, KM_RELEASE, other[0], other[1]);
    expect_slots(ev().step(), th::slots(0, 1, 0, kUnwritten, kUnwritten));
    EXPECT_TRUE(handle_tool_state.tangent_handles_shown);
    EXPECT_EQ(handle_tool_state.hovered_index, 1);
    EXPECT_EQ(handle_tool_state.current_path, 1);
    return;
  }
  for (const auto& [k, j] : std::vector<std::pair<int, int>>{{0, 2}, {1, 1}}) {
    SCOPED_TRACE("path " + std::to_string(k) + " node " + std::to_string(j));
    const std::array<int, 2> on = node_pixel(k, j);
    expect_slots(ev().move(on[0], on[1]), th::slots(0, 0, 0, kUnwritten, kUnwritten));
    EXPECT_EQ(handle_tool_state.hovered_index, j);
    EXPECT_EQ(handle_tool_state.current_path, k);
    ev().redraw();
    expect_slots(ev().press(LEFTMOUSE), th::slots(1, 0, 0, 1, kUnwritten));
    EXPECT_EQ(handle_tool_state.grabbed_index, j);
    const D3 grabbed = d3c(overlay_curve(k).nodes[j].position);
    ev().move(on[0] + 5, on[1] + 4);
    EXPECT_GT(dlen(d3c(overlay_curve(k).nodes[j].position) - grabbed), 0.0) << "the node follows the mouse";
    ev().release(LEFTMOUSE);
    ev().redraw();
  }
}

INSTANTIATE_TEST_SUITE_P(Sequences, WDuringANodeDrag,
                         ::testing::Values(WDuringDragCase{"WUpBeforeTheRelease", true},
                                           WDuringDragCase{"WHeldThroughTheRelease", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// After an apply, the next start of either tool hands no tangent segment
// of the edit before it over: a start clears them with the markers.
struct NextStartCase {
  const char* name;
  bool curves;
};
void PrintTo(const NextStartCase& c, std::ostream* os) { *os << c.name; }

class StartAfterATangentEdit : public HandleTangent, public ::testing::WithParamInterface<NextStartCase> {};

TEST_P(StartAfterATangentEdit, HandsNoTangentSegmentOver) {
  start_l_and_show();
  ASSERT_GE(ev().drawn().handle_segment_count, 2);
  for (std::size_t e = 0; e < 2; ++e) ASSERT_NE(ev().drawn().handle_segments[e].s[1].x, 0.0f) << "segment " << e;
  Δ应用曲线1块(nullptr, mo_.object(), 0, -1);
  if (GetParam().curves) {
    ASSERT_EQ(start_curves(mo_), 1);
  } else {
    ev().size_arc_tool();
    ASSERT_EQ(start(mo_, 0), 1);
  }
  for (std::size_t e = 0; e < 2; ++e) {
    expect_d3(d3c(V段序V3一一画dbG.rows[e][0]), {}, 0.0, "segment " + std::to_string(e));
    expect_d3(d3c(V段序V3一一画dbG.rows[e][1]), {}, 0.0, "segment " + std::to_string(e));
  }
  ev().redraw();
  for (std::size_t e = 0; e < 2; ++e) {
    for (std::size_t p = 0; p < 2; ++p) {
      EXPECT_EQ(ev().drawn().handle_segments[e].s[p].x, 0.0f) << "segment " << e << " handed over blank";
      EXPECT_EQ(ev().drawn().handle_segments[e].s[p].y, 0.0f) << "segment " << e << " handed over blank";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, StartAfterATangentEdit,
                         ::testing::Values(NextStartCase{"CurveStart", true}, NextStartCase{"ArcStart", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What the handles do without length, lists, a redraw, or off the axes ------------------

// A handle vector of length 0 (a curve of two nodes; a path whose vertices
// all lie on one point, so that its nodes coincide) gives the handle no
// direction: it sits on the node, its drag moves nothing and the factor
// stays as it was (0/0 otherwise), also through the next start and the
// apply.
struct ZeroHandleCase {
  const char* name;
  bool two_nodes;
};
void PrintTo(const ZeroHandleCase& c, std::ostream* os) { *os << c.name; }

class ZeroLengthHandle : public HandleTangent, public ::testing::WithParamInterface<ZeroHandleCase> {};

TEST_P(ZeroLengthHandle, KeepsItsFactor) {
  int k = 0, j = 0;
  if (GetParam().two_nodes) {
    // The second path is one edge long: a curve of two nodes, its last
    // node off the corner.
    make_view_file(close_top_view());
    const ShapeCase shape{"ShortL", {edit_row(1, 7, 1), edit_col(1, 1, 2)}, {0.8f, 0.0f}, false, false, -1, 2};
    mo_ = make_curve_shape(shape, identity_mat(), false, 0);
    start_curve_edit(mo_, 2);
    k = 1;
    j = 1;
    ASSERT_EQ(curve_block_1.isize, 2);
  } else {
    make_view_file(close_top_view());
    th::MeshDesc d = th::grid_desc(kEditNx, kEditNx);
    const std::vector<int> row = edit_row(4, 1, 7);
    for (int v : row) d.verts[std::size_t(v)] = {4.0f, 4.0f, 0.0f};
    mo_ = make(d, row, identity_mat());
    start_curve_edit(mo_, 1);
    // The nodes lie on one pixel, where the last one is found.
    j = curve_block_0.isize - 1;
    ASSERT_GE(j, 2);
  }
  const CurveNode& node = overlay_curve(k).nodes[j];
  ASSERT_EQ(vec_length(node.in_handle), 0.0f);
  show_tangents(k, j);
  EXPECT_EQ(handle_tool_state.tangent_lengths[0][1], 0.0f);
  expect_d3(d3c(画点G.rows[1][0]), d3c(node.position), 1e-5, "the handle on the node");
  grab(1);
  const std::array<int, 2> at = row_pixel(1);
  for (const PixelStep& s : std::vector<PixelStep>{{7, 0}, {-9, 3}, {0, 0}}) {
    ev().move(at[0] + s.dx, at[1] + s.dy);
    EXPECT_EQ(node.in_weight, 1.0f);
    expect_d3(d3c(画点G.rows[1][0]), d3c(node.position), 1e-5, "the handle stays");
  }
  ev().release(LEFTMOUSE);
  EXPECT_EQ(node.in_weight, 1.0f);

  // The next start keeps the node's factor; the apply writes finite
  // positions.
  ASSERT_EQ(start_curves(mo_, 2), 1);
  EXPECT_EQ(overlay_curve(k).nodes[j].in_weight, 1.0f);
  Δ应用曲线1块(nullptr, mo_.object(), 0, -1);
  for (const Co& p : positions(mo_)) EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
}

INSTANTIATE_TEST_SUITE_P(Handles, ZeroLengthHandle,
                         ::testing::Values(ZeroHandleCase{"TwoNodeCurve", true},
                                           ZeroHandleCase{"CoincidentNodes", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The segment list unsized (the debug sizing export not called): the
// handles are built and dragged, no segment is written. The point rows
// unsized too: nothing is built or hit.
TEST_F(HandleTangent, UnsizedListsTakeNothing) {
  make_view_file(close_top_view());
  mo_ = make_curve_shape(l_shape(), identity_mat(), false, 0);
  int a[7];
  定义曲线画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
  ASSERT_EQ(start_curves(mo_, 2), 1);
  paths_ = CollectedPaths::take(positions(mo_));
  ev().redraw();
  ASSERT_TRUE(V段序V3一一画dbG.rows.empty());
  const std::array<int, 2> node = node_pixel(1, 1);
  ev().move(node[0], node[1]);
  ev().redraw();
  ev().press(WKEY);
  ev().release(WKEY);
  EXPECT_TRUE(V段序V3一一画dbG.rows.empty());
  EXPECT_EQ(V段序V3一一画dbG.used, -1);
  ev().redraw();
  grab(2);
  slide(2, tangent_model(curve_block_1.nodes[1], 2), 8);
  EXPECT_GT(curve_block_1.nodes[1].out_weight, 1.0f);
  ev().release(LEFTMOUSE);

  ev().press(MIDDLEMOUSE);
  画点G = PointDrawSet{};
  ev().move(node[0], node[1]);
  ev().press(WKEY);
  ev().release(WKEY);
  EXPECT_TRUE(画点G.rows.empty());
  EXPECT_TRUE(handle_tool_state.tangent_handles_shown);
  ev().redraw();
  ev().press(LEFTMOUSE);
  EXPECT_FALSE(handle_tool_state.is_dragging);
  EXPECT_EQ(handle_tool_state.grabbed_tangent, -1);
}

// Before the first redraw after the build the handles have no screen
// position (0, 0): a cursor near the region's corner hits nothing; after
// the redraw it hits a handle where it is drawn.
TEST_F(HandleTangent, HandlesNotYetDrawnAreNotHit) {
  make_view_file(close_top_view());
  mo_ = make_curve_shape(l_shape(), identity_mat(), false, 0);
  start_curve_edit(mo_, 2);
  const std::array<int, 2> node = node_pixel(1, 1);
  ev().move(node[0], node[1]);
  ev().redraw();
  ev().press(WKEY);
  ev().release(WKEY);
  ASSERT_TRUE(handle_tool_state.tangent_handles_shown);
  ASSERT_EQ(画点G.row_screen_points[1].x, 0.0f);
  expect_slots(ev().move(1, 2), th::slots(0, 1, 0, kUnwritten, kUnwritten));
  EXPECT_EQ(handle_tool_state.grabbed_tangent, -1);
  expect_rgb_row(画点G.rows[1], colour_pale_blue);
  expect_slots(ev().press(LEFTMOUSE), th::slots(0, 1, 0, kUnwritten, kUnwritten));
  EXPECT_EQ(curve_block_1.nodes[1].in_weight, 1.0f);
  ev().release(LEFTMOUSE);
  ev().redraw();
  grab(1);
}

// A handle at world y = 0 is stored with y = 1e-5, also where its drag
// stops it at the fixed point; so the middle press clears it like any
// other and the redraw hands it over blank. The segment's ends keep the
// same rule.
TEST_F(HandleTangent, HandlesOnTheXAxisAreStoredWith1e5) {
  const int j = start_straight_row();
  const std::array<TangentModel, 2> m = show_tangents(0, j);
  const int i = j == 0 ? 2 : 1;
  const draw_row& row = 画点G.rows[std::size_t(i)];
  EXPECT_GT(row[0].x, 0.5f);
  EXPECT_EQ(row[0].y, 1e-5f);
  const draw_row& segment = V段序V3一一画dbG.rows[std::size_t(i - 1)];
  EXPECT_EQ(segment[0].x, 1e-5f);
  EXPECT_EQ(segment[0].y, 1e-5f);
  EXPECT_EQ(segment[1].y, 1e-5f);

  const TangentModel& t = m[std::size_t(i - 1)];
  drag_tangent(mo_, 0, j, i, handle_steps(t, kOutAndBack));
  EXPECT_EQ(stopped_events_, 2);
  // The release finds the handle 1e-5 off its fixed point.
  const CurveNode& node = curve_block_0.nodes[j];
  EXPECT_LT(i == 1 ? node.in_weight : node.out_weight, 1e-4f);
  EXPECT_EQ(row[0].y, 1e-5f);
  EXPECT_NEAR(row[0].x, t.h.x, 1e-6);
  ev().press(MIDDLEMOUSE);
  EXPECT_EQ(row[0].x, 0.0f);
  EXPECT_EQ(row[0].y, 0.0f);
  ev().redraw();
  EXPECT_EQ(ev().drawn().rows[std::size_t(i)].corners[2].x, 0.0f) << "handed over blank";
}

}  // namespace
}  // namespace handle_test
