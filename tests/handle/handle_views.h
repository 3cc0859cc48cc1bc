// The views the drag tests run in, built with the test host's view builders:
// the exact orthographic top view of the arc tests, an orthographic view
// tilted off world Z and a perspective view (the kind Blender opens with),
// and a table of the three for tests that run one case in each.
#pragma once

#include <array>
#include <cmath>
#include <ostream>
#include <vector>

#include "tests/arc/arc_apply_checks.h"
#include "tests/arc/arc_fixture.h"
#include "tests/host/view_builder.h"

namespace handle_test {

using namespace arc_test;

// Matrices row by row, a point a row vector times them.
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

// A view of the table: its name (for test names) and its builder.
struct DragView {
  const char* name;
  th::View3DDesc (*make)();
};
inline void PrintTo(const DragView& v, std::ostream* os) { *os << v.name; }

// The top view (top: which one; the arc tests' by default), the tilted and
// the perspective view.
inline std::array<DragView, 3> drag_views(th::View3DDesc (*top)() = top_view) {
  return {{{"Top", top}, {"Tilted", tilted_view}, {"Perspective", perspective_view}}};
}

}  // namespace handle_test
