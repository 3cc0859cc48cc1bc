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
#include "tests/arc/grid_edit_cases.h"
#include "tests/host/blend/test_blend_data.h"

namespace arc_test {
namespace {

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

class ArcEdit : public GridEditTest<ArcTest> {};

TEST_P(ArcEdit, PathsOnTheirArcsRowsFilledNothingElseMoved) {
  const ShapeCase& shape = std::get<0>(GetParam());
  const Mat& m = std::get<1>(GetParam()).m;
  const bool key = std::get<2>(GetParam());

  MeshObject mo = make_shape(shape, m, key);

  size_all();
  const std::vector<Co> at_start = vertex_positions(mo, key);
  ASSERT_EQ(start(mo, 0), 1);
  const CollectedPaths paths = CollectedPaths::take(at_start);
  ASSERT_EQ(paths.n, shape.paths);
  for (int k = 0; k < paths.n; ++k) ASSERT_EQ(paths.size(k), 7) << k;

  // One redraw, as the draw callback makes it.
  RedrawArrays arrays;
  arrays.redraw();
  EXPECT_TRUE(arrays.guards_intact());
  const std::vector<Co> pre = vertex_positions(mo, key);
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
  const MeshBytes bytes_before = mesh_bytes(mo, key);
  const std::vector<卍Vector> samples0 = 圆.V丅圆点;
  view_.region.set<short>(L::kARegion_do_draw, 0);
  const HandleToolState state_before = handle_tool_state;
  Δ应用圆弧1块(nullptr, mo.object(), 0, shape.block);
  const std::vector<Co> after = vertex_positions(mo, key);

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
  expect_only_positions_changed(mo, key, bytes_before);

  // No overlay, redraw tag or tool state changed.
  EXPECT_EQ(view_.region.get<short>(L::kARegion_do_draw), 0);
  EXPECT_EQ(handle_tool_state.current_path, state_before.current_path);
  EXPECT_EQ(handle_tool_state.tool_mode, state_before.tool_mode);
  ASSERT_EQ(圆.V丅圆点.size(), samples0.size());
  for (std::size_t i = 0; i < samples0.size(); ++i) expect_co(圆.V丅圆点[i], co_of(samples0[i]), 0.0f);

  // Confirming again with nothing changed gives the same positions.
  Δ应用圆弧1块(nullptr, mo.object(), 0, shape.block);
  const std::vector<Co> again = vertex_positions(mo, key);
  for (int v = 0; v < mo.mesh.totvert; ++v) expect_co(again[std::size_t(v)], after[std::size_t(v)], 1e-5f);
}

// An arc of three quarters of a circle: the middle vertex on the far side
// of the chord, the arc opening wider than half a circle, the path applied
// evenly along it.
TEST_F(ArcTest, ArcWiderThanHalfACircle) {
  const double pi = 3.141592653589793;
  const std::vector<Co> row = arc_row(9, 1.0f, 0.5f, 2.0f, -0.25 * pi, 1.25 * pi);
  MeshObject mo = make(grid_with_row(8, 1, 0, row), th::grid_row(8, 0, 0, 8), rotated_mat());
  size_all();
  ASSERT_EQ(start(mo), 1);
  const std::vector<int>& path = 网传G.blocks[0].path_rows[0];
  ASSERT_EQ(path.size(), 9u);
  const std::vector<Co> pre = vertex_positions(mo);
  auto world = [&](const std::vector<Co>& at, int v) { return to_world(rotated_mat(), at[std::size_t(v)]); };
  EXPECT_NEAR(圆.angle, 1.5 * pi, 1e-4);
  expect_samples_on_circle(圆, world(pre, path[0]), world(pre, path[4]), world(pre, path[8]));
  Δ应用圆弧1块(nullptr, mo.object(), 0, -1);
  const std::vector<Co> after = vertex_positions(mo);
  std::vector<Co> got;
  for (int v : path) got.push_back(world(after, v));
  expect_on_arc_evenly(got, world(pre, path[0]), world(pre, path[4]), world(pre, path[8]), "the path");
  std::set<int> written(path.begin(), path.end());
  expect_untouched_except(pre, after, written, "off the path");
}

std::vector<MatCase> mat_cases() {
  return {{"Identity", identity_mat()}, {"Moved", moved_mat()}, {"Rotated", rotated_mat()}, {"Scaled", scaled_mat()}};
}

INSTANTIATE_TEST_SUITE_P(Grids, ArcEdit,
                         ::testing::Combine(::testing::ValuesIn(grid_shape_cases()), ::testing::ValuesIn(mat_cases()),
                                            ::testing::Bool()),
                         edit_param_name);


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
  RealFile file;
  ASSERT_TRUE(file.open(blend_test::kReleaseFile));
  void* ob = file.bf_->find_id("OBPlane");
  void* me = file.bf_->find_id("MEPlane");
  ASSERT_TRUE(ob && me);
  ASSERT_EQ(blend::read_field<int>(me, file.off("Mesh", "totvert")), 81);
  auto* mvert = static_cast<std::byte*>(blend::read_pointer(me, file.off("Mesh", "mvert")));
  ASSERT_NE(mvert, nullptr);
  float* co = reinterpret_cast<float*>(mvert + file.off("MVert", "co"));
  auto positions = [&] { return RealFile::read_positions(co, 81, 5); };
  const Mat m = file.obmat(ob);
  file.select_only(mvert, 81, lift_plane_patch(co));

  size_all();
  const std::vector<Co> at_start = positions();
  ASSERT_EQ(iΔΔ画弧多条(ctx_.as<bContext>(), static_cast<Object*>(ob), 0, 0, 0, 0), 1);
  const CollectedPaths paths = CollectedPaths::take(at_start);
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
