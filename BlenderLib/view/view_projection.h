// Conversions between world space and the 3D view's region pixels: the
// projection of a world point, the view direction and ray origin under the
// mouse, and the point under the mouse at a given depth. Region pixels run
// x to the right and y upwards from the region's lower left corner.
//
// Matrices are the host's float[4][4], M[i][j] float j of row i, row 3 the
// translation; a point is a row vector (x, y, z, 1) times M.
//
// Reads RegionView3D.viewmat, .persmat, .is_persp, .persp, ARegion.winrct,
// .sizex, .sizey, .regiondata, ScrArea.spacetype, bContext.wm.window,
// .wm.area, .wm.region, wmWindow.eventstate and wmEvent.x, .y. Writes no
// host record; the cache's window is filled from the context when empty.
#pragma once

#include "BlenderLib/blender/dna/dna_context.h"
#include "BlenderLib/blender/dna/dna_screen.h"
#include "KestoLib/math/matrix.h"

// The inverse of RegionView3D.viewmat as computed by the last mouse
// location or ray-origin call; the handle tool reads it too.
extern Matrix44 view_inverse_scratch;

// A projection ready to apply: persmat and the half sizes of the region.
struct View3DProjection {
  float persmat[4][4];
  float half_width;   // sizex x 0.5
  float half_height;  // sizey x 0.5
};

// The projection through rv3d into region's size.
View3DProjection view3d_projection(const ARegion& region, const RegionView3D& rv3d);

// The projection through the cached 3D view; false (r_view untouched) when
// no 3D-view region or RegionView3D is cached yet.
bool view3d_projection_from_cache(View3DProjection& r_view);

// Region pixels of world point (x, y, z), not clipped to the region.
// Result: false when the point has no position on the screen: it lies on or
// behind the eye plane (w <= 0; an orthographic view has w = 1), or a
// coordinate is not finite. r_x and r_y are then 0, the overlay's blank.
bool view3d_project(const View3DProjection& view, float x, float y, float z, float& r_x, float& r_y);

// ---- The view ray under the mouse -------------------------------------------------
// Plain functions over a region, its RegionView3D and a mouse position in
// region pixels: the mouse exports below and the handle tool's step both
// work through them.

// r_viewinv := the inverse of rv3d.viewmat (a copy of it when singular).
void view3d_view_inverse(const RegionView3D& rv3d, float r_viewinv[4][4]);

// The mouse of window's event state in region pixels of region; false
// without a window or an event state.
bool view3d_window_mouse(const wmWindow* window, const ARegion& region, int r_mouse[2]);

// The view ray through one mouse position.
struct View3DRay {
  float origin[3];     // the eye (perspective) or the mouse at clip depth 0 (orthographic)
  float direction[3];  // unit, or zero (a degenerate view)
  float view_axis[3];  // row 2 of the inverse view matrix: the view's backward axis
  bool perspective;
};

// The ray of region pixel mouse, with the pixel scale of region.sizex and
// .sizey and the matrices of rv3d; viewinv is the inverse of its viewmat.
// clamp (0: none) moves an orthographic origin back along the view axis as
// Δ鼠镜位 does (not in a camera view).
// Result: false, r_ray untouched, when the region has no pixels.
bool view3d_mouse_ray(const ARegion& region, const RegionView3D& rv3d, const float viewinv[4][4],
                      const int mouse[2], float clamp, View3DRay& r_ray);

// The point of ray at the view depth of depth: perspective, where the ray
// meets the plane through depth facing the view; orthographic, the ray's
// point nearest to depth.
// Result: false, r_loc untouched, when there is none (a perspective ray
// along the depth plane, an orthographic ray without direction).
bool view3d_location_at_depth(const View3DRay& ray, const float depth[3], float r_loc[3]);

// ---- The exports' bodies --------------------------------------------------------

// out := region pixels of co through rv3d and region's size ((0, 0) when co
// has no position on the screen). Result: region.sizey.
int view3d_location_to_region(const ARegion& region, const RegionView3D& rv3d, const float co[3], float out[2]);

// r_dir := the unit view direction under the mouse, sized and oriented by
// the context region's RegionView3D, when the context area is a 3D view;
// otherwise (or without a cached 3D view, window or event) nothing happens.
void view3d_mouse_direction(bContext* ctx, float r_dir[3]);

// The point under the mouse at the depth of depth, the view's up axis and
// the mouse in region pixels, through the cached 3D view; each output may be
// NULL. Without a cached 3D view, window or event nothing is written. loc
// stays as it was when the view ray runs parallel to the depth plane.
void view3d_mouse_location(bContext* ctx, const float depth[3], float r_loc[3], float r_up[3], int r_mouse[2]);

// The view-ray origin under mouse (the cached window's mouse when NULL),
// moved back along the view axis by up to clamp in orthographic views;
// r_view_inverse (may be NULL) := the inverse view matrix. r_origin NULL:
// nothing happens.
void view3d_mouse_ray_origin(bContext* ctx, const int mouse[2], float r_origin[3], float r_view_inverse[16],
                             float clamp);
