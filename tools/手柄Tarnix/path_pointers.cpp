// Writes the 3D view's redraw tag (ARegion.do_draw, .drawrct or
// ScrArea.do_refresh) of the step's context screen in the curve tool.
#include "tools/手柄Tarnix/path_pointers.h"

#include <cstddef>
#include <vector>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/mesh/path_set.h"
#include "KestoLib/math/curve_nodes.h"
#include "KestoLib/画画/overlay_clear.h"
#include "KestoLib/画画/overlay_sets.h"
#include "KestoLib/画画/palette.h"
#include "tools/圆弧/tool_state.h"
#include "tools/手柄Tarnix/handle_state.h"

namespace {

// r, g, b of colour into the colour element of face entry e, when the set
// has that entry; the alpha stays.
void colour_face(int e, const 卍Vector& colour) {
  std::vector<draw_row>& entries = 画厶囗G.entries;
  if (e < 0 || static_cast<std::size_t>(e) >= entries.size()) return;
  draw_row& entry = entries[static_cast<std::size_t>(e)];
  if (entry.size() < 5) entry.resize(5);
  entry[4].x = colour.x;
  entry[4].y = colour.y;
  entry[4].z = colour.z;
}

// The current path's face dark green, the others of paths 0 to 2 grey;
// with four paths the fourth face takes part as well, so that only one face
// is ever marked.
void mark_current_face(int k) {
  for (int e = 0; e < 3; ++e) colour_face(e, e == k ? colour_dark_green : colour_grey);
  if (k == 3) {
    colour_face(3, colour_dark_green);
  } else if (网传G.i路径数 == 4) {
    colour_face(3, colour_grey);
  }
}

void load_arc_path(int k) {
  卍画圆& arc = overlay_arc(k);
  current_arc = &arc;
  current_handle_set = &arc.handle_set;
  current_drag_target = &drag_targets[k];
  current_point = &arc.middle_point.x;
  current_path_normal = tool_world_plane_normals[k];
}

void load_curve_path(int k) {
  卍贝兹2次& curve = overlay_curve(k);
  current_curve = &curve;
  current_handle_set = &curve.handle_set;
  current_drag_target = &drag_targets[k];
  current_point = &bezier2_front(curve)->position.x;
  current_path_normal = tool_world_plane_normals[k];
  mark_current_face(k);
  overlay_clear_point_rows();
  if (handle_step.context != nullptr) tag_view3d_redraw(handle_step.context);
}

}  // namespace

bool load_path_pointers() {
  HandleToolState& st = handle_tool_state;
  if (st.tool_mode != path_tool_arcs && st.tool_mode != path_tool_curves) return false;
  if (st.loaded_path == st.current_path) return false;
  const int k = st.current_path;
  const bool loads = k >= 0 && k < path_block_count;
  if (loads) {
    if (st.tool_mode == path_tool_arcs) {
      load_arc_path(k);
    } else {
      load_curve_path(k);
    }
  }
  st.loaded_path = k;
  return loads;
}
