// Reads the vertex positions of the collected paths through PathPoint.coords
// (the plane normals); writes the neighbouring path's through the same
// pointers (plane mode -1).
#include "tools/手柄Tarnix/curve_drag.h"

#include <cstddef>

#include "BlenderLib/mesh/path_normals.h"
#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/container/bool2.h"
#include "KestoLib/math/matrix.h"
#include "KestoLib/math/plane_helpers.h"
#include "KestoLib/画画/overlay_sets.h"
#include "platform/plat_console.h"
#include "tools/圆弧/arc_apply.h"
#include "tools/圆弧/tool_paths.h"
#include "tools/圆弧/tool_state.h"
#include "tools/手柄Tarnix/cursor_view.h"
#include "tools/手柄Tarnix/handle_state.h"
#include "tools/～/curve_build.h"

namespace {

constexpr int straight_curve_nodes = 2;

// The write-back's refusal under a singular object matrix has been said in
// this drag.
constinit bool write_back_refusal_reported = false;

// The plane a grabbed end node is dragged in, taken at the grab: a plane
// through the node as it moves would go with it, and in perspective every
// event at a still mouse would carry the node further toward the eye.
constinit 卍Vector end_drag_plane_point{};
constinit 卍Vector end_drag_plane_normal{};

// The cursor's pixel at the grab, and whether the cursor has left it in
// this drag: until it does, the drag changes no node and no vertex.
constinit int grab_px[2] = {0, 0};
constinit bool cursor_left_grab = false;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

void set_xyz(卍Vector& target, const 卍Vector& v) {
  target.x = v.x;
  target.y = v.y;
  target.z = v.z;
}

卍Vector from_f3(const float v[3]) { return 卍Vector{v[0], v[1], v[2], 0.0f}; }

// The grabbed node of current_curve, when the grab names one.
CurveNode* grabbed_node() {
  卍贝兹2次* curve = current_curve;
  const int g = handle_tool_state.grabbed_index;
  if (curve == nullptr || g < 0 || g >= curve->isize) return nullptr;
  return &curve->nodes[g];
}

// The path block of the current path.
PathBlock* current_block() {
  const int k = handle_tool_state.current_path;
  if (k < 0 || k >= 网传G.i路径数 || k >= path_block_count) return nullptr;
  return &网传G.blocks[k];
}

// The curve's face, from its first, middle (isize / 2) and last node, into
// entry row of 画厶囗G.
void write_curve_face(卍贝兹2次& curve, int row) {
  if (curve.isize < 1) return;
  const 卍Vector& a = curve.nodes[0].position;
  const 卍Vector& c = curve.nodes[curve.isize / 2].position;
  const 卍Vector& d = curve.nodes[curve.isize - 1].position;
  rebuild_path_face(path_face_corners(a, c, d, nullptr), row);
}

// Every node of curve but its two end nodes moved onto the plane through
// origin with the unit normal: the ends stay where the drags left them.
void project_inner_nodes(卍贝兹2次& curve, const 卍Vector& normal, const 卍Vector& origin) {
  if (curve.isize < 1) return;
  CurveNode& first = curve.nodes[0];
  CurveNode& last = curve.nodes[curve.isize - 1];
  const 卍Vector first_kept = first.position;
  const 卍Vector last_kept = last.position;
  project_curve_nodes_to_plane(normal, origin, curve);
  set_xyz(first.position, first_kept);
  set_xyz(last.position, last_kept);
}

// The point a curve's plane goes through at its end node e: the vertex
// under e in world space, which stays on its path's plane while e may have
// been dragged off it (an end node follows the cursor in a plane facing the
// viewer); e's own position where it stands on no vertex.
卍Vector plane_point_at(const CurveNode& e) {
  const PathPoint* under = e.path_point;
  if (under == nullptr || under->coords == nullptr) return from_f3(&e.position.x);
  return tool_point_to_world(path_point_position(*under));
}

// Whether the end-node steps are due in this event: once the cursor has
// left the pixel of the grab. Before, the node has not moved, and a press
// (and release) without a move must leave the curves and the mesh alone.
bool end_node_steps_due() {
  if (mouse_region_px[0] != grab_px[0] || mouse_region_px[1] != grab_px[1]) cursor_left_grab = true;
  return cursor_left_grab;
}

// current_point := the other end of g, when g has one apart from itself.
void plane_through_other_end(const CurveNode& g) {
  if (g.other_end != nullptr && g.other_end != &g) current_point = &g.other_end->position.x;
}

// Where this step's cursor ray meets the grabbed node's drag plane.
// Result: false, r_hit untouched, without a point.
bool drag_plane_hit(bool end_node, 卍Vector& r_hit) {
  if (end_node) {
    return cursor_to_plane_point(cursor_ray_origin, cursor_ray_direction, end_drag_plane_point, end_drag_plane_normal,
                                 false, r_hit);
  }
  return cursor_to_plane_point(cursor_ray_origin, cursor_ray_direction, from_f3(current_point),
                               from_f3(current_path_normal), false, r_hit);
}

// The grabbed node, its handle point and the marker moved by the cursor's
// move on the drag plane.
void move_grabbed_node(卍贝兹2次& curve, bool end_node) {
  PointDrawSet* handles = current_handle_set;
  卍Vector* target = current_drag_target;
  const int g = handle_tool_state.grabbed_index;
  if (handles == nullptr || target == nullptr || current_path_normal == nullptr) return;
  if (g < 0 || g >= curve.isize || at(g) >= handles->points.size()) return;
  if (!end_node && current_point == nullptr) return;
  卍Vector& handle = handles->points[at(g)];
  卍Vector hit{};
  if (!drag_plane_hit(end_node, hit)) return;
  drag_offset.x = hit.x - target->x;
  drag_offset.y = hit.y - target->y;
  drag_offset.z = hit.z - target->z;
  set_xyz(*target, hit);

  卍Vector& p = curve.nodes[g].position;
  p.x += drag_offset.x;
  p.y += drag_offset.y;
  p.z += drag_offset.z;
  卍Vector shown = p;
  tool_keep_drawable(shown);
  set_xyz(handle, shown);
  std::vector<draw_row>& rows = 画点G.rows;
  if (!rows.empty() && !rows[0].empty()) set_xyz(rows[0][0], shown);
}

}  // namespace

void rebuild_curve_path(卍贝兹2次& curve, int k) { curve_rebuild(curve, k); }

bool grabbed_node_is_end(int index) {
  if (current_curve == nullptr) return false;
  return *bool2_at(current_curve->node_flags, index) != 0;
}

void curve_drag_begin(int index, const 卍Vector& marked, 卍Vector& r_target) {
  write_back_refusal_reported = false;
  grab_px[0] = mouse_region_px[0];
  grab_px[1] = mouse_region_px[1];
  cursor_left_grab = false;
  const bool end_node = grabbed_node_is_end(index);
  if (end_node) {
    end_drag_plane_point = from_f3(&marked.x);
    tool_keep_drawable(end_drag_plane_point);
    end_drag_plane_normal = cursor_ray_direction;
    r_target = end_drag_plane_point;
  } else {
    r_target = from_f3(current_point);
  }
  drag_plane_hit(end_node, r_target);
}

void drag_curve_end_node() {
  CurveNode* g = grabbed_node();
  if (g == nullptr || !grabbed_node_is_end(handle_tool_state.grabbed_index) || !end_node_steps_due()) return;

  // The planes as the vertices stand now (the neighbour's write-back of
  // the last event moved some).
  path_set_compute_normals(网传G);
  for (int k = 0; k < 网传G.i路径数 && k < path_block_count; ++k) tool_record_world_plane_normal(网传G.blocks[k]);

  if (handle_step.plane_mode == -1) {
    plane_through_other_end(*g);
  } else if (网传G.i路径数 == 2) {
    PathBlock* block = current_block();
    if (handle_step.auto_axis != 0 && block != nullptr) {
      卍Vector normal = from_f3(block->plane_normal);
      自动XYZ轴(normal, nullptr);
      vec_to_f3(normal, block->plane_normal);
      tool_record_world_plane_normal(*block);
    }
    plane_through_other_end(*g);
  }
  // A plane through the held node would move with it, and the curve with
  // the plane.
  if (current_point == &g->position.x) plane_through_other_end(*g);
  if (current_point == nullptr || current_point == &g->position.x || current_path_normal == nullptr) return;
  const bool at_other_end = g->other_end != nullptr && current_point == &g->other_end->position.x;
  const 卍Vector origin = at_other_end ? plane_point_at(*g->other_end) : from_f3(current_point);
  project_inner_nodes(*current_curve, from_f3(current_path_normal), origin);
}

void drag_curve_node(bool end_node) {
  卍贝兹2次* curve = current_curve;
  if (curve == nullptr) return;
  move_grabbed_node(*curve, end_node);
  rebuild_curve_path(*curve, handle_step.segments_per_section);
  write_curve_face(*curve, handle_tool_state.current_path);
}

void carry_end_node_over() {
  if (handle_step.plane_mode != -1) return;
  CurveNode* g = grabbed_node();
  if (g == nullptr || !grabbed_node_is_end(handle_tool_state.grabbed_index) || !end_node_steps_due()) return;
  CurveNode* linked = g->joined_node;
  PathPoint* here = g->path_point;
  if (linked == nullptr || here == nullptr) return;
  PathPoint* there = here->joint_point;
  if (there == nullptr) return;
  PathBlock* block = there->owner_block;
  卍贝兹2次* neighbour = linked->owner;
  if (block == nullptr || neighbour == nullptr) return;
  // Separate chains end on different vertices: the neighbour's end stays
  // on its own chain.
  if (here->coords == nullptr || here->coords != there->coords) return;

  set_xyz(linked->position, g->position);
  // The carried node stays where it was put: the neighbour's curve goes
  // through the shared corner.
  if (linked->other_end != nullptr && linked->other_end != linked) {
    project_inner_nodes(*neighbour, from_f3(tool_record_world_plane_normal(*block)), plane_point_at(*linked->other_end));
  }
  rebuild_curve_path(*neighbour, handle_step.segments_per_section);
  write_curve_face(*neighbour, block->block_index);
  write_back_curve_to_path(*neighbour, block->path_points);
}

int write_back_curve_to_path(卍贝兹2次& curve, std::vector<PathPoint>& points) {
  if (tool_object_matrix_singular) {
    if (!write_back_refusal_reported) {
      plat_printf("★★★ ΔΔ拖乚: the object's world matrix has no inverse: the neighbouring path's vertices not written\n");
    }
    write_back_refusal_reported = true;
    return 0;
  }
  Matrix44 inverse;
  matrix44_from_inverse(tool_object_matrix.m, inverse);
  if (curve.isize == straight_curve_nodes) {
    const std::vector<卍Vector> ends{curve.nodes[0].position, curve.nodes[1].position};
    return path_points_copy_from_world(ends, points, inverse);
  }
  return path_points_place_from_world(curve.samples, points, inverse);
}
