// Checks of an applied arc edit, computed in the test in double precision:
// the path vertices (world space) on the arc through the path's first,
// middle and last point and evenly spaced along it, and where the fill
// puts the rows between the paths, derived from the path positions as the
// fill's rules state them (sums of steps written as their closed forms).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/arc/arc_fixture.h"

namespace arc_test {

// The arcs are sampled with the table-driven sine and cosine (about 1e-3
// of the radius) and the path vertices placed on the chords between the
// samples (five per vertex): positions within this fraction of the radius
// (or of the chord of a straight path), plus inward the sagitta of one
// sample segment, and chords equal within it.
constexpr double kArcTol = 2e-3;
// Rows are sums of a few float steps at coordinates below 20.
constexpr float kFillTol = 1e-4f;

struct CollectedPaths;
inline void set_plane_normals(CollectedPaths& p, const std::vector<Co>& positions);

// The paths and rows the start collected, copied out of the path set, and
// their plane normals worked out here from the vertex positions.
struct CollectedPaths {
  int n = 0;
  std::vector<std::vector<int>> rows[4];  // row 0 the path itself
  Co normal[4] = {};                      // object space

  // positions: the object-space positions the start saw (the normals are
  // taken before any flattening, which keeps each path's plane).
  static CollectedPaths take(const std::vector<Co>& positions) {
    CollectedPaths p;
    p.n = 网传G.i路径数;
    for (int k = 0; k < 4 && k < p.n; ++k) p.rows[k] = 网传G.blocks[k].path_rows;
    set_plane_normals(p, positions);
    return p;
  }
  const std::vector<int>& path(int k) const { return rows[k][0]; }
  int size(int k) const { return static_cast<int>(rows[k].empty() ? 0 : rows[k][0].size()); }
};

struct D3 {
  double x = 0, y = 0, z = 0;
};
inline D3 d3(const Co& c) { return {c[0], c[1], c[2]}; }
inline D3 operator+(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline D3 operator*(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double ddot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline D3 dcross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double dlen(D3 a) { return std::sqrt(ddot(a, a)); }

// The plane normal of each path as the tools define it: the unit normal of
// the triangle through a bent path's first, middle and last vertex, oriented
// by (F - M) x (M - L); a straight path's is perpendicular to its first
// segment and to the normal of the whole selection, which is the normal of
// F0, L0, L1 for two paths and of the diagonals F0 - L1, L0 - L2 of three or
// four (taken from the triangle when path 0 or 1 is straight). A vector
// shorter than about 3e-4 counts as having no direction.
// One straight path alone is left with no normal (the fill does not read
// it).
inline void set_plane_normals(CollectedPaths& p, const std::vector<Co>& positions) {
  auto at = [&](int k, int i) { return d3(positions[std::size_t(p.path(k)[std::size_t(i)])]); };
  auto first = [&](int k) { return at(k, 0); };
  auto middle = [&](int k) { return at(k, p.size(k) / 2); };
  auto last = [&](int k) { return at(k, p.size(k) - 1); };
  auto unit_cross = [](const D3& a, const D3& b) {
    if (ddot(a, a) < 1e-7 || ddot(b, b) < 1e-7) return D3{};
    const D3 c = dcross(a, b);
    const double l = dlen(c);
    return l < 1e-6 ? D3{} : c * (1.0 / l);
  };
  auto zero = [](const D3& v) { return ddot(v, v) < 1e-7; };
  D3 normal[4];
  const int c = std::min(p.n, 4);
  for (int k = 0; k < c; ++k) {
    if (p.size(k) >= 2) normal[k] = unit_cross(first(k) - middle(k), middle(k) - last(k));
  }
  if (c >= 2) {
    // The triangle's normal when path 0 or path 1 is straight (they borrow
    // first), else the diagonals'.
    const bool early = zero(normal[0]) || zero(normal[1]) || c == 2;
    const D3 overall = early ? unit_cross(first(0) - last(0), last(0) - last(1))
                             : unit_cross(first(0) - last(1), last(0) - last(2));
    for (int k = 0; k < c; ++k) {
      if (zero(normal[k]) && p.size(k) >= 2) normal[k] = unit_cross(overall, at(k, 1) - at(k, 0));
    }
  }
  for (int k = 0; k < 4; ++k) p.normal[k] = {float(normal[k].x), float(normal[k].y), float(normal[k].z)};
}

// Where the fill writes, for the path positions it reads: vertex -> its
// position after the fill (a vertex written twice keeps the later value).
// pos(k, i) is point i of path k as the fill reads it; c is |P1|.
inline std::map<int, D3> expected_fill(const CollectedPaths& p, int block, const std::function<D3(int, int)>& pos) {
  std::map<int, D3> out;
  const int n = p.n;
  if (n < 2 || p.size(0) == 0 || p.size(1) == 0) return out;
  const int n0 = p.size(0), n1 = p.size(1), c = n1, m0 = n0 - 1, m1 = n1 - 1;
  auto put = [&](int k, int r, int i, const D3& v) {
    if (r < 1 || r >= static_cast<int>(p.rows[k].size())) return;
    const std::vector<int>& row = p.rows[k][static_cast<std::size_t>(r)];
    if (i < 0 || i >= static_cast<int>(row.size()) || row[static_cast<std::size_t>(i)] < 0) return;
    out[row[static_cast<std::size_t>(i)]] = v;
  };
  auto along = [](const D3& d, const Co& normal) {
    const D3 nn = d3(normal);
    const double l = ddot(nn, nn);
    return l < 1e-12 ? D3{} : nn * (ddot(d, nn) / l);
  };
  if (n == 2) {
    const bool path1 = n1 != 2 && (block == 1 || (block == 0 && n0 == 2));
    if (block == -1) {
      // Path 1 moved by the last r segments of path 0.
      for (int r = 1; r <= n0 - 1; ++r) {
        for (int i = 1; i < std::min(c, n1); ++i) put(1, r, i, pos(1, i) + pos(0, n0 - 1 - r) - pos(0, n0 - 1));
      }
    } else if ((block == 0 || block == 1) && !path1) {
      const D3 s = along(pos(1, n1 - 1) - pos(0, n0 - 1), p.normal[0]) * (m1 == 0 ? 0.0 : 1.0 / m1);
      for (int r = 1; r <= c - 1; ++r) {
        for (int i = 0; i < n0; ++i) put(0, r, i, pos(0, i) + s * r);
      }
    } else if (block == 0 || block == 1) {
      const D3 s = along(pos(0, 0) - pos(1, 0), p.normal[1]) * (m0 == 0 ? 0.0 : 1.0 / m0);
      for (int r = 1; r <= m0; ++r) {
        for (int i = 0; i < std::min(c, n1); ++i) put(1, r, i, pos(1, i) + s * r);
      }
    }
    return out;
  }
  // Three or four paths: column j is the straight line from P0[j] to the
  // opposite point of path 2, in m1 equal steps; row r carries path 1 from
  // column m0 to column m0 - r, and with four paths r / m0 of the change
  // from path 1's to path 3's distance from the straight lines.
  const int n2 = p.size(2);
  auto column = [&](int j, int i) {
    const D3 a = pos(0, j);
    const D3 b = j == 0 ? pos(2, n2 - 1) : pos(2, n0 - 1 - j);
    return a + (b - a) * (static_cast<double>(i) / m1);
  };
  const bool four = n == 4;
  const int n3 = four ? p.size(3) : 0;
  for (int r = 1; r <= m0; ++r) {
    for (int i = 1; i <= std::min(n1 - 2, c - 1); ++i) {
      D3 v = pos(1, i) + column(m0 - r, i) - column(m0, i);
      if (four) {
        const D3 s0 = (pos(2, n2 - 1) - pos(0, 0)) * (1.0 / m1);
        const D3 s1 = (pos(2, 0) - pos(0, m0)) * (1.0 / m1);
        const D3 d = pos(3, m1 - i) - (pos(3, n3 - 1) + s0 * i);
        const D3 e = pos(1, i) - (pos(1, 0) + s1 * i);
        v = v + (d - e) * (static_cast<double>(r) / m0);
      }
      put(1, r, i, v);
    }
  }
  return out;
}


// The world positions after (of one path, in path order) on the arc from a
// through m to b, evenly spaced: each within kArcTol of the radius (plus,
// inward, the sagitta of one of the segments sampled) from the circle and
// its plane, or within kArcTol of the chord from the line when a, m and b
// lie on one line; the ends on a and b; in order along the arc; the chords
// between neighbours equal within kArcTol of the radius.
inline void expect_on_arc_evenly(const std::vector<Co>& after, const Co& a, const Co& m, const Co& b,
                                 const std::string& what, int samples_per_point = 5) {
  SCOPED_TRACE(what);
  ASSERT_GE(after.size(), 3u);
  const D3 da = d3(a), dm = d3(m), db = d3(b);
  const double chord = dlen(db - da);
  const D3 normal = dcross(dm - da, db - da);
  const bool straight = dlen(normal) < 1e-6 * chord * chord;
  double scale = chord;
  if (straight) {
    const D3 u = (db - da) * (1.0 / chord);
    for (std::size_t i = 0; i < after.size(); ++i) {
      const D3 d = d3(after[i]) - da;
      EXPECT_NEAR(dlen(d - u * ddot(d, u)), 0.0, kArcTol * chord) << "point " << i << " off the line";
      if (i > 0) {
        EXPECT_GT(ddot(d, u), ddot(d3(after[i - 1]) - da, u)) << "point " << i << " out of order";
      }
    }
  } else {
    const Circle circle = circle_through(a, m, b);
    const double r = circle.radius;
    scale = r;
    // Angles about the centre from a, turning toward m.
    const D3 c = d3(circle.centre), n = d3(circle.normal);
    const D3 u = (da - c) * (1.0 / r);
    const D3 w = dcross(n, u);
    auto angle = [&](const D3& p, double sign) {
      double t = std::atan2(sign * ddot(p - c, w), ddot(p - c, u));
      return t < -1e-3 ? t + 2 * 3.141592653589793 : t;
    };
    const double sign = angle(dm, 1.0) < angle(db, 1.0) ? 1.0 : -1.0;
    const double total = angle(db, sign);
    const double segments = static_cast<double>(after.size()) * samples_per_point - 1;
    const double sagitta = r * (1.0 - std::cos(total / segments / 2));
    double last = -1.0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      const D3 d = d3(after[i]) - c;
      const double off = dlen(d) - r;
      EXPECT_LE(off, kArcTol * r) << "point " << i << " outside the circle";
      EXPECT_GE(off, -kArcTol * r - sagitta) << "point " << i << " inside the circle";
      EXPECT_NEAR(ddot(d, n), 0.0, kArcTol * r) << "point " << i << " off the plane";
      const double t = angle(d3(after[i]), sign);
      EXPECT_GT(t, last) << "point " << i << " out of order";
      EXPECT_LE(t, total + kArcTol) << "point " << i << " past the arc's end";
      last = t;
    }
  }
  // The ends stay on the arc's ends (kept within the respacing's 1e-4 or
  // placed there).
  EXPECT_NEAR(dlen(d3(after.front()) - da), 0.0, 2e-4 * std::max(1.0, scale));
  EXPECT_NEAR(dlen(d3(after.back()) - db), 0.0, 2e-4 * std::max(1.0, scale));
  std::vector<double> chords;
  double mean = 0;
  for (std::size_t i = 1; i < after.size(); ++i) {
    chords.push_back(dlen(d3(after[i]) - d3(after[i - 1])));
    mean += chords.back() / static_cast<double>(after.size() - 1);
  }
  for (std::size_t i = 0; i < chords.size(); ++i) {
    EXPECT_NEAR(chords[i], mean, kArcTol * scale) << "chord " << i << " of " << chords.size();
  }
}

// Every vertex but those in written has the position it had.
inline void expect_untouched_except(const std::vector<Co>& before, const std::vector<Co>& after,
                                    const std::set<int>& written, const std::string& what) {
  int moved = 0;
  for (std::size_t v = 0; v < before.size(); ++v) {
    if (written.count(static_cast<int>(v)) != 0) continue;
    if (before[v] != after[v]) {
      ++moved;
      ADD_FAILURE() << what << ": vertex " << v << " moved";
    }
  }
  EXPECT_EQ(moved, 0) << what;
}

}  // namespace arc_test
