// Reads and writes vertex positions through PathPoint.coords (flattening);
// the collectors read the records path_collect.h lists.
#include "tools/圆弧/tool_paths.h"

#include <algorithm>
#include <cstddef>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/mesh/path_collect.h"
#include "BlenderLib/mesh/path_point_ops.h"
#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/math/plane_helpers.h"
#include "KestoLib/math/tolerances.h"
#include "KestoLib/math/unit_cross.h"
#include "KestoLib/画画/draw_append.h"
#include "KestoLib/画画/overlay_sets.h"
#include "KestoLib/画画/palette.h"
#include "platform/plat_console.h"
#include "tools/圆弧/tool_state.h"

namespace {

// The faces are drawn just inside their outline.
constexpr float tool_face_shrink = 0.999f;

卍Vector add3(const 卍Vector& a, const 卍Vector& b) { return 卍Vector{a.x + b.x, a.y + b.y, a.z + b.z, 0.0f}; }
卍Vector scaled3(const 卍Vector& v, float s) { return 卍Vector{v.x * s, v.y * s, v.z * s, 0.0f}; }
float dot3(const 卍Vector& a, const 卍Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
卍Vector from_f3(const float v[3]) { return 卍Vector{v[0], v[1], v[2], 0.0f}; }

}  // namespace

void tool_collect_paths(Object* ob, int source) {
  switch (source) {
    case path_source_vertex_chain:
      i集冂选线(ob, &网传G, true, false);
      break;
    case path_source_separate_chains:
      i集一一选线(ob, &网传G, 1, false);
      break;
    default:
      // Leaves no path behind, so a start with an unknown source ends as one without a selection.
      path_set_reset(&网传G);
      break;
  }
  tool_clear_path_links();
}

void tool_clear_path_links() {
  for (PathBlock& block : 网传G.blocks) {
    for (PathPoint& p : block.path_points) {
      p.joint_point = nullptr;
      p.other_end = nullptr;
      p.owner_block = nullptr;
    }
  }
  // The curve records live in the overlay and are not refilled by a collection, so their nodes
  // would go on pointing at path points that have been replaced.
  for (int k = 0; k < path_block_count; ++k) {
    卍贝兹2次& curve = overlay_curve(k);
    for (int i = 0; i < curve.isize; ++i) {
      CurveNode& node = curve.nodes[i];
      node.joined_node = nullptr;
      node.other_end = nullptr;
      node.owner = nullptr;
      node.path_point = nullptr;
    }
  }
}

int tool_start_collect(bContext* C, Object* ob, int source) {
  context_cache_refresh_if_new_main(C);
  tool_state_begin_edit();
  tool_collect_paths(ob, source);
  const int path_count = 网传G.i路径数;
  if (path_count <= 0) plat_printf("★★ 网传G.i路径数 = %d\n", path_count);
  return path_count;
}

int tool_path_length(const PathBlock& block) {
  return block.path_rows.empty() ? 0 : static_cast<int>(block.path_rows[0].size());
}

// Path 0 counts as reached even for a count of 0, so the caller has to turn an empty collection
// away first, as arc_tool_start does. A count of 3 reaches paths 0, 1 and 2.
bool tool_path_reached(int k, int path_count) {
  return k == 0 || (k == 1 && path_count > 1) || (k == 2 && path_count > 2) || (k == 3 && path_count == 4);
}

const 卍Vector& tool_path_colour(int k) {
  switch (k) {
    case 0:
      return colour_green;
    case 1:
      return colour_cyan;
    case 2:
      return colour_dark_green;
    default:
      return colour_teal;
  }
}

// The length is tested before the division, so two coinciding points give zero_vec and not
// infinite or NaN components.
卍Vector tool_unit_or_zero(const 卍Vector& v) {
  const float length = vec_length(v);
  if (length < geo_min_normalize_length) return zero_vec;
  return scaled3(v, 1.0f / length);
}

// z may stay 0, because only x and y decide whether an entry counts as empty.
void tool_keep_drawable(卍Vector& p) {
  if (p.x == 0.0f) p.x = draw_zero_substitute;
  if (p.y == 0.0f) p.y = draw_zero_substitute;
}

bool tool_flatten_path_if_asked(PathBlock& block, int autoAxis, int planeMode, const 卍Vector& start, int mid,
                                int last, 卍Vector& r_middle, 卍Vector& r_end) {
  if (planeMode != -1) {
    if (网传G.i路径数 != 2) return false;
    // The snapped normal is written back into the block before the projection, so the vertices and
    // the later world copy of the normal use the same plane. With planeMode -1 this step is
    // skipped and autoAxis has no effect.
    if (autoAxis != 0) {
      卍Vector normal = from_f3(block.plane_normal);
      自动XYZ轴(normal, nullptr);
      vec_to_f3(normal, block.plane_normal);
    }
  }
  project_path_points_to_plane(block.plane_normal, start, block.path_points);
  // The projection moved the vertices, so positions the caller read earlier are out of date. start
  // needs no second read: the plane passes through it.
  r_middle = path_point_position(block.path_points[static_cast<std::size_t>(mid)]);
  r_end = path_point_position(block.path_points[static_cast<std::size_t>(last)]);
  return true;
}

float* tool_record_world_plane_normal(const PathBlock& block) {
  // The clamp keeps the write inside the table: an index of -1 lands in row 0, one of 7 in the
  // last row.
  const int k = std::clamp(block.block_index, 0, path_block_count - 1);
  vec_to_f3(tool_normal_to_world(from_f3(block.plane_normal)), tool_world_plane_normals[k]);
  return tool_world_plane_normals[k];
}

// For start (0,0,0), middle (1,2,0) and end (4,0,0), u is (1,0,0), the foot (1,0,0) and h (0,2,0),
// giving corners (0,0,0), (0,2,0), (4,2,0), (4,0,0). If start equals end, u is zero and h becomes
// middle minus start; a middle on the chord gives a face without height.
std::vector<卍Vector> path_face_corners(const 卍Vector& start, const 卍Vector& middle, const 卍Vector& end,
                                       卍Vector* r_h) {
  const 卍Vector u = tool_unit_or_zero(vec_sub3(end, start));
  const 卍Vector foot = add3(start, scaled3(u, dot3(u, vec_sub3(middle, start))));
  const 卍Vector h = vec_sub3(middle, foot);
  if (r_h != nullptr) *r_h = h;
  return {start, add3(start, h), add3(end, h), end};
}

void rebuild_path_face(const std::vector<卍Vector>& corners, int row) {
  ShapeDrawSet& faces = 画厶囗G;
  if (faces.entries.empty()) shape_draw_set_resize(faces);
  if (faces.entries.empty()) return;
  if (faces.used < 0) faces.used = 0;
  int slot = std::max(row, 0);
  faces.used = std::max(faces.used, slot + 1);
  // The list must be longer than the count. With 4 entries, row 2 gives a count of 3 and stays in
  // place, while row 3 gives 4 and goes to entry 0. The count never shrinks before this test, so
  // an earlier high count can also cause the fallback.
  if (static_cast<int>(faces.entries.size()) <= faces.used) {
    slot = 0;
    faces.used = 1;
  }
  const std::vector<卍Vector> shrunk = V丅Δ缩小面(corners, tool_face_shrink);
  std::vector<卍Vector>& entry = faces.entries[static_cast<std::size_t>(slot)];
  // Four corners and the colour share one entry, so index 4 must exist before the writes below.
  if (entry.size() < 5) entry.resize(5);
  for (std::size_t i = 0; i < 4 && i < shrunk.size(); ++i) {
    entry[i].x = shrunk[i].x;
    entry[i].y = shrunk[i].y;
    entry[i].z = shrunk[i].z;
  }
  entry[4].x = colour_steel_blue.x;
  entry[4].y = colour_steel_blue.y;
  entry[4].z = colour_steel_blue.z;
}
