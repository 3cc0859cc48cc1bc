// The cursor in the 3D view: its view ray and its point at the depth of the
// current handle point, once per step, and the point where that ray meets a
// drag plane.
//
// Reads ARegion.sizex, .sizey and RegionView3D.viewmat, .persmat and
// .is_persp of the cached 3D view (context_cache.view3d_region and .rv3d);
// writes no host record.
#pragma once

#include "KestoLib/math/vector.h"

// The ray under mouse_region_px through the cached 3D view, into
// cursor_ray_origin and cursor_ray_direction (the same formulas as the mouse
// exports, without the orthographic clamp): the eye or, orthographic, the
// cursor at clip depth 0, and the unit view direction through the cursor.
// Result: false, both unchanged, without a cached 3D view or when its region
// has no pixels; the depth point then keeps its value too.
bool cursor_take_ray();

// cursor_depth_point := the point of this step's ray at the view depth of
// *current_point (perspective: on the plane through it facing the view;
// orthographic: the ray's point nearest to it). Unchanged while
// current_point is NULL, when this step has no ray, or when the ray runs
// along that plane.
void cursor_take_depth_point();

// r_point := the point of this step's ray at the view depth of depth, as
// cursor_take_depth_point finds it for *current_point (x, y and z written);
// r_point untouched when this step has no ray or the ray runs along that
// plane.
void cursor_point_at_depth(const 卍Vector& depth, 卍Vector& r_point);

// The cursor of this step at the view depth of drag_depth_point, where the
// held handle's drag took its depth at the grab: the depth point of a drag
// whose handle must not run on while the mouse stands still. Without this
// step's ray, or when the ray runs along that plane, the cursor's depth
// point.
卍Vector cursor_at_drag_depth();

// drag_depth_point := *current_point, the depth this step's cursor depth
// point is taken at; the cursor's depth point itself while current_point is
// NULL.
void drag_depth_take_current();

// Where the ray from origin along the unit direction meets the plane through
// plane_point with the given normal (the ray's line, in front of or behind
// origin). view_facing: the plane faces the viewer (its normal is the ray's
// direction), so the result is the point of the ray's line nearest to
// plane_point. normal is taken as a direction: its length does not matter.
// The angle between the ray and the plane's normal and between the normal
// and the way from origin to plane_point are found as arc cosines of
// cosines clamped to [-1, 1].
// Result: false, r_point untouched, when the ray has no direction, the
// normal is shorter than 1e-6 or the ray runs along the plane (within 1e-6
// of a right angle to the normal): there is no point to drag to.
bool cursor_to_plane_point(const 卍Vector& origin, const 卍Vector& direction, const 卍Vector& plane_point,
                           const 卍Vector& normal, bool view_facing, 卍Vector& r_point);
