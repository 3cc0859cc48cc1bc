// Reads Object.type, .data and the curve's splines and control points;
// writes x, y, z of BPoint.vec of selected points only.
#include "tools/～/curve_respace.h"

#include <cstdint>

#include "BlenderLib/curve/curve_point_runs.h"
#include "BlenderLib/mesh/path_point_ops.h"
#include "KestoLib/math/bezier_smooth.h"
#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/画画/overlay_sets.h"
#include "tools/圆弧/tool_paths.h"
#include "tools/圆弧/tool_state.h"

constinit std::vector<PathPoint> respacing_targets;

namespace {

bool points_into_nodes(const float* p, const 卍贝兹2次& curve) {
  if (p == nullptr || curve.nodes == nullptr) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  const auto first = reinterpret_cast<std::uintptr_t>(curve.nodes);
  const auto end = reinterpret_cast<std::uintptr_t>(curve.nodes + curve.capacity);
  return at >= first && at < end;
}

// One run onto the working curve, then its points respaced along it.
void respace_run(卍贝兹2次& curve, std::vector<PathPoint>& points) {
  const int n = static_cast<int>(points.size());
  if (n == 0) return;
  if (*bezier2_count_ref(curve) != n) bezier2_resize(curve, n);
  for (int k = 0; k < n; ++k) {
    curve_node_set_position(*bezier2_at(curve, k), path_point_position(points[static_cast<std::size_t>(k)]));
  }
  section_sample_counts.assign(static_cast<std::size_t>(n > 1 ? n - 1 : 0), respace_samples_per_section);
  贝兹3(curve, &respace_samples_per_section);
  if (n < 2) return;
  if (n == 2) {
    for (int k = 0; k < n; ++k) vec_to_f3(bezier2_at(curve, k)->position, points[static_cast<std::size_t>(k)].coords);
    return;
  }
  if (static_cast<int>(respacing_targets.size()) != n) respacing_targets.resize(static_cast<std::size_t>(n));
  for (std::size_t k = 0; k < points.size(); ++k) respacing_targets[k].coords = points[k].coords;
  均点(curve.samples, respacing_targets);
}

}  // namespace

void curve_tool_release_first_record() {
  tool_clear_path_links();
  if (points_into_nodes(current_point, curve_block_0)) current_point = nullptr;
  if (handle_tool_state.tool_mode == path_tool_curves) {
    tool_state_begin_edit();
    // The first record now holds the curve object's run, not path 0's curve:
    // neither the curve apply nor the handle tool may take the records as
    // the edit's until the next start builds them again.
    handle_tool_state.tool_mode = path_tool_none;
  }
}

void curve_respace_selected_runs(Object* ob) {
  if (ob == nullptr || (ob->type != OB_CURVE && ob->type != OB_SURF) || ob->data == nullptr) return;
  SplineRunLists runs;
  SplineRunIndexLists indices;
  collect_selected_point_runs(ob, runs, &indices);

  curve_tool_release_first_record();
  const std::vector<int> edit_counts = section_sample_counts;
  for (std::vector<SplineSelection>& spline : runs) {
    for (SplineSelection& run : spline) respace_run(curve_block_0, run.run_points);
  }
  section_sample_counts = edit_counts;
}
