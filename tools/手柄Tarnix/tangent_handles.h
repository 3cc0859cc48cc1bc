// The tangent handles of a curve point: after W is released over a hovered
// curve point, one or two handles (rows 1 and 2 of 画点G, segments 0 and 1 of
// V段序V3一一画dbG) whose drag sets the node's handle factors; and the reset
// when the hover is lost, which also takes the arc tool's marker away.
//
// Writes the 3D view's redraw tag of the step's context.
#pragma once

// The hit test of tangent handle i (1 or 2) against the cursor. Not built
// yet: nothing is hit.
void tangent_handle_hit_test(int i);

// Builds the tangent handle of side 0 (the node's in handle, row 1) or 1 (its
// out handle, row 2) of the hovered node. Not built yet: nothing is drawn.
void build_tangent_handle(int side);

// One drag event of the grabbed tangent handle. Not built yet: nothing
// moves.
void drag_tangent_handle();

// The tangent hit test of a step: handle 1 while no tangent handle is
// found yet and the point has one (tangent_case not 1), then handle 2 (not
// 2).
void tangent_hit_test_stage();

// The W release over hovered curve point hovered_index: the first point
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
