// The tangent handles of a curve point: after W is released over a hovered
// curve point, one or two handles (rows 1 and 2 of 画点G, segments 0 and 1 of
// V段序V3一一画dbG) whose drag sets the node's handle factors; and the reset
// when the hover is lost, which also takes the arc tool's marker away.
//
// Writes the 3D view's redraw tag of the step's context.
#pragma once

// The two tangent handles of the hovered node N of current_curve
// (hovered_index), P its position:
//   handle 1 (side 0): N's in_handle, in_weight, row 1 of 画点G, segment 0,
//                      pale blue; tangent_vectors [0] and [2],
//                      tangent_lengths[0];
//   handle 2 (side 1): N's out_handle, out_weight, row 2, segment 1, cyan;
//                      tangent_vectors [1] and [3], tangent_lengths[1].
// With d the handle's unit direction and l0, l1 its lengths (0.2 and 0.8 of
// the node's handle vector), the handle lies on its line h + t d through
// the fixed point h = P + d l0, drawn at h + d (l1 w) for the factor w:
// a factor of 1 at the end of the node's handle vector, 0 at h.

// The hit test of tangent handle i (1 or 2) against the cursor, at the
// position the last redraw drew its row (a row not drawn yet, at 0, 0, is
// not tested). A hit colours the row yellow, tags the 3D view for redraw,
// sets is_dragging to whether the event is a left press and grabbed_tangent
// to i; on a press the row turns red, drag_depth_point takes the depth
// point's depth (*current_point) for the drag and the drag target of the
// current path becomes the cursor's depth point carried onto the handle
// line.
// Without the rows (overlays not sized) or a hovered node nothing happens.
void tangent_handle_hit_test(int i);

// Builds the tangent handle of side 0 or 1 of the hovered node: the node's
// handle vector and its unit direction (zero for a vector shorter than
// 1e-6) into tangent_vectors, l0 = 0.2 L (in double, rounded) and l1 = L -
// l0 into tangent_lengths, the handle point into row side + 1 of 画点G in
// the side's colour (write_coloured_point), and the segment from the node's
// handle point to the end of its handle vector into entry side of
// V段序V3一一画dbG in the same colour (alpha kept). The row and the entry stay
// where they are placed, also when the entries below are empty; an x or y
// exactly 0 of a written point is stored as 1e-5. A segment list that was
// never sized takes no segment.
void build_tangent_handle(int side);

// One drag event of the grabbed tangent handle i = grabbed_tangent (1 or
// 2): q := the cursor at the view depth of the grab (drag_depth_point)
// carried onto the handle line,
// drag_offset := q - the drag target, the drag target := q; row i of 画点G
// moves by the offset; a row that has passed the fixed point backwards
// (the dot product of row - h and d below 0) is put on h with the factor 0,
// any other one gives the factor |row - h| / l1. A handle without a
// direction (a node handle vector shorter than 1e-6: zero length, so that
// the factor would be 0/0) keeps its factor. The row's x or y exactly 0 is
// stored as 1e-5. Then current_curve is rebuilt (rebuild_curve_path with
// the step's samples per section), whose sections next to the node take
// the new factor.
void drag_tangent_handle();

// The tangent hit test of a step: handle 1 while no tangent handle is
// found yet and the point has one (tangent_case not 1), then handle 2 (not
// 2).
void tangent_hit_test_stage();

// The W release over hovered curve point hovered_index of current_path,
// whose pointers are loaded first (load_path_pointers): the first point
// builds side 1 (tangent_case 1), the last one (the handle set's used count
// minus one) side 0 (case 2), any other both (case 0); then the handles are
// shown, the tangent mode is on and the hover marker's position (row 0 of
// 画点G) is emptied.
void tangent_release_stage();

// The hover was lost (hovered_index differs from last_hovered_index): the
// coloured rows of 画点G and the tangent segments cleared, grabbed_index and
// grabbed_tangent -1, last_hovered_index := hovered_index, the tangent mode
// and the shown handles off, the 3D view tagged for redraw.
void hover_lost_stage();
