/*
 * Holds the state the step, hit-test and drag routines share, constant-initialised so no start-up
 * order matters.
 */
#include "tools/手柄Tarnix/handle_state.h"

constinit HandleStepInput handle_step;

bool handle_event_is(short type, short val) { return handle_step.event_type == type && handle_step.event_val == val; }

constinit int mouse_region_px[2] = {0, 0};
constinit 卍Vector drag_offset{};
constinit 卍Vector cursor_ray_origin{};
constinit 卍Vector cursor_ray_direction{};
constinit 卍Vector cursor_depth_point{};
constinit 卍Vector drag_depth_point{};

constinit PointDrawSet* current_handle_set = nullptr;
constinit 卍Vector* current_drag_target = nullptr;
// load_path_pointers range-checks current_path before pointing current_drag_target at a slot here.
constinit 卍Vector drag_targets[4] = {};
