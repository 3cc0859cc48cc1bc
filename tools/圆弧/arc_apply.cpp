// Reads Object.obmat; writes vertex positions (KeyBlock.data or MVert.co)
// through PathPoint.coords, and through the fill the row vertices'.
#include "tools/圆弧/arc_apply.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/math/arc.h"
#include "KestoLib/math/respace.h"
#include "KestoLib/画画/overlay_sets.h"
#include "platform/plat_console.h"
#include "tools/fill/fill_rows.h"
#include "tools/圆弧/tool_paths.h"
#include "tools/圆弧/tool_state.h"

namespace {

// A path point as the respacing sees it while the apply runs: writes go to
// the point's coords and are recorded, so that exactly the points that
// received a world position are brought back into object space.
struct RecordedPathPoint {
  PathPoint* point = nullptr;
  bool written = false;
};

// Both starts refuse a first path of fewer vertices and then build nothing.
constexpr int start_min_path_vertices = 3;

}  // namespace

template <>
struct point_access<RecordedPathPoint> {
  static 卍Vector position(const RecordedPathPoint& p) { return path_point_position(*p.point); }
  static void set_position(RecordedPathPoint& p, const 卍Vector& v) {
    path_point_set_position(*p.point, v);
    if (p.point->coords != nullptr) p.written = true;
  }
};

namespace {

// The recording list, kept with its storage between applies.
constinit std::vector<RecordedPathPoint> apply_recorded_points;

// The positions of the path being written, kept with their storage
// between applies.
constinit PositionUndo path_undo;

void keep_path_positions(const std::vector<PathPoint>& points) {
  path_undo.begin();
  for (const PathPoint& p : points) {
    if (p.coords != nullptr) path_undo.keep(p.coords);
  }
}

// A path with a position that is not finite goes back whole. Result: the
// points written, 0 for such a path.
int end_path_write(int written) {
  const bool back = path_undo.non_finite();
  if (back) path_undo.undo();
  path_undo.begin();
  return back ? 0 : written;
}

// p := p·I with I's rows as stored (row 3 the translation). Inline in the
// applies' loops over every point.
[[gnu::always_inline]] inline void point_to_object(float* p, const float* inv) {
  const float x = p[0], y = p[1], z = p[2];
  p[0] = x * inv[0] + y * inv[4] + z * inv[8] + inv[12];
  p[1] = x * inv[1] + y * inv[5] + z * inv[9] + inv[13];
  p[2] = x * inv[2] + y * inv[6] + z * inv[10] + inv[14];
}

// The fill reads every point of the collected paths; a point without
// coordinates would read as the origin and pull the rows toward it.
bool paths_have_coords(int path_count) {
  for (int k = 0; k < path_count && k < path_block_count; ++k) {
    for (const PathPoint& p : 网传G.blocks[k].path_points) {
      if (p.coords == nullptr) return false;
    }
  }
  return true;
}

}  // namespace

bool arc_apply_takes_path(int k, int current_path, int block, int path_count) {
  if (k < 0 || k >= path_count || k >= path_block_count) return false;
  if (current_path != -1 && current_path != k) return false;
  if (k <= 1) return block == -1 || block == k;
  return true;
}

int path_points_place_from_world(const std::vector<卍Vector>& samples, std::vector<PathPoint>& points,
                                 const Matrix44& world_to_object) {
  std::vector<RecordedPathPoint>& recorded = apply_recorded_points;
  recorded.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) recorded[i] = RecordedPathPoint{&points[i], false};
  keep_path_positions(points);
  respace_even_points(samples, recorded);

  int written = 0;
  for (const RecordedPathPoint& r : recorded) {
    if (!r.written) continue;
    point_to_object(r.point->coords, world_to_object.m);
    path_undo.check(r.point->coords);
    ++written;
  }
  recorded.clear();
  return end_path_write(written);
}

bool tool_records_match_paths(int tool_mode) {
  if (handle_tool_state.tool_mode != tool_mode) return false;
  const PathBlock& first = 网传G.blocks[0];
  return static_cast<int>(first.path_points.size()) >= start_min_path_vertices &&
         tool_path_length(first) >= start_min_path_vertices;
}

int path_points_copy_from_world(const std::vector<卍Vector>& positions, std::vector<PathPoint>& points,
                                const Matrix44& world_to_object) {
  const std::size_t count = std::min(positions.size(), points.size());
  keep_path_positions(points);
  int written = 0;
  for (std::size_t i = 0; i < count; ++i) {
    PathPoint& p = points[i];
    if (p.coords == nullptr) continue;
    path_point_set_position(p, positions[i]);
    point_to_object(p.coords, world_to_object.m);
    path_undo.check(p.coords);
    ++written;
  }
  return end_path_write(written);
}

void arc_apply(Object* ob, bool flag, int block) {
  Matrix44 world;  // the caches of both matrices go with them
  std::memcpy(world.m, &ob->obmat[0][0], sizeof world.m);
  if (!object_matrix_invertible(world.m)) {
    plat_printf("★★★ 应用圆弧: the object's world matrix has no inverse: nothing applied\n");
    return;
  }
  const int path_count = 网传G.i路径数;
  if (path_count > 0 && !tool_records_match_paths(path_tool_arcs)) {
    plat_printf("★★ 应用圆弧: the arcs were not built on the collected paths: nothing applied\n");
    return;
  }

  Matrix44 inverse;
  matrix44_from_inverse(world.m, inverse);
  const int current = handle_tool_state.current_path;
  for (int k = 0; k < path_block_count; ++k) {
    if (!arc_apply_takes_path(k, current, block, path_count)) continue;
    path_points_place_from_world(overlay_arc(k).V丅圆点, 网传G.blocks[k].path_points, inverse);
  }

  apply_fill_between_paths(ob, flag, block, "应用圆弧");
}

void apply_fill_between_paths(Object* ob, bool flag, int block, const char* tool_label) {
  if (!paths_have_coords(网传G.i路径数)) {
    plat_printf("★★ %s: a path point has no coordinates: rows not moved\n", tool_label);
    return;
  }
  const int stations = static_cast<int>(网传G.blocks[1].path_points.size());
  apply_block_to_mesh(ob, &stations, &flag, &block);
}
