// Reads bContext.data.main, Object.obmat and, through the collectors, the
// settings lookup and the context cache, the records they list; writes the
// redraw tag of the 3D view and, through the curve build, path vertices.
#include "tools/～/curve_start.h"

#include <cstddef>
#include <vector>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/mesh/path_normals.h"
#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/win/report.h"
#include "KestoLib/win/safe_text.h"
#include "KestoLib/画画/overlay_clear.h"
#include "KestoLib/画画/overlay_sets.h"
#include "KestoLib/画画/palette.h"
#include "platform/plat_console.h"
#include "tools/圆弧/tool_overlays.h"
#include "tools/圆弧/tool_paths.h"
#include "tools/圆弧/tool_settings.h"
#include "tools/圆弧/tool_state.h"
#include "tools/～/curve_build.h"

namespace {

constexpr const char* curve_source_file = "～";
constexpr int line_short_path = 155;

struct CurveHint {
  int slot;
  卍Vector anchor;  // region pixels
  const char16_t* chinese;
  const char* english;
};

// The commas ending the first two Chinese lines are ASCII commas.
constexpr CurveHint curve_hints[] = {
    {0, {20.0f, 60.0f, 0.0f, 0.0f}, u"如果鼠标悬停在黄色的三角形手柄上,",
     "if your mouse is hovering to the yellow triangle-handle,"},
    {1, {20.0f, 40.0f, 0.0f, 0.0f}, u"您可以按W键来调整曲线的权重,", "you can press W key to adjust the weight of curve."},
    {2, {20.0f, 20.0f, 0.0f, 0.0f}, u"按鼠标右键结束曲线修改。",
     "press Right mouse button to end the curve modification."},
};

void curve_write_hints(bool chinese) {
  for (const CurveHint& hint : curve_hints) {
    const std::string text = chinese ? tool_hint_utf8(hint.chinese) : std::string(hint.english);
    tool_write_hint(text, hint.slot, hint.anchor, colour_yellow);
  }
}

// One console line when a curve holds more polylines or handles than the
// script side's arrays for it: the hand-over draws only the first ones.
void curve_report_overflow(int path_count) {
  bool any = false;
  for (int k = 0; k < path_block_count; ++k) {
    if (!tool_path_reached(k, path_count)) continue;
    const 卍贝兹2次& curve = overlay_curve(k);
    const int lines = curve.line_set.polylines_used;
    const int handles = curve.isize;
    const int lines_drawn = overlay_reported_sizes.curve_polylines[k];
    const int handles_drawn = overlay_reported_sizes.curve_handles[k];
    if (lines <= lines_drawn && handles <= handles_drawn) continue;
    if (!any) plat_printf("★★ curve past the draw arrays:");
    any = true;
    plat_printf(" path %d: %d polylines, %d drawn; %d handles, %d drawn;", k, lines, lines_drawn, handles,
                handles_drawn);
  }
  if (any) plat_printf("\n");
}

// The ends of path k and of its curve learn about each other and about
// their owners; with k >= 1 also about the matching ends of path k - 1.
void curve_link_ends(int k, PathBlock& block, 卍贝兹2次& curve) {
  std::vector<PathPoint>& points = block.path_points;
  if (points.empty()) return;
  PathPoint& first_point = points.front();
  PathPoint& last_point = points.back();
  first_point.other_end = &last_point;
  last_point.other_end = &first_point;
  first_point.owner_block = &block;
  last_point.owner_block = &block;

  PathBlock* previous_block = k >= 1 ? &网传G.blocks[k - 1] : nullptr;
  if (previous_block != nullptr && !previous_block->path_points.empty()) {
    PathPoint& joint = previous_block->path_points.back();
    joint.joint_point = &first_point;
    first_point.joint_point = &joint;
  }

  if (curve.isize <= 0) return;
  const int first_index = 0;
  CurveNode* first = bezier2_at(curve, first_index);
  CurveNode* last = bezier2_front(curve);
  if (k >= 1) {
    卍贝兹2次& previous = overlay_curve(k - 1);
    if (previous.isize > 0) {
      CurveNode* joint = bezier2_front(previous);
      first->joined_node = joint;
      joint->joined_node = first;
    }
  }
  first->other_end = last;
  last->other_end = first;
  first->owner = &curve;
  last->owner = &curve;
  first->path_point = &first_point;
  last->path_point = &last_point;
}

}  // namespace

int curve_tool_start(bContext* C, Object* ob, int source, int planeMode, int autoAxis, bool chineseHints) {
  const int path_count = tool_start_collect(C, ob, source);
  if (path_count <= 0) return curve_start_refused;

  tool_settings_lookup_group();
  // The spacing is read anew for each path, the segments once.
  const int* spacing = tool_setting_int_ref(tool_key_node_spacing);
  const int segments = tool_setting_int(tool_key_segments);

  PathBlock& first = 网传G.blocks[0];
  const int length = tool_path_length(first);
  if (length <= 2 || first.path_points.empty()) {
    report_assert_failure("__", "◆", "true", line_short_path, U8("iΔΔ画曲线多条"), curve_source_file, nullptr);
    plat_printf("★画曲线选点数少于3= %d\n", length);
    return curve_start_refused;
  }

  // Nothing of the edit before stays drawn: its marker, its tangent handles.
  overlay_clear_handle_marks();
  tag_view3d_redraw(C);
  tool_object_matrix_take(&ob->obmat[0][0]);
  path_set_compute_normals(网传G);

  for (int k = 0; k < path_block_count; ++k) {
    if (!tool_path_reached(k, path_count)) continue;
    PathBlock& block = 网传G.blocks[k];
    网传G.current_block = &block;
    current_path_normal = tool_world_plane_normals[k];
    卍贝兹2次& curve = overlay_curve(k);
    current_curve = &curve;
    curve.colour = tool_path_colour(k);
    curve_build_current_path(&autoAxis, &planeMode, *spacing, &segments);
    curve_link_ends(k, block, curve);
    if (curve.isize > 0) current_point = &bezier2_front(curve)->position.x;
  }
  curve_report_overflow(path_count);

  handle_tool_state.tool_mode = path_tool_curves;
  curve_write_hints(chineseHints);
  return curve_start_built;
}
