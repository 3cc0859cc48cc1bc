// Writes the 3D view's redraw tag (ARegion.do_draw, .drawrct or
// ScrArea.do_refresh) of the step's context screen.
#include "tools/手柄Tarnix/tangent_handles.h"

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "KestoLib/画画/overlay_clear.h"
#include "KestoLib/画画/overlay_sets.h"
#include "tools/圆弧/tool_state.h"
#include "tools/手柄Tarnix/handle_state.h"

namespace {

// tangent_case of the point a release builds handles for.
constexpr int tangent_case_middle = 0;
constexpr int tangent_case_first = 1;
constexpr int tangent_case_last = 2;

}  // namespace

void tangent_handle_hit_test(int i) { (void)i; }

void build_tangent_handle(int side) { (void)side; }

void drag_tangent_handle() {}

void tangent_hit_test_stage() {
  HandleToolState& st = handle_tool_state;
  if (st.grabbed_tangent == -1 && st.tangent_case != tangent_case_first) tangent_handle_hit_test(1);
  if (st.grabbed_tangent == -1 && st.tangent_case != tangent_case_last) tangent_handle_hit_test(2);
}

void tangent_release_stage() {
  HandleToolState& st = handle_tool_state;
  const int last = current_handle_set != nullptr ? current_handle_set->used - 1 : -1;
  if (st.hovered_index == 0) {
    build_tangent_handle(1);
    st.tangent_case = tangent_case_first;
  } else if (st.hovered_index == last) {
    build_tangent_handle(0);
    st.tangent_case = tangent_case_last;
  } else {
    build_tangent_handle(0);
    build_tangent_handle(1);
    st.tangent_case = tangent_case_middle;
  }
  st.tangent_handles_shown = true;
  st.tangent_mode = true;
  if (!画点G.rows.empty() && !画点G.rows[0].empty()) vec_zero(画点G.rows[0][0]);
}

void hover_lost_stage() {
  HandleToolState& st = handle_tool_state;
  overlay_clear_point_rows();
  overlay_clear_handle_segments();
  st.grabbed_index = -1;
  st.last_hovered_index = st.hovered_index;
  st.grabbed_tangent = -1;
  st.tangent_mode = false;
  st.tangent_handles_shown = false;
  if (handle_step.context != nullptr) tag_view3d_redraw(handle_step.context);
}
