// The handle tool's step as one event after another: which result slots
// each kind of event writes, what the cancel and the middle-button
// pass-through clear and keep, W in both tools, another file, missing
// settings, no 3D view, no event, and the event of the context's window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "tests/handle/handle_arc_drag.h"

namespace handle_test {
namespace {

// An arc edit on the L with its first redraw, hovered over arc 1's handle.
class HandleStep : public HandleArcDrag {
 protected:
  void start_l_edit() {
    mo_ = make_shape(l_shape(), identity_mat());
    start_edit(mo_, 2);
  }
  void hover_arc(int k) {
    const std::array<int, 2> at = handle_pixel(k);
    ev().move(at[0], at[1]);
    ev().redraw();
  }
  void grab_arc(int k) {
    hover_arc(k);
    ev().press(LEFTMOUSE);
    ev().redraw();
  }
  MeshObject mo_;
};

// ---- Cancel -------------------------------------------------------------------------------

bool same_rows(const std::vector<draw_row>& a, const std::vector<draw_row>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (std::size_t j = 0; j < a[i].size(); ++j) {
      const 卍Vector &p = a[i][j], &q = b[i][j];
      if (p.x != q.x || p.y != q.y || p.z != q.z || p.w != q.w) return false;
    }
  }
  return true;
}

struct CancelCase {
  const char* name;
  short type;
  short val;
  bool cancels;
};

class HandleCancel : public HandleStep, public ::testing::WithParamInterface<CancelCase> {};

// ESC and the right button cancel on their press only: the entries the tool
// drew are zeroed, every count stays, the arc records, the faces and the
// hint texts stay, the tool state is not reset and no redraw is asked for.
TEST_P(HandleCancel, PressZeroesTheToolsEntriesAndEndsTheTool) {
  const CancelCase& c = GetParam();
  start_l_edit();
  grab_arc(1);
  // Tangent segments as the curve tool's tangent handles leave them.
  int sizes[3];
  Δ定义画数db(&sizes[0], &sizes[1], &sizes[2]);
  V段序V3一一画dbG.rows[0] = {{1, 2, 0, 0}, {3, 4, 0, 0}, {0, 1, 1, 1}};
  V段序V3一一画dbG.used = 1;
  const int rows_used = 画点G.rows_used, hint_next = hint_texts.next, faces_used = 画厶囗G.used;
  const std::vector<draw_row> faces = 画厶囗G.entries;
  const 卍Vector handle = 圆1.handle_set.points[0];
  const std::string hint = hint_texts.texts[0];
  const HandleToolState state = handle_tool_state;
  ev().take_redraw_tag();

  ev().set_event(c.type, c.val);
  const StepSlots s = ev().step();
  if (!c.cancels) {
    expect_slots(s, th::slots(1, 0, 0, 1, kUnwritten));
    return;
  }
  expect_slots(s, th::slots(kUnwritten, kUnwritten, kUnwritten, kUnwritten, 1));
  EXPECT_FALSE(ev().take_redraw_tag());
  // Zeroed: the marker with its screen copy, the hint anchor, the segments'
  // ends (their colour stays).
  for (int j = 0; j < 2; ++j) expect_d3(d3c(画点G.rows[0][std::size_t(j)]), {}, 0.0, "marker");
  expect_d3(d3c(画点G.row_screen_points[0]), {}, 0.0, "marker on the screen");
  expect_d3(d3c(hint_texts.anchors[0][0]), {}, 0.0, "hint anchor");
  expect_d3(d3c(V段序V3一一画dbG.rows[0][0]), {}, 0.0, "segment end");
  expect_d3(d3c(V段序V3一一画dbG.rows[0][1]), {}, 0.0, "segment end");
  EXPECT_EQ(V段序V3一一画dbG.rows[0][2].z, 1.0f);
  // Kept.
  EXPECT_EQ(画点G.rows_used, rows_used);
  EXPECT_EQ(hint_texts.next, hint_next);
  EXPECT_EQ(V段序V3一一画dbG.used, 1);
  EXPECT_EQ(画厶囗G.used, faces_used);
  EXPECT_TRUE(same_rows(画厶囗G.entries, faces));
  expect_d3(d3c(圆1.handle_set.points[0]), d3c(handle), 0.0, "arc handle");
  EXPECT_EQ(hint_texts.texts[0], hint);
  EXPECT_EQ(handle_tool_state.grabbed_index, state.grabbed_index);
  EXPECT_EQ(handle_tool_state.is_dragging, state.is_dragging);
  EXPECT_EQ(handle_tool_state.current_path, 1);
}

INSTANTIATE_TEST_SUITE_P(Events, HandleCancel,
                         ::testing::Values(CancelCase{"EscPress", ESCKEY, KM_PRESS, true},
                                           CancelCase{"RightPress", RIGHTMOUSE, KM_PRESS, true},
                                           CancelCase{"EscRelease", ESCKEY, KM_RELEASE, false},
                                           CancelCase{"RightRelease", RIGHTMOUSE, KM_RELEASE, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cancel in the curve tool also zeroes the curves' handles and arrows.
TEST_F(HandleStep, CancelZeroesTheCurvesHandlesAndArrows) {
  MeshObject mo = make_shape(l_shape(), identity_mat());
  ev().size_curve_tool();
  ASSERT_EQ(start_curves(mo), 1);
  ev().redraw();
  const int used = curve_block_0.handle_set.used, arrows = curve_block_0.line_set.polylines_used;
  ASSERT_GT(used, 2);
  ev().set_event(ESCKEY, KM_PRESS);
  expect_slots(ev().step(), th::slots(kUnwritten, kUnwritten, kUnwritten, kUnwritten, 1));
  for (int k = 0; k < 2; ++k) {
    const 卍贝兹2次& curve = overlay_curve(k);
    for (int i = 0; i < curve.handle_set.used; ++i) {
      expect_d3(d3c(curve.handle_set.points[std::size_t(i)]), {}, 0.0, "handle");
      expect_d3(d3c(curve.handle_set.projected_points[std::size_t(i)]), {}, 0.0, "drawn handle");
    }
    for (int i = 0; i < curve.line_set.polylines_used; ++i) {
      for (int j = 0; j < 4; ++j) expect_d3(d3c(curve.line_set.V段序V4乛画[std::size_t(i)][std::size_t(j)]), {}, 0.0, "arrow");
    }
  }
  EXPECT_EQ(curve_block_0.handle_set.used, used);
  EXPECT_EQ(curve_block_0.line_set.polylines_used, arrows);
}

// ---- Middle button, W ------------------------------------------------------------------------

// A middle press during a drag drops the hover and the grab but not the
// drag flag: the following moves run the drag branch without moving
// anything until the left button comes up.
TEST_F(HandleStep, MiddlePressDuringADragDropsTheGrab) {
  start_l_edit();
  grab_arc(1);
  const D3 middle = d3c(圆1.middle_point);
  ev().take_redraw_tag();
  expect_slots(ev().press(MIDDLEMOUSE), th::slots(kUnwritten, 0, 1, kUnwritten, kUnwritten));
  EXPECT_TRUE(handle_tool_state.mmb_passthrough);
  EXPECT_TRUE(handle_tool_state.is_dragging);
  EXPECT_EQ(handle_tool_state.grabbed_index, -1);
  EXPECT_EQ(handle_tool_state.hovered_index, -1);
  EXPECT_EQ(handle_tool_state.grabbed_tangent, -1);
  EXPECT_TRUE(ev().take_redraw_tag());
  expect_d3(d3c(画点G.rows[0][0]), {}, 0.0, "the marker is cleared");

  const std::array<int, 2> at = handle_pixel(1);
  expect_slots(ev().move(at[0] + 30, at[1] + 20), th::slots(1, 0, 0, 1, kUnwritten));
  expect_d3(d3c(圆1.middle_point), middle, 0.0, "nothing moves");
  expect_slots(ev().release(LEFTMOUSE), th::slots(0, 0, 0, 0, kUnwritten));
}

// After a middle press during a drag, hovering a handle ends the drag flag:
// that step is an ordinary hover without a drag branch, and a left press
// there grabs the handle anew.
TEST_F(HandleStep, HoverAfterAMiddlePressDuringADragEndsTheDrag) {
  start_l_edit();
  grab_arc(1);
  ev().press(MIDDLEMOUSE);
  ASSERT_TRUE(handle_tool_state.is_dragging);
  ev().redraw();
  const std::array<int, 2> at = handle_pixel(1);
  expect_slots(ev().move(at[0], at[1]), th::slots(0, 0, 0, kUnwritten, kUnwritten));
  EXPECT_FALSE(handle_tool_state.is_dragging);
  EXPECT_EQ(handle_tool_state.hovered_index, 0);
  EXPECT_EQ(handle_tool_state.current_path, 1);
  EXPECT_EQ(handle_tool_state.grabbed_index, -1);
  expect_slots(ev().press(LEFTMOUSE), th::slots(1, 0, 0, 1, kUnwritten));
  EXPECT_EQ(handle_tool_state.grabbed_index, 0);
  expect_slots(ev().release(LEFTMOUSE), th::slots(0, 0, 0, 0, kUnwritten));
}

// W in the arc tool: the press returns at once with the tangent mode on
// (the slot keeps saying so), but hover, grab and drag go on as without it.
TEST_F(HandleStep, WDoesNotLockTheArcTool) {
  start_l_edit();
  ev().take_redraw_tag();
  ev().set_event(WKEY, KM_PRESS);
  expect_slots(ev().step(), th::slots(kUnwritten, 1, 0, kUnwritten, 0));
  EXPECT_FALSE(ev().take_redraw_tag());
  EXPECT_TRUE(handle_tool_state.tangent_mode);

  const D3 before = d3c(圆1.middle_point);
  const std::vector<PixelStep> steps = travel_steps(1, {{5, 0}, {12, 0}});
  const D3 after = drag(1, {0, 0}, steps, 1e-5, 1);
  EXPECT_GT(dlen(after - before), 1.0);
  // The W release is an ordinary step.
  ev().set_event(WKEY, KM_RELEASE);
  EXPECT_EQ(ev().step()[Slot::pass_through], 0);
}

// W in the curve tool: pressed and released with no curve point hovered it
// ends the tangent mode again, so that the curve handles can be hovered.
TEST_F(HandleStep, WReleasedOverNoCurvePointLeavesTheTangentMode) {
  MeshObject mo = make_shape(l_shape(), identity_mat());
  ev().size_curve_tool();
  ASSERT_EQ(start_curves(mo), 1);
  ev().redraw();
  ev().move(5, 5);
  ev().set_event(WKEY, KM_PRESS);
  expect_slots(ev().step(), th::slots(kUnwritten, 1, 0, kUnwritten, 0));
  ev().set_event(WKEY, KM_RELEASE);
  expect_slots(ev().step(), th::slots(0, 0, 0, kUnwritten, kUnwritten));
  const demo::RegionPoint2 node = ev().drawn().curve_handles[0][1];
  ev().move(int(std::lround(node.x)), int(std::lround(node.y)));
  EXPECT_EQ(handle_tool_state.hovered_index, 1);
  EXPECT_EQ(handle_tool_state.current_path, 0);
}

// W pressed and released over a curve point: which tangent handles its
// place on the curve gives, the tangent mode on and the hover marker gone.
TEST_F(HandleStep, WReleasedOverACurvePointShowsItsCase) {
  MeshObject mo = make_shape(l_shape(), identity_mat());
  ev().size_curve_tool();
  ASSERT_EQ(start_curves(mo), 1);
  ev().redraw();
  const int last = curve_block_0.handle_set.used - 1;
  for (const auto& [node, tangent_case] : std::vector<std::pair<int, int>>{{0, 1}, {last, 2}, {1, 0}}) {
    SCOPED_TRACE(node);
    ev().press(MIDDLEMOUSE);  // out of the tangent mode
    const demo::RegionPoint2 at = ev().drawn().curve_handles[0][std::size_t(node)];
    ev().move(int(std::lround(at.x)), int(std::lround(at.y)));
    ev().move(int(std::lround(at.x)), int(std::lround(at.y)));
    ASSERT_EQ(handle_tool_state.hovered_index, node);
    ev().set_event(WKEY, KM_PRESS);
    ev().step();
    ev().set_event(WKEY, KM_RELEASE);
    expect_slots(ev().step(), th::slots(0, 1, 0, kUnwritten, kUnwritten));
    EXPECT_EQ(handle_tool_state.tangent_case, tangent_case);
    EXPECT_TRUE(handle_tool_state.tangent_handles_shown);
    expect_d3(d3c(画点G.rows[0][0]), {}, 0.0, "the hover marker is emptied");
    ev().redraw();
  }
}

// ---- The file, the settings, the view, the event ------------------------------------------------

// Another Main in the context: the cache follows it and the tool ends; the
// drag state is left for the next start to reset.
TEST_F(HandleStep, AnotherFileEndsTheTool) {
  start_l_edit();
  grab_arc(1);
  th::Rec other_main = host_.make_main();
  th::Rec other = host_.make_context({.window = view_.window, .screen = view_.screen, .main = other_main, .scene = scene_});
  th::EventDriver in_other(host_, other, view_.window, view_.region);
  in_other.set_event(th::kMOUSEMOVE, th::kKM_NOTHING, 10, 10);
  expect_slots(in_other.step(), th::slots(kUnwritten, kUnwritten, kUnwritten, kUnwritten, 1));
  EXPECT_EQ(context_cache.main, other_main.as<Main>());
  EXPECT_TRUE(handle_tool_state.is_dragging);
  EXPECT_EQ(handle_tool_state.grabbed_index, 0);
  EXPECT_EQ(handle_tool_state.tool_mode, path_tool_arcs);
}

// No settings group: every step ends the tool with dragging 0 and leaves
// the cursor alone.
TEST_F(HandleStep, MissingSettingsGroupEndsTheTool) {
  start_l_edit();
  hover_arc(1);
  const int mx = mouse_region_px[0], my = mouse_region_px[1];
  scene_.set_ptr(L::kID_properties, nullptr);
  test_support::ConsoleCapture console;
  for (const short type : {th::kMOUSEMOVE, LEFTMOUSE, ESCKEY}) {
    ev().set_event(type, KM_PRESS, 3, 3);
    expect_slots(ev().step(), th::slots(0, kUnwritten, kUnwritten, kUnwritten, 1));
  }
  EXPECT_EQ(mouse_region_px[0], mx);
  EXPECT_EQ(mouse_region_px[1], my);
  EXPECT_NE(console.out().find("ppTarnixS"), std::string::npos);
}

// No 3D view (none yet, or a file loaded without one): the event is still
// decoded, but there is no cursor to hover or drag with.
TEST_F(HandleStep, WithoutA3DViewEventsAreDecodedAndNothingIsHovered) {
  start_l_edit();
  context_cache.view3d_region = nullptr;
  context_cache.rv3d = nullptr;
  const std::array<int, 2> at = handle_pixel(1);
  expect_slots(ev().move(at[0], at[1]), th::slots(0, 0, 0, kUnwritten, kUnwritten));
  expect_slots(ev().press(LEFTMOUSE), th::slots(0, 0, 0, kUnwritten, kUnwritten));
  EXPECT_EQ(handle_tool_state.hovered_index, -1);
  EXPECT_EQ(handle_tool_state.grabbed_index, -1);
  ev().set_event(WKEY, KM_PRESS);
  expect_slots(ev().step(), th::slots(kUnwritten, 1, 0, kUnwritten, 0));
  expect_slots(ev().press(MIDDLEMOUSE), th::slots(kUnwritten, 0, 1, kUnwritten, kUnwritten));
  expect_slots(ev().press(ESCKEY), th::slots(kUnwritten, kUnwritten, kUnwritten, kUnwritten, 1));

  // A file loaded in a screen without a 3D view: the refresh clears them.
  th::Rec main2 = host_.make_main();
  th::Rec no_view = host_.make_context({.window = view_.window, .screen = host_.make_screen("Empty"), .main = main2,
                                        .scene = scene_});
  th::EventDriver in_new(host_, no_view, view_.window, view_.region);
  in_new.step();
  EXPECT_EQ(context_cache.view3d_region, nullptr);
  expect_slots(in_new.move(at[0], at[1]), th::slots(0, 0, 0, kUnwritten, kUnwritten));
}

// A window without an event state: the step does nothing, writes no slot.
TEST_F(HandleStep, NoEventStateWritesNoSlot) {
  start_l_edit();
  view_.window.set_ptr(L::kwmWindow_eventstate, nullptr);
  expect_slots(ev().step(), th::slots(kUnwritten, kUnwritten, kUnwritten, kUnwritten, kUnwritten));
}

// With two windows the event is that of the window the context names, not
// the one the cache holds.
TEST_F(HandleStep, TheEventComesFromTheContextsWindow) {
  start_l_edit();
  ASSERT_EQ(context_cache.window, view_.window.as<wmWindow>());
  th::Rec second = host_.make_window("View Layer");
  th::Rec ctx2 = host_.make_context({.window = second, .screen = view_.screen, .main = main_, .scene = scene_});
  th::EventDriver in_second(host_, ctx2, second, view_.region);
  ev().set_event(th::kMOUSEMOVE, th::kKM_NOTHING, 1, 1);
  const std::array<int, 2> at = handle_pixel(1);
  in_second.move(at[0], at[1]);
  EXPECT_EQ(handle_tool_state.hovered_index, 0);
  EXPECT_EQ(handle_tool_state.current_path, 1);
  EXPECT_EQ(mouse_region_px[0], at[0]);
}

}  // namespace
}  // namespace handle_test
