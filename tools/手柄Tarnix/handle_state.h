// The handle tool's state: what one step hands its routines (the event, the
// tool setting, the two ints of the export), the cursor in region pixels and
// in world space, and the pointers at the current path's handle set and
// drag target with the four per-path drag targets.
//
// The tool state shared with the path tools (handle_tool_state and the
// current_arc, current_curve, current_point and current_path_normal
// pointers) lives in tools/圆弧/tool_state.h.
//
// Holds no host record between the steps: the event is copied out of the
// window's record at the start of each step, and the context is used only
// within the step that stored it.
#pragma once

#include "BlenderLib/blender/dna/dna_context.h"
#include "KestoLib/math/vector.h"
#include "KestoLib/画画/draw_sets.h"

// What the step hands its routines for the length of one call.
struct HandleStepInput {
  bContext* context = nullptr;  // the step's context (the redraw tags go to its screen)
  short event_type = 0;         // wmEvent.type and .val of the context's window
  short event_val = 0;
  int segments_per_section = -1;  // "ip每节曲段数" as this step read it (-1: missing)
  int auto_axis = 0;              // the export's autoAxis and planeMode
  int plane_mode = 0;
};
extern HandleStepInput handle_step;

// Whether this step's event is type with val.
bool handle_event_is(short type, short val);

// The cursor in pixels of the cached 3D-view region (x, y), as the last step
// that had a 3D view computed it.
extern int mouse_region_px[2];

// The move of the latest drag step (x, y, z).
extern 卍Vector drag_offset;

// The cursor's view ray in world space, as the last step with a 3D view
// computed it: its origin and unit direction.
extern 卍Vector cursor_ray_origin;
extern 卍Vector cursor_ray_direction;
// The point of that ray at the view depth of *current_point.
extern 卍Vector cursor_depth_point;
// The depth point at the grab of the held handle (the arc's middle point,
// or *current_point for a tangent handle): the drag takes the cursor at
// this point's view depth for the whole drag, so that the cursor's point on
// the handle's line depends on the cursor alone and not on what has moved
// or been re-pointed since.
extern 卍Vector drag_depth_point;

// The handle set of the current path's record and its slot of drag_targets
// (NULL until a path's pointers are loaded).
extern PointDrawSet* current_handle_set;
extern 卍Vector* current_drag_target;
// Per path: the latest drag position of its grabbed handle.
extern 卍Vector drag_targets[4];
