// Fixture of the handle tool tests: the arc tool's fixture (host file with
// the settings group, grids with selected paths, the arc checks) with the
// curve records and the handle tool's own globals back in their load state,
// the test host's event driver on the file's window and 3D view, and the
// three views the drags are tested in (the exact top view of the arc tests,
// an orthographic view tilted off world Z, a perspective view), with the
// cursor's ray and depth point worked out here in double precision from the
// same matrices.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/arc/arc_apply_checks.h"
#include "tests/arc/arc_fixture.h"
#include "tests/curve_tool/curve_fixture.h"
#include "tests/host/event_driver.h"
#include "tools/手柄Tarnix/exports.h"
#include "tools/手柄Tarnix/handle_state.h"

namespace handle_test {

using namespace arc_test;
using th::Slot;
using th::StepSlots;

constexpr int kUnwritten = th::kSlotUnwritten;

inline void reset_handle_globals() {
  handle_step = HandleStepInput{};
  mouse_region_px[0] = mouse_region_px[1] = 0;
  drag_offset = cursor_ray_origin = cursor_ray_direction = cursor_depth_point = zero_vec;
  current_handle_set = nullptr;
  current_drag_target = nullptr;
  for (卍Vector& t : drag_targets) t = zero_vec;
}

// ---- Views (matrices row by row, a point a row vector times them) -------------------------

using M4 = std::array<double, 16>;

inline M4 mul(const M4& a, const M4& b) {
  M4 r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      for (int k = 0; k < 4; ++k) r[std::size_t(4 * i + j)] += a[std::size_t(4 * i + k)] * b[std::size_t(4 * k + j)];
    }
  }
  return r;
}

inline std::vector<float> floats(const M4& m) { return std::vector<float>(m.begin(), m.end()); }

// A camera at eye with the unit axes right, up and back (toward the viewer)
// in world space: world to view.
inline M4 look_viewmat(const D3& eye, const D3& right, const D3& up, const D3& back) {
  return {right.x, up.x, back.x, 0, right.y, up.y, back.y, 0, right.z, up.z, back.z, 0,
          -ddot(eye, right), -ddot(eye, up), -ddot(eye, back), 1};
}

// An orthographic view of the grid's region tilted by 30 degrees about X:
// it looks down on z = 0 from above and in front, its axis (0, -1/2, √3/2).
inline th::View3DDesc tilted_view() {
  const double c = std::sqrt(3.0) / 2.0, s = 0.5;
  const M4 view = look_viewmat({4, -2, 8}, {1, 0, 0}, {0, c, s}, {0, -s, c});
  const M4 win = {1.0 / 8, 0, 0, 0, 0, 1.0 / 6, 0, 0, 0, 0, -1.0 / 32, 0, 0, 0, 0, 1};
  return th::view3d_desc(floats(mul(view, win)), 0, floats(view));
}

// A perspective view from eye toward target, 60 degrees wide, with x to the
// right.
inline th::View3DDesc perspective_view_from(const D3& eye, const D3& target) {
  const D3 back0 = eye - target;
  const D3 back = back0 * (1.0 / dlen(back0));
  const D3 right{1, 0, 0};
  const D3 up = dcross(back, right);
  const M4 view = look_viewmat(eye, right, up, back);
  const double f = 1.0 / std::tan(3.141592653589793 / 6.0), aspect = 2.0, n = 0.5, far = 100.0;
  const M4 win = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + n) / (n - far), -1, 0, 0, 2 * far * n / (n - far), 0};
  th::View3DDesc d = th::view3d_desc(floats(mul(view, win)), 1, floats(view));
  d.winmat = floats(win);
  return d;
}

// A perspective view from (4, -6, 9) toward the grid.
inline th::View3DDesc perspective_view() { return perspective_view_from({4, -6, 9}, {4, 3, 0}); }

inline M4 doubles(const std::vector<float>& m) {
  M4 r{};
  for (std::size_t i = 0; i < 16; ++i) r[i] = m.empty() ? (i % 5 == 0 ? 1.0 : 0.0) : double(m[i]);
  return r;
}

inline M4 inverse(const M4& m) {
  double a[4][8];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m[std::size_t(4 * i + j)];
      a[i][j + 4] = i == j ? 1.0 : 0.0;
    }
  }
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int r = c + 1; r < 4; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    }
    for (int j = 0; j < 8; ++j) std::swap(a[c][j], a[p][j]);
    const double d = a[c][c];
    for (int j = 0; j < 8; ++j) a[c][j] /= d;
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double f = a[r][c];
      for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
    }
  }
  M4 r{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) r[std::size_t(4 * i + j)] = a[i][j + 4];
  }
  return r;
}

// (x, y, z, w) times m.
inline std::array<double, 4> apply(const M4& m, double x, double y, double z, double w = 1.0) {
  std::array<double, 4> r{};
  for (int j = 0; j < 4; ++j) {
    r[std::size_t(j)] = x * m[std::size_t(j)] + y * m[std::size_t(4 + j)] + z * m[std::size_t(8 + j)] +
                        w * m[std::size_t(12 + j)];
  }
  return r;
}

constexpr double kRegionW = 200.0, kRegionH = 100.0;

// Region pixels of world point p.
inline std::array<double, 2> pixel_of(const th::View3DDesc& v, const D3& p) {
  const std::array<double, 4> c = apply(doubles(v.persmat), p.x, p.y, p.z);
  return {(c[0] / c[3] + 1.0) * kRegionW / 2, (c[1] / c[3] + 1.0) * kRegionH / 2};
}

// The cursor's ray at region pixel (px, py).
struct TestRay {
  D3 origin, dir, axis;  // axis: the view's backward axis
  bool perspective;
};
inline TestRay pixel_ray(const th::View3DDesc& v, int px, int py) {
  const M4 pinv = inverse(doubles(v.persmat));
  const M4 vinv = inverse(doubles(v.viewmat));
  const double dx = 2.0 * px / kRegionW - 1.0, dy = 2.0 * py / kRegionH - 1.0;
  auto at_depth = [&](double z) {
    const std::array<double, 4> q = apply(pinv, dx, dy, z);
    return D3{q[0] / q[3], q[1] / q[3], q[2] / q[3]};
  };
  TestRay r;
  r.perspective = v.is_persp != 0;
  r.axis = {vinv[8], vinv[9], vinv[10]};
  const D3 a = at_depth(-0.5), b = at_depth(0.5);
  const D3 d = b - a;
  r.dir = d * (1.0 / dlen(d));
  r.origin = r.perspective ? D3{vinv[12], vinv[13], vinv[14]} : at_depth(0.0);
  return r;
}

// The ray's point at the view depth of p.
inline D3 depth_point(const TestRay& r, const D3& p) {
  if (r.perspective) return r.origin + r.dir * (ddot(p - r.origin, r.axis) / ddot(r.dir, r.axis));
  return r.origin + r.dir * ddot(p - r.origin, r.dir);
}

inline D3 d3c(const 卍Vector& v) { return {v.x, v.y, v.z}; }

inline void expect_d3(const D3& got, const D3& want, double tol, const std::string& what = {}) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

inline void expect_slots(const StepSlots& got, const StepSlots& want) { EXPECT_EQ(got.text(), want.text()); }

class HandleTest : public ArcTest {
 protected:
  void SetUp() override {
    ArcTest::SetUp();
    curve_tool_test::reset_curve_records();
    reset_handle_globals();
    make_view_file();
  }
  void TearDown() override {
    reset_handle_globals();
    curve_tool_test::reset_curve_records();
    ArcTest::TearDown();
  }

  // The file with the given view, and the event driver on it.
  void make_view_file(const th::View3DDesc& view = top_view(), const Settings& settings = {}, bool with_view = true) {
    view_desc_ = view;
    spacing_key_ = th::Rec{};
    make_file(settings, with_view, view);
    ev_.emplace(host_, ctx_, view_.window, view_.region);
  }
  th::EventDriver& ev() { return *ev_; }

  // The curve tool's start (source 0), with a node on every spacing-th
  // path point.
  int start_curves(const MeshObject& mo, int spacing = 2, int source = 0, int plane_mode = 0, int auto_axis = 0) {
    if (!spacing_key_) spacing_key_ = host_.add_idprop_int(group_, U8("ip乚隔数"), spacing);
    spacing_key_.set<int>(th::layout::kIDProperty_data_val, spacing);
    return iΔΔ画曲线多条(ctx_.as<bContext>(), mo.object(), source, plane_mode, auto_axis, 0);
  }

  // The pixel nearest to the world point p.
  std::array<int, 2> pixel(const D3& p) const {
    const std::array<double, 2> q = pixel_of(view_desc_, p);
    return {int(std::lround(q[0])), int(std::lround(q[1]))};
  }
  StepSlots move_to(const D3& p) {
    const std::array<int, 2> q = pixel(p);
    return ev().move(q[0], q[1]);
  }
  // A move to pixel (px, py), then the redraw the draw callback makes.
  StepSlots move_and_draw(int px, int py) {
    const StepSlots s = ev().move(px, py);
    ev().redraw();
    return s;
  }

  th::View3DDesc view_desc_;
  std::optional<th::EventDriver> ev_;
  th::Rec spacing_key_;
};

}  // namespace handle_test
