// The pointers at the current path: its arc or curve record, handle set,
// drag target, depth point and world-space plane normal, loaded when the
// handle tool's current path changes; in the curve tool the loading also
// marks the current path's face and clears the handle markers.
//
// Writes the redraw tag of the 3D view of the step's context (curve tool).
#pragma once

// Loads the pointers for handle_tool_state.current_path when loaded_path
// differs from it, then loaded_path := current_path (also for a path outside
// 0 to 3, which loads nothing). Arc tool, path k: current_arc := arc k,
// current_handle_set := its handle set, current_drag_target := slot k of
// drag_targets, current_point := its middle point, current_path_normal :=
// tool_world_plane_normals[k]. Curve tool: current_curve := curve k, its
// handle set, the drag target, current_point := the position of its last
// node (the dummy node's for an empty curve), the normal as above; then
// face k of 画厶囗G dark green and the other faces of paths 0 to 2 grey
// (path 3: face 3 dark green, faces 0 to 2 grey; with four paths face 3 is
// greyed for paths 0 to 2), the coloured rows of 画点G cleared, the 3D view
// tagged for redraw. Before any start (tool_mode -1) nothing happens.
// Result: true when a path's pointers were loaded.
bool load_path_pointers();
