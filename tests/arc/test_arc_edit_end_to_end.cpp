// The arc edit from start to confirm, through the exports in the order the
// script side calls them: the sizing exports, the start, one redraw's
// projection exports into caller arrays with guard cells, then the apply.
// On grids whose sides are bent out of their plane and unevenly spaced:
// afterwards every applied path lies, in world space, on the arc through
// its first, middle and last vertex, evenly spaced; the rows between the
// paths are where the fill's rules put them; nothing else moved. With and
// without an active shape key, under four object matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/arc/arc_apply_checks.h"
#include "tests/host/blend/test_blend_data.h"

namespace arc_test {
namespace {

constexpr int kNx = 8;  // grid_desc(kNx, kNx)
constexpr float kPi = 3.14159265f;

// The sides of a shape, each from corner to corner, and the height of the
// bump each gets (z up by height * sin(pi t), t along the side).
struct ShapeCase {
  const char* name;
  std::vector<std::vector<int>> sides;
  std::vector<float> heights;
  bool jitter;  // inner vertices slid along their side, unevenly
  bool closed;
  int block;  // the apply's block argument
  int paths;  // the start collects this many
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> row(int j, int i0, int i1) { return th::grid_row(kNx, j, i0, i1); }
std::vector<int> col(int i, int j0, int j1) { return th::grid_column(kNx, i, j0, j1); }

std::vector<ShapeCase> shape_cases() {
  const std::vector<std::vector<int>> two = {col(1, 7, 1), row(1, 1, 7)};
  const std::vector<std::vector<int>> three = {col(7, 7, 1), row(1, 7, 1), col(1, 1, 7)};
  const std::vector<std::vector<int>> four = {row(1, 1, 7), col(7, 1, 7), row(7, 7, 1), col(1, 7, 1)};
  return {
      {"OnePath", {row(4, 1, 7)}, {1.5f}, true, false, -1, 1},
      {"TwoPaths", two, {1.2f, 2.0f}, true, false, -1, 2},
      {"TwoPathsBlock0", two, {1.2f, 2.0f}, true, false, 0, 2},
      {"TwoPathsBlock1", two, {1.2f, 2.0f}, true, false, 1, 2},
      {"ThreePaths", three, {1.0f, 0.0f, 1.5f}, true, false, -1, 3},
      {"ThreeStraightPaths", three, {0.0f, 0.0f, 0.0f}, false, false, -1, 3},
      {"FourPaths", four, {1.5f, 0.0f, 1.0f, 0.5f}, true, true, -1, 4},
      {"FourStraightPaths", four, {0.0f, 0.0f, 0.0f, 0.0f}, false, true, 2, 4},
  };
}

struct MatCase {
  const char* name;
  Mat m;
};
void PrintTo(const MatCase& c, std::ostream* os) { *os << c.name; }

// The chain through the sides, shared corners once.
std::vector<int> chain_of(const ShapeCase& s) {
  std::vector<int> chain = s.sides[0];
  for (std::size_t k = 1; k < s.sides.size(); ++k) chain.insert(chain.end(), s.sides[k].begin() + 1, s.sides[k].end());
  if (s.closed) chain.pop_back();
  return chain;
}

// The grid with the shape's sides bent (and slid) and everything lifted by
// lift in z.
std::vector<Co> bent_positions(const ShapeCase& s, float lift) {
  const th::MeshDesc grid = th::grid_desc(kNx, kNx);
  std::vector<Co> p = grid.verts;
  for (std::size_t k = 0; k < s.sides.size(); ++k) {
    const std::vector<int>& side = s.sides[k];
    const int n = static_cast<int>(side.size());
    const Co a = grid.verts[std::size_t(side.front())], b = grid.verts[std::size_t(side.back())];
    for (int i = 1; i < n - 1; ++i) {
      const float t = float(i) / float(n - 1);
      const float slide = s.jitter ? 0.25f * float(i % 3 - 1) / float(n - 1) : 0.0f;
      Co& q = p[std::size_t(side[std::size_t(i)])];
      q = {a[0] + (b[0] - a[0]) * (t + slide), a[1] + (b[1] - a[1]) * (t + slide), s.heights[k] * std::sin(kPi * t)};
    }
  }
  for (Co& q : p) q[2] += lift;
  return p;
}

// What one redraw hands the script side, in the arrays the sizing exports
// reported, with guard cells after each.
struct RedrawArrays {
  ArcArrays arcs{1, 200};
  int shared_counts[6] = {77, 77, 77, 77, 77, 77};
  float shared_colours[3][4] = {};
  Guarded<RegionPoint2> points{300};
  Guarded<RegionPoint2[2]> segments{10};
  Guarded<RegionPoint2[4]> polylines{1000};
  Guarded<RegionSlot4[4]> tris{10};
  Guarded<RegionSlot4[5]> quads{10};
  Guarded<RegionSlot4[5]> faces{10};
  int label_count = 77;
  Guarded<LabelOut> labels{100};
  Guarded<TextSlot> texts{100};

  void redraw() {
    arcs.hand_over();
    下上画bl(&shared_counts[0], points.data(), shared_colours[0], &shared_counts[1], segments.data(),
            shared_colours[1], &shared_counts[2], polylines.data(), shared_colours[2], &shared_counts[3],
            tris.data(), &shared_counts[4], quads.data(), &shared_counts[5], faces.data());
    下上字画(&label_count, labels.data(), texts.data(), 1);
  }
  bool guards_intact() const {
    return arcs.guards_intact() && points.guards_intact() && segments.guards_intact() &&
           polylines.guards_intact() && tris.guards_intact() && quads.guards_intact() && faces.guards_intact() &&
           labels.guards_intact() && texts.guards_intact();
  }
};

using EditParam = std::tuple<ShapeCase, MatCase, bool>;

class ArcEdit : public ArcTest, public ::testing::WithParamInterface<EditParam> {
 protected:
  std::vector<Co> positions(const MeshObject& mo, bool key) const {
    std::vector<Co> out;
    for (int v = 0; v < mo.mesh.totvert; ++v) out.push_back(key ? mo.mesh.key_co(1, v) : mo.mesh.co(v));
    return out;
  }
};

TEST_P(ArcEdit, PathsOnTheirArcsRowsFilledNothingElseMoved) {
  const ShapeCase& shape = std::get<0>(GetParam());
  const Mat& m = std::get<1>(GetParam()).m;
  const bool key = std::get<2>(GetParam());

  // The bent positions live in the active shape key over a flat MVert.co,
  // or in MVert.co.
  MeshObject mo;
  if (key) {
    const th::MeshDesc flat = th::grid_desc(kNx, kNx);
    mo = make(flat, chain_of(shape), m, shape.closed);
    th::add_shape_key(host_, mo.mesh, flat.verts);
    th::add_shape_key(host_, mo.mesh, bent_positions(shape, 1.0f));
    mo.ob.set<short>(L::kObject_shapenr, 2);
  } else {
    th::MeshDesc d = th::grid_desc(kNx, kNx);
    d.verts = bent_positions(shape, 0.0f);
    mo = make(d, chain_of(shape), m, shape.closed);
  }

  size_all();
  ASSERT_EQ(start(mo, 0), 1);
  const CollectedPaths paths = CollectedPaths::take();
  ASSERT_EQ(paths.n, shape.paths);
  for (int k = 0; k < paths.n; ++k) ASSERT_EQ(paths.size(k), 7) << k;

  // One redraw, as the draw callback makes it.
  RedrawArrays arrays;
  arrays.redraw();
  EXPECT_TRUE(arrays.guards_intact());
  const std::vector<Co> pre = positions(mo, key);
  auto world = [&](int v) { return to_world(m, pre[std::size_t(v)]); };
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    if (k >= paths.n) {
      EXPECT_EQ(arrays.arcs.handle_counts[k], -1);
      EXPECT_EQ(arrays.arcs.segment_counts[k], -1);
      continue;
    }
    EXPECT_EQ(arrays.arcs.handle_counts[k], 1);
    EXPECT_EQ(arrays.arcs.segment_counts[k], 7 * 5 - 1);
    const Co mid = world(paths.path(k)[3]);
    EXPECT_NEAR(arrays.arcs.handles[std::size_t(k)][0].x, px_of(std::fabs(mid[0]) > 0 ? mid[0] : 1e-5f), 1e-3f);
    EXPECT_NEAR(arrays.arcs.handles[std::size_t(k)][0].y, py_of(std::fabs(mid[1]) > 0 ? mid[1] : 1e-5f), 1e-3f);
  }
  EXPECT_EQ(arrays.shared_counts[5], 1);  // the translucent face of the last path
  EXPECT_EQ(arrays.label_count, 1);

  // The confirm.
  const std::vector<std::byte> mvert_before = mo.mesh.mvert.snapshot();
  const std::vector<std::byte> basis_before = key ? mo.mesh.key_data[0].snapshot() : std::vector<std::byte>{};
  const std::vector<卍Vector> samples0 = 圆.V丅圆点;
  view_.region.set<short>(L::kARegion_do_draw, 0);
  const HandleToolState state_before = handle_tool_state;
  Δ应用圆弧1块(nullptr, mo.object(), 0, shape.block);
  const std::vector<Co> after = positions(mo, key);

  // The applied paths on their arcs.
  std::set<int> written;
  auto applied = [&](int k) { return k < 2 ? shape.block == -1 || shape.block == k : true; };
  for (int k = 0; k < paths.n; ++k) {
    if (!applied(k)) continue;
    const std::vector<int>& path = paths.path(k);
    std::vector<Co> got;
    for (int v : path) {
      got.push_back(to_world(m, after[std::size_t(v)]));
      written.insert(v);
    }
    expect_on_arc_evenly(got, world(path.front()), world(path[3]), world(path.back()), "path " + std::to_string(k));
  }

  // The rows, from the path positions the fill read.
  const std::map<int, D3> rows = expected_fill(paths, shape.block, [&](int k, int i) {
    const int v = paths.path(k)[std::size_t(i)];
    return d3(applied(k) ? after[std::size_t(v)] : pre[std::size_t(v)]);
  });
  if (shape.paths >= 2) {
    EXPECT_FALSE(rows.empty());
  }
  for (const auto& [v, want] : rows) {
    SCOPED_TRACE("row vertex " + std::to_string(v));
    expect_co(after[std::size_t(v)], {float(want.x), float(want.y), float(want.z)}, kFillTol);
    written.insert(v);
  }
  expect_untouched_except(pre, after, written, "outside the paths and rows");

  // Straight sides keep the grid.
  if (!shape.jitter) {
    const std::vector<Co> grid = bent_positions(shape, key ? 1.0f : 0.0f);
    for (int v = 0; v < mo.mesh.totvert; ++v) expect_co(after[std::size_t(v)], grid[std::size_t(v)], kFillTol);
  }

  // Only the positions of the active key (or MVert.co) changed.
  if (key) {
    EXPECT_TRUE(mo.mesh.mvert.unchanged_except(mvert_before));
    EXPECT_TRUE(mo.mesh.key_data[0].unchanged_except(basis_before));
  } else {
    EXPECT_TRUE(th::elements_unchanged_except(mo.mesh.mvert, mvert_before, L::kMVertSize, {{L::kMVert_co, 12}}));
  }
  EXPECT_TRUE(mo.mesh.guards_intact());

  // No overlay, redraw tag or tool state changed.
  EXPECT_EQ(view_.region.get<short>(L::kARegion_do_draw), 0);
  EXPECT_EQ(handle_tool_state.current_path, state_before.current_path);
  EXPECT_EQ(handle_tool_state.tool_mode, state_before.tool_mode);
  ASSERT_EQ(圆.V丅圆点.size(), samples0.size());
  for (std::size_t i = 0; i < samples0.size(); ++i) expect_co(圆.V丅圆点[i], co_of(samples0[i]), 0.0f);

  // Confirming again with nothing changed gives the same positions.
  Δ应用圆弧1块(nullptr, mo.object(), 0, shape.block);
  const std::vector<Co> again = positions(mo, key);
  for (int v = 0; v < mo.mesh.totvert; ++v) expect_co(again[std::size_t(v)], after[std::size_t(v)], 1e-5f);
}

std::vector<MatCase> mat_cases() {
  return {{"Identity", identity_mat()}, {"Moved", moved_mat()}, {"Rotated", rotated_mat()}, {"Scaled", scaled_mat()}};
}

INSTANTIATE_TEST_SUITE_P(Grids, ArcEdit,
                         ::testing::Combine(::testing::ValuesIn(shape_cases()), ::testing::ValuesIn(mat_cases()),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name +
                                  (std::get<2>(info.param) ? "ShapeKey" : "");
                         });


// ---- The real grid ------------------------------------------------------------------------------

// The 9 x 9 vertex grid "Plane" of a file saved by Blender 2.80, in the
// memory the reader loaded it into: the boundary of the patch of cells (2,
// 2) to (6, 6) selected there, its top side lifted unevenly, under the
// file's own object matrix. The script side's calls on the test host's
// context, whose scene holds the settings.
TEST_F(ArcTest, RealPlanePatchEdit) {
  if (!blend_test::data_present(blend_test::kReleaseFile)) {
    GTEST_SKIP() << "the Blender 2.80 file " << blend_test::kReleaseFile << " is not in " << blend::default_data_dir()
                 << ": the real-grid edit is not tested";
  }
  std::string error;
  std::unique_ptr<blend::BlendFile> bf = blend::BlendFile::open(blend_test::data_path(blend_test::kReleaseFile), error);
  ASSERT_NE(bf, nullptr) << error;
  void* ob = bf->find_id("OBPlane");
  void* me = bf->find_id("MEPlane");
  ASSERT_TRUE(ob && me);
  auto off = [&](const char* record, const char* field) {
    const auto o = bf->layout().field_offset(record, field);
    EXPECT_TRUE(o) << record << "." << field;
    return o.value_or(0);
  };
  ASSERT_EQ(blend::read_field<int>(me, off("Mesh", "totvert")), 81);
  auto* mvert = static_cast<std::byte*>(blend::read_pointer(me, off("Mesh", "mvert")));
  ASSERT_NE(mvert, nullptr);
  const std::size_t co_at = off("MVert", "co"), flag_at = off("MVert", "flag");
  auto co_ptr = [&](int v) { return reinterpret_cast<float*>(mvert + 20 * v + co_at); };
  auto positions = [&] {
    std::vector<Co> out;
    for (int v = 0; v < 81; ++v) out.push_back({co_ptr(v)[0], co_ptr(v)[1], co_ptr(v)[2]});
    return out;
  };
  Mat m;
  std::memcpy(m.data(), static_cast<std::byte*>(ob) + off("Object", "obmat"), sizeof(float) * 16);

  // Cells of the vertices: spacing 0.25 over [-1, 1].
  std::vector<std::array<int, 2>> cell(81);
  for (int v = 0; v < 81; ++v) {
    cell[std::size_t(v)] = {int(std::lround((co_ptr(v)[0] + 1) * 4)), int(std::lround((co_ptr(v)[1] + 1) * 4))};
  }
  for (int v = 0; v < 81; ++v) {
    const int i = cell[std::size_t(v)][0], j = cell[std::size_t(v)][1];
    const bool ring = i >= 2 && i <= 6 && j >= 2 && j <= 6 && (i == 2 || i == 6 || j == 2 || j == 6);
    char& f = *reinterpret_cast<char*>(mvert + 20 * v + flag_at);
    f = static_cast<char>(ring ? (f | L::kSELECT) : (f & ~L::kSELECT));
    if (j == 6 && i > 2 && i < 6) co_ptr(v)[2] += i == 4 ? 0.4f : (i == 3 ? 0.1f : 0.25f);
  }

  size_all();
  ASSERT_EQ(iΔΔ画弧多条(ctx_.as<bContext>(), static_cast<Object*>(ob), 0, 0, 0, 0), 1);
  const CollectedPaths paths = CollectedPaths::take();
  ASSERT_EQ(paths.n, 4);
  RedrawArrays arrays;
  arrays.redraw();
  EXPECT_TRUE(arrays.guards_intact());
  for (int k = 0; k < 4; ++k) EXPECT_EQ(arrays.arcs.segment_counts[k], 5 * 5 - 1);

  const std::vector<Co> pre = positions();
  Δ应用圆弧1块(nullptr, static_cast<Object*>(ob), 0, -1);
  const std::vector<Co> after = positions();

  std::set<int> written;
  int bent_paths = 0;
  for (int k = 0; k < 4; ++k) {
    const std::vector<int>& path = paths.path(k);
    ASSERT_EQ(path.size(), 5u);
    std::vector<Co> got;
    for (int v : path) {
      got.push_back(to_world(m, after[std::size_t(v)]));
      written.insert(v);
    }
    bent_paths += pre[std::size_t(path[2])][2] != 0.0f;
    expect_on_arc_evenly(got, to_world(m, pre[std::size_t(path[0])]), to_world(m, pre[std::size_t(path[2])]),
                         to_world(m, pre[std::size_t(path[4])]), "path " + std::to_string(k));
  }
  EXPECT_EQ(bent_paths, 1);
  const std::map<int, D3> rows =
      expected_fill(paths, -1, [&](int k, int i) { return d3(after[std::size_t(paths.path(k)[std::size_t(i)])]); });
  EXPECT_EQ(rows.size(), 9u + 3u);  // the 3 x 3 inside and the last row, on path 3
  for (const auto& [v, want] : rows) {
    SCOPED_TRACE("row vertex " + std::to_string(v));
    expect_co(after[std::size_t(v)], {float(want.x), float(want.y), float(want.z)}, kFillTol);
    written.insert(v);
  }
  expect_untouched_except(pre, after, written, "outside the patch");
}

}  // namespace
}  // namespace arc_test
