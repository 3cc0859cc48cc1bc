/*
 * Turns the cursor's position into a slide of the arc's middle point along one line, then rebuilds
 * the arc from the result. The drag target carries state between events: it holds the last
 * projected cursor, and the point moves by the difference from it. A gap between cursor and point
 * at the grab therefore persists.
 */
#include "tools/手柄Tarnix/arc_drag.h"

#include <cstddef>
#include <vector>

#include "KestoLib/math/arc.h"
#include "KestoLib/画画/overlay_sets.h"
#include "tools/圆弧/tool_paths.h"
#include "tools/圆弧/tool_state.h"
#include "tools/手柄Tarnix/cursor_view.h"
#include "tools/手柄Tarnix/handle_state.h"

namespace {

// The sampler keeps the arc's own segment count.
constexpr int keep_segment_count = -1;

// Leaves the fourth component of target as it was.
void set_xyz(卍Vector& target, const 卍Vector& v) {
  target.x = v.x;
  target.y = v.y;
  target.z = v.z;
}

}  // namespace

卍Vector travel_line_point(const 卍Vector& o, const 卍Vector& d, const 卍Vector& c) {
  // With o at the origin, d = (1, 0, 0) and c = (3, 4, 0), s is 3 and the result (3, 0, 0).
  const float s = (d.x * (c.x - o.x) + d.y * (c.y - o.y)) + d.z * (c.z - o.z);
  return 卍Vector{o.x + d.x * s, o.y + d.y * s, o.z + d.z * s, 0.0f};
}

void drag_arc_middle() {
  卍画圆* arc = current_arc;
  if (arc == nullptr) return;
  const int g = handle_tool_state.grabbed_index;
  PointDrawSet* handles = current_handle_set;
  卍Vector* target = current_drag_target;
  if (handles != nullptr && target != nullptr && g >= 0 && static_cast<std::size_t>(g) < handles->points.size()) {
    // The cursor at the grab's depth: where the middle point has moved to
    // since does not change the cursor's point on the line of travel.
    const 卍Vector p = travel_line_point(arc->middle_point, arc->middle_travel, cursor_at_drag_depth());
    // Must precede the overwrite of the target: target x 2 and p x 5 give 3, taking a middle x of
    // 2.2 to 5.2.
    drag_offset = 卍Vector{p.x - target->x, p.y - target->y, p.z - target->z, 0.0f};
    set_xyz(*target, p);
    arc->middle_point.x += drag_offset.x;
    arc->middle_point.y += drag_offset.y;
    arc->middle_point.z += drag_offset.z;
    // A copy, so the nudge for drawing never enters the arc's geometry.
    卍Vector handle = arc->middle_point;
    tool_keep_drawable(handle);
    set_xyz(handles->points[static_cast<std::size_t>(g)], handle);
    std::vector<draw_row>& rows = 画点G.rows;
    if (static_cast<std::size_t>(g) < rows.size() && !rows[static_cast<std::size_t>(g)].empty()) {
      set_xyz(rows[static_cast<std::size_t>(g)][0], handle);
    }
  }
  const int keep = keep_segment_count;
  arc_sample_points(*arc, &keep, nullptr);
  rebuild_path_face(path_face_corners(arc->start_point, arc->middle_point, arc->end_point, nullptr), 0);
}
