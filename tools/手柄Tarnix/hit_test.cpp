// Writes the 3D view's redraw tag of the step's context (curve tool, through
// the pointer loading).
#include "tools/手柄Tarnix/hit_test.h"

#include <cstddef>

#include "BlenderLib/blender/dna/dna_constants.h"
#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/画画/overlay_sets.h"
#include "KestoLib/画画/palette.h"
#include "tools/圆弧/arc_apply.h"
#include "tools/圆弧/tool_paths.h"
#include "tools/圆弧/tool_state.h"
#include "tools/手柄Tarnix/arc_drag.h"
#include "tools/手柄Tarnix/curve_drag.h"
#include "tools/手柄Tarnix/cursor_view.h"
#include "tools/手柄Tarnix/handle_state.h"
#include "tools/手柄Tarnix/path_pointers.h"

namespace {

// Half the side of the box around a drawn handle that the cursor hits.
constexpr float hit_half_size = 4.0f;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

void set_xyz(卍Vector& target, const 卍Vector& v) {
  target.x = v.x;
  target.y = v.y;
  target.z = v.z;
}

// The first drag target of an arc's middle point: the cursor carried onto
// its line of travel; the drag goes on at the middle point's depth.
void start_arc_drag() {
  if (current_arc == nullptr || current_drag_target == nullptr) return;
  drag_depth_point = current_arc->middle_point;
  set_xyz(*current_drag_target,
          travel_line_point(current_arc->middle_point, current_arc->middle_travel, cursor_depth_point));
}

// The first drag target of curve node i: the cursor on its drag plane
// (curve_drag_begin), or the plane's point without an intersection.
void start_curve_drag(int i, const 卍Vector& marked) {
  if (current_curve == nullptr || current_drag_target == nullptr || current_point == nullptr ||
      current_path_normal == nullptr) {
    return;
  }
  卍Vector target{};
  curve_drag_begin(i, marked, target);
  set_xyz(*current_drag_target, target);
}

}  // namespace

bool cursor_hits(const 卍Vector& drawn) {
  // The hand-over leaves (0, 0) for what it could not project (at or behind
  // the eye) and no redraw has placed anything there yet: nothing to hit.
  if (drawn.x == 0.0f && drawn.y == 0.0f) return false;
  const float mx = static_cast<float>(mouse_region_px[0]);
  const float my = static_cast<float>(mouse_region_px[1]);
  return drawn.x - hit_half_size < mx && mx < drawn.x + hit_half_size && drawn.y - hit_half_size < my &&
         my < drawn.y + hit_half_size;
}

int claim_row(std::size_t rows, int& count, int index) {
  if (count < 0) count = 0;
  if (count < index + 1) count = index + 1;
  if (rows <= static_cast<std::size_t>(count)) {
    count = 1;
    return 0;
  }
  return index;
}

bool handle_records_ready() {
  const int mode = handle_tool_state.tool_mode;
  return (mode == path_tool_arcs || mode == path_tool_curves) && tool_records_match_paths(mode);
}

void write_coloured_point(PointDrawSet& set, int index, const 卍Vector& position, const 卍Vector& colour) {
  if (set.rows.empty()) point_draw_set_resize(set);
  if (set.rows.empty()) return;
  index = claim_row(set.rows.size(), set.rows_used, index);
  draw_row& row = set.rows[at(index)];
  if (row.size() < 2) row.resize(2);
  set_xyz(row[0], position);
  row[1].x = colour.x;
  row[1].y = colour.y;
  row[1].z = colour.z;
  tool_keep_drawable(row[0]);
}

void hit_test_and_grab(int k, PointDrawSet& handles, bool tangent) {
  HandleToolState& st = handle_tool_state;
  if (st.hovered_index != -1) return;
  // The used count is read again for each handle; the lists bound it.
  for (int i = 0; i < handles.used; ++i) {
    if (at(i) >= handles.projected_points.size() || at(i) >= handles.points.size()) break;
    if (!cursor_hits(handles.projected_points[at(i)])) continue;
    st.hovered_index = i;
    st.last_hovered_index = st.hovered_index;
    st.current_path = k;
    const 卍Vector handle = handles.points[at(i)];
    if (!tangent) write_coloured_point(画点G, 0, handle, colour_yellow);
    st.is_dragging = handle_event_is(LEFTMOUSE, KM_PRESS);
    if (!st.is_dragging) continue;

    st.grabbed_index = i;
    // The drag starts at the depth of the grabbed path's own point.
    if (load_path_pointers()) cursor_take_depth_point();
    if (!tangent) {
      st.grabbed_tangent = 0;
      // The whole marker: loading a curve path has just cleared it.
      write_coloured_point(画点G, 0, handle, colour_red);
    }
    if (st.tool_mode == path_tool_arcs) {
      start_arc_drag();
    } else {
      start_curve_drag(i, handle);
    }
  }
}

void hit_test_paths(bool tangent) {
  if (!handle_records_ready()) return;
  const int path_count = 网传G.i路径数;
  if (path_count < 1 || path_count > path_block_count) return;
  const bool arcs = handle_tool_state.tool_mode == path_tool_arcs;
  if (!arcs && tangent) return;
  for (int k = 0; k < path_count; ++k) {
    hit_test_and_grab(k, arcs ? overlay_arc(k).handle_set : overlay_curve(k).handle_set, tangent);
  }
}
