// Reads bContext.data.main, Object.obmat and, through the collectors, the
// settings lookup and the context cache, the records they list; writes the
// redraw tag of the 3D view and, through the arc build, path vertices.
#include "tools/圆弧/arc_start.h"

#include <cstddef>
#include <vector>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/mesh/path_normals.h"
#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/container/containers.h"
#include "KestoLib/win/report.h"
#include "KestoLib/win/safe_text.h"
#include "KestoLib/画画/overlay_clear.h"
#include "KestoLib/画画/overlay_sets.h"
#include "KestoLib/画画/palette.h"
#include "platform/plat_console.h"
#include "tools/圆弧/arc_build.h"
#include "tools/圆弧/tool_overlays.h"
#include "tools/圆弧/tool_paths.h"
#include "tools/圆弧/tool_settings.h"
#include "tools/圆弧/tool_state.h"

namespace {

constexpr const char* arc_source_file = "圆弧";
constexpr int line_short_path = 110;

// What Δ定义画圆数 gives each arc record and reports to the script side.
constexpr int arc_handle_capacity = 1;
constexpr int arc_segment_capacity = 200;

// Slot requests of the hint line; the anchor in region pixels.
constexpr int hint_slot_chinese = 2;
constexpr int hint_slot_english = 0;
// Neither coordinate may be 0, because tool_write_hint treats a row whose x or y is exactly 0 as
// free and could write over it.
constexpr 卍Vector hint_anchor{20.0f, 20.0f, 0.0f, 0.0f};
constexpr char16_t hint_text_chinese[] = u"按鼠标右键结束曲线修改。";
constexpr char hint_text_english[] = "press Right mouse button to end the curve modification.";

// One console line when an arc holds more segments than the script side's
// array for it: the hand-over draws only the first ones.
void arc_report_overflow(int path_count) {
  bool any = false;
  for (int k = 0; k < path_block_count; ++k) {
    if (!tool_path_reached(k, path_count)) continue;
    const int held = overlay_arc(k).画线.segments_used;
    const int drawn = overlay_reported_sizes.arc_segments[k];
    // Equality is no overflow. With 260 segments held and the 200 that arc_size_draw_sets records,
    // the line reads 260 segments, 200 drawn, the last 60 left out.
    if (held <= drawn) continue;
    if (!any) plat_printf("★★ arc segments past the draw arrays:");
    any = true;
    plat_printf(" path %d: %d segments, %d drawn, the last %d left out;", k, held, drawn, held - drawn);
  }
  if (any) plat_printf("\n");
}

void arc_write_hint(bool chinese) {
  if (chinese) {
    // The Chinese literal is UTF-16 and has to become UTF-8 first. Slot 2 is an upper limit: with
    // row 0 taken and row 1 free the hint lands in slot 1, while the English request of 0 can only
    // land in slot 0.
    tool_write_hint(tool_hint_utf8(hint_text_chinese), hint_slot_chinese, hint_anchor, colour_yellow);
  } else {
    tool_write_hint(hint_text_english, hint_slot_english, hint_anchor, colour_yellow);
  }
}

}  // namespace

int arc_tool_start(bContext* C, Object* ob, int source, int planeMode, int autoAxis, bool chineseHints) {
  const int path_count = tool_start_collect(C, ob, source);
  if (path_count <= 0) return arc_start_no_path;

  tool_settings_lookup_group();
  const int segments = tool_setting_int(tool_key_segments);

  PathBlock& first = 网传G.blocks[0];
  if (first.path_points.empty()) return arc_start_short_path;
  const int length = tool_path_length(first);
  if (length <= 2) {
    report_assert_failure("__", "◆", "true", line_short_path, U8("iΔΔ画弧多条"), arc_source_file, nullptr);
    plat_printf("★画弧选点数少于3= %d\n", length);
    return arc_start_short_path;
  }

  // Nothing of the edit before stays drawn: its marker, its tangent handles.
  overlay_clear_handle_marks();
  tag_view3d_redraw(C);
  path_set_compute_normals(网传G);
  tool_object_matrix_take(&ob->obmat[0][0]);

  for (int k = 0; k < path_block_count; ++k) {
    if (!tool_path_reached(k, path_count)) continue;
    网传G.current_block = &网传G.blocks[k];
    卍画圆& arc = overlay_arc(k);
    current_arc = &arc;
    current_path_normal = tool_world_plane_normals[k];
    arc.path_index = k;
    arc.colour = tool_path_colour(k);
    arc_build_current_path(autoAxis, &segments, &planeMode, current_arc);
  }
  arc_report_overflow(path_count);

  handle_tool_state.tool_mode = path_tool_arcs;
  arc_write_hint(chineseHints);
  return arc_start_built;
}

void arc_size_draw_sets(int* r_handles, int* r_segments, int* r_rows) {
  for (int k = 0; k < path_block_count; ++k) {
    卍画圆& arc = overlay_arc(k);
    arc.handle_set.capacity = arc_handle_capacity;
    arc.handle_set.row_capacity = arc_handle_capacity;
    arc.画线.segment_capacity = arc_segment_capacity;
    arc.画线.polyline_capacity = arc_segment_capacity;
    *r_handles = arc_handle_capacity;
    *r_segments = arc_segment_capacity;
    *r_rows = arc_handle_capacity;

    point_draw_set_resize(arc.handle_set);
    std::vector<卍Vector> polyline = zero_points4;
    resize_rows_with_prototype(arc.画线.polyline_capacity, polyline, arc.画线.V段序V4乛画);
    std::vector<卍Vector> segment = zero_points2;
    resize_rows_with_prototype(arc.画线.segment_capacity, segment, arc.画线.segments);

    // arc_report_overflow compares against these figures, so they must agree with the sizes
    // returned through the pointers.
    overlay_reported_sizes.arc_handles[k] = arc_handle_capacity;
    overlay_reported_sizes.arc_segments[k] = arc_segment_capacity;
  }
}
