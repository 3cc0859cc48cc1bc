// Fixture of the curve tool tests: the arc tool's fixture (host file with
// the settings group, exact orthographic 3D view, grids with selected
// paths) with the four curve records and the smoothing scratch back in
// their load state, both curve settings in the group, and the checks of a
// curve in world space: cubic sections from the nodes' handles, arc-length
// positions along a sampled polyline.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "KestoLib/math/bezier_smooth.h"
#include "KestoLib/math/curve_nodes.h"
#include "tests/arc/arc_apply_checks.h"
#include "tests/arc/arc_fixture.h"
#include "tools/～/exports.h"

namespace curve_tool_test {

using namespace arc_test;

inline void reset_curve_records() {
  for (int k = 0; k < 4; ++k) bezier2_construct(overlay_curve(k));
  smoothing_nodes.clear();
  section_sample_counts.clear();
  section_samples.clear();
}

// The settings of the curve tool; nullopt leaves the key out.
struct CurveSettings {
  bool properties = true;
  bool group = true;
  std::optional<int> segments = 4;  // "ip每节曲段数"
  std::optional<int> spacing = 2;   // "ip乚隔数"
};

// Object matrix rotated (30 degrees about Z, 45 about X), scaled unevenly
// and moved: rows of rotated_mat() times 2, 0.5 and 1.5.
inline Mat transformed_mat() {
  Mat m = rotated_mat();
  const float s[3] = {2.0f, 0.5f, 1.5f};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m[std::size_t(4 * r + c)] *= s[r];
  }
  m[12] = 1.5f;
  m[13] = -0.75f;
  m[14] = 2.25f;
  return m;
}

class CurveTest : public ArcTest {
 protected:
  void SetUp() override {
    ArcTest::SetUp();
    reset_curve_records();
    make_curve_file();
  }
  void TearDown() override {
    reset_curve_records();
    ArcTest::TearDown();
  }

  void make_curve_file(const CurveSettings& s = {}) {
    Settings arc_settings;
    arc_settings.properties = s.properties;
    arc_settings.group = s.group;
    arc_settings.segments = std::nullopt;
    make_file(arc_settings);
    segments_ = spacing_ = th::Rec{};
    if (!s.properties || !s.group) return;
    if (s.segments) segments_ = host_.add_idprop_int(group_, U8("ip每节曲段数"), *s.segments);
    if (s.spacing) spacing_ = host_.add_idprop_int(group_, U8("ip乚隔数"), *s.spacing);
  }
  void set_segments(int v) { segments_.set<int>(L::kIDProperty_data_val, v); }
  void set_spacing(int v) { spacing_.set<int>(L::kIDProperty_data_val, v); }

  int start_curves(const MeshObject& mo, int source = 1, int plane_mode = 0, int auto_axis = 0, int chinese = 0) {
    return iΔΔ画曲线多条(ctx_.as<bContext>(), mo.object(), source, plane_mode, auto_axis, chinese);
  }
  void apply_curves(const MeshObject& mo, int block = -1, int flag = 0) {
    Δ应用曲线1块(nullptr, mo.object(), flag, block);
  }
  // The sizing the script side calls before the first start.
  void size_curves() {
    int a[7];
    定义曲线画数(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
  }

  th::Rec segments_, spacing_;
};

// ---- World-space checks --------------------------------------------------------------------

inline D3 d3v(const 卍Vector& v) { return {v.x, v.y, v.z}; }

// Point s of the cubic section from node a to node b as the nodes' handles
// and weights define it.
inline D3 section_point(const CurveNode& a, const CurveNode& b, double s) {
  const D3 p0 = d3v(a.position), p3 = d3v(b.position);
  const D3 p1 = p0 + d3v(a.out_handle) * a.out_weight;
  const D3 p2 = p3 + d3v(b.in_handle) * b.in_weight;
  const double t = 1.0 - s;
  return p0 * (t * t * t) + p1 * (3 * s * t * t) + p2 * (3 * s * s * t) + p3 * (s * s * s);
}

// A polyline with its cumulative lengths.
struct Polyline {
  std::vector<D3> points;
  std::vector<double> at;  // arc length at each point

  explicit Polyline(const std::vector<卍Vector>& samples) {
    double total = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      points.push_back(d3v(samples[i]));
      if (i > 0) total += dlen(points[i] - points[i - 1]);
      at.push_back(total);
    }
  }
  explicit Polyline(const std::vector<D3>& samples) : points(samples) {
    double total = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      if (i > 0) total += dlen(points[i] - points[i - 1]);
      at.push_back(total);
    }
  }
  explicit Polyline(const std::vector<Co>& samples) {
    double total = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      points.push_back(d3(samples[i]));
      if (i > 0) total += dlen(points[i] - points[i - 1]);
      at.push_back(total);
    }
  }
  double length() const { return at.empty() ? 0.0 : at.back(); }

  // The nearest point of the polyline to p: its distance and arc length.
  struct Foot {
    double distance;
    double arc;
  };
  Foot foot(const D3& p) const {
    Foot best{1e300, 0};
    for (std::size_t i = 1; i < points.size(); ++i) {
      const D3 a = points[i - 1], b = points[i];
      const double l2 = ddot(b - a, b - a);
      double t = l2 > 0 ? ddot(p - a, b - a) / l2 : 0;
      t = std::fmax(0.0, std::fmin(1.0, t));
      const double d = dlen(p - (a + (b - a) * t));
      if (d < best.distance) best = {d, at[i - 1] + t * (at[i] - at[i - 1])};
    }
    return best;
  }
};

// The points (world space, in order) lie on the polyline at equal arc-length
// steps from its start to its end: each within tol x its length.
inline void expect_evenly_on(const Polyline& line, const std::vector<D3>& pts, double tol, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_GE(pts.size(), 2u);
  const double total = line.length();
  ASSERT_GT(total, 0.0);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Polyline::Foot f = line.foot(pts[i]);
    EXPECT_NEAR(f.distance, 0.0, tol * total) << "point " << i << " off the curve";
    EXPECT_NEAR(f.arc, total * double(i) / double(pts.size() - 1), tol * total) << "point " << i << " of "
                                                                                   << pts.size();
  }
}

// The points at equal arc-length steps along a polyline, ends included.
inline std::vector<D3> even_points(const Polyline& line, int n) {
  std::vector<D3> out;
  const double total = line.length();
  std::size_t seg = 1;
  for (int i = 0; i < n; ++i) {
    const double s = total * double(i) / double(n - 1);
    while (seg + 1 < line.points.size() && line.at[seg] < s) ++seg;
    const double l = line.at[seg] - line.at[seg - 1];
    const double t = l > 0 ? std::fmin(1.0, std::fmax(0.0, (s - line.at[seg - 1]) / l)) : 0.0;
    out.push_back(line.points[seg - 1] + (line.points[seg] - line.points[seg - 1]) * t);
  }
  return out;
}

// ---- The curve worked out here ---------------------------------------------------------------

// The tables' steps (0.001 in the argument) move the handles by a small
// fraction of their length: a sampled curve lies within this fraction of
// its length from the one worked out with the library (about 1e-4 on the
// test paths).
constexpr double kTableTol = 3e-4;

// The smooth curve through nodes as the curve tool defines it, in double
// precision with the library's trigonometry: an inner node's handles lie
// along the chord between the two points at equal distance from it on its
// arms, pointing from the previous node's side to the next one's, of
// length arm x (1 - H) / (2 cos G + 1), G half the turn at the node and H
// = (G / (pi/2))^2; the end node's handle point lies beyond its
// neighbour's handle point, toward the end node, by the neighbour's handle
// length; per_section samples to a section, the first node before them.
// Two nodes give the straight segment; a straight run gets handles of a
// third of its arms, a full turn back none.
inline std::vector<D3> reference_curve(const std::vector<D3>& nodes, int per_section) {
  const std::size_t k = nodes.size();
  if (k <= 2) return nodes;
  const double pi = 3.141592653589793;
  auto unit = [](const D3& v, double floor) {
    const double l = dlen(v);
    return l < floor ? D3{} : v * (1.0 / l);
  };
  struct Handles {
    D3 in, out;
  };
  std::vector<Handles> h(k);
  // The handles of node b from its neighbours; the arms' directions and the
  // handle lengths for the end nodes.
  struct Arms {
    D3 u_prev, u_next;
    double l_prev = 0, l_next = 0;
  };
  std::vector<Arms> arms(k);
  for (std::size_t b = 1; b + 1 < k; ++b) {
    const D3 a = nodes[b - 1], p = nodes[b], c = nodes[b + 1];
    const D3 ba = a - p, bc = c - p;
    const double lba = dlen(ba), lbc = dlen(bc);
    const D3 uba = unit(ba, 1e-6), ubc = unit(bc, 1e-6);
    const double d = std::fmax(-1.0, std::fmin(1.0, ddot(uba, ubc)));
    const double angle = d == 0.0 ? 1.570796 : std::acos(d);
    const double g = (pi - angle) * 0.5;
    const double f = std::cos(g);
    const double hh = g <= 0.0 ? 0.0 : (g / (pi / 2)) * (g / (pi / 2));
    const double la = lba * (1.0 - hh) / (2.0 * f + 1.0), lc = lbc * (1.0 - hh) / (2.0 * f + 1.0);
    const D3 t = lba > lbc ? unit((p + ba * (lbc / lba)) - c, 1e-6) * -1.0 : unit((p + bc * (lba / lbc)) - a, 1e-6);
    h[b] = {t * -la, t * lc};
    arms[b] = {uba, ubc, la, lc};
  }
  // The first node's handle point: node 1's in-handle point moved back
  // toward node 0 by node 1's in-handle length; the last node's alike.
  h[0].out = (nodes[1] + h[1].in + arms[1].u_prev * arms[1].l_prev) - nodes[0];
  h[k - 1].in = (nodes[k - 2] + h[k - 2].out + arms[k - 2].u_next * arms[k - 2].l_next) - nodes[k - 1];

  std::vector<D3> out{nodes[0]};
  for (std::size_t i = 0; i + 1 < k; ++i) {
    const D3 p0 = nodes[i], p1 = nodes[i] + h[i].out, p2 = nodes[i + 1] + h[i + 1].in, p3 = nodes[i + 1];
    for (int j = 1; j <= per_section; ++j) {
      const double s = double(j) / per_section, t = 1.0 - s;
      out.push_back(p0 * (t * t * t) + p1 * (3 * s * t * t) + p2 * (3 * s * s * t) + p3 * (s * s * s));
    }
  }
  return out;
}

// The curve a start builds on path points (object space) with nodes on the
// given points: the curve through them, its nodes slid to equal arc length
// along it (the ends stay), and the curve through the slid nodes.
inline std::vector<D3> reference_built_curve(const std::vector<D3>& points, const std::vector<int>& node_points,
                                             int per_section) {
  std::vector<D3> nodes;
  for (int i : node_points) nodes.push_back(points[std::size_t(i)]);
  if (nodes.size() <= 2) return nodes;
  std::vector<D3> even = even_points(Polyline(reference_curve(nodes, per_section)), int(nodes.size()));
  even.front() = nodes.front();
  even.back() = nodes.back();
  return reference_curve(even, per_section);
}

inline std::vector<D3> node_positions(const 卍贝兹2次& curve) {
  std::vector<D3> out;
  for (int k = 0; k < curve.isize; ++k) out.push_back(d3v(curve.nodes[k].position));
  return out;
}

// The world positions of the vertices of a path.
inline std::vector<D3> path_world(const Mat& m, const std::vector<Co>& positions, const std::vector<int>& path) {
  std::vector<D3> out;
  for (int v : path) out.push_back(d3(to_world(m, positions[std::size_t(v)])));
  return out;
}

// The arrays of 下上曲线画, sized as 定义曲线画数 reports, with guard cells.
struct CurveArrays {
  int handle_counts[4] = {77, 77, 77, 77};
  int polyline_counts[4] = {77, 77, 77, 77};
  int segment_count = 77;
  int face_count = 77;
  float handle_colours[4][4] = {};
  float polyline_colours[4][4] = {};
  float segment_colour[4] = {};
  std::vector<Guarded<RegionPoint2>> handles;
  std::vector<Guarded<RegionPoint2[4]>> polylines;
  Guarded<RegionPoint2[2]> segments{10};
  Guarded<RegionSlot4[5]> faces{5};

  CurveArrays(int handle_size = 300, int polyline_size = 1000) {
    for (int k = 0; k < 4; ++k) {
      handles.emplace_back(std::size_t(handle_size));
      polylines.emplace_back(std::size_t(polyline_size));
    }
  }
  void hand_over() {
    下上曲线画(&handle_counts[0], handles[0].data(), handle_colours[0], &handle_counts[1], handles[1].data(),
          handle_colours[1], &handle_counts[2], handles[2].data(), handle_colours[2], &handle_counts[3],
          handles[3].data(), handle_colours[3], &segment_count, segments.data(), segment_colour,
          &polyline_counts[0], polylines[0].data(), polyline_colours[0], &polyline_counts[1], polylines[1].data(),
          polyline_colours[1], &polyline_counts[2], polylines[2].data(), polyline_colours[2], &polyline_counts[3],
          polylines[3].data(), polyline_colours[3], &face_count, faces.data());
  }
  bool guards_intact() const {
    for (std::size_t k = 0; k < 4; ++k) {
      if (!handles[k].guards_intact() || !polylines[k].guards_intact()) return false;
    }
    return segments.guards_intact() && faces.guards_intact();
  }
};

}  // namespace curve_tool_test
