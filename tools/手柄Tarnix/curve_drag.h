// The drag of a curve node: an end node (flagged in the curve's node_flags)
// first goes through the end-node steps, which keep the path planes up to
// date and carry the node over to the neighbouring path's curve, then every
// grabbed node follows the cursor on its drag plane and the curve and its
// face are built again.
//
// The end-node steps will write the neighbouring path's vertex positions
// (the active shape key's data or MVert.co) in plane mode -1.
#pragma once

// Whether node index of current_curve is one of its end nodes (its flag in
// node_flags; a node outside the flags reads as 0). False without a curve.
bool grabbed_node_is_end(int index);

// The end-node steps of one drag event, before drag_curve_node; they read
// handle_step.plane_mode and .auto_axis. Not built yet: nothing happens.
void drag_curve_end_node();

// One drag event of the grabbed node of current_curve (end_node: it is one of
// the curve's end nodes). Not built yet: nothing moves.
void drag_curve_node(bool end_node);
