#include "tools/手柄Tarnix/curve_drag.h"

#include "KestoLib/container/bool2.h"
#include "KestoLib/math/curve_nodes.h"
#include "tools/圆弧/tool_state.h"

bool grabbed_node_is_end(int index) {
  if (current_curve == nullptr) return false;
  return *bool2_at(current_curve->node_flags, index) != 0;
}

void drag_curve_end_node() {}

void drag_curve_node(bool end_node) { (void)end_node; }
