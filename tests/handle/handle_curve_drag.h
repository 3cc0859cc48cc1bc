// The curve drag as the script side drives it, shared by the end-to-end
// tests: the curve start on grids whose paths bulge within the grid's plane
// (in MVert.co or in an active shape key), the drag of one curve node from
// its drawn pixel through a list of mouse moves with the checks after every
// event, and the checks of the apply that follows. The expectations are
// worked out here in double precision: the cursor's ray from the view's
// matrices, the drag planes from the paths' vertices, the world normal of a
// plane from two of its directions, and the curve's handles from an
// independent model of the smoothing rule.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BlenderLib/blender/dna/dna_constants.h"
#include "tests/curve_tool/curve_fixture.h"
#include "tests/handle/handle_arc_drag.h"
#include "tools/圆弧/tool_state.h"

namespace handle_test {

using curve_tool_test::expect_evenly_on;
using curve_tool_test::path_world;
using curve_tool_test::Polyline;
using curve_tool_test::section_point;

// The object rotated (rotated_mat()), then scaled unevenly along the world
// axes (2, 0.5, 1.5) and moved: a path's plane normal carried as a direction
// leans off the plane.
inline Mat sheared_mat() {
  Mat m = rotated_mat();
  const float s[3] = {2.0f, 0.5f, 1.5f};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m[std::size_t(4 * r + c)] *= s[c];
  }
  m[12] = 0.5f;
  m[13] = -1.0f;
  m[14] = 0.75f;
  return m;
}

// Two separate chains: rows 2 and 5 of the grid, bulging within its plane.
inline ShapeCase two_rows_shape() {
  return {"TwoRows", {edit_row(2, 1, 7), edit_row(5, 1, 7)}, {0.7f, -0.6f}, false, false, -1, 2};
}
// Three sides of the ring, one chain.
inline ShapeCase u_shape() {
  return {"U", {edit_col(7, 7, 1), edit_row(1, 7, 1), edit_col(1, 1, 7)}, {0.8f, -0.6f, 0.7f}, false, false, -1, 3};
}

// Whether two point lists hold the same points, bit for bit.
inline bool same_points(const std::vector<卍Vector>& a, const std::vector<卍Vector>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(卍Vector)) == 0);
}

// ---- The smoothing rule, independently ------------------------------------------------------

struct ModelHandles {
  D3 in, out;
};

inline D3 dunit(const D3& v) {
  const double l = dlen(v);
  return l < 1e-6 ? D3{} : v * (1.0 / l);
}

// The handles of a curve through p (3 nodes or more): at an inner node B
// with neighbours A and C the tangent runs along the chord between the
// points at the nearer neighbour's distance on both arms, the lengths are
// |BA| and |BC| times (1 - H) / (2f + 1) with G half the turn at B, f =
// cos G and H = (G / (pi / 2))^2; the end nodes' handle points lie beyond
// their neighbour's handle point, as far again along the arm.
inline std::vector<ModelHandles> model_handles(const std::vector<D3>& p) {
  const std::size_t n = p.size();
  std::vector<ModelHandles> h(n);
  std::vector<double> la(n), lc(n);
  std::vector<D3> ua(n), uc(n);
  for (std::size_t b = 1; b + 1 < n; ++b) {
    const D3 ba = p[b - 1] - p[b], bc = p[b + 1] - p[b];
    const double lba = dlen(ba), lbc = dlen(bc);
    ua[b] = dunit(ba);
    uc[b] = dunit(bc);
    const double d = std::fmax(-1.0, std::fmin(1.0, ddot(ua[b], uc[b])));
    const double g = std::fmax(0.0, (3.141592653589793 - std::acos(d)) / 2);
    const double f = std::cos(g), hh = (g / (3.141592653589793 / 2)) * (g / (3.141592653589793 / 2));
    la[b] = lba * (1 - hh) / (2 * f + 1);
    lc[b] = lbc * (1 - hh) / (2 * f + 1);
    const D3 chord = lba > lbc ? p[b + 1] - (p[b] + ba * (lbc / lba)) : (p[b] + bc * (lba / lbc)) - p[b - 1];
    const D3 t = dunit(chord);
    h[b] = {t * -la[b], t * lc[b]};
  }
  const D3 first_out = (p[1] + h[1].in + ua[1] * la[1]) - p[0];
  h[0] = {first_out * -1.0, first_out};
  const D3 last_in = (p[n - 2] + h[n - 2].out + uc[n - 2] * lc[n - 2]) - p[n - 1];
  h[n - 1] = {last_in, last_in * -1.0};
  return h;
}

// The curve as a rebuild leaves it: per_section samples per section on the
// cubic sections of its handles (node 0 first, each section ending on its
// node), handles as the model gives them (the tables' arc cosine and cosine
// within a small part of the arm), the end nodes flagged, one arrow row per
// sample segment, one handle point per node.
inline void expect_curve_rebuilt(const 卍贝兹2次& c, int per_section, const std::string& what) {
  SCOPED_TRACE(what);
  const int n = c.isize;
  ASSERT_GE(n, 3);
  ASSERT_EQ(c.samples.size(), std::size_t(1 + (n - 1) * per_section));
  const std::vector<D3> p = curve_tool_test::node_positions(c);
  const std::vector<ModelHandles> model = model_handles(p);
  for (int k = 0; k < n; ++k) {
    const CurveNode& node = c.nodes[k];
    const double arm = std::fmax(k > 0 ? dlen(p[std::size_t(k)] - p[std::size_t(k - 1)]) : 0.0,
                                 k + 1 < n ? dlen(p[std::size_t(k + 1)] - p[std::size_t(k)]) : 0.0);
    const double tol = 3e-3 * arm + 1e-5;
    if (k > 0) expect_d3(d3c(node.in_handle), model[std::size_t(k)].in, tol, "in handle " + std::to_string(k));
    if (k + 1 < n) expect_d3(d3c(node.out_handle), model[std::size_t(k)].out, tol, "out handle " + std::to_string(k));
    EXPECT_EQ(*bool2_at(const_cast<卍Bool2&>(c.node_flags), k), k == 0 || k == n - 1 ? 1 : 0) << "flag " << k;
  }
  expect_d3(d3c(c.samples[0]), p[0], 0.0, "sample 0");
  for (int k = 0; k + 1 < n; ++k) {
    for (int i = 1; i <= per_section; ++i) {
      const D3 want = section_point(c.nodes[k], c.nodes[k + 1], double(i) / per_section);
      expect_d3(d3c(c.samples[std::size_t(k * per_section + i)]), want, 2e-5 * (1 + dlen(want)),
                "section " + std::to_string(k) + " sample " + std::to_string(i));
    }
  }
  EXPECT_EQ(c.line_set.polylines_used, int(c.samples.size()) - 1);
  for (std::size_t i = 1; i < c.samples.size(); ++i) {
    expect_d3(d3c(c.line_set.V段序V4乛画[i - 1][0]), d3c(c.samples[i - 1]), 0.0, "arrow row " + std::to_string(i - 1));
    expect_d3(d3c(c.line_set.V段序V4乛画[i - 1][1]), d3c(c.samples[i]), 0.0, "arrow row " + std::to_string(i - 1));
  }
  EXPECT_EQ(c.handle_set.used, n);
  for (int k = 0; k < n; ++k) expect_d3(d3c(c.handle_set.points[std::size_t(k)]), p[std::size_t(k)], 1e-5, "handle");
}

// Entry row of 画厶囗G: the face of the curve's first, middle (isize / 2)
// and last node.
inline void expect_curve_face(int row, const 卍贝兹2次& c) {
  SCOPED_TRACE("face " + std::to_string(row));
  const std::vector<D3> want =
      expected_face(d3c(c.nodes[0].position), d3c(c.nodes[c.isize / 2].position), d3c(c.nodes[c.isize - 1].position));
  ASSERT_GT(画厶囗G.entries.size(), std::size_t(row));
  for (std::size_t i = 0; i < 4; ++i) expect_d3(d3c(画厶囗G.entries[std::size_t(row)][i]), want[i], 1e-4, "corner");
  EXPECT_FLOAT_EQ(画厶囗G.entries[std::size_t(row)][4].x, colour_steel_blue.x);
}

// ---- Planes -----------------------------------------------------------------------------------

inline D3 d3f(const float* v) { return {v[0], v[1], v[2]}; }

// The plane normal of a bent path from its object-space vertices: the unit
// vector of (first - middle) x (middle - last), the middle at index n / 2.
inline D3 path_normal(const std::vector<Co>& positions, const std::vector<int>& path) {
  const D3 f = d3(positions[std::size_t(path.front())]), m = d3(positions[std::size_t(path[path.size() / 2])]),
           l = d3(positions[std::size_t(path.back())]);
  return dunit(dcross(f - m, m - l));
}
// The positive coordinate axis nearest to n.
inline D3 nearest_axis(const D3& n) {
  const double a[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
  if (a[0] >= a[1] && a[0] >= a[2]) return {1, 0, 0};
  return a[1] >= a[2] ? D3{0, 1, 0} : D3{0, 0, 1};
}
inline D3 world_normal(const Mat& m, const D3& n) {
  const Co w = normal_to_world(m, {float(n.x), float(n.y), float(n.z)});
  return {w[0], w[1], w[2]};
}

// Where the cursor's ray meets the plane through p with normal n.
inline D3 ray_on_plane(const TestRay& r, const D3& p, const D3& n) {
  return r.origin + r.dir * (ddot(p - r.origin, n) / ddot(r.dir, n));
}
// The ray's point nearest to p.
inline D3 ray_foot(const TestRay& r, const D3& p) { return r.origin + r.dir * ddot(p - r.origin, r.dir); }

// ---- The drag ---------------------------------------------------------------------------------

// One drag of a curve node and what it must do.
struct CurveDrag {
  int path = 0;
  int node = -1;  // -1: the last
  int plane_mode = 0;
  int auto_axis = 0;
  bool carries = false;  // the neighbouring path's curve and vertices follow
  bool written = true;   // ... and its vertices are written (a singular object matrix: not)
  std::vector<PixelStep> steps;
  double tol = 1e-5;
};

class HandleCurveDrag : public HandleArcDrag {
 protected:
  // The grid with the shape's sides bulging within its plane, in MVert.co
  // or in the active one of two shape keys over a flat MVert.co; source 1
  // selects each side as a chain of its own.
  MeshObject make_curve_shape(const ShapeCase& shape, const Mat& m, bool key, int source) {
    const th::MeshDesc flat = th::grid_desc(kEditNx, kEditNx);
    th::MeshDesc d = flat;
    if (!key) d.verts = bent_positions(shape, 0.0f, true);
    MeshObject mo = make(d, source == 0 ? chain_of(shape) : std::vector<int>{}, m, shape.closed);
    if (source != 0) {
      for (const std::vector<int>& side : shape.sides) th::select_chain(mo.mesh, side);
    }
    if (key) {
      th::add_shape_key(host_, mo.mesh, flat.verts);
      th::add_shape_key(host_, mo.mesh, bent_positions(shape, 0.0f, true));
      mo.ob.set<short>(th::layout::kObject_shapenr, 2);
    }
    key_ = key;
    m_ = m;
    return mo;
  }

  // Sizing, the curve start (node on every second path point) and the
  // first redraw.
  void start_curve_edit(const MeshObject& mo, int paths, int source = 0, int plane_mode = 0, int auto_axis = 0) {
    ev().size_curve_tool();
    const std::vector<Co> at_start = positions(mo);
    ASSERT_EQ(start_curves(mo, 2, source, plane_mode, auto_axis), 1);
    ASSERT_EQ(网传G.i路径数, paths);
    paths_ = CollectedPaths::take(at_start);
    ev().redraw();
    ev().take_redraw_tag();
  }

  std::vector<Co> positions(const MeshObject& mo) const { return vertex_positions(mo, key_); }
  const std::vector<int>& path(int k) const { return paths_.path(k); }

  // The drawn pixel of node j of curve k.
  std::array<int, 2> node_pixel(int k, int j) const {
    const demo::RegionPoint2& h = ev_->drawn().curve_handles[k][std::size_t(j)];
    return {int(std::lround(h.x)), int(std::lround(h.y))};
  }

  // The nodes other than skip on the plane through o with normal n.
  static void expect_on_plane(const 卍贝兹2次& c, int skip, const D3& o, const D3& n, const std::string& what) {
    for (int i = 0; i < c.isize; ++i) {
      if (i == skip) continue;
      EXPECT_NEAR(ddot(d3c(c.nodes[i].position) - o, n), 0.0, 2e-4) << what << ": node " << i << " off the plane";
    }
  }

  // The object-space normal path k's drag plane has after the end-node
  // steps, from the given vertices.
  D3 end_drag_normal(const CurveDrag& d, int k, const std::vector<Co>& vertices) const {
    const D3 n = path_normal(vertices, path(k));
    return d.plane_mode != -1 && paths_.n == 2 && d.auto_axis != 0 ? nearest_axis(n) : n;
  }

  // Hovers and grabs node d.node of curve d.path at its drawn pixel, moves
  // the mouse by each step from there and releases it, with a redraw after
  // every event, and checks after each event: the slots; the node where
  // the drag by offset puts it (an inner node on its path's plane through
  // current_point, an end node in the plane through its position at the
  // grab facing the cursor's ray of the grab), its handle point and the
  // marker; the other nodes unchanged (inner node) or on the path's plane
  // through the other end (end node); the curve rebuilt and its face; with
  // d.carries the neighbour's end node on the grabbed one, its other nodes
  // on its path's plane, its curve rebuilt with its face, and its path's
  // vertices evenly along it; no other vertex moved. The planes come from
  // the vertices at the grab, with the corner a carry writes where the
  // write-back put it (the node), never from what earlier events wrote.
  // Result: the grabbed node after the release.
  D3 drag(const MeshObject& mo, const CurveDrag& d) {
    const int k = d.path;
    卍贝兹2次& curve = overlay_curve(k);
    const int n = curve.isize;
    const int j = d.node < 0 ? n - 1 : d.node;
    const bool end = j == 0 || j == n - 1;
    const int kn = j == 0 ? k - 1 : k + 1;  // the neighbour an end node carries
    const int per_section = int(curve.samples.size() - 1) / (n - 1);
    ev().set_tool_args(d.auto_axis, d.plane_mode);

    const std::array<int, 2> at = node_pixel(k, j);
    expect_slots(ev().move(at[0], at[1]), th::slots(0, 0, 0, kUnwritten, kUnwritten));
    EXPECT_EQ(handle_tool_state.hovered_index, j);
    EXPECT_EQ(handle_tool_state.current_path, k);
    ev().redraw();

    D3 g = d3c(curve.nodes[j].position);
    expect_slots(ev().press(LEFTMOUSE), th::slots(1, 0, 0, 1, kUnwritten));
    EXPECT_EQ(handle_tool_state.grabbed_index, j);
    expect_d3(d3c(curve.nodes[j].position), g, d.tol, "a press does not move the node");
    const std::vector<Co> at_grab = positions(mo);
    const int corner = j == 0 ? path(k).front() : path(k).back();
    const D3 inner_normal = world_normal(m_, d3f(网传G.blocks[k].plane_normal));
    const TestRay r0 = pixel_ray(view_desc_, at[0], at[1]);
    // An end node's plane holds for the whole drag: through the node where
    // it was grabbed, facing the cursor's ray of the grab.
    const D3 grabbed_at = g, facing = r0.dir;
    D3 target = end ? ray_foot(r0, g) : ray_on_plane(r0, d3f(current_point), inner_normal);
    ev().redraw();

    for (std::size_t i = 0; i <= d.steps.size(); ++i) {
      const bool release = i == d.steps.size();
      SCOPED_TRACE(release ? std::string("release") : "move " + std::to_string(i));
      const std::vector<Co> before = positions(mo);
      const std::vector<D3> nodes_before = curve_tool_test::node_positions(curve);
      const std::vector<D3> neighbour_before =
          d.carries ? curve_tool_test::node_positions(overlay_curve(kn)) : std::vector<D3>{};
      const int px = release ? ev().mouse_x() : at[0] + d.steps[i].dx;
      const int py = release ? ev().mouse_y() : at[1] + d.steps[i].dy;
      const TestRay r = pixel_ray(view_desc_, px, py);
      const D3 hit = end ? ray_on_plane(r, grabbed_at, facing) : ray_on_plane(r, d3f(current_point), inner_normal);
      g = g + (hit - target);
      target = hit;
      if (release) {
        expect_slots(ev().release(LEFTMOUSE), th::slots(0, 0, 0, 0, kUnwritten));
      } else {
        expect_slots(ev().move(px, py), th::slots(1, 0, 0, 1, kUnwritten));
      }
      expect_d3(d3c(curve.nodes[j].position), g, d.tol, "grabbed node");
      expect_d3(d3c(curve.handle_set.points[std::size_t(j)]), g, d.tol, "its handle point");
      expect_d3(d3c(画点G.rows[0][0]), g, d.tol, "the marker");
      const std::vector<Co> after = positions(mo);
      std::vector<Co> planes_from = at_grab;
      if (d.carries && d.written) planes_from[std::size_t(corner)] = after[std::size_t(corner)];
      if (end) {
        // The plane goes through the other end, which stays.
        const int other_end = j == 0 ? n - 1 : 0;
        const D3 o = nodes_before[std::size_t(other_end)];
        expect_d3(d3c(curve.nodes[other_end].position), o, 0.0, "the other end");
        expect_on_plane(curve, j, o, world_normal(m_, end_drag_normal(d, k, planes_from)), "the dragged curve");
      } else {
        for (int q = 0; q < n; ++q) {
          if (q != j) expect_d3(d3c(curve.nodes[q].position), nodes_before[std::size_t(q)], 0.0, "another node");
        }
      }
      expect_curve_rebuilt(curve, per_section, "the dragged curve");
      expect_curve_face(k, curve);

      std::set<int> moved;
      if (d.carries) {
        const 卍贝兹2次& nb = overlay_curve(kn);
        const int l = j == 0 ? nb.isize - 1 : 0;
        const int nb_other = l == 0 ? nb.isize - 1 : 0;
        expect_d3(d3c(nb.nodes[l].position), d3c(curve.nodes[j].position), 0.0, "the carried node");
        expect_d3(d3c(nb.nodes[nb_other].position), neighbour_before[std::size_t(nb_other)], 0.0,
                  "the neighbour's other end");
        expect_on_plane(nb, l, neighbour_before[std::size_t(nb_other)],
                        world_normal(m_, path_normal(planes_from, path(kn))), "the neighbour's curve");
        expect_curve_rebuilt(nb, per_section, "the neighbour's curve");
        expect_curve_face(kn, nb);
        if (d.written) {
          expect_evenly_on(Polyline(nb.samples), path_world(m_, after, path(kn)), 2e-4, "the neighbour's vertices");
          moved.insert(path(kn).begin(), path(kn).end());
        }
      }
      expect_untouched_except(before, after, moved, "vertices");
      EXPECT_TRUE(ev().take_redraw_tag());
      ev().redraw();
      EXPECT_TRUE(ev().drawn().guards_intact());
    }
    EXPECT_EQ(handle_tool_state.grabbed_index, -1);
    EXPECT_FALSE(handle_tool_state.is_dragging);
    return g;
  }

  // The apply after a drag of a node of curve k: path k's vertices evenly
  // along its curve, the rows where the fill puts them, nothing else moved.
  void apply_and_check_curve(const MeshObject& mo, int k) {
    const std::vector<Co> pre = positions(mo);
    Δ应用曲线1块(nullptr, mo.object(), 0, -1);
    const std::vector<Co> after = positions(mo);
    expect_evenly_on(Polyline(overlay_curve(k).samples), path_world(m_, after, path(k)), 2e-4, "the dragged path");
    std::set<int> written(path(k).begin(), path(k).end());
    const std::set<int> rows = expect_rows_filled(paths_, k, pre, after);
    written.insert(rows.begin(), rows.end());
    expect_untouched_except(pre, after, written, "outside the dragged path and the rows");
  }

  bool key_ = false;
  Mat m_ = identity_mat();
  CollectedPaths paths_;
};

}  // namespace handle_test
