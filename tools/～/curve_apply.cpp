// Reads Object.obmat; writes vertex positions (KeyBlock.data or MVert.co)
// through PathPoint.coords, and through the fill the row vertices'.
#include "tools/～/curve_apply.h"

#include <vector>

#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/math/matrix.h"
#include "KestoLib/画画/overlay_sets.h"
#include "platform/plat_console.h"
#include "tools/圆弧/arc_apply.h"
#include "tools/圆弧/tool_state.h"

namespace {

constexpr int straight_curve_nodes = 2;

// The straight segment of a two-node curve onto the path's first two
// points; a longer path keeps only those.
void curve_copy_straight(卍贝兹2次& curve, std::vector<PathPoint>& points, const Matrix44& inverse) {
  // The cut shrinks the path in the shared set 网传G itself, so the fill that runs afterwards sees
  // the shortened path too. With five points, points 2 to 4 leave the set, and this step does not
  // move their vertices.
  if (points.size() > straight_curve_nodes) points.resize(straight_curve_nodes);
  const int first = 0;
  const int second = 1;
  const std::vector<卍Vector> ends{bezier2_at(curve, first)->position, bezier2_at(curve, second)->position};
  path_points_copy_from_world(ends, points, inverse);
}

}  // namespace

bool curve_apply_takes_path(int k, int current_path, int block, int path_count) {
  // k indexes the fixed array of path blocks, so it must stay below path_block_count even if
  // path_count is larger.
  if (current_path == -1) return k >= 0 && k < path_count && k < path_block_count;
  return arc_apply_takes_path(k, current_path, block, path_count);
}

void curve_apply(Object* ob, bool flag, int block) {
  // This must come first: the singular test below and the inverse both depend on the matrix taken
  // here. ob must not be null.
  tool_object_matrix_take(&ob->obmat[0][0]);
  if (tool_object_matrix_singular) {
    plat_printf("★★★ 应用曲线: the object's world matrix has no inverse: nothing applied\n");
    return;
  }
  const int path_count = 网传G.i路径数;
  // With no collected paths the record check is skipped; the loop then chooses nothing and control
  // still reaches the fill.
  if (path_count > 0 && !tool_records_match_paths(path_tool_curves)) {
    plat_printf("★★ 应用曲线: the curves were not built on the collected paths: nothing applied\n");
    return;
  }

  Matrix44 inverse;
  // Curve nodes and samples are held in world space, while the path's coords are in object space.
  matrix44_from_inverse(tool_object_matrix.m, inverse);
  const int current = handle_tool_state.current_path;
  for (int k = 0; k < path_block_count; ++k) {
    if (!curve_apply_takes_path(k, current, block, path_count)) continue;
    卍贝兹2次& curve = overlay_curve(k);
    std::vector<PathPoint>& points = 网传G.blocks[k].path_points;
    if (curve.isize == straight_curve_nodes) {
      curve_copy_straight(curve, points, inverse);
    } else {
      path_points_place_from_world(curve.samples, points, inverse);
    }
  }
  // Runs once, after the loop, so that every chosen path has already been handled when the rows
  // between paths are filled.
  apply_fill_between_paths(ob, flag, block, "应用曲线");
}
