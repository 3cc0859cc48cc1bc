// Reads ARegion.sizex, .sizey and RegionView3D.viewmat, .persmat,
// .is_persp of the cached 3D view.
#include "tools/手柄Tarnix/cursor_view.h"

#include <algorithm>
#include <cmath>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/view/view_projection.h"
#include "KestoLib/math/unit_cross.h"
#include "tools/圆弧/tool_paths.h"
#include "tools/圆弧/tool_state.h"
#include "tools/手柄Tarnix/handle_state.h"

namespace {

// The ray of the current step; valid only between cursor_take_ray and the
// end of that step.
constinit View3DRay cursor_ray{};
constinit bool cursor_ray_taken = false;

// Below this the cosine of the angle between the ray and the plane's normal
// counts as a ray along the plane.
constexpr float plane_parallel_cosine = 1e-6f;

float dot3(const 卍Vector& a, const 卍Vector& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
float clamp_cosine(float c) { return std::clamp(c, -1.0f, 1.0f); }
卍Vector from_f3(const float v[3]) { return 卍Vector{v[0], v[1], v[2], 0.0f}; }

}  // namespace

bool cursor_take_ray() {
  cursor_ray_taken = false;
  const ARegion* region = context_cache.view3d_region;
  const RegionView3D* rv3d = context_cache.rv3d;
  if (region == nullptr || rv3d == nullptr) return false;
  float viewinv[4][4];
  view3d_view_inverse(*rv3d, viewinv);
  if (!view3d_mouse_ray(*region, *rv3d, viewinv, mouse_region_px, 0.0f, cursor_ray)) return false;
  cursor_ray_taken = true;
  cursor_ray_origin = from_f3(cursor_ray.origin);
  cursor_ray_direction = from_f3(cursor_ray.direction);
  return true;
}

void cursor_take_depth_point() {
  if (current_point != nullptr) cursor_point_at_depth(from_f3(current_point), cursor_depth_point);
}

void cursor_point_at_depth(const 卍Vector& depth, 卍Vector& r_point) {
  if (!cursor_ray_taken) return;
  const float at[3] = {depth.x, depth.y, depth.z};
  float loc[3];
  if (!view3d_location_at_depth(cursor_ray, at, loc)) return;
  r_point.x = loc[0];
  r_point.y = loc[1];
  r_point.z = loc[2];
}

卍Vector cursor_at_drag_depth() {
  卍Vector cursor = cursor_depth_point;
  cursor_point_at_depth(drag_depth_point, cursor);
  return cursor;
}

void drag_depth_take_current() {
  drag_depth_point = current_point != nullptr ? from_f3(current_point) : cursor_depth_point;
}

bool cursor_to_plane_point(const 卍Vector& origin, const 卍Vector& direction, const 卍Vector& plane_point,
                           const 卍Vector& normal, bool view_facing, 卍Vector& r_point) {
  const 卍Vector d = tool_unit_or_zero(direction);
  卍Vector n = tool_unit_or_zero(view_facing ? d : normal);
  if (vec_length_squared3(d) == 0.0f || vec_length_squared3(n) == 0.0f) return false;
  const 卍Vector w = vec_sub3(plane_point, origin);
  // The normal faces against the ray.
  if (dot3(d, n) > 0.0f) n = 卍Vector{-n.x, -n.y, -n.z, 0.0f};
  const float cos_a = std::cos(std::acos(clamp_cosine(dot3(d, n))));
  if (!(std::fabs(cos_a) >= plane_parallel_cosine)) return false;
  const float cos_b = std::cos(std::acos(clamp_cosine(dot3(tool_unit_or_zero(w), n))));
  // The plane's signed distance from origin along n, then along the ray.
  const float h = vec_length(w) * cos_b;
  const float s = h / cos_a;
  const 卍Vector p{d.x * s + origin.x, d.y * s + origin.y, d.z * s + origin.z, 0.0f};
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  r_point.x = p.x;
  r_point.y = p.y;
  r_point.z = p.z;
  return true;
}
