// Checks of the origin-to-selection tests: matrices as the host stores them,
// points through them, the matrix the host rebuilds from loc, rot and size,
// and the invariant of every rewrite (new world matrix times new position
// is the old world position).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/host/host.h"
#include "tests/host/mesh_builder.h"

namespace origin_test {

namespace L = th::layout;
using th::Co;
using Mat = std::array<float, 16>;  // row by row, row 3 the translation

inline Mat identity_mat() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }
inline Mat translation_mat(float x, float y, float z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }
// 30 degrees about Z, then 45 about X, then moved.
inline Mat rotated_mat() {
  const double a = 0.5235987755982988, b = 0.7853981633974483;
  const float ca = float(std::cos(a)), sa = float(std::sin(a)), cb = float(std::cos(b)), sb = float(std::sin(b));
  return {ca, sa * cb, sa * sb, 0, -sa, ca * cb, ca * sb, 0, 0, -sb, cb, 0, 0.5f, 1.0f, -1.0f, 1};
}
// rotated_mat with its axes scaled by 2, 0.5 and 1.5.
inline Mat uneven_mat() {
  Mat m = rotated_mat();
  const float s[3] = {2.0f, 0.5f, 1.5f};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[std::size_t(4 * i + j)] *= s[i];
  }
  m[12] = -3.0f;
  return m;
}
// A shear: the axes are not at right angles.
inline Mat sheared_mat() { return {1, 0, 0, 0, 0.6f, 1, 0, 0, 0.2f, -0.3f, 1.2f, 0, 4, -1, 2, 1}; }

// The world matrices the rewrites are tried under.
struct MatrixCase {
  const char* name;
  Mat m;
};
inline void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.name; }
inline const MatrixCase kMatrices[] = {
    {"Identity", identity_mat()}, {"Rotated", rotated_mat()}, {"Uneven", uneven_mat()}, {"Sheared", sheared_mat()}};

inline Co transform(const Mat& m, const Co& p) {
  return {p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12], p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13],
          p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14]};
}

inline Mat obmat_of(const th::Rec& ob) {
  const std::vector<float> v = ob.get_floats(L::kObject_obmat, 16);
  Mat m;
  for (std::size_t i = 0; i < 16; ++i) m[i] = v[i];
  return m;
}

inline Co floats3(const th::Rec& rec, std::size_t offset) {
  const std::vector<float> v = rec.get_floats(offset, 3);
  return {v[0], v[1], v[2]};
}

// The world matrix Blender builds from loc, rot (XYZ Euler, radians) and
// size.
inline Mat matrix_from_transform(const Co& loc, const Co& rot, const Co& size) {
  const float ci = std::cos(rot[0]), cj = std::cos(rot[1]), ch = std::cos(rot[2]);
  const float si = std::sin(rot[0]), sj = std::sin(rot[1]), sh = std::sin(rot[2]);
  const float cc = ci * ch, cs = ci * sh, sc = si * ch, ss = si * sh;
  const float r[3][3] = {{cj * ch, cj * sh, -sj}, {sj * sc - cs, sj * ss + cc, cj * si}, {sj * cc + ss, sj * cs - sc, cj * ci}};
  Mat m{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) m[std::size_t(4 * i + j)] = r[i][j] * size[std::size_t(i)];
  }
  m[12] = loc[0];
  m[13] = loc[1];
  m[14] = loc[2];
  m[15] = 1.0f;
  return m;
}

inline float mag(const Co& p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); }

// Every point's position in the world now equals its world position before
// the call, within tol relative to the point's distance from the origin.
inline void expect_world_kept(const std::vector<Co>& world_before, const Mat& obmat_after,
                              const std::vector<Co>& positions_after, float tol = 2e-5f) {
  ASSERT_EQ(world_before.size(), positions_after.size());
  for (std::size_t i = 0; i < world_before.size(); ++i) {
    const Co now = transform(obmat_after, positions_after[i]);
    const float t = tol * (1.0f + mag(world_before[i]));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(now[std::size_t(c)], world_before[i][std::size_t(c)], t) << "point " << i;
  }
}

// The object's world matrix is a rotation (unit rows at right angles,
// right-handed) with a translation, and the one the host rebuilds from loc,
// rot and size.
inline void expect_rotation_kept_by_host(const th::Rec& ob) {
  const Mat m = obmat_of(ob);
  const Co r[3] = {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(mag(r[i]), 1.0f, 1e-5f) << "row " << i;
    for (int j = i + 1; j < 3; ++j) {
      const float dot = r[i][0] * r[j][0] + r[i][1] * r[j][1] + r[i][2] * r[j][2];
      EXPECT_NEAR(dot, 0.0f, 1e-5f) << "rows " << i << ", " << j;
    }
  }
  const float det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                    r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                    r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
  EXPECT_NEAR(det, 1.0f, 1e-5f);
  EXPECT_EQ(m[3], 0.0f);
  EXPECT_EQ(m[7], 0.0f);
  EXPECT_EQ(m[11], 0.0f);
  EXPECT_EQ(m[15], 1.0f);
  const Mat rebuilt = matrix_from_transform(floats3(ob, L::kObject_loc), floats3(ob, L::kObject_rot),
                                            floats3(ob, L::kObject_size));
  for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(rebuilt[k], m[k], 2e-5f * (1.0f + std::fabs(m[k]))) << k;
}

}  // namespace origin_test
