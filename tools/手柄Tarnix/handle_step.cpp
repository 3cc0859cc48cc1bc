// Reads the bContext, the window's wmEvent, ARegion.winrct of the cached 3D
// view and the settings; writes only the 3D view's redraw tag.
#include "tools/手柄Tarnix/handle_step.h"

#include <cstddef>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/blender/dna/dna_constants.h"
#include "BlenderLib/blender/dna/dna_screen.h"
#include "KestoLib/画画/overlay_clear.h"
#include "KestoLib/画画/overlay_sets.h"
#include "KestoLib/画画/palette.h"
#include "tools/圆弧/tool_settings.h"
#include "tools/圆弧/tool_state.h"
#include "tools/手柄Tarnix/arc_drag.h"
#include "tools/手柄Tarnix/curve_drag.h"
#include "tools/手柄Tarnix/cursor_view.h"
#include "tools/手柄Tarnix/handle_state.h"
#include "tools/手柄Tarnix/hit_test.h"
#include "tools/手柄Tarnix/path_pointers.h"
#include "tools/手柄Tarnix/tangent_handles.h"

namespace {

// The tangent mode belongs to the curve tool: the arc tool's hover, grab and
// drag go on as if it were off, so that W cannot lock them.
bool tangent_mode_applies() {
  const HandleToolState& st = handle_tool_state;
  return st.tangent_mode && st.tool_mode != path_tool_arcs;
}

// Rows 1 and 2 of 画点G (the tangent handles) back in their own colours.
void recolour_tangent_rows() {
  const 卍Vector* colours[2] = {&colour_pale_blue, &colour_cyan};
  for (std::size_t r = 1; r <= 2; ++r) {
    if (r >= 画点G.rows.size() || 画点G.rows[r].size() < 2) continue;
    卍Vector& c = 画点G.rows[r][1];
    c.x = colours[r - 1]->x;
    c.y = colours[r - 1]->y;
    c.z = colours[r - 1]->z;
  }
}

void cancel(const HandleStepSlots& slots) {
  *slots.finished = 1;
  overlay_clear_handle_tool_cancel();
}

void pass_middle_button(bContext* C, const HandleStepSlots& slots) {
  HandleToolState& st = handle_tool_state;
  st.mmb_passthrough = true;
  *slots.pass_through = 1;
  overlay_clear_handle_marks();
  st.tangent_handles_shown = false;
  *slots.tangent_mode = 0;
  st.tangent_mode = false;
  st.hovered_index = -1;
  st.grabbed_index = -1;
  st.grabbed_tangent = -1;
  tag_view3d_redraw(C);
}

// Hover and grab while no ordinary handle is held, and what follows a hover.
void hover_and_grab(bContext* C, bool tangent) {
  HandleToolState& st = handle_tool_state;
  const bool curves = st.tool_mode == path_tool_curves;
  if (!tangent) {
    st.hovered_index = -1;
  } else {
    recolour_tangent_rows();
    if (!st.is_dragging) st.grabbed_tangent = -1;
  }
  hit_test_paths(tangent);
  if (st.grabbed_index == -1 && curves && st.hovered_index != -1 && st.tangent_handles_shown && st.tangent_mode) {
    tangent_hit_test_stage();
  }
  const bool w_release = handle_event_is(WKEY, KM_RELEASE);
  if (st.hovered_index != -1) {
    if (curves && w_release && !st.tangent_handles_shown) tangent_release_stage();
    tag_view3d_redraw(C);
  } else if (curves && w_release) {
    // Released over no curve point: the tangent mode ends, else nothing
    // could be hovered until a middle press.
    st.tangent_mode = false;
  }
  if (st.last_hovered_index != st.hovered_index) hover_lost_stage();
}

// The drag of what is held. Result: whether a drag branch ran.
bool drag_held_handle(bool tangent) {
  HandleToolState& st = handle_tool_state;
  if (!st.is_dragging) return false;
  if (tangent || st.grabbed_index == -1) {
    if (st.tangent_handles_shown && st.hovered_index != -1 && st.grabbed_tangent != 0) drag_tangent_handle();
  } else if (st.tool_mode != path_tool_arcs) {
    const bool end_node = grabbed_node_is_end(st.grabbed_index);
    if (end_node) drag_curve_end_node();
    drag_curve_node(end_node);
    // The neighbour follows the node where this event put it.
    if (end_node) carry_end_node_over();
  } else {
    drag_arc_middle();
  }
  return true;
}

// The left release that ends the drag of a curve point held while W went
// down and came up again: that W release passed the hover test by and
// built no tangent handles, and a tangent mode left on would keep every
// curve point from being hovered until a middle press.
void release_held_handle() {
  HandleToolState& st = handle_tool_state;
  if (st.grabbed_index != -1 && st.w_up_while_held && !st.tangent_handles_shown) st.tangent_mode = false;
  st.w_up_while_held = false;
  st.grabbed_index = -1;
  st.is_dragging = false;
}

void end_step(const HandleStepSlots& slots) {
  const HandleToolState& st = handle_tool_state;
  *slots.dragging = st.is_dragging ? 1 : 0;
  *slots.tangent_mode = st.tangent_mode ? 1 : 0;
  *slots.pass_through = 0;
}

}  // namespace

void handle_tool_step(bContext* C, int autoAxis, int planeMode, const HandleStepSlots& slots) {
  HandleToolState& st = handle_tool_state;

  // Another file: the tool ends.
  if (context_cache_refresh_if_new_main(C) != 0) {
    *slots.finished = 1;
    return;
  }
  if (tool_settings_lookup_group() == nullptr) {
    *slots.dragging = 0;
    *slots.finished = 1;
    return;
  }
  handle_step.context = C;
  handle_step.segments_per_section = tool_setting_int(tool_key_segments);
  handle_step.auto_axis = autoAxis;
  handle_step.plane_mode = planeMode;

  // The event of the window the operator runs in.
  if (context_cache.window == nullptr) context_cache.window = C->wm.window;
  const wmWindow* window = C->wm.window != nullptr ? C->wm.window : context_cache.window;
  if (window == nullptr || window->eventstate == nullptr) return;
  const wmEvent& event = *window->eventstate;
  handle_step.event_type = event.type;
  handle_step.event_val = event.val;
  const ARegion* region = context_cache.view3d_region;
  const bool view = region != nullptr && context_cache.rv3d != nullptr;
  if (view) {
    mouse_region_px[0] = event.x - region->winrct.xmin;
    mouse_region_px[1] = event.y - region->winrct.ymin;
  }

  if (event.type == WKEY && event.val == KM_PRESS) {
    st.w_up_while_held = false;
    st.tangent_mode = true;
    *slots.tangent_mode = 1;
    *slots.finished = 0;
    *slots.pass_through = 0;
    return;
  }
  if ((event.type == ESCKEY || event.type == RIGHTMOUSE) && event.val == KM_PRESS) {
    cancel(slots);
    return;
  }
  if (event.type == MIDDLEMOUSE && event.val == KM_PRESS) {
    pass_middle_button(C, slots);
    return;
  }
  // Without a 3D view there is no cursor to hover or drag with.
  if (!view) {
    end_step(slots);
    return;
  }

  cursor_take_ray();
  load_path_pointers();
  cursor_take_depth_point();

  const bool tangent = tangent_mode_applies();
  if (st.grabbed_index == -1) {
    hover_and_grab(C, tangent);
  } else if (tangent && handle_event_is(WKEY, KM_RELEASE)) {
    st.w_up_while_held = true;
  }
  if (drag_held_handle(tangent_mode_applies())) {
    tag_view3d_redraw(C);
    *slots.step_done = 1;
    if (handle_event_is(LEFTMOUSE, KM_RELEASE)) {
      release_held_handle();
      *slots.step_done = 0;
    }
  }
  end_step(slots);
}
