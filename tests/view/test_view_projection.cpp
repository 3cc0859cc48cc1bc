// The 3D view conversions: world point to region pixels, the view direction
// and the ray origin under the mouse, the point under the mouse at a depth.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "BlenderLib/view/exports.h"
#include "BlenderLib/view/view_projection.h"
#include "tests/view/view_fixture.h"

namespace view_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---- World point to region pixels ------------------------------------------------

struct ProjectCase {
  const char* name;
  bool perspective;
  float co[3];
  float x, y;  // expected pixels; (0, 0) for a point with no place on the screen
};

class Projection : public ViewTest, public ::testing::WithParamInterface<ProjectCase> {};

TEST_P(Projection, GivesRegionPixelsAndTheRegionHeight) {
  const ProjectCase& c = GetParam();
  th::View3DDesc view = th::view3d_desc(c.perspective ? perspective_view() : ortho_view(), c.perspective);
  th::View3DFile f = views_.view3d_file({.view = view});
  float out[2] = {-7.0f, -7.0f};
  EXPECT_EQ(location_3d_to_region_2d凸(f.region.as<ARegion>(), f.rv3d.as<RegionView3D>(), c.co, out), 100);
  EXPECT_EQ(out[0], c.x);
  EXPECT_EQ(out[1], c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Points, Projection,
    ::testing::Values(
        ProjectCase{"OrthoOrigin", false, {0.0f, 0.0f, 0.0f}, ortho_px(0, 0), ortho_py(0)},
        ProjectCase{"OrthoOffCentre", false, {2.0f, -1.5f, 9.0f}, ortho_px(2, -1.5f), ortho_py(-1.5f)},
        ProjectCase{"OrthoOutsideTheRegion", false, {-40.0f, 8.0f, 0.0f}, ortho_px(-40, 8), ortho_py(8)},
        ProjectCase{"PerspectiveInFront", true, {0.5f, 0.25f, -2.0f}, 125.0f, 62.5f},
        // Behind the eye a point would come out mirrored; on the eye plane at
        // infinity. Neither has a place on the screen.
        ProjectCase{"PerspectiveBehindTheEye", true, {0.5f, 0.25f, 2.0f}, 0.0f, 0.0f},
        ProjectCase{"PerspectiveOnTheEyePlane", true, {0.5f, 0.25f, 0.0f}, 0.0f, 0.0f},
        ProjectCase{"NaNCoordinate", false, {kNaN, 1.0f, 0.0f}, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewTest, IdentityPersmatMapsClipSpaceOntoTheRegion) {
  th::View3DFile f = views_.view3d_file({});
  const float a[3] = {0.5f, -0.5f, 7.0f};
  const float centre[3] = {0.0f, 0.0f, 0.0f};
  float out[2];
  location_3d_to_region_2d凸(f.region.as<ARegion>(), f.rv3d.as<RegionView3D>(), a, out);
  EXPECT_EQ(out[0], 150.0f);
  EXPECT_EQ(out[1], 25.0f);
  location_3d_to_region_2d凸(f.region.as<ARegion>(), f.rv3d.as<RegionView3D>(), centre, out);
  EXPECT_EQ(out[0], 100.0f);
  EXPECT_EQ(out[1], 50.0f);
}

// ---- View direction under the mouse ---------------------------------------------------

// A view turned 90 degrees about x: its inverse has (0, 1, 0) as row 2.
std::vector<float> turned_viewmat() {
  return {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};
}

TEST_F(ViewTest, OrthographicDirectionIsMinusTheViewAxisWhereverTheMouseIs) {
  for (const th::EventDesc& mouse : {th::EventDesc{.x = 10, .y = 20}, th::EventDesc{.x = 177, .y = 31}}) {
    th::View3DFile f =
        views_.view3d_file({.view = th::view3d_desc({}, 0, turned_viewmat()), .event = mouse});
    cache_view(f);
    float dir[3] = {9, 9, 9};
    region_2d_to_vector_3d(f.ctx.as<bContext>(), dir);
    EXPECT_EQ(dir[0], 0.0f);
    EXPECT_EQ(dir[1], -1.0f);
    EXPECT_EQ(dir[2], 0.0f);
  }
}

TEST_F(ViewTest, PerspectiveDirectionPointsThroughTheMouse) {
  // The mouse at the region's right edge, half way up: 45 degrees right.
  th::View3DFile f = views_.view3d_file(
      {.view = th::view3d_desc(perspective_view(), 1), .event = {.x = 10 + 200, .y = 20 + 50}});
  cache_view(f);
  float dir[3] = {9, 9, 9};
  region_2d_to_vector_3d(f.ctx.as<bContext>(), dir);
  EXPECT_NEAR(dir[0], std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(dir[1], 0.0f, 1e-6f);
  EXPECT_NEAR(dir[2], -std::sqrt(0.5f), 1e-6f);
}

TEST_F(ViewTest, DirectionNeedsA3DViewContextAndACachedView) {
  th::View3DFile f = views_.view3d_file({.view = th::view3d_desc({}, 0)});
  th::Rec node_area = host_.add_area(f.screen, L::kSPACE_NODE);
  const th::Rec no_area = host_.make_context({.window = f.window, .screen = f.screen, .region = f.region});
  const th::Rec node_ctx =
      host_.make_context({.window = f.window, .screen = f.screen, .area = node_area, .region = f.region});
  const th::Rec no_region = host_.make_context({.window = f.window, .screen = f.screen, .area = f.area});
  const th::Rec header_ctx =
      host_.make_context({.window = f.window, .screen = f.screen, .area = f.area, .region = f.header});
  float dir[3] = {9, 9, 9};
  // Nothing cached yet: no mouse offset to take.
  region_2d_to_vector_3d(f.ctx.as<bContext>(), dir);
  cache_view(f);
  for (const th::Rec& ctx : {no_area, node_ctx, no_region, header_ctx}) region_2d_to_vector_3d(ctx.as<bContext>(), dir);
  EXPECT_EQ(dir[0], 9.0f);
  EXPECT_EQ(dir[1], 9.0f);
  EXPECT_EQ(dir[2], 9.0f);
  // A window without an event state has no mouse.
  f.window.set_ptr(L::kwmWindow_eventstate, nullptr);
  region_2d_to_vector_3d(f.ctx.as<bContext>(), dir);
  EXPECT_EQ(dir[0], 9.0f);
  region_2d_to_vector_3d(f.ctx.as<bContext>(), nullptr);
}

TEST_F(ViewTest, TheWindowIsTakenFromTheContextWhenNoneIsCached) {
  th::View3DFile f = views_.view3d_file({.view = th::view3d_desc({}, 0)});
  context_cache.view3d_region = f.region.as<ARegion>();
  context_cache.rv3d = f.rv3d.as<RegionView3D>();
  float dir[3] = {9, 9, 9};
  region_2d_to_vector_3d(f.ctx.as<bContext>(), dir);
  EXPECT_EQ(dir[2], -1.0f);
  EXPECT_EQ(vp(context_cache.window), f.window.addr());
}

// ---- Point under the mouse at a depth --------------------------------------------------

// persmat of an orthographic view whose inverse is diag(4, 2, -8, 1): the
// mouse at (150, 75) of the region, ndc (0.5, 0.5), starts its ray at (2, 1, 0).
th::View3DFileDesc ortho_mouse_file() {
  return {.view = th::view3d_desc(th::ortho_persmat(0.25f, 0.5f, -0.125f, 0.0f, 0.0f, 0.0f), 0),
          .event = {.x = 10 + 150, .y = 20 + 75}};
}

TEST_F(ViewTest, OrthographicLocationIsTheRayPointNearestTheDepth) {
  th::View3DFile f = views_.view3d_file(ortho_mouse_file());
  cache_view(f);
  const float depth[3] = {7.0f, 7.0f, -3.0f};
  float loc[3] = {9, 9, 9};
  float up[3] = {9, 9, 9};
  int mouse[2] = {-1, -1};
  region_2d_to_location_3d(f.ctx.as<bContext>(), depth, loc, up, mouse);
  EXPECT_EQ(mouse[0], 150);
  EXPECT_EQ(mouse[1], 75);
  EXPECT_EQ(loc[0], 2.0f);
  EXPECT_EQ(loc[1], 1.0f);
  EXPECT_EQ(loc[2], -3.0f);
  EXPECT_EQ(up[0], 0.0f);
  EXPECT_EQ(up[1], 1.0f);
  EXPECT_EQ(up[2], 0.0f);
}

TEST_F(ViewTest, PerspectiveLocationLiesOnThePlaneThroughTheDepth) {
  th::View3DFile f = views_.view3d_file(
      {.view = th::view3d_desc(perspective_view(), 1), .event = {.x = 10 + 100, .y = 20 + 50}});
  cache_view(f);
  const float depth[3] = {5.0f, 5.0f, -4.0f};
  float loc[3] = {9, 9, 9};
  region_2d_to_location_3d(f.ctx.as<bContext>(), depth, loc, nullptr, nullptr);
  EXPECT_NEAR(loc[0], 0.0f, 1e-5f);
  EXPECT_NEAR(loc[1], 0.0f, 1e-5f);
  EXPECT_NEAR(loc[2], -4.0f, 1e-5f);
}

TEST_F(ViewTest, ARayAlongTheDepthPlaneLeavesTheLocationAlone) {
  // Its inverse takes the region centre to (1, 0, 0): the ray runs along x,
  // inside the depth plane z = const of the identity view.
  std::vector<float> along_x = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, -0.5f, 1};
  th::View3DFile f =
      views_.view3d_file({.view = th::view3d_desc(along_x, 1), .event = {.x = 10 + 100, .y = 20 + 50}});
  cache_view(f);
  const float depth[3] = {0.0f, 0.0f, -4.0f};
  float loc[3] = {9, 9, 9};
  float up[3] = {9, 9, 9};
  region_2d_to_location_3d(f.ctx.as<bContext>(), depth, loc, up, nullptr);
  EXPECT_EQ(loc[0], 9.0f);
  EXPECT_EQ(loc[2], 9.0f);
  EXPECT_EQ(up[1], 1.0f);
}

TEST_F(ViewTest, NoCached3DViewWritesNothing) {
  th::View3DFile f = views_.view3d_file(ortho_mouse_file());
  const float depth[3] = {1, 2, 3};
  float loc[3] = {9, 9, 9};
  float up[3] = {9, 9, 9};
  int mouse[2] = {-1, -1};
  region_2d_to_location_3d(f.ctx.as<bContext>(), depth, loc, up, mouse);
  float origin[3] = {9, 9, 9};
  float inverse[16] = {};
  const int at[2] = {1, 1};
  Δ鼠镜位(f.ctx.as<bContext>(), at, origin, inverse, 1.0f);
  EXPECT_EQ(mouse[0], -1);
  EXPECT_EQ(loc[0], 9.0f);
  EXPECT_EQ(up[0], 9.0f);
  EXPECT_EQ(origin[0], 9.0f);
  EXPECT_EQ(inverse[0], 0.0f);
}

// ---- Ray origin -----------------------------------------------------------------

struct OriginCase {
  const char* name;
  float clamp;
  char persp;
  float z;  // expected z of the origin; x and y are 2 and 1
};

class RayOrigin : public ViewTest, public ::testing::WithParamInterface<OriginCase> {};

// persinv row 2 is (0, 0, -8): the clamp moves the origin along it.
TEST_P(RayOrigin, OrthographicOriginMovesBackByTheClamp) {
  const OriginCase& c = GetParam();
  th::View3DFileDesc desc = ortho_mouse_file();
  desc.view.persp = c.persp;
  th::View3DFile f = views_.view3d_file(desc);
  cache_view(f);
  const int mouse[2] = {150, 75};
  float origin[3] = {9, 9, 9};
  Δ鼠镜位(f.ctx.as<bContext>(), mouse, origin, nullptr, c.clamp);
  EXPECT_EQ(origin[0], 2.0f);
  EXPECT_EQ(origin[1], 1.0f);
  EXPECT_EQ(origin[2], c.z);
}

INSTANTIATE_TEST_SUITE_P(Clamps, RayOrigin,
                         ::testing::Values(OriginCase{"NoClamp", 0.0f, 1, 0.0f},
                                           // Negated offset, cut to length 1: the unit vector along row 2 is added.
                                           OriginCase{"NegativeClampAddsTheUnitOffset", -1.0f, 1, -1.0f},
                                           OriginCase{"ClampCutsTheOffset", 2.0f, 1, 2.0f},
                                           OriginCase{"ClampAboveTheOffsetKeepsIt", 20.0f, 1, 8.0f},
                                           OriginCase{"CameraViewKeepsItsOrigin", -1.0f, L::kRV3D_CAMOB, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewTest, RayOriginTakesTheWindowMouseAndHandsTheInverseView) {
  th::View3DFileDesc desc = ortho_mouse_file();
  desc.view.viewmat = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1};
  th::View3DFile f = views_.view3d_file(desc);
  cache_view(f);
  float origin[3] = {9, 9, 9};
  float inverse[16];
  Δ鼠镜位(f.ctx.as<bContext>(), nullptr, origin, inverse, 0.0f);
  EXPECT_EQ(origin[0], 2.0f);
  EXPECT_EQ(origin[1], 1.0f);
  EXPECT_EQ(inverse[12], 1.0f);
  EXPECT_EQ(inverse[13], 2.0f);
  EXPECT_EQ(inverse[14], 3.0f);
  EXPECT_EQ(view_inverse_scratch.m[14], 3.0f);

  // Perspective: the eye.
  f.rv3d.set<char>(L::kRegionView3D_is_persp, 1);
  Δ鼠镜位(f.ctx.as<bContext>(), nullptr, origin, nullptr, 5.0f);
  EXPECT_EQ(origin[0], 1.0f);
  EXPECT_EQ(origin[1], 2.0f);
  EXPECT_EQ(origin[2], 3.0f);

  // No origin asked for: nothing else is computed.
  view_inverse_scratch.m[14] = 42.0f;
  Δ鼠镜位(f.ctx.as<bContext>(), nullptr, nullptr, inverse, 0.0f);
  EXPECT_EQ(view_inverse_scratch.m[14], 42.0f);
}

}  // namespace
}  // namespace view_test
