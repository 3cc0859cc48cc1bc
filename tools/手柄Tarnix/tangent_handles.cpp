// Writes the 3D view's redraw tag (ARegion.do_draw, .drawrct or
// ScrArea.do_refresh) of the step's context screen.
#include "tools/手柄Tarnix/tangent_handles.h"

#include <cstddef>
#include <vector>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/blender/dna/dna_constants.h"
#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/画画/overlay_clear.h"
#include "KestoLib/画画/overlay_sets.h"
#include "KestoLib/画画/palette.h"
#include "tools/圆弧/tool_paths.h"
#include "tools/圆弧/tool_state.h"
#include "tools/手柄Tarnix/arc_drag.h"
#include "tools/手柄Tarnix/cursor_view.h"
#include "tools/手柄Tarnix/curve_drag.h"
#include "tools/手柄Tarnix/handle_state.h"
#include "tools/手柄Tarnix/hit_test.h"
#include "tools/手柄Tarnix/path_pointers.h"

namespace {

// tangent_case of the point a release builds handles for.
constexpr int tangent_case_middle = 0;
// An end node shows one handle: the first node only its out side (row 2), the last node only its
// in side (row 1). The hit test stage reads the case to skip the side that was not built.
constexpr int tangent_case_first = 1;
constexpr int tangent_case_last = 2;

// The fixed part of a tangent handle: this share of the node's handle
// vector, multiplied in double.
constexpr double tangent_fixed_share = 0.2;

// Points of a segment entry of V段序V3一一画dbG: its two ends and its colour.
constexpr std::size_t segment_entry_points = 3;

// A negative index turns into a huge value, so the size checks written as at(i) >= size() reject
// it too.
std::size_t at(int i) { return static_cast<std::size_t>(i); }

void set_xyz(卍Vector& target, const 卍Vector& v) {
  target.x = v.x;
  target.y = v.y;
  target.z = v.z;
}

// The alpha in w is left as the row has it.
void set_rgb(卍Vector& target, const 卍Vector& colour) {
  target.x = colour.x;
  target.y = colour.y;
  target.z = colour.z;
}

// The hovered node of current_curve, when the curve has it.
CurveNode* hovered_node() {
  // The hovered index is bounded by the curve's own node count, so callers only need to test for
  // null.
  卍贝兹2次* curve = current_curve;
  const int i = handle_tool_state.hovered_index;
  if (curve == nullptr || i < 0 || i >= curve->isize) return nullptr;
  return &curve->nodes[i];
}

// Returned by reference, because the drag writes the new factor straight into the node.
float& side_weight(CurveNode& node, int side) { return side == 0 ? node.in_weight : node.out_weight; }
const 卍Vector& side_colour(int side) { return side == 0 ? colour_pale_blue : colour_cyan; }
// Elements 0 and 1 hold the raw handle vectors, 2 and 3 their unit directions. They describe the
// hovered node only after build_tangent_handle has run for that side.
const 卍Vector& side_direction(int side) { return handle_tool_state.tangent_vectors[side + 2]; }
// Part 0 is the fixed share, part 1 the stretch the factor scales. Lengths not built yet read as
// 0, and the drag then leaves the factor alone.
float side_length(int side, std::size_t part) {
  const std::vector<float>& lengths = handle_tool_state.tangent_lengths[side];
  return part < lengths.size() ? lengths[part] : 0.0f;
}

// The fixed point h = P + d l0 of the handle of side.
卍Vector fixed_point(const CurveNode& node, int side) {
  const 卍Vector& d = side_direction(side);
  const float l0 = side_length(side, 0);
  const 卍Vector& p = node.position;
  return 卍Vector{p.x + d.x * l0, p.y + d.y * l0, p.z + d.z * l0, 0.0f};
}

// Entry j of V段序V3一一画dbG := the segment from p0 to p1 in colour (its
// alpha kept), at j itself: a placed append would move it down past the
// empty entries below. A list that was never sized takes nothing.
void write_handle_segment(int j, const 卍Vector& p0, const 卍Vector& p1, const 卍Vector& colour) {
  OverlayRowList& list = V段序V3一一画dbG;
  if (list.rows.empty()) return;
  // The claimed row can be 0 instead of j when the list is too short, so everything below uses the
  // returned index.
  j = claim_row(list.rows.size(), list.used, j);
  draw_row& entry = list.rows[at(j)];
  if (entry.size() < segment_entry_points) entry.resize(segment_entry_points);
  set_xyz(entry[0], p0);
  set_xyz(entry[1], p1);
  tool_keep_drawable(entry[0]);
  tool_keep_drawable(entry[1]);
  set_rgb(entry[2], colour);
  // After claim_row this holds only for a list of a single row, where the count of 1 equals the
  // size; the count then goes back to 0.
  if (list.rows.size() <= at(list.used)) list.used = 0;
}

}  // namespace

void tangent_handle_hit_test(int i) {
  if (i != 1 && i != 2) return;
  HandleToolState& st = handle_tool_state;
  const CurveNode* node = hovered_node();
  PointDrawSet& set = 画点G;
  if (node == nullptr || at(i) >= set.rows.size() || at(i) >= set.row_screen_points.size()) return;
  if (!cursor_hits(set.row_screen_points[at(i)])) return;

  draw_row& row = set.rows[at(i)];
  if (row.size() < 2) row.resize(2);
  set_rgb(row[1], colour_yellow);
  if (handle_step.context != nullptr) tag_view3d_redraw(handle_step.context);
  st.is_dragging = handle_event_is(LEFTMOUSE, KM_PRESS);
  if (st.is_dragging) {
    set_rgb(row[1], colour_red);
    const int side = i - 1;
    // The drag goes on at the depth the cursor is taken at now.
    drag_depth_take_current();
    if (current_drag_target != nullptr) {
      set_xyz(*current_drag_target, travel_line_point(fixed_point(*node, side), side_direction(side),
                                                      cursor_depth_point));
    }
  }
  st.grabbed_tangent = i;
}

void build_tangent_handle(int side) {
  if (side != 0 && side != 1) return;
  CurveNode* node = hovered_node();
  if (node == nullptr) return;
  HandleToolState& st = handle_tool_state;
  卍Vector& copy = st.tangent_vectors[side];
  set_xyz(copy, side == 0 ? node->in_handle : node->out_handle);
  const 卍Vector d = tool_unit_or_zero(copy);
  set_xyz(st.tangent_vectors[side + 2], d);
  const float length = vec_length(copy);
  std::vector<float>& lengths = st.tangent_lengths[side];
  if (lengths.size() < 2) lengths.resize(2);
  lengths[0] = static_cast<float>(static_cast<double>(length) * tangent_fixed_share);
  // Taken as the remainder, so both parts add up to the full length. A vector of length 10 gives 2
  // and 8; with a factor of 0.5 the handle is drawn 2 + 4 = 6 from the node.
  lengths[1] = length - lengths[0];

  const 卍Vector h = fixed_point(*node, side);
  const float reach = lengths[1] * side_weight(*node, side);
  const 卍Vector handle{h.x + d.x * reach, h.y + d.y * reach, h.z + d.z * reach, 0.0f};
  write_coloured_point(画点G, side + 1, handle, side_colour(side));

  const int k = st.hovered_index;
  // The segment starts where the handle set places the node's marker; the node's own position
  // serves only when the set has no such point.
  卍Vector from = node->position;
  if (current_handle_set != nullptr && at(k) < current_handle_set->points.size()) {
    from = current_handle_set->points[at(k)];
  }
  write_handle_segment(side, from, side == 0 ? node->in_handle_point : node->out_handle_point, side_colour(side));
}

void drag_tangent_handle() {
  HandleToolState& st = handle_tool_state;
  const int i = st.grabbed_tangent;
  卍贝兹2次* curve = current_curve;
  CurveNode* node = hovered_node();
  if ((i != 1 && i != 2) || curve == nullptr || node == nullptr) return;
  const int side = i - 1;
  std::vector<draw_row>& rows = 画点G.rows;
  卍Vector* target = current_drag_target;
  if (target != nullptr && at(i) < rows.size() && !rows[at(i)].empty()) {
    const 卍Vector& d = side_direction(side);
    const 卍Vector h = fixed_point(*node, side);
    const 卍Vector q = travel_line_point(h, d, cursor_at_drag_depth());
    drag_offset = 卍Vector{q.x - target->x, q.y - target->y, q.z - target->z, 0.0f};
    set_xyz(*target, q);

    卍Vector& p = rows[at(i)][0];
    p.x += drag_offset.x;
    p.y += drag_offset.y;
    p.z += drag_offset.z;
    const 卍Vector v{p.x - h.x, p.y - h.y, p.z - h.z, 0.0f};
    const float along = (v.x * d.x + v.y * d.y) + v.z * d.z;
    float& weight = side_weight(*node, side);
    const float l1 = side_length(side, 1);
    if (static_cast<double>(along) < 0.0) {
      set_xyz(p, h);
      weight = 0.0f;
    } else if (l1 > 0.0f && (d.x != 0.0f || d.y != 0.0f || d.z != 0.0f)) {
      // A handle without a direction cannot be dragged: 0/0 would be its factor.
      weight = vec_length(v) / l1;
    }
    tool_keep_drawable(p);
  }
  rebuild_curve_path(*curve, handle_step.segments_per_section);
}

void tangent_hit_test_stage() {
  HandleToolState& st = handle_tool_state;
  // Handle 1 goes first and the second test reads grabbed_tangent again, so handle 1 wins where
  // the two overlap.
  if (st.grabbed_tangent == -1 && st.tangent_case != tangent_case_first) tangent_handle_hit_test(1);
  if (st.grabbed_tangent == -1 && st.tangent_case != tangent_case_last) tangent_handle_hit_test(2);
}

void tangent_release_stage() {
  HandleToolState& st = handle_tool_state;
  // This event may have hovered a path that is not loaded yet: its curve
  // is the one the handles belong to, and loading it at the next event
  // would clear them.
  load_path_pointers();
  const int last = current_handle_set != nullptr ? current_handle_set->used - 1 : -1;
  if (st.hovered_index == 0) {
    build_tangent_handle(1);
    st.tangent_case = tangent_case_first;
  } else if (st.hovered_index == last) {
    build_tangent_handle(0);
    st.tangent_case = tangent_case_last;
  } else {
    build_tangent_handle(0);
    build_tangent_handle(1);
    st.tangent_case = tangent_case_middle;
  }
  st.tangent_handles_shown = true;
  st.tangent_mode = true;
  if (!画点G.rows.empty() && !画点G.rows[0].empty()) vec_zero(画点G.rows[0][0]);
}

void hover_lost_stage() {
  HandleToolState& st = handle_tool_state;
  overlay_clear_handle_marks();
  st.grabbed_index = -1;
  st.last_hovered_index = st.hovered_index;
  st.grabbed_tangent = -1;
  st.tangent_mode = false;
  st.tangent_handles_shown = false;
  if (handle_step.context != nullptr) tag_view3d_redraw(handle_step.context);
}
