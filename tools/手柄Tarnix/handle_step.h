// The handle tool's step: one call per window event while the add-on's modal
// operator runs between a start of the arc or curve tool and its apply. It
// follows the user's file, reads the tool setting, decodes the event (W
// press, cancel, middle-button pass-through), hovers, grabs and drags the
// handles of the records the start built, and reports through five result
// slots.
//
// Reads bContext.data.main, .data.scene, .wm.window and .wm.screen (through
// the context cache also the rest it lists), the window's wmEvent (type,
// val, x, y), ARegion.winrct and the view fields of the cached 3D view, and
// the scene's settings group, and in the curve tool's end-node drag the
// vertex positions of the collected paths (PathPoint.coords: the active
// shape key's data or MVert.co); writes the redraw tag of the 3D view
// (ARegion.do_draw, .drawrct or ScrArea.do_refresh) and, in that drag with
// planeMode -1, the neighbouring path's vertex positions; no other host
// record.
#pragma once

#include "BlenderLib/blender/dna/dna_context.h"

// The five result slots, each written only where the step says so.
struct HandleStepSlots {
  int* dragging;      // a handle is held
  int* tangent_mode;  // the W key's tangent mode is on
  int* pass_through;  // a middle-button press, left to the host's view navigation
  int* step_done;     // this step ran the drag branch (0 on the left release that ends it)
  int* finished;      // the tool is to end: another file, no settings, a cancel
};

// One step for the event of C's window (see the export ΔΔ拖乚):
// - another Main: the context cache is refreshed, finished := 1, nothing
//   else;
// - no settings group "ppTarnixS": dragging := 0, finished := 1;
// - a window without an event state: nothing more, no slot written;
// - W press: the tangent mode on, tangentMode := 1, finished := 0,
//   passThrough := 0;
// - ESC or right press: the overlays the tool drew are cleared, finished :=
//   1 (the arc records, the faces and the hint texts stay);
// - middle press: the markers and tangent handles cleared, hover and grab
//   dropped, passThrough := 1, tangentMode := 0;
// - any other event: the cursor, hover and grab, the drag of the held handle
//   (skipped without a cached 3D view), then dragging := is_dragging,
//   tangentMode := tangent_mode, passThrough := 0, and after a drag step
//   stepDone := 1 (0 when a left release ended the drag). W pressed during
//   the drag of a curve point stops it until the left release; when W has
//   come up again by then, that release also ends the tangent mode (no
//   tangent handles were built), so that the curve points are hovered again.
// autoAxis and planeMode go to the curve tool's end-node drag: the drag of
// a curve's first or last node runs drag_curve_end_node, drag_curve_node
// and carry_end_node_over (curve_drag.h), of any other node
// drag_curve_node alone.
void handle_tool_step(bContext* C, int autoAxis, int planeMode, const HandleStepSlots& slots);
