// Reads RegionView3D.viewmat, .persmat, .is_persp, .persp, ARegion.winrct,
// .sizex, .sizey, .regiondata, ScrArea.spacetype, bContext.wm.window,
// .wm.area, .wm.region, wmWindow.eventstate and wmEvent.x, .y; writes no
// host record.
#include "BlenderLib/view/view_projection.h"

#include <cmath>
#include <cstring>

#include "BlenderLib/blender/blenkernel/context_cache.h"
#include "BlenderLib/blender/dna/dna_constants.h"

constinit Matrix44 view_inverse_scratch;

namespace {

// ---- Small vector helpers over float[3] -----------------------------------------

struct V3 {
  float x, y, z;
};

V3 v3_row(const float m[4][4], int i) { return {m[i][0], m[i][1], m[i][2]}; }
V3 v3_add(const V3& a, const V3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 v3_sub(const V3& a, const V3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 v3_scale(const V3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float v3_dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float v3_length(const V3& a) { return std::sqrt(v3_dot(a, a)); }
void v3_store(const V3& a, float r[3]) {
  r[0] = a.x;
  r[1] = a.y;
  r[2] = a.z;
}

// A vector shorter than 1e-6 has no direction: it becomes zero.
V3 v3_normalised(const V3& a) {
  const float length = v3_length(a);
  if (length < 1e-6f) return {0.0f, 0.0f, 0.0f};
  const float factor = 1.0f / length;
  return factor == 1.0f ? a : v3_scale(a, factor);
}

// r := inverse of m. A singular matrix leaves r a copy of m.
void view_invert(const float m[4][4], float r[4][4]) {
  std::memcpy(r, m, sizeof(float[4][4]));
  f44_invert(r);
}

float (*scratch_rows())[4] { return reinterpret_cast<float(*)[4]>(view_inverse_scratch.m); }

// ---- The cached view and the mouse -----------------------------------------------

// The 3D view the mouse conversions use, or false when none is cached yet.
struct MouseView {
  const ARegion* region;
  const RegionView3D* rv3d;
};

bool view_cached(MouseView& r_view) {
  if (context_cache.view3d_region == nullptr || context_cache.rv3d == nullptr) return false;
  r_view = {context_cache.view3d_region, context_cache.rv3d};
  return true;
}

// The cache's window, taken from ctx when the cache has none yet.
wmWindow* view_window(bContext* ctx) {
  if (context_cache.window == nullptr) context_cache.window = ctx->wm.window;
  return context_cache.window;
}

// A region without pixels maps no mouse position into the view.
bool view_has_pixels(const ARegion& region) { return region.sizex > 0 && region.sizey > 0; }

// The mouse in normalised device coordinates, -1 to 1 over the region.
float view_ndc(int mouse, short size) {
  return static_cast<float>(2.0 * static_cast<double>(mouse) / static_cast<double>(size) - 1.0);
}

// ---- Direction and origin --------------------------------------------------------

V3 view_direction(const RegionView3D& rv3d, float dx, float dy, const float persinv[4][4],
                  const float viewinv[4][4]) {
  V3 dir;
  if (rv3d.is_persp != 0) {
    const V3 p{dx, dy, -0.5f};
    const float w = p.x * persinv[0][3] + p.y * persinv[1][3] + p.z * persinv[2][3] + persinv[3][3];
    V3 q{0.0f, 0.0f, 0.0f};
    if (w != 0.0f) {
      float c[3];
      for (int j = 0; j < 3; ++j) {
        c[j] = (p.x * persinv[0][j] + p.y * persinv[1][j] + p.z * persinv[2][j] + persinv[3][j]) / w;
      }
      q = {c[0], c[1], c[2]};
    }
    dir = v3_sub(q, v3_row(viewinv, 3));
  } else {
    dir = v3_scale(v3_row(viewinv, 2), -1.0f);
  }
  return v3_normalised(dir);
}

V3 view_origin(const RegionView3D& rv3d, float dx, float dy, const float persinv[4][4], const float viewinv[4][4],
               float clamp) {
  if (rv3d.is_persp != 0) return v3_row(viewinv, 3);
  V3 origin = v3_add(v3_add(v3_scale(v3_row(persinv, 0), dx), v3_scale(v3_row(persinv, 1), dy)),
                     v3_row(persinv, 3));
  // Moves the origin back along the view axis, so that an orthographic ray
  // starts in front of what it should hit; a camera view keeps its origin.
  if (clamp != 0.0f && rv3d.persp != RV3D_CAMOB) {
    V3 offset = v3_row(persinv, 2);
    if (clamp < 0.0f) {
      offset = v3_scale(offset, -1.0f);
      clamp = -clamp;
    }
    const float length = v3_length(offset);
    if (length > clamp) offset = v3_scale(offset, clamp / length);
    origin = v3_sub(origin, offset);
  }
  return origin;
}

V3 v3_of(const float v[3]) { return {v[0], v[1], v[2]}; }

}  // namespace

// ---- Projection ----------------------------------------------------------------

View3DProjection view3d_projection(const ARegion& region, const RegionView3D& rv3d) {
  View3DProjection view;
  std::memcpy(view.persmat, rv3d.persmat, sizeof(view.persmat));
  view.half_width = static_cast<float>(static_cast<double>(region.sizex) * 0.5);
  view.half_height = static_cast<float>(static_cast<double>(region.sizey) * 0.5);
  return view;
}

bool view3d_projection_from_cache(View3DProjection& r_view) {
  if (context_cache.view3d_region == nullptr || context_cache.rv3d == nullptr) return false;
  r_view = view3d_projection(*context_cache.view3d_region, *context_cache.rv3d);
  return true;
}

bool view3d_project(const View3DProjection& view, float x, float y, float z, float& r_x, float& r_y) {
  const float(&m)[4][4] = view.persmat;
  const float w = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
  const float px = x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
  const float py = x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
  // A point on or behind the eye plane would come out mirrored or at
  // infinity; it has no place on the screen (a NaN w fails the test too).
  if (!(w > 0.0f)) {
    r_x = r_y = 0.0f;
    return false;
  }
  const float sx = px / w * view.half_width + view.half_width;
  const float sy = py / w * view.half_height + view.half_height;
  if (!std::isfinite(sx) || !std::isfinite(sy)) {
    r_x = r_y = 0.0f;
    return false;
  }
  r_x = sx;
  r_y = sy;
  return true;
}

// ---- The view ray under the mouse -------------------------------------------------

void view3d_view_inverse(const RegionView3D& rv3d, float r_viewinv[4][4]) { view_invert(rv3d.viewmat, r_viewinv); }

bool view3d_window_mouse(const wmWindow* window, const ARegion& region, int r_mouse[2]) {
  if (window == nullptr || window->eventstate == nullptr) return false;
  r_mouse[0] = window->eventstate->x - region.winrct.xmin;
  r_mouse[1] = window->eventstate->y - region.winrct.ymin;
  return true;
}

bool view3d_mouse_ray(const ARegion& region, const RegionView3D& rv3d, const float viewinv[4][4],
                      const int mouse[2], float clamp, View3DRay& r_ray) {
  if (!view_has_pixels(region)) return false;
  float persinv[4][4];
  view_invert(rv3d.persmat, persinv);
  const float dx = view_ndc(mouse[0], region.sizex);
  const float dy = view_ndc(mouse[1], region.sizey);
  v3_store(view_origin(rv3d, dx, dy, persinv, viewinv, clamp), r_ray.origin);
  v3_store(view_direction(rv3d, dx, dy, persinv, viewinv), r_ray.direction);
  v3_store(v3_row(viewinv, 2), r_ray.view_axis);
  r_ray.perspective = rv3d.is_persp != 0;
  return true;
}

bool view3d_location_at_depth(const View3DRay& ray, const float depth[3], float r_loc[3]) {
  const V3 origin = v3_of(ray.origin);
  const V3 u = v3_sub(v3_add(origin, v3_of(ray.direction)), origin);
  const V3 d = v3_of(depth);
  if (ray.perspective) {
    // The plane through depth facing the view.
    const V3 normal = v3_of(ray.view_axis);
    const float along = v3_dot(u, normal);
    if (!(std::fabs(along) > 1.1920929e-7f)) return false;
    const float t = -v3_dot(v3_sub(origin, d), normal) / along;
    v3_store(v3_add(origin, v3_scale(u, t)), r_loc);
    return true;
  }
  // The point of the ray nearest to depth; a zero direction has none.
  const float uu = v3_dot(u, u);
  if (uu == 0.0f) return false;
  const float t = v3_dot(v3_sub(d, origin), u) / uu;
  v3_store(v3_add(origin, v3_scale(u, t)), r_loc);
  return true;
}

// ---- The exports' bodies ------------------------------------------------------------

int view3d_location_to_region(const ARegion& region, const RegionView3D& rv3d, const float co[3], float out[2]) {
  view3d_project(view3d_projection(region, rv3d), co[0], co[1], co[2], out[0], out[1]);
  return region.sizey;
}

void view3d_mouse_direction(bContext* ctx, float r_dir[3]) {
  // Sized and oriented by the context's own region, when it is a 3D view's.
  const ScrArea* area = ctx->wm.area;
  const ARegion* region = ctx->wm.region;
  if (area == nullptr || area->spacetype != SPACE_VIEW3D || region == nullptr) return;
  const auto* rv3d = static_cast<const RegionView3D*>(region->regiondata);
  if (rv3d == nullptr || !view_has_pixels(*region)) return;
  // The mouse offset is that of the cached 3D view.
  if (context_cache.view3d_region == nullptr) return;
  int mouse[2];
  if (!view3d_window_mouse(view_window(ctx), *context_cache.view3d_region, mouse)) return;
  float viewinv[4][4];
  view3d_view_inverse(*rv3d, viewinv);
  View3DRay ray;
  view3d_mouse_ray(*region, *rv3d, viewinv, mouse, 0.0f, ray);
  if (r_dir != nullptr) {
    r_dir[0] = ray.direction[0];
    r_dir[1] = ray.direction[1];
    r_dir[2] = ray.direction[2];
  }
}

void view3d_mouse_location(bContext* ctx, const float depth[3], float r_loc[3], float r_up[3], int r_mouse[2]) {
  MouseView view;
  if (!view_cached(view)) return;
  int mouse[2];
  if (!view3d_window_mouse(view_window(ctx), *view.region, mouse)) return;
  if (r_mouse != nullptr) {
    r_mouse[0] = mouse[0];
    r_mouse[1] = mouse[1];
  }
  view3d_view_inverse(*view.rv3d, scratch_rows());
  const float(*viewinv)[4] = scratch_rows();
  View3DRay ray;
  float loc[3];
  if (view3d_mouse_ray(*view.region, *view.rv3d, viewinv, mouse, 0.0f, ray) &&
      view3d_location_at_depth(ray, depth, loc) && r_loc != nullptr) {
    v3_store(v3_of(loc), r_loc);
  }
  if (r_up != nullptr) v3_store(v3_row(viewinv, 1), r_up);
}

void view3d_mouse_ray_origin(bContext* ctx, const int mouse[2], float r_origin[3], float r_view_inverse[16],
                             float clamp) {
  MouseView view;
  if (!view_cached(view)) return;
  int pixel[2];
  if (mouse != nullptr) {
    pixel[0] = mouse[0];
    pixel[1] = mouse[1];
  } else if (!view3d_window_mouse(view_window(ctx), *view.region, pixel)) {
    return;
  }
  if (r_origin == nullptr) return;
  view3d_view_inverse(*view.rv3d, scratch_rows());
  const float(*viewinv)[4] = scratch_rows();
  View3DRay ray;
  if (view3d_mouse_ray(*view.region, *view.rv3d, viewinv, pixel, clamp, ray)) {
    v3_store(v3_of(ray.origin), r_origin);
  }
  if (r_view_inverse != nullptr) std::memcpy(r_view_inverse, view_inverse_scratch.m, sizeof(float[16]));
}
