// The arc drag as the script side drives it, shared by the end-to-end tests:
// grids whose selected sides bulge within the grid's plane, the drag of one
// arc's middle handle from its drawn pixel through a list of mouse moves
// with the checks after every event, and the checks of the apply that
// follows.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "BlenderLib/blender/dna/dna_constants.h"
#include "tests/arc/grid_edit_cases.h"
#include "tests/handle/handle_fixture.h"

namespace handle_test {

namespace L = th::layout;

// An L of two sides and the ring of four, bulging in the grid's plane; the
// ring with straight sides.
inline ShapeCase l_shape() {
  return {"L", {edit_col(1, 7, 1), edit_row(1, 1, 7)}, {-0.8f, 0.8f}, false, false, -1, 2};
}
inline ShapeCase ring_shape() {
  return {"Ring", {edit_row(1, 1, 7), edit_col(7, 1, 7), edit_row(7, 7, 1), edit_col(1, 7, 1)},
          {0.8f, 0.6f, -0.5f, 0.7f}, false, true, -1, 4};
}
inline ShapeCase straight_ring_shape() {
  ShapeCase s = ring_shape();
  s.name = "StraightRing";
  s.heights = {0.0f, 0.0f, 0.0f, 0.0f};
  return s;
}

// The face of the arc through a, c, d as the tools store it: the corners a,
// a + v, d + v, d (v the offset of c from the chord) moved toward their
// centroid to 0.999 of its distance.
inline std::vector<D3> expected_face(const D3& a, const D3& c, const D3& d) {
  const D3 chord = d - a;
  const D3 u = chord * (1.0 / dlen(chord));
  const D3 v = c - (a + u * ddot(c - a, u));
  std::vector<D3> corners = {a, a + v, d + v, d};
  const D3 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25;
  for (D3& p : corners) p = centre + (p - centre) * 0.999;
  return corners;
}

inline void expect_face_row0(const D3& a, const D3& c, const D3& d) {
  const std::vector<D3> want = expected_face(a, c, d);
  ASSERT_FALSE(画厶囗G.entries.empty());
  for (std::size_t i = 0; i < 4; ++i) expect_d3(d3c(画厶囗G.entries[0][i]), want[i], 1e-4, "face corner");
  EXPECT_FLOAT_EQ(画厶囗G.entries[0][4].x, colour_steel_blue.x);
}

// A colour handed over with a screen triangle: its r, g, b.
inline void expect_rgb(const demo::RegionSlot4& got, const 卍Vector& want) {
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.z, want.z);
}

// The rows where the fill of an apply (block -1) puts them after it placed
// path k: pre the positions before the apply, after those after it (the
// other paths as they were). Result: the row vertices.
inline std::set<int> expect_rows_filled(const CollectedPaths& paths, int k, const std::vector<Co>& pre,
                                        const std::vector<Co>& after) {
  const std::map<int, D3> rows = expected_fill(paths, -1, [&](int j, int i) {
    const int v = paths.path(j)[std::size_t(i)];
    return d3(j == k ? after[std::size_t(v)] : pre[std::size_t(v)]);
  });
  std::set<int> out;
  for (const auto& [v, want] : rows) {
    SCOPED_TRACE("row vertex " + std::to_string(v));
    expect_co(after[std::size_t(v)], {float(want.x), float(want.y), float(want.z)}, kFillTol);
    out.insert(v);
  }
  return out;
}

// A pixel step of the mouse, from the press position.
struct PixelStep {
  int dx, dy;
};

class HandleArcDrag : public HandleTest {
 protected:
  MeshObject make_shape(const ShapeCase& shape, const Mat& m) {
    th::MeshDesc d = th::grid_desc(kEditNx, kEditNx);
    d.verts = bent_positions(shape, 0.0f, true);
    return make(d, chain_of(shape), m, shape.closed);
  }

  // Sizing, the start (source 0) and the first redraw.
  void start_edit(const MeshObject& mo, int paths) {
    ev().size_arc_tool();
    ASSERT_EQ(start(mo, 0), 1);
    ASSERT_EQ(网传G.i路径数, paths);
    ev().redraw();
    ev().take_redraw_tag();
  }

  // The drawn pixel of arc k's handle plus offset.
  std::array<int, 2> handle_pixel(int k, std::array<int, 2> offset = {0, 0}) const {
    const demo::RegionPoint2& h = ev_->drawn().arc_handles[k][0];
    return {int(std::lround(h.x)) + offset[0], int(std::lround(h.y)) + offset[1]};
  }

  // Mouse steps from the press along the screen direction of arc k's
  // travel, each the given number of pixels far; across that direction
  // by the second number.
  std::vector<PixelStep> travel_steps(int k, const std::vector<std::array<double, 2>>& along_across) const {
    const 卍画圆& arc = overlay_arc(k);
    const D3 m = d3c(arc.middle_point), d = d3c(arc.middle_travel);
    const std::array<double, 2> a = pixel_of(view_desc_, m), b = pixel_of(view_desc_, m + d);
    const double sx = b[0] - a[0], sy = b[1] - a[1], sl = std::hypot(sx, sy);
    std::vector<PixelStep> steps;
    for (const std::array<double, 2>& s : along_across) {
      steps.push_back({int(std::lround((sx * s[0] - sy * s[1]) / sl)), int(std::lround((sy * s[0] + sx * s[1]) / sl))});
    }
    return steps;
  }

  // Hovers and grabs arc k's handle at its drawn pixel plus offset, then
  // moves the mouse by each step from there and releases it, with a redraw
  // after every event. After each event: the slots, the middle point where
  // the drag by offset puts it (the cursor's ray and its point at the
  // grab's depth worked out here from the view's matrices), the samples on
  // the circle through start, middle and end, and the face. tangent_slot:
  // what the tangentMode slot reports (the W key's mode, which the arc
  // tool's drag ignores).
  // Result: the middle point after the release.
  D3 drag(int k, std::array<int, 2> offset, const std::vector<PixelStep>& steps, double tol, int tangent_slot = 0) {
    const 卍画圆& arc = overlay_arc(k);
    const std::array<int, 2> at = handle_pixel(k, offset);
    expect_slots(ev().move(at[0], at[1]), th::slots(0, tangent_slot, 0, kUnwritten, kUnwritten));
    EXPECT_EQ(handle_tool_state.hovered_index, 0);
    EXPECT_EQ(handle_tool_state.current_path, k);
    EXPECT_TRUE(ev().take_redraw_tag());
    ev().redraw();
    EXPECT_GE(ev().drawn().row_count, 1);
    expect_rgb(ev().drawn().rows[0].colour, colour_yellow);

    const D3 a = d3c(arc.start_point), e = d3c(arc.end_point), d = d3c(arc.middle_travel);
    EXPECT_NEAR(dlen(d), 1.0, 1e-6) << "the travel is a unit vector";
    D3 m = d3c(arc.middle_point);
    // The cursor is taken at the depth of the middle point at the grab for
    // the whole drag.
    const D3 grab = m;
    // The grab: the drag target is the cursor carried onto the travel line.
    const D3 c0 = depth_point(pixel_ray(view_desc_, at[0], at[1]), grab);
    D3 target = m + d * ddot(c0 - m, d);
    expect_slots(ev().press(LEFTMOUSE), th::slots(1, tangent_slot, 0, 1, kUnwritten));
    EXPECT_EQ(handle_tool_state.grabbed_index, 0);
    expect_d3(d3c(arc.middle_point), m, tol, "a press does not move the handle");
    ev().redraw();
    expect_rgb(ev().drawn().rows[0].colour, colour_red);

    for (std::size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE("move " + std::to_string(i));
      const int px = at[0] + steps[i].dx, py = at[1] + steps[i].dy;
      expect_slots(ev().move(px, py), th::slots(1, tangent_slot, 0, 1, kUnwritten));
      const D3 c = depth_point(pixel_ray(view_desc_, px, py), grab);
      const D3 p = m + d * ddot(c - m, d);
      m = m + (p - target);
      target = p;
      expect_d3(d3c(arc.middle_point), m, tol, "middle point");
      expect_d3(d3c(arc.handle_set.points[0]), m, tol, "handle point");
      expect_d3(d3c(画点G.rows[0][0]), m, tol, "marker");
      expect_samples_on_circle(arc, co_of(arc.start_point), co_of(arc.middle_point), co_of(arc.end_point));
      expect_face_row0(a, d3c(arc.middle_point), e);
      EXPECT_TRUE(ev().take_redraw_tag());
      ev().redraw();
      EXPECT_TRUE(ev().drawn().guards_intact());
    }
    expect_slots(ev().release(LEFTMOUSE), th::slots(0, tangent_slot, 0, 0, kUnwritten));
    EXPECT_EQ(handle_tool_state.grabbed_index, -1);
    EXPECT_FALSE(handle_tool_state.is_dragging);
    expect_d3(d3c(arc.start_point), a, 0.0, "start");
    expect_d3(d3c(arc.end_point), e, 0.0, "end");
    return d3c(arc.middle_point);
  }

  // The apply after a drag of arc k: path k on the arc through its ends and
  // the dragged middle point, evenly; no other path written; the rows where
  // the fill puts them; nothing else moved.
  void apply_and_check(const MeshObject& mo, const Mat& m, const CollectedPaths& paths, int k, const D3& middle,
                       const std::vector<Co>& pre) {
    Δ应用圆弧1块(nullptr, mo.object(), 0, -1);
    const std::vector<Co> after = vertex_positions(mo);
    std::set<int> written;
    const std::vector<int>& path = paths.path(k);
    std::vector<Co> got;
    for (int v : path) {
      got.push_back(to_world(m, after[std::size_t(v)]));
      written.insert(v);
    }
    expect_on_arc_evenly(got, to_world(m, pre[std::size_t(path.front())]),
                         {float(middle.x), float(middle.y), float(middle.z)}, to_world(m, pre[std::size_t(path.back())]),
                         "the dragged path");
    const std::set<int> rows = expect_rows_filled(paths, k, pre, after);
    written.insert(rows.begin(), rows.end());
    expect_untouched_except(pre, after, written, "outside the dragged path and the rows");
  }
};

}  // namespace handle_test
