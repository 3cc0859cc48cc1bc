// The tangent handles as the script side drives them, shared by the tangent
// tests: a curve point hovered, W pressed and released over it (its one or
// two handles shown, rows 1 and 2 of 画点G and entries 0 and 1 of the
// segment list), a redraw, then one handle hovered, pressed and moved
// through a list of mouse moves with the checks after every event. The
// expectations are worked out here in double precision: the handle line
// from the node's handle vector, the cursor's ray and depth point from the
// view's matrices, the handle's move by the change of the cursor's point on
// its line, the factor from the handle's distance from its fixed point,
// and the section next to the node as the cubic with that factor.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/handle/handle_curve_drag.h"

namespace handle_test {

// The top view at 25 pixels a unit across and 12.5 up: world (x, y) at
// pixel (25 x + 100 (1 + tx), 12.5 y + 50 (1 + ty)). tx = ty = -1 puts the
// 8 x 8 grid over the whole region.
inline th::View3DDesc close_top_view_at(float tx, float ty) {
  return th::view3d_desc(th::ortho_persmat(0.25f, 0.25f, 0.25f, tx, ty, 0.0f), 0);
}
inline th::View3DDesc close_top_view() { return close_top_view_at(-1.0f, -1.0f); }

inline void expect_same_d3s(const std::vector<D3>& got, const std::vector<D3>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) expect_d3(got[i], want[i], 0.0, what + " " + std::to_string(i));
}

// A tangent handle as its build leaves it, from the node's handle vector:
// unit direction d (zero below 1e-6), l0 = 0.2 L, l1 = L - l0, the fixed
// point h = P + d l0; drawn at h + d l1 w for the factor w.
struct TangentModel {
  D3 p, d, h;
  double l0 = 0, l1 = 0;
  D3 at(double w) const { return h + d * (l1 * w); }
};

inline TangentModel tangent_model(const CurveNode& node, int handle) {
  const D3 v = d3c(handle == 1 ? node.in_handle : node.out_handle);
  const double length = dlen(v);
  TangentModel m;
  m.p = d3c(node.position);
  m.d = length < 1e-6 ? D3{} : v * (1.0 / length);
  m.l0 = 0.2 * length;
  m.l1 = length - m.l0;
  m.h = m.p + m.d * m.l0;
  return m;
}

// The cubic section from node a to node b with a's out factor wa and b's in
// factor wb, at s.
inline D3 section_with(const CurveNode& a, const CurveNode& b, double wa, double wb, double s) {
  const D3 p0 = d3c(a.position), p3 = d3c(b.position);
  const D3 p1 = p0 + d3c(a.out_handle) * wa, p2 = p3 + d3c(b.in_handle) * wb;
  const double t = 1.0 - s;
  return p0 * (t * t * t) + p1 * (3 * s * t * t) + p2 * (3 * s * s * t) + p3 * (s * s * s);
}

// Which handles the W release builds for node j of a curve of n nodes,
// and the tangent_case it gives.
inline int tangent_case_of(int j, int n) { return j == 0 ? 1 : j == n - 1 ? 2 : 0; }
inline std::vector<int> tangent_handles_of(int tangent_case) {
  if (tangent_case == 1) return {2};
  if (tangent_case == 2) return {1};
  return {1, 2};
}
inline const 卍Vector& tangent_colour(int handle) { return handle == 1 ? colour_pale_blue : colour_cyan; }

// The mouse moves of a tangent drag, in pixels along the screen direction
// of the handle (outward from the node) and across it.
struct AlongAcross {
  double along, across;
};

class HandleTangentDrag : public HandleCurveDrag {
 protected:
  // The pixel where the last redraw drew coloured row i of 画点G: the
  // centre of its screen triangle.
  std::array<double, 2> row_centre(int i) const {
    const demo::TriangleOut& t = ev_->drawn().rows[std::size_t(i)];
    const double half = (double(t.corners[1].x) - t.corners[0].x) / 2;
    return {t.corners[2].x, t.corners[2].y - half};
  }
  std::array<int, 2> row_pixel(int i) const {
    const std::array<double, 2> c = row_centre(i);
    return {int(std::lround(c[0])), int(std::lround(c[1]))};
  }

  // Pixel steps from the press along (outward) and across the screen
  // direction of the handle line of m.
  std::vector<PixelStep> handle_steps(const TangentModel& m, const std::vector<AlongAcross>& moves) const {
    const std::array<double, 2> a = pixel_of(view_desc_, m.h), b = pixel_of(view_desc_, m.h + m.d);
    const double sx = b[0] - a[0], sy = b[1] - a[1], sl = std::hypot(sx, sy);
    std::vector<PixelStep> steps;
    for (const AlongAcross& s : moves) {
      steps.push_back({int(std::lround((sx * s.along - sy * s.across) / sl)),
                       int(std::lround((sy * s.along + sx * s.across) / sl))});
    }
    return steps;
  }

  // The cursor's depth point at region pixel (px, py): on its ray at the
  // depth of the current point (the current curve's last node).
  D3 depth_at(int px, int py) const { return depth_point(pixel_ray(view_desc_, px, py), d3f(current_point)); }

  // Rows 1 and 2 and segment entries 0 and 1 after the W release over node
  // j of curve k: the handles of the node's case at h + d l1 w in their
  // colours (the models m[0] for handle 1, m[1] for handle 2), each segment
  // from the node to the end of its handle vector; a handle the case does
  // not build left empty; the hover marker emptied.
  void expect_tangents_built(int k, int j, const std::array<TangentModel, 2>& m) const {
    const 卍贝兹2次& c = overlay_curve(k);
    const CurveNode& node = c.nodes[j];
    const int tangent_case = tangent_case_of(j, c.isize);
    EXPECT_EQ(handle_tool_state.tangent_case, tangent_case);
    EXPECT_TRUE(handle_tool_state.tangent_handles_shown);
    EXPECT_TRUE(handle_tool_state.tangent_mode);
    expect_d3(d3c(画点G.rows[0][0]), {}, 0.0, "the hover marker is emptied");
    const std::vector<int> built = tangent_handles_of(tangent_case);
    for (int i = 1; i <= 2; ++i) {
      SCOPED_TRACE("handle " + std::to_string(i));
      const draw_row& row = 画点G.rows[std::size_t(i)];
      const draw_row& segment = V段序V3一一画dbG.rows[std::size_t(i - 1)];
      if (std::find(built.begin(), built.end(), i) == built.end()) {
        expect_d3(d3c(row[0]), {}, 0.0, "a handle the point does not have");
        expect_d3(d3c(segment[1]), {}, 0.0, "its segment");
        continue;
      }
      const TangentModel& t = m[std::size_t(i - 1)];
      const double w = i == 1 ? node.in_weight : node.out_weight;
      expect_d3(d3c(row[0]), t.at(w), 1e-5 * (1 + dlen(t.p)), "the handle on its line at the factor");
      EXPECT_EQ(row[1].x, tangent_colour(i).x);
      EXPECT_EQ(row[1].y, tangent_colour(i).y);
      EXPECT_EQ(row[1].z, tangent_colour(i).z);
      expect_d3(d3c(segment[0]), t.p, 1e-5, "the segment from the node");
      expect_d3(d3c(segment[1]), d3c(i == 1 ? node.in_handle_point : node.out_handle_point), 1e-5,
                "to the end of the handle vector");
      EXPECT_EQ(segment[2].x, tangent_colour(i).x);
      EXPECT_EQ(segment[2].y, tangent_colour(i).y);
      EXPECT_EQ(segment[2].z, tangent_colour(i).z);
    }
    EXPECT_GE(画点G.rows_used, built.back() + 1);
    EXPECT_GE(V段序V3一一画dbG.used, built.back());
  }

  // Hovers node j of curve k at its drawn pixel, presses and releases W
  // there (the press returns at once: tangent mode on, no redraw; the
  // release builds the node's handles), checks them and redraws. Result:
  // the models of handle 1 and handle 2 of the node.
  std::array<TangentModel, 2> show_tangents(int k, int j) {
    const std::array<int, 2> at = node_pixel(k, j);
    expect_slots(ev().move(at[0], at[1]), th::slots(0, 0, 0, kUnwritten, kUnwritten));
    EXPECT_EQ(handle_tool_state.hovered_index, j);
    EXPECT_EQ(handle_tool_state.current_path, k);
    ev().redraw();
    ev().take_redraw_tag();
    expect_slots(ev().press(WKEY), th::slots(kUnwritten, 1, 0, kUnwritten, 0));
    EXPECT_FALSE(ev().take_redraw_tag()) << "a W press returns before the redraw tag";
    expect_slots(ev().release(WKEY), th::slots(0, 1, 0, kUnwritten, kUnwritten));
    EXPECT_TRUE(ev().take_redraw_tag());
    const CurveNode& node = overlay_curve(k).nodes[j];
    const std::array<TangentModel, 2> m = {tangent_model(node, 1), tangent_model(node, 2)};
    expect_tangents_built(k, j, m);
    ev().redraw();
    for (int i : tangent_handles_of(tangent_case_of(j, overlay_curve(k).isize))) {
      expect_rgb(ev().drawn().rows[std::size_t(i)].colour, tangent_colour(i));
      const std::array<double, 2> want = pixel_of(view_desc_, d3c(画点G.rows[std::size_t(i)][0]));
      const std::array<double, 2> got = row_centre(i);
      EXPECT_NEAR(got[0], want[0], 1e-3);
      EXPECT_NEAR(got[1], want[1], 1e-3);
    }
    return m;
  }

  // One tangent drag: handle i of node j of curve k (shown) hovered at its
  // drawn pixel plus offset (yellow, grabbed_tangent i, not dragging),
  // pressed (red; the drag target the cursor on the handle line), moved by
  // each step from the press and released, with a redraw after every event.
  // After each event of the drag: the slots; the handle's row moved by the
  // change of the cursor's point on the handle line, stopped at the fixed
  // point with the factor 0 when it passes it backwards; the node's factor
  // |row - h| / l1; the section on the handle's side the cubic with that
  // factor, every other section and every node as before, no vertex moved;
  // the row back in its own colour. Result: the node's factor after the
// release (stopped_events_: at how many events the handle stopped).
  double drag_tangent(const MeshObject& mo, int k, int j, int i, const std::vector<PixelStep>& steps,
                      std::array<int, 2> offset = {0, 0}) {
    卍贝兹2次& curve = overlay_curve(k);
    const CurveNode& node = curve.nodes[j];
    const TangentModel t = tangent_model(node, i);
    const int n = curve.isize;
    const int per_section = int(curve.samples.size() - 1) / (n - 1);
    const int section = i == 1 ? j - 1 : j;  // the section the factor shapes
    const float& weight = i == 1 ? node.in_weight : node.out_weight;
    const int other = 3 - i;
    const draw_row other_row = 画点G.rows[std::size_t(other)];
    const std::vector<D3> nodes = curve_tool_test::node_positions(curve);
    const std::vector<Co> vertices = positions(mo);
    const double tol = 2e-5 * (1 + dlen(t.p));

    const std::array<int, 2> drawn = row_pixel(i);
    const std::array<int, 2> at = {drawn[0] + offset[0], drawn[1] + offset[1]};
    expect_slots(ev().move(at[0], at[1]), th::slots(0, 1, 0, kUnwritten, kUnwritten));
    EXPECT_EQ(handle_tool_state.grabbed_tangent, i);
    EXPECT_FALSE(handle_tool_state.is_dragging);
    EXPECT_TRUE(ev().take_redraw_tag());
    ev().redraw();
    expect_rgb(ev().drawn().rows[std::size_t(i)].colour, colour_yellow);

    D3 row = d3c(画点G.rows[std::size_t(i)][0]);
    D3 target = t.h + t.d * ddot(depth_at(at[0], at[1]) - t.h, t.d);
    expect_slots(ev().press(LEFTMOUSE), th::slots(1, 1, 0, 1, kUnwritten));
    EXPECT_EQ(handle_tool_state.grabbed_tangent, i);
    EXPECT_EQ(handle_tool_state.grabbed_index, -1);
    expect_d3(d3c(*current_drag_target), target, tol, "the drag target on the handle line");
    expect_d3(d3c(画点G.rows[std::size_t(i)][0]), row, 0.0, "a press does not move the handle");
    EXPECT_NEAR(weight, dlen(row - t.h) / t.l1, 1e-5 * std::max(1.0, double(weight))) << "the factor it shows";
    ev().redraw();
    expect_rgb(ev().drawn().rows[std::size_t(i)].colour, colour_red);
    // The sections as the drag's rebuild in world space makes them (the
    // start built them in the object's space).
    const std::vector<卍Vector> samples = curve.samples;
    stopped_events_ = 0;

    double w = weight;
    for (std::size_t e = 0; e <= steps.size(); ++e) {
      const bool release = e == steps.size();
      SCOPED_TRACE(release ? std::string("release") : "move " + std::to_string(e));
      const int px = release ? ev().mouse_x() : at[0] + steps[e].dx;
      const int py = release ? ev().mouse_y() : at[1] + steps[e].dy;
      const D3 q = t.h + t.d * ddot(depth_at(px, py) - t.h, t.d);
      row = row + (q - target);
      target = q;
      const bool stopped = ddot(row - t.h, t.d) < 0;
      stopped_events_ += stopped ? 1 : 0;
      if (stopped) row = t.h;
      w = stopped ? 0.0 : dlen(row - t.h) / t.l1;
      if (release) {
        expect_slots(ev().release(LEFTMOUSE), th::slots(0, 1, 0, 0, kUnwritten));
      } else {
        expect_slots(ev().move(px, py), th::slots(1, 1, 0, 1, kUnwritten));
      }
      const draw_row& got = 画点G.rows[std::size_t(i)];
      expect_d3(d3c(got[0]), row, tol, "the handle");
      EXPECT_NEAR(dlen(d3c(got[0]) - (t.h + t.d * ddot(d3c(got[0]) - t.h, t.d))), 0.0, tol) << "off its line";
      if (stopped) {
        EXPECT_EQ(weight, 0.0f) << "stopped at the fixed point";
      } else {
        EXPECT_NEAR(weight, w, 1e-4 * std::max(1.0, w)) << "the factor";
      }
      expect_rgb_row(got, tangent_colour(i));
      EXPECT_TRUE(same_row(画点G.rows[std::size_t(other)], other_row)) << "the other handle";
      expect_curve_rebuilt(curve, per_section, "the curve");
      for (int s = 1; s <= per_section; ++s) {
        const double u = double(s) / per_section;
        const CurveNode& a = curve.nodes[section];
        const CurveNode& b = curve.nodes[section + 1];
        const D3 want = i == 1 ? section_with(a, b, a.out_weight, w, u) : section_with(a, b, w, b.in_weight, u);
        expect_d3(d3c(curve.samples[std::size_t(section * per_section + s)]), want, 1e-4 * (1 + dlen(want)),
                  "the section the factor shapes, sample " + std::to_string(s));
      }
      for (std::size_t s = 0; s < samples.size(); ++s) {
        const bool shaped = s > std::size_t(section * per_section) && s <= std::size_t((section + 1) * per_section);
        if (!shaped) expect_d3(d3c(curve.samples[s]), d3c(samples[s]), 0.0, "sample " + std::to_string(s));
      }
      expect_same_d3s(curve_tool_test::node_positions(curve), nodes, "node");
      EXPECT_EQ(positions(mo), vertices) << "no vertex moves";
      EXPECT_TRUE(ev().take_redraw_tag());
      ev().redraw();
      EXPECT_TRUE(ev().drawn().guards_intact());
    }
    EXPECT_FALSE(handle_tool_state.is_dragging);
    EXPECT_TRUE(handle_tool_state.tangent_handles_shown);
    return weight;
  }

  static void expect_rgb_row(const draw_row& row, const 卍Vector& colour) {
    EXPECT_EQ(row[1].x, colour.x);
    EXPECT_EQ(row[1].y, colour.y);
    EXPECT_EQ(row[1].z, colour.z);
  }
  static bool same_row(const draw_row& a, const draw_row& b) { return same_points(a, b); }

  // Events of the last drag_tangent at which the handle stopped at its
  // fixed point.
  int stopped_events_ = 0;
};

}  // namespace handle_test
