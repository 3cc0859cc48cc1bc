// Plane normals of the paths and the overall normal: bent and straight
// paths, the borrowed planes of straight paths, the overall normal kept
// across calls, and straight paths 2 and 3 while the overall normal is
// still zero.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/mesh/path_fixture.h"
#include "tests/support/capture.h"

namespace path_test {
namespace {

using Path = std::vector<Co>;

// Path points addressing positions held by the test.
class PathNormals : public PathTest {
 protected:
  void set_paths(const std::vector<Path>& paths) {
    positions_.clear();
    for (const Path& p : paths) positions_.push_back(p);
    网传G.i路径数 = static_cast<int>(paths.size());
    for (std::size_t k = 0; k < paths.size(); ++k) {
      std::vector<PathPoint>& points = 网传G.blocks[k].path_points;
      points.assign(paths[k].size(), PathPoint{});
      for (std::size_t i = 0; i < paths[k].size(); ++i) points[i].coords = positions_[k][i].data();
    }
  }
  Co normal(int k) const {
    const float* n = 网传G.blocks[k].plane_normal;
    return {n[0], n[1], n[2]};
  }
  Co overall() const { return {网传G.overall_normal[0], 网传G.overall_normal[1], 网传G.overall_normal[2]}; }
  void move(int k, std::size_t i, const Co& to) { positions_[static_cast<std::size_t>(k)][i] = to; }

  std::vector<Path> positions_;
};

constexpr Co A{0, 0, 0}, B{1, 0, 0}, C{1, 1, 0}, D{0, 1, 0};

Co mid(const Co& a, const Co& b) { return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}; }
// Three points from a to b, the middle one pushed off the line by bulge.
Path bent(const Co& a, const Co& b, const Co& bulge) {
  Co m = mid(a, b);
  return {a, {m[0] + bulge[0], m[1] + bulge[1], m[2] + bulge[2]}, b};
}
Path straight(const Co& a, const Co& b) { return {a, mid(a, b), b}; }

float length(const Co& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

TEST_F(PathNormals, BentPathFromItsOwnPoints) {
  set_paths({{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}});
  path_set_compute_normals(网传G);
  mesh_test::expect_co(normal(0), {0, 0, -1});
  mesh_test::expect_co(overall(), {0, 0, 0});  // one path: no overall normal
}

TEST_F(PathNormals, FourStraightSidesOfTheUnitSquare) {
  set_paths({straight(A, B), straight(B, C), straight(C, D), straight(D, A)});
  path_set_compute_normals(网传G);
  mesh_test::expect_co(overall(), {0, 0, 1});
  mesh_test::expect_co(normal(0), {0, 1, 0});
  mesh_test::expect_co(normal(1), {-1, 0, 0});
  mesh_test::expect_co(normal(2), {0, -1, 0});
  mesh_test::expect_co(normal(3), {1, 0, 0});
}

TEST_F(PathNormals, FourBentSidesTakeTheDiagonals) {
  set_paths({bent(A, B, {0, 0, 0.25f}), bent(B, C, {0, 0, 0.25f}), bent(C, D, {0, 0, 0.25f}),
             bent(D, A, {0, 0, 0.25f})});
  path_set_compute_normals(网传G);
  mesh_test::expect_co(overall(), {0, 0, 1});
  // Each path's own plane: perpendicular to its chord, tilted by the bulge.
  const std::vector<Path> paths = positions_;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const Co n = normal(k);
    const Path& p = paths[static_cast<std::size_t>(k)];
    EXPECT_NEAR(length(n), 1.0f, mesh_test::kTol);
    const Co chord{p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    EXPECT_NEAR(n[0] * chord[0] + n[1] * chord[1] + n[2] * chord[2], 0.0f, mesh_test::kTol);
  }
}

TEST_F(PathNormals, RepeatedCallKeepsTheOverallNormal) {
  set_paths({straight(A, B), straight(B, C), straight(C, D), straight(D, A)});
  path_set_compute_normals(网传G);
  // Path 1 bends out of the plane and its end rises, path 0 stays
  // straight: a new triangle F0, L0, L1 would tilt O.
  move(1, 1, {1.5f, 0.5f, 0.5f});
  move(1, 2, {1, 1, 0.5f});
  path_set_compute_normals(网传G);
  mesh_test::expect_co(overall(), {0, 0, 1});
  mesh_test::expect_co(normal(0), {0, 1, 0});
  const Co n1 = normal(1);
  EXPECT_GT(std::fabs(n1[2]), 0.1f);  // new plane of the bent path
}

TEST_F(PathNormals, KeptOverallNormalAlongAStraightPathIsRenewed) {
  set_paths({straight(A, B), straight(B, C), straight(C, D), straight(D, A)});
  path_set_compute_normals(网传G);
  // Path 0 now stands up along z, the kept O: O x D0 would vanish.
  move(0, 0, {1, 0, -1});
  move(0, 1, {1, 0, -0.5f});
  path_set_compute_normals(网传G);
  const Co n0 = normal(0);
  EXPECT_NEAR(length(n0), 1.0f, mesh_test::kTol);
  EXPECT_NEAR(n0[2], 0.0f, mesh_test::kTol);  // perpendicular to the path
}

TEST_F(PathNormals, StraightThirdPathWhileOverallIsZero) {
  // Paths 0 and 1 bent, path 2 straight: O is computed for path 2 first.
  set_paths({bent(A, B, {0, -0.25f, 0}), bent(B, C, {0.25f, 0, 0}), straight(C, D), bent(D, A, {-0.25f, 0, 0})});
  path_set_compute_normals(网传G);
  mesh_test::expect_co(overall(), {0, 0, 1});
  mesh_test::expect_co(normal(2), {0, -1, 0});
  mesh_test::expect_co(normal(0), {0, 0, 1});
  // Three paths: the same diagonal rule.
  reset_path_state();
  set_paths({bent(A, B, {0, -0.25f, 0}), bent(B, C, {0.25f, 0, 0}), straight(C, A)});
  path_set_compute_normals(网传G);
  mesh_test::expect_co(overall(), {0, 0, 1});
  const Co n2 = normal(2);
  EXPECT_NEAR(length(n2), 1.0f, mesh_test::kTol);
  EXPECT_NEAR(n2[2], 0.0f, mesh_test::kTol);
}

TEST_F(PathNormals, LoneStraightPathUsesTheEndOffsetPoint) {
  set_paths({straight(A, B)});
  const float e[3] = {0, 0, 1};  // one unit above A
  for (int i = 0; i < 3; ++i) 网传G.blocks[0].end_offset_point[i] = e[i];
  path_set_compute_normals(网传G);
  mesh_test::expect_co(normal(0), {0, -1, 0});  // the plane through the path and (0, 0, 1)
  mesh_test::expect_co(overall(), {0, 0, 0});
}

TEST_F(PathNormals, TwoPathsTakeTheTriangle) {
  set_paths({bent(A, B, {0, -0.25f, 0}), bent(B, C, {0.25f, 0, 0})});
  path_set_compute_normals(网传G);
  mesh_test::expect_co(overall(), {0, 0, 1});
}

TEST_F(PathNormals, DegeneratePathsGiveZeroVectors) {
  set_paths({{A, A}, {A, A}});
  path_set_compute_normals(网传G);
  mesh_test::expect_co(normal(0), {0, 0, 0});
  mesh_test::expect_co(normal(1), {0, 0, 0});
  mesh_test::expect_co(overall(), {0, 0, 0});
}

TEST_F(PathNormals, CollectedPatchGetsItsNormals) {
  MeshObject m = make(th::grid_desc(6, 6), th::grid_patch_boundary(6, 1, 1, 3));
  ASSERT_EQ(i集冂选线(m.object(), &网传G, true, false), 4);
  path_set_compute_normals(网传G);
  const Co o = overall();
  EXPECT_NEAR(std::fabs(o[2]), 1.0f, mesh_test::kTol);
  for (int k = 0; k < 4; ++k) {
    const Co n = normal(k);
    EXPECT_NEAR(length(n), 1.0f, mesh_test::kTol) << k;
    EXPECT_NEAR(n[2], 0.0f, mesh_test::kTol) << k;
  }
}

TEST(PathSetRecord, DestructionSaysGoodbye) {
  test_support::ConsoleCapture capture;
  { 卍网点传递 set; }
  EXPECT_EQ(capture.out(), ">>~~~卍网点传递() \n");
}

}  // namespace
}  // namespace path_test
