// Reads PathPoint.coords targets (KeyBlock.data or MVert.co) and
// RegionView3D.viewmat of the cached 3D view; writes the path's vertex
// positions through PathPoint.coords when flattening, nothing else of the
// host.
#include "tools/圆弧/arc_build.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/mesh/path_point.h"
#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/math/matrix.h"
#include "KestoLib/math/tolerances.h"
#include "KestoLib/math/unit_cross.h"
#include "KestoLib/画画/draw_append.h"
#include "KestoLib/画画/overlay_sets.h"
#include "KestoLib/画画/palette.h"
#include "tools/圆弧/tool_paths.h"
#include "tools/圆弧/tool_settings.h"
#include "tools/圆弧/tool_state.h"

namespace {

// The sampler places no arc on fewer segments.
constexpr int arc_min_segments = 2;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

卍Vector from_f3(const float v[3]) { return 卍Vector{v[0], v[1], v[2], 0.0f}; }

void normalize_f3_or_zero(float v[3]) {
  const 卍Vector u = tool_unit_or_zero(from_f3(v));
  v[0] = u.x;
  v[1] = u.y;
  v[2] = u.z;
}

// n x per_point - 1 without overflow, at least the sampler's minimum and at
// most arc_max_segments.
int arc_segment_count(int n, int per_point) {
  const std::int64_t count = static_cast<std::int64_t>(n) * per_point - 1;
  return static_cast<int>(std::clamp<std::int64_t>(count, arc_min_segments, arc_max_segments));
}

// The world direction toward the viewer of the cached 3D view, or zero.
卍Vector view_axis_world() {
  const RegionView3D* rv3d = context_cache.rv3d;
  if (rv3d == nullptr) return zero_vec;
  float inverse[4][4];
  if (!f44_invert_into(rv3d->viewmat, inverse)) return zero_vec;
  return tool_unit_or_zero(卍Vector{inverse[2][0], inverse[2][1], inverse[2][2], 0.0f});
}

// The translucent face over the chord, entry 0 of 画厶囗G. Result: h, the
// offset of the middle point from the chord.
卍Vector arc_write_face(const 卍画圆& arc) {
  卍Vector h;
  rebuild_path_face(path_face_corners(arc.start_point, arc.middle_point, arc.end_point, &h), 0);
  return h;
}

void arc_write_handles(卍画圆& arc) {
  const int handle = append_draw_point(arc.handle_set, 0, arc.middle_point);
  if (handle >= 0) tool_keep_drawable(arc.handle_set.points[at(handle)]);
  const int row = append_draw_row(画点G, 0, arc.middle_point, colour_yellow);
  if (row >= 0) tool_keep_drawable(画点G.rows[at(row)][0]);
}

}  // namespace

卍Vector arc_straight_path_travel(const PathBlock& block, const 卍Vector& start, const 卍Vector& end) {
  const 卍Vector chord_local = vec_sub3(end, start);
  const 卍Vector chord = tool_direction_to_world(chord_local);
  if (vec_length_squared3(chord) < geo_zero_length_squared) return axis_z;

  卍Vector travel = vec_unit_cross(view_axis_world(), chord);
  if (vec_length_squared3(travel) > 0.0f) return travel;
  // In the path's plane: perpendicular to the chord in object space, then
  // mapped, which keeps it in the mapped plane whatever the scale.
  const 卍Vector in_plane = vec_unit_cross(from_f3(block.plane_normal), chord_local);
  travel = tool_unit_or_zero(tool_direction_to_world(in_plane));
  if (vec_length_squared3(travel) > 0.0f) return travel;
  travel = vec_unit_cross(axis_z, chord);
  if (vec_length_squared3(travel) > 0.0f) return travel;
  return vec_unit_cross(axis_x, chord);
}

int arc_build_current_path(int autoAxis, const int* segments, const int* planeMode, 卍画圆* arc) {
  PathBlock* block = 网传G.current_block;
  assert(block != nullptr && arc != nullptr && segments != nullptr && planeMode != nullptr &&
         "arc_build_current_path: point current_block and current_arc at the path first");
  if (block == nullptr || arc == nullptr || segments == nullptr || planeMode == nullptr) return 1;
  std::vector<PathPoint>& points = block->path_points;
  const int n = std::min(tool_path_length(*block), static_cast<int>(points.size()));
  if (n < 1) return 1;
  const int last = n - 1;
  const int mid = n / 2;

  // Object space.
  const 卍Vector start = path_point_position(points[0]);
  卍Vector middle = path_point_position(points[at(mid)]);
  卍Vector end = path_point_position(points[at(last)]);
  tool_flatten_path_if_asked(*block, autoAxis, *planeMode, start, mid, last, middle, end);

  // World space from here on; the block's normal stays in object space for
  // the fill, its world copy goes with the tool state.
  arc->start_point = tool_point_to_world(start);
  arc->middle_point = tool_point_to_world(middle);
  arc->end_point = tool_point_to_world(end);
  arc->centre = tool_point_to_world(arc->centre);
  tool_record_world_plane_normal(*block);

  int count = arc_segment_count(n, tool_segments_per_section(*segments));
  arc_sample_points(*arc, &count, nullptr);

  const 卍Vector h = arc_write_face(*arc);
  if (vec_length_squared3(h) < geo_zero_length_squared) {
    normalize_f3_or_zero(网传G.overall_normal);
    // Unit length in world space, so that the handle moves as far as the
    // mouse does also on a scaled object.
    arc->middle_travel = tool_unit_or_zero(tool_direction_to_world(from_f3(网传G.overall_normal)));
    // One path has no overall normal, and a zero travel would pin the handle.
    if (vec_length_squared3(arc->middle_travel) < geo_zero_length_squared) {
      arc->middle_travel = arc_straight_path_travel(*block, start, end);
    }
  } else {
    arc->middle_travel = tool_unit_or_zero(h);
  }

  arc_write_handles(*arc);
  return 1;
}
