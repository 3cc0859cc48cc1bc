// The curve edit from start to confirm through the exports, in the order
// the script side calls them: the curve sizing, the start, one redraw's
// hand-over into caller arrays with guard cells, then the apply. On grids
// whose sides are bent out of their plane and unevenly spaced, and on the
// meshes of real Blender 2.80 files: afterwards every path's vertices sit
// at equal arc-length steps along its curve (world space), the rows
// between the paths are where the fill's rules put them, nothing else
// moved. With and without an active shape key, under the identity and a
// rotated, scaled and moved object matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/arc/grid_edit_cases.h"
#include "tests/curve_tool/curve_fixture.h"
#include "tests/host/blend/test_blend_data.h"

namespace curve_tool_test {
namespace {

// Positions: float rounding of world positions below 20, through the
// matrix and back.
constexpr float kPosTol = 2e-4f;

// p = world -> object for an affine matrix (row 3 the translation), in
// double.
D3 to_object(const Mat& m, const D3& w) {
  const double a[3][3] = {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}};
  const D3 d = w - D3{m[12], m[13], m[14]};
  // Solve x·A = d, i.e. A^T x = d, by Cramer's rule.
  const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                     a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  auto col_det = [&](int replace) {
    double r[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) r[i][j] = a[i][j];
    }
    // Row `replace` of A is the coefficient row of x[replace] in d = x·A.
    r[replace][0] = d.x;
    r[replace][1] = d.y;
    r[replace][2] = d.z;
    return r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) - r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
           r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
  };
  return {col_det(0) / det, col_det(1) / det, col_det(2) / det};
}

// The samples (world space) on the reference curve want (object space),
// sample by sample, within the tables' reach.
void expect_curve_near(const std::vector<卍Vector>& samples, const Mat& m, const std::vector<D3>& want,
                       const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(samples.size(), want.size());
  const double length = Polyline(want).length();
  for (std::size_t i = 0; i < want.size(); ++i) {
    const D3 w = want[i];
    const D3 world{w.x * m[0] + w.y * m[4] + w.z * m[8] + m[12], w.x * m[1] + w.y * m[5] + w.z * m[9] + m[13],
                   w.x * m[2] + w.y * m[6] + w.z * m[10] + m[14]};
    EXPECT_NEAR(dlen(d3v(samples[i]) - world), 0.0, kTableTol * length) << "sample " << i;
  }
}

// What the apply must leave: each path's vertices evenly along its curve
// (object space), then the rows (and path points) the fill writes from
// those; a vertex not in the map keeps the position it had after the start
// (which may have flattened the paths).
std::map<int, D3> expected_after_apply(const CollectedPaths& paths, const Mat& m, int block) {
  std::map<int, D3> placed;
  for (int k = 0; k < paths.n; ++k) {
    const std::vector<int>& path = paths.path(k);
    const std::vector<D3> world = even_points(Polyline(overlay_curve(k).samples), int(path.size()));
    for (std::size_t i = 0; i < path.size(); ++i) placed[path[i]] = to_object(m, world[i]);
  }
  std::map<int, D3> out = placed;
  const std::map<int, D3> rows =
      expected_fill(paths, block, [&](int k, int i) { return placed.at(paths.path(k)[std::size_t(i)]); });
  for (const auto& [v, p] : rows) out[v] = p;
  return out;
}

void expect_after_apply(const std::vector<Co>& before, const std::vector<Co>& after, const std::map<int, D3>& want,
                        float tol) {
  for (std::size_t v = 0; v < after.size(); ++v) {
    SCOPED_TRACE("vertex " + std::to_string(v));
    const auto it = want.find(int(v));
    if (it == want.end()) {
      EXPECT_EQ(after[v], before[v]) << "moved";
    } else {
      expect_co(after[v], {float(it->second.x), float(it->second.y), float(it->second.z)}, tol);
    }
  }
}

// ---- Grids ------------------------------------------------------------------------------------

// The shared grid cases, and a straight path of uneven steps.
std::vector<ShapeCase> shape_cases() {
  std::vector<ShapeCase> cases = grid_shape_cases();
  cases.insert(cases.begin() + 1, {"OneStraightUnevenPath", {edit_row(4, 1, 7)}, {0.0f}, true, false, -1, 1});
  return cases;
}

class CurveEdit : public GridEditTest<CurveTest> {};

TEST_P(CurveEdit, PathsEvenlyOnTheirCurvesRowsFilledNothingElseMoved) {
  const ShapeCase& shape = std::get<0>(GetParam());
  const Mat& m = std::get<1>(GetParam()).m;
  const bool key = std::get<2>(GetParam());
  set_spacing(2);
  set_segments(5);

  MeshObject mo = make_shape(shape, m, key);

  size_curves();
  const std::vector<Co> at_start = vertex_positions(mo, key);
  ASSERT_EQ(start_curves(mo, 0), 1);
  const CollectedPaths paths = CollectedPaths::take(at_start);
  ASSERT_EQ(paths.n, shape.paths);
  for (int k = 0; k < paths.n; ++k) {
    ASSERT_EQ(paths.size(k), 7) << k;
    ASSERT_EQ(overlay_curve(k).isize, 4) << k;  // nodes on points 0, 2, 4, 6
    ASSERT_EQ(overlay_curve(k).samples.size(), 16u) << k;
  }

  // One redraw.
  CurveArrays arrays;
  arrays.hand_over();
  EXPECT_TRUE(arrays.guards_intact());
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(arrays.handle_counts[k], k < paths.n ? 4 : -1) << k;
    EXPECT_EQ(arrays.polyline_counts[k], k < paths.n ? 15 : -1) << k;
  }
  EXPECT_EQ(arrays.face_count, paths.n);

  // Each curve where the build lays it on its path's points as the start
  // left them (nodes on points 0, 2, 4, 6, slid to equal arc length).
  const std::vector<Co> pre = vertex_positions(mo, key);
  for (int k = 0; k < paths.n; ++k) {
    std::vector<D3> points;
    for (int v : paths.path(k)) points.push_back(d3(pre[std::size_t(v)]));
    const std::vector<D3> want = reference_built_curve(points, {0, 2, 4, 6}, 5);
    expect_curve_near(overlay_curve(k).samples, m, want, "curve " + std::to_string(k));
  }

  // The confirm.
  const MeshBytes bytes_before = mesh_bytes(mo, key);
  const std::map<int, D3> want = expected_after_apply(paths, m, shape.block);
  if (shape.paths >= 2) {
    EXPECT_GT(want.size(), std::size_t(7 * shape.paths - (shape.paths - 1))) << "the fill writes rows";
  }
  apply_curves(mo, shape.block);
  const std::vector<Co> after = vertex_positions(mo, key);
  expect_after_apply(pre, after, want, kPosTol * (key ? 2.0f : 1.0f));

  // The paths the fill does not write again, directly: evenly along the
  // world curve.
  const std::map<int, D3> rows_only = expected_fill(paths, shape.block, [&](int k, int i) {
    return d3(after[std::size_t(paths.path(k)[std::size_t(i)])]);
  });
  for (int k = 0; k < paths.n; ++k) {
    const std::vector<int>& path = paths.path(k);
    bool rewritten = false;
    for (int v : path) rewritten = rewritten || (rows_only.count(v) != 0 && v != path.front() && v != path.back());
    if (!rewritten) {
      expect_evenly_on(Polyline(overlay_curve(k).samples), path_world(m, after, path), 2e-4,
                       "path " + std::to_string(k));
    }
  }

  // Straight sides keep the grid.
  if (!shape.jitter) {
    const std::vector<Co> grid = bent_positions(shape, key ? 1.0f : 0.0f);
    for (int v = 0; v < mo.mesh.totvert; ++v) expect_co(after[std::size_t(v)], grid[std::size_t(v)], kPosTol);
  }
  // A straight path of uneven steps comes out straight and even.
  if (shape.paths == 1 && shape.heights[0] == 0.0f) {
    const std::vector<int>& path = paths.path(0);
    const Co a = pre[std::size_t(path.front())], b = pre[std::size_t(path.back())];
    for (std::size_t i = 0; i < path.size(); ++i) {
      const float t = float(i) / float(path.size() - 1);
      expect_co(after[std::size_t(path[i])], {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])},
                kPosTol);
    }
  }

  // Only the positions of the active key (or MVert.co) changed.
  expect_only_positions_changed(mo, key, bytes_before);
}

std::vector<MatCase> mat_cases() { return {{"Identity", identity_mat()}, {"Transformed", transformed_mat()}}; }

INSTANTIATE_TEST_SUITE_P(Grids, CurveEdit,
                         ::testing::Combine(::testing::ValuesIn(shape_cases()), ::testing::ValuesIn(mat_cases()),
                                            ::testing::Bool()),
                         edit_param_name);

// ---- Real meshes --------------------------------------------------------------------------------

class RealCurveEdit : public CurveTest, public RealFile {};

// The 9 x 9 vertex grid "Plane" of a file saved by Blender 2.80, in the
// memory the reader loaded it into: the boundary of the patch of cells
// (2, 2) to (6, 6) selected there, its top side lifted unevenly, under the
// file's own object matrix.
TEST_F(RealCurveEdit, PlanePatch) {
  if (!blend_test::data_present(blend_test::kReleaseFile)) {
    GTEST_SKIP() << "the Blender 2.80 file " << blend_test::kReleaseFile << " is not in " << blend::default_data_dir()
                 << ": the real-grid curve edit is not tested";
  }
  ASSERT_TRUE(open(blend_test::kReleaseFile));
  void* ob = bf_->find_id("OBPlane");
  void* me = bf_->find_id("MEPlane");
  ASSERT_TRUE(ob && me);
  ASSERT_EQ(blend::read_field<int>(me, off("Mesh", "totvert")), 81);
  auto* mvert = static_cast<std::byte*>(blend::read_pointer(me, off("Mesh", "mvert")));
  ASSERT_NE(mvert, nullptr);
  float* co = reinterpret_cast<float*>(mvert + off("MVert", "co"));
  const Mat m = obmat(ob);

  const std::set<int> ring = lift_plane_patch(co);
  ASSERT_EQ(ring.size(), 16u);
  select_only(mvert, 81, ring);

  set_spacing(2);
  set_segments(4);
  size_curves();
  const std::vector<Co> at_start = read_positions(co, 81, 5);
  ASSERT_EQ(iΔΔ画曲线多条(ctx_.as<bContext>(), static_cast<Object*>(ob), 0, 0, 0, 0), 1);
  const CollectedPaths paths = CollectedPaths::take(at_start);
  ASSERT_EQ(paths.n, 4);
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(paths.size(k), 5) << k;
    EXPECT_EQ(overlay_curve(k).isize, 3) << k;
  }
  CurveArrays arrays;
  arrays.hand_over();
  EXPECT_TRUE(arrays.guards_intact());
  for (int k = 0; k < 4; ++k) EXPECT_EQ(arrays.polyline_counts[k], 8) << k;

  const std::vector<Co> pre = read_positions(co, 81, 5);
  const std::map<int, D3> want = expected_after_apply(paths, m, -1);
  EXPECT_EQ(want.size(), 16u + 9u);  // the ring and the 3 x 3 inside
  Δ应用曲线1块(nullptr, static_cast<Object*>(ob), 0, -1);
  const std::vector<Co> after = read_positions(co, 81, 5);
  expect_after_apply(pre, after, want, kPosTol);
  int inside_moved = 0;
  for (const auto& [v, p] : want) {
    if (ring.count(v) == 0) inside_moved += after[std::size_t(v)] != pre[std::size_t(v)];
  }
  EXPECT_GT(inside_moved, 0);
}

// Suzanne of a file saved by a Blender 2.80 beta, whose active shape key
// "Key 1" holds the positions: a shortest edge path of 8 vertices (so no
// two of them are joined by another edge) selected and edited. The key's
// data changes on the path alone; MVert.co and the basis key stay.
TEST_F(RealCurveEdit, SuzannePathInTheActiveShapeKey) {
  BLEND_SKIP_WITHOUT(blend_test::kBetaFile);
  ASSERT_TRUE(open(blend_test::kBetaFile));
  void* ob = bf_->find_id("OBSuzanne");
  void* me = bf_->find_id("MESuzanne.002");
  ASSERT_TRUE(ob && me);
  ASSERT_EQ(blend::read_field<short>(ob, off("Object", "shapenr")), 2);
  const int totvert = blend::read_field<int>(me, off("Mesh", "totvert"));
  const int totedge = blend::read_field<int>(me, off("Mesh", "totedge"));
  ASSERT_EQ(totvert, 507);
  auto* mvert = static_cast<std::byte*>(blend::read_pointer(me, off("Mesh", "mvert")));
  auto* medge = static_cast<std::byte*>(blend::read_pointer(me, off("Mesh", "medge")));
  void* key = blend::read_pointer(me, off("Mesh", "key"));
  ASSERT_TRUE(mvert && medge && key);
  void* basis = blend::read_pointer(key, off("Key", "block"));
  ASSERT_NE(basis, nullptr);
  void* key1 = blend::read_pointer(basis, off("KeyBlock", "next"));
  ASSERT_NE(key1, nullptr);
  auto* key_co = static_cast<float*>(blend::read_pointer(key1, off("KeyBlock", "data")));
  auto* basis_co = static_cast<float*>(blend::read_pointer(basis, off("KeyBlock", "data")));
  ASSERT_TRUE(key_co && basis_co);

  // A shortest path from the first vertex (of a part large enough) to the
  // first vertex 7 edges away.
  std::vector<std::vector<int>> adjacent(static_cast<std::size_t>(totvert));
  const std::size_t v1_at = off("MEdge", "v1"), v2_at = off("MEdge", "v2");
  for (int e = 0; e < totedge; ++e) {
    const unsigned a = blend::read_field<unsigned>(medge + 12 * e, v1_at);
    const unsigned b = blend::read_field<unsigned>(medge + 12 * e, v2_at);
    adjacent[a].push_back(int(b));
    adjacent[b].push_back(int(a));
  }
  std::vector<int> parent;
  int far = -1;
  for (int from = 0; from < totvert && far < 0; ++from) {
    parent.assign(static_cast<std::size_t>(totvert), -2);
    std::vector<int> depth(static_cast<std::size_t>(totvert), -1);
    std::deque<int> queue{from};
    parent[std::size_t(from)] = -1;
    depth[std::size_t(from)] = 0;
    while (!queue.empty() && far < 0) {
      const int v = queue.front();
      queue.pop_front();
      for (int w : adjacent[std::size_t(v)]) {
        if (depth[std::size_t(w)] >= 0) continue;
        depth[std::size_t(w)] = depth[std::size_t(v)] + 1;
        parent[std::size_t(w)] = v;
        if (depth[std::size_t(w)] == 7) far = w;
        queue.push_back(w);
      }
    }
  }
  ASSERT_GE(far, 0);
  std::vector<int> chain;
  for (int v = far; v >= 0; v = parent[std::size_t(v)]) chain.push_back(v);
  ASSERT_EQ(chain.size(), 8u);
  select_only(mvert, totvert, std::set<int>(chain.begin(), chain.end()));

  const Mat m = obmat(ob);
  set_spacing(3);
  set_segments(6);
  size_curves();
  const std::vector<Co> at_start = read_positions(key_co, totvert, 3);
  ASSERT_EQ(iΔΔ画曲线多条(ctx_.as<bContext>(), static_cast<Object*>(ob), 1, 0, 0, 0), 1);
  const CollectedPaths paths = CollectedPaths::take(at_start);
  ASSERT_EQ(paths.n, 1);
  ASSERT_EQ(paths.size(0), 8);
  EXPECT_EQ(std::set<int>(paths.path(0).begin(), paths.path(0).end()), std::set<int>(chain.begin(), chain.end()));
  EXPECT_EQ(curve_block_0.isize, 4);  // points 0, 3, 6 and the end node on 7

  const std::size_t mvert_bytes = 20 * std::size_t(totvert);
  const std::vector<std::byte> mvert_before(mvert, mvert + mvert_bytes);
  const std::vector<Co> basis_before = read_positions(basis_co, totvert, 3);
  const std::vector<Co> pre = read_positions(key_co, totvert, 3);
  const std::map<int, D3> want = expected_after_apply(paths, m, -1);
  Δ应用曲线1块(nullptr, static_cast<Object*>(ob), 0, -1);
  const std::vector<Co> after = read_positions(key_co, totvert, 3);
  expect_after_apply(pre, after, want, kPosTol);
  expect_evenly_on(Polyline(curve_block_0.samples), path_world(m, after, paths.path(0)), 2e-4, "path");
  int moved = 0;
  for (int v : chain) moved += after[std::size_t(v)] != pre[std::size_t(v)];
  EXPECT_GT(moved, 0);
  EXPECT_TRUE(std::equal(mvert_before.begin(), mvert_before.end(), mvert)) << "MVert written";
  EXPECT_EQ(read_positions(basis_co, totvert, 3), basis_before) << "basis key written";
}

}  // namespace
}  // namespace curve_tool_test
