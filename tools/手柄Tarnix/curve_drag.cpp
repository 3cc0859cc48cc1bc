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
#include "KestoLib/math/unit_cross.h"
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

// A plane the end-node steps flatten a curve onto, world space, taken once
// a drag from the vertices as they were when the cursor left the grab's
// pixel (an earlier drag may have moved a path off the plane it had), so
// that no event works from what an earlier event of the same drag wrote:
// the neighbour's write-back moves the vertices the planes are computed
// from, and planes taken again from them at every event flattened the
// curves anew at a still mouse and made a slow drag end elsewhere than a
// quick one. In plane mode -1 the corner the drag carries is a vertex of
// both paths and the write-back moves it with the node: there a path's
// plane goes through its first, middle and last vertex as taken, the
// corner where the node is now, and the curve's inner nodes are flattened
// from where they were when the plane was taken, so that the result of an
// event depends on the cursor alone and a path ends on the plane its
// vertices give.
struct DragPlane {
  bool taken = false;  // in this drag
  bool valid = false;  // a plane to flatten onto
  卍Vector normal{};
  卍Vector origin{};
  bool follows = false;  // the plane follows the corner
  卍Vector shape[3]{};   // first, middle and last vertex as taken
  bool at_corner[3]{};   // which of them the corner is
  std::vector<卍Vector> nodes;  // the curve's nodes as taken
};
constinit DragPlane dragged_curve_plane{};
constinit DragPlane neighbour_curve_plane{};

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

// The path and curve a grabbed end node g carries in plane mode -1: the
// linked end node of the neighbouring path's curve, that curve and its
// path, when both path ends address the same vertex (one chain split at a
// corner; separate chains are left alone). Result: false on a NULL link on
// the way (path_point, joint_point, owner_block, owner).
struct Carried {
  CurveNode* linked = nullptr;
  PathBlock* block = nullptr;
  卍贝兹2次* curve = nullptr;
};
bool carried_by(const CurveNode& g, Carried& r) {
  const PathPoint* here = g.path_point;
  if (g.joined_node == nullptr || here == nullptr || here->joint_point == nullptr) return false;
  r = Carried{g.joined_node, here->joint_point->owner_block, g.joined_node->owner};
  if (r.block == nullptr || r.curve == nullptr) return false;
  return here->coords != nullptr && here->coords == here->joint_point->coords;
}

// The plane follows the corner (the vertex at corner) of block: its first,
// middle and last vertex and the curve's nodes taken as they stand. Without
// a corner among them, or with a vertex without coordinates, it stays.
void follow_corner(DragPlane& plane, const PathBlock& block, const float* corner, const 卍贝兹2次& curve) {
  const std::vector<PathPoint>& p = block.path_points;
  if (p.empty() || corner == nullptr || tool_object_matrix_singular) return;
  const std::size_t index[3] = {0, p.size() / 2, p.size() - 1};
  bool any = false;
  for (std::size_t i = 0; i < 3; ++i) {
    const PathPoint& q = p[index[i]];
    if (q.coords == nullptr) return;
    plane.shape[i] = tool_point_to_world(path_point_position(q));
    plane.at_corner[i] = q.coords == corner;
    any = any || plane.at_corner[i];
  }
  if (!any) return;
  plane.follows = true;
  plane.nodes.clear();
  for (int i = 0; i < curve.isize; ++i) plane.nodes.push_back(curve.nodes[i].position);
}

// Every node of curve but its ends onto the plane; a plane that follows the
// corner goes through the corner at corner, and the nodes come from where
// they were when it was taken.
void flatten_onto(卍贝兹2次& curve, const DragPlane& plane, const 卍Vector& corner) {
  if (!plane.valid) return;
  if (!plane.follows) {
    project_inner_nodes(curve, plane.normal, plane.origin);
    return;
  }
  卍Vector s[3];
  for (std::size_t i = 0; i < 3; ++i) s[i] = plane.at_corner[i] ? corner : plane.shape[i];
  const 卍Vector n = vec_unit_cross(vec_sub3(s[0], s[1]), vec_sub3(s[1], s[2]));
  for (int i = 1; i + 1 < curve.isize && at(i) < plane.nodes.size(); ++i) {
    set_xyz(curve.nodes[i].position, plane.nodes[at(i)]);
  }
  // A corner on the line of the other two vertices gives no plane of its
  // own: the plane as taken.
  project_inner_nodes(curve, vec_length_squared3(n) > 0.0f ? n : plane.normal, plane.origin);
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

// The planes of the end-node steps, at the first event of the drag that
// runs them: every path's plane normal computed again from the vertices
// (world copies refreshed), then the plane of the curve of g.
void take_end_drag_planes(const CurveNode& g) {
  path_set_compute_normals(网传G);
  for (int k = 0; k < 网传G.i路径数 && k < path_block_count; ++k) tool_record_world_plane_normal(网传G.blocks[k]);

  if (handle_step.plane_mode == -1) {
    plane_through_other_end(g);
  } else if (网传G.i路径数 == 2) {
    PathBlock* block = current_block();
    if (handle_step.auto_axis != 0 && block != nullptr) {
      卍Vector normal = from_f3(block->plane_normal);
      自动XYZ轴(normal, nullptr);
      vec_to_f3(normal, block->plane_normal);
      tool_record_world_plane_normal(*block);
    }
    plane_through_other_end(g);
  }
  // A plane through the held node would move with it, and the curve with
  // the plane.
  if (current_point == &g.position.x) plane_through_other_end(g);
  DragPlane& plane = dragged_curve_plane;
  plane.taken = true;
  if (current_point == nullptr || current_point == &g.position.x || current_path_normal == nullptr) return;
  const bool at_other_end = g.other_end != nullptr && current_point == &g.other_end->position.x;
  plane.valid = true;
  plane.normal = from_f3(current_path_normal);
  plane.origin = at_other_end ? plane_point_at(*g.other_end) : from_f3(current_point);
  Carried carried;
  const PathBlock* block = current_block();
  if (handle_step.plane_mode == -1 && block != nullptr && carried_by(g, carried)) {
    follow_corner(plane, *block, g.path_point->coords, *current_curve);
  }
}

}  // namespace

void rebuild_curve_path(卍贝兹2次& curve, int k) { curve_rebuild(curve, k); }

bool grabbed_node_is_end(int index) {
  if (current_curve == nullptr) return false;
  return *bool2_at(current_curve->node_flags, index) != 0;
}

void curve_drag_begin(int index, const 卍Vector& marked, 卍Vector& r_target) {
  write_back_refusal_reported = false;
  dragged_curve_plane = DragPlane{};
  neighbour_curve_plane = DragPlane{};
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
  if (!dragged_curve_plane.taken) take_end_drag_planes(*g);
}

void drag_curve_node(bool end_node) {
  卍贝兹2次* curve = current_curve;
  if (curve == nullptr) return;
  move_grabbed_node(*curve, end_node);
  // The end-node steps flatten the curve after the move: the ends stay,
  // and a plane that follows the corner goes through the node where this
  // event put it.
  const CurveNode* g = grabbed_node();
  if (end_node && dragged_curve_plane.taken && g != nullptr) flatten_onto(*curve, dragged_curve_plane, g->position);
  rebuild_curve_path(*curve, handle_step.segments_per_section);
  write_curve_face(*curve, handle_tool_state.current_path);
}

void carry_end_node_over() {
  if (handle_step.plane_mode != -1) return;
  CurveNode* g = grabbed_node();
  if (g == nullptr || !grabbed_node_is_end(handle_tool_state.grabbed_index) || !end_node_steps_due()) return;
  Carried carried;
  if (!carried_by(*g, carried)) return;
  CurveNode* linked = carried.linked;
  PathBlock* block = carried.block;
  卍贝兹2次* neighbour = carried.curve;

  // The neighbour's plane, before this drag writes its vertices (the path
  // normals as the end-node steps took them).
  DragPlane& plane = neighbour_curve_plane;
  if (!plane.taken) {
    plane.taken = true;
    plane.valid = linked->other_end != nullptr && linked->other_end != linked;
    if (plane.valid) {
      plane.normal = from_f3(tool_record_world_plane_normal(*block));
      plane.origin = plane_point_at(*linked->other_end);
      follow_corner(plane, *block, g->path_point->coords, *neighbour);
    }
  }
  set_xyz(linked->position, g->position);
  // The carried node stays where it was put: the neighbour's curve goes
  // through the shared corner.
  flatten_onto(*neighbour, plane, g->position);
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
