// The arcs the start builds, checked in world space and through the
// projection exports as the script side calls them: sizing first, the
// start, then the hand-over into caller arrays with guard cells.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/arc/arc_fixture.h"

namespace arc_test {
namespace {

constexpr double kA0 = 2.214297435588181;   // atan2(4, -3)
constexpr double kA1 = 0.9272952180016122;  // atan2(4, 3)

// Row 0 of a 6 x 2 grid bent onto the circle of radius 5 about (3, 0, -4):
// from (0, 0, 0) through (3, 0, 1) to (6, 0, 0).
std::vector<Co> bent_row() { return arc_row(7, 3.0f, -4.0f, 5.0f, kA0, kA1); }

Co shrunk(const Co& p, const Co& centroid) {
  return {centroid[0] + 0.999f * (p[0] - centroid[0]), centroid[1] + 0.999f * (p[1] - centroid[1]),
          centroid[2] + 0.999f * (p[2] - centroid[2])};
}

// ---- One bent path ------------------------------------------------------------------------

struct OnePathCase {
  const char* name;
  Mat m;
  bool shape_key = false;  // the bent positions live in the active shape key
  int source = 1;
};

class ArcOnePath : public ArcTest, public ::testing::WithParamInterface<OnePathCase> {};

TEST_P(ArcOnePath, ArcThroughTheWorldPointsAndItsOverlays) {
  const OnePathCase& c = GetParam();
  const std::vector<Co> row = bent_row();
  MeshObject mo;
  if (c.shape_key) {
    const th::MeshDesc flat = th::grid_desc(6, 2);
    mo = make(flat, th::grid_row(6, 0, 0, 6), c.m);
    th::add_shape_key(host_, mo.mesh, flat.verts);
    th::add_shape_key(host_, mo.mesh, grid_with_row(6, 2, 0, row).verts);
    mo.ob.set<short>(L::kObject_shapenr, 2);
  } else {
    mo = make(grid_with_row(6, 2, 0, row), th::grid_row(6, 0, 0, 6), c.m);
  }
  const std::vector<std::byte> mvert_before = mo.mesh.mvert.snapshot();
  size_all();
  ASSERT_EQ(start(mo, c.source), 1);

  // The record, in world space.
  EXPECT_EQ(网传G.i路径数, 1);
  EXPECT_EQ(handle_tool_state.tool_mode, 0);
  EXPECT_EQ(current_arc, &圆);
  EXPECT_EQ(网传G.current_block, &网传G.blocks[0]);
  EXPECT_EQ(圆.path_index, 0);
  EXPECT_EQ(圆.colour.y, colour_green.y);
  EXPECT_EQ(圆.colour.x, colour_green.x);
  EXPECT_EQ(圆.i总段数, 7 * 5 - 1);
  const Co a = to_world(c.m, row[0]), mid = to_world(c.m, row[3]), b = to_world(c.m, row[6]);
  expect_arc_between(圆, a, mid, b);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(tool_object_matrix.m[i], c.m[std::size_t(i)]);
  EXPECT_FALSE(tool_object_matrix_singular);
  EXPECT_TRUE(mo.mesh.mvert.unchanged_except(mvert_before));

  // The block keeps its normal in object space; the world copy goes with
  // the tool state: unit, at right angles to the path's world plane.
  const float* n = 网传G.blocks[0].plane_normal;
  EXPECT_NEAR(std::fabs(n[1]), 1.0f, kTol);
  EXPECT_NEAR(n[0], 0.0f, kTol);
  EXPECT_NEAR(n[2], 0.0f, kTol);
  EXPECT_EQ(current_path_normal, tool_world_plane_normals[0]);
  expect_co(Co{current_path_normal[0], current_path_normal[1], current_path_normal[2]},
            normal_to_world(c.m, {n[0], n[1], n[2]}));

  // The handle travels away from the chord.
  const Co s = co_of(圆.start_point), e = co_of(圆.end_point);
  const Co chord = sub(e, s);
  const double t = dot(sub(mid, s), chord) / dot(chord, chord);
  const Co foot = {float(s[0] + t * chord[0]), float(s[1] + t * chord[1]), float(s[2] + t * chord[2])};
  const Co h = sub(mid, foot);
  const double hl = len(h);
  expect_co(圆.middle_travel, {float(h[0] / hl), float(h[1] / hl), float(h[2] / hl)}, 1e-4f);

  // Handle point, yellow triangle handle and the face over the chord.
  EXPECT_EQ(圆.handle_set.used, 1);
  expect_co(圆.handle_set.points[0], mid);
  expect_co(画点G.rows[0][0], mid);
  expect_co(画点G.rows[0][1], {1, 1, 0}, 0.0f);
  EXPECT_EQ(画厶囗G.used, 1);
  const Co corners[4] = {s, {s[0] + h[0], s[1] + h[1], s[2] + h[2]}, {e[0] + h[0], e[1] + h[1], e[2] + h[2]}, e};
  const Co centroid = {(corners[0][0] + corners[1][0] + corners[2][0] + corners[3][0]) / 4,
                       (corners[0][1] + corners[1][1] + corners[2][1] + corners[3][1]) / 4,
                       (corners[0][2] + corners[1][2] + corners[2][2] + corners[3][2]) / 4};
  for (int i = 0; i < 4; ++i) expect_co(画厶囗G.entries[0][std::size_t(i)], shrunk(corners[i], centroid), 1e-4f);
  expect_co(画厶囗G.entries[0][4], co_of(colour_steel_blue), 0.0f);

  // The hint line.
  EXPECT_EQ(hint_texts.next, 1);
  expect_co(hint_texts.anchors[0][0], {20, 20, 0}, 0.0f);
  expect_co(hint_texts.anchors[0][1], {1, 1, 0}, 0.0f);
  EXPECT_EQ(hint_texts.texts[0], "press Right mouse button to end the curve modification.");

  // The hand-over, into arrays of the sizes Δ定义画圆数 reported.
  ArcArrays out(1, 200);
  out.hand_over();
  EXPECT_TRUE(out.guards_intact());
  EXPECT_EQ(out.handle_counts[0], 1);
  EXPECT_NEAR(out.handles[0][0].x, px_of(mid[0]), 1e-3f);
  EXPECT_NEAR(out.handles[0][0].y, py_of(mid[1]), 1e-3f);
  EXPECT_EQ(out.segment_counts[0], 34);
  for (std::size_t i = 0; i < 34; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(out.segments[0][i][0].x, px_of(圆.V丅圆点[i].x), 1e-3f);
    EXPECT_NEAR(out.segments[0][i][1].y, py_of(圆.V丅圆点[i + 1].y), 1e-3f);
  }
  EXPECT_EQ(out.segment_colours[0][1], 1.0f);
  for (int k = 1; k < 4; ++k) {
    EXPECT_EQ(out.handle_counts[k], -1);
    EXPECT_EQ(out.segment_counts[k], -1);
  }

  Guarded<LabelOut> labels(100);
  Guarded<TextSlot> texts(100);
  int label_count = 0;
  下上字画(&label_count, labels.data(), texts.data(), 1);
  EXPECT_EQ(label_count, 1);
  EXPECT_EQ(labels[0].x, 20.0f);
  EXPECT_EQ(std::string(texts[0].text), "press Right mouse button to end the curve modification.");
  EXPECT_TRUE(labels.guards_intact() && texts.guards_intact());
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, ArcOnePath,
    ::testing::Values(OnePathCase{"Identity", identity_mat()}, OnePathCase{"Moved", moved_mat()},
                      OnePathCase{"Rotated", rotated_mat()}, OnePathCase{"Scaled", scaled_mat()},
                      OnePathCase{"IdentityShapeKey", identity_mat(), true},
                      OnePathCase{"RotatedShapeKey", rotated_mat(), true},
                      OnePathCase{"ScaledShapeKey", scaled_mat(), true},
                      OnePathCase{"MovedVertexChain", moved_mat(), false, 0},
                      OnePathCase{"ScaledShapeKeyVertexChain", scaled_mat(), true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Flattening onto the path plane ------------------------------------------------------

struct FlattenCase {
  const char* name;
  int paths;
  int plane_mode;
  int auto_axis;
  bool flattened;
  bool axis;  // the normal became the Y axis first
};

class ArcFlatten : public ArcTest, public ::testing::WithParamInterface<FlattenCase> {};

// Rows 0, 2 and 4 of a 6 x 4 grid bent in planes tilted off XZ (y = 0.2 z
// + j), each with vertex 1 lifted off its plane by 0.25 in y.
TEST_P(ArcFlatten, PathVerticesMoveOntoThePlaneInTheMesh) {
  const FlattenCase& c = GetParam();
  MeshObject mo = make(tilted_rows_desc(c.paths), th::grid_row(6, 0, 0, 6));
  for (int j = 2; j < 2 * c.paths; j += 2) th::select_chain(mo.mesh, th::grid_row(6, j, 0, 6));
  std::vector<Co> before;
  for (int i = 0; i <= 6; ++i) before.push_back(mo.mesh.co(i));
  ASSERT_EQ(start(mo, 1, c.plane_mode, c.auto_axis), 1);
  ASSERT_EQ(网传G.i路径数, c.paths);

  // The plane runs through the path's first vertex, which stays.
  const int f = 网传G.blocks[0].path_rows[0][0];
  ASSERT_TRUE(f == 0 || f == 6);
  const Co first = before[std::size_t(f)];
  EXPECT_EQ(mo.mesh.co(f), first);
  const float* n = 网传G.blocks[0].plane_normal;
  if (c.axis) {
    EXPECT_EQ(n[0], 0.0f);
    EXPECT_EQ(n[1], 1.0f);
    EXPECT_EQ(n[2], 0.0f);
    for (int i = 0; i <= 6; ++i) EXPECT_NEAR(mo.mesh.co(i)[1], first[1], kTol) << i;
  } else if (c.flattened) {
    EXPECT_GT(std::fabs(n[2]), 0.1f);
    EXPECT_NEAR(dot(sub(mo.mesh.co(1), first), {n[0], n[1], n[2]}), 0.0, kTol);
  } else {
    EXPECT_EQ(mo.mesh.co(1), before[1]);
  }
  // The arc of the last path closes the start.
  EXPECT_EQ(current_arc, &overlay_arc(c.paths - 1));
  EXPECT_EQ(网传G.current_block, &网传G.blocks[c.paths - 1]);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArcFlatten,
                         ::testing::Values(FlattenCase{"OnePathPlaneMode", 1, -1, 0, true, false},
                                           FlattenCase{"OnePath", 1, 0, 1, false, false},
                                           FlattenCase{"TwoPaths", 2, 0, 0, true, false},
                                           FlattenCase{"TwoPathsAutoAxis", 2, 0, 1, true, true},
                                           FlattenCase{"TwoPathsAutoAxisHighByteOnly", 2, 0, 0x100, true, false},
                                           FlattenCase{"ThreePathsAutoAxis", 3, 0, 1, false, false},
                                           FlattenCase{"ThreePathsPlaneMode", 3, -1, 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Turned into the Y axis, the normal no longer holds the middle and last
// vertices (the last lifted off the rows' plane, the first on it):
// flattening moves them, and the arc runs through them where they
// now are.
TEST_F(ArcTest, ArcRunsThroughTheFlattenedMiddleAndEnd) {
  MeshObject mo = make(tilted_rows_desc(2, 0.3f), th::grid_row(6, 0, 0, 6), moved_mat());
  th::select_chain(mo.mesh, th::grid_row(6, 2, 0, 6));
  const std::vector<Co> before = vertex_positions(mo);
  ASSERT_EQ(start(mo, 1, 0, 1), 1);
  ASSERT_EQ(网传G.i路径数, 2);
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const std::vector<int>& path = 网传G.blocks[k].path_rows[0];
    ASSERT_EQ(path.size(), 7u);
    const int mid = path[3], last = path[6];
    EXPECT_GT(std::fabs(mo.mesh.co(mid)[1] - before[std::size_t(mid)][1]), 0.05f) << "the middle vertex stayed";
    EXPECT_GT(std::fabs(mo.mesh.co(last)[1] - before[std::size_t(last)][1]), 0.05f) << "the last vertex stayed";
    expect_co(overlay_arc(k).middle_point, to_world(moved_mat(), mo.mesh.co(mid)));
    expect_co(overlay_arc(k).end_point, to_world(moved_mat(), mo.mesh.co(last)));
  }
}

// A path of an even number of vertices n takes its middle handle from
// vertex n / 2.
TEST_F(ArcTest, EvenPathTakesItsMiddleFromVertexHalfItsLength) {
  const std::vector<Co> row = {{0, 0, 0}, {1, 0, 0.8f}, {2, 0, 1.1f}, {3, 0, 0.6f}, {4, 0, 0.7f}, {5, 0, 0}};
  MeshObject mo = make(grid_with_row(5, 1, 0, row), th::grid_row(5, 0, 0, 5), rotated_mat());
  ASSERT_EQ(start(mo), 1);
  const std::vector<int>& path = 网传G.blocks[0].path_rows[0];
  ASSERT_EQ(path.size(), 6u);
  expect_co(圆.middle_point, to_world(rotated_mat(), mo.mesh.co(path[3])));
  expect_samples_on_circle(圆, to_world(rotated_mat(), mo.mesh.co(path[0])), to_world(rotated_mat(), mo.mesh.co(path[3])),
                           to_world(rotated_mat(), mo.mesh.co(path[5])));
}

// ---- Paths around a patch ---------------------------------------------------------------------

const 卍Vector* const kPathColours[4] = {&colour_green, &colour_cyan, &colour_dark_green, &colour_teal};

void expect_colour(const 卍Vector& got, const 卍Vector& want) {
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.z, want.z);
}

struct PatchCase {
  const char* name;
  Mat m;
};

class ArcPatch : public ArcTest, public ::testing::WithParamInterface<PatchCase> {};

// The boundary of the 2 x 2 patch from (1, 1) of a 4 x 4 grid: four straight
// paths of 3 vertices, joined at the corners.
TEST_P(ArcPatch, FourStraightSidesAroundAPatch) {
  const Mat& m = GetParam().m;
  MeshObject mo = make(th::grid_desc(4, 4), th::grid_patch_boundary(4, 1, 1, 2), m, true);
  size_all();
  ASSERT_EQ(start(mo, 0), 1);
  ASSERT_EQ(网传G.i路径数, 4);
  EXPECT_EQ(current_arc, &圆3);
  EXPECT_EQ(网传G.current_block, &网传G.blocks[3]);

  // The overall normal of the flat patch, normalised in place, carried
  // into world space and normalised there as the travel of every straight
  // side (a unit vector also under the scaled matrix).
  const float* o = 网传G.overall_normal;
  EXPECT_NEAR(std::fabs(o[2]), 1.0f, kTol);
  const Co mapped = dir_to_world(m, {o[0], o[1], o[2]});
  const double mapped_length = len(mapped);
  const Co travel = {float(mapped[0] / mapped_length), float(mapped[1] / mapped_length),
                     float(mapped[2] / mapped_length)};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const 卍画圆& arc = overlay_arc(k);
    EXPECT_EQ(arc.path_index, k);
    expect_colour(arc.colour, *kPathColours[k]);
    EXPECT_EQ(arc.i总段数, 3 * 5 - 1);
    EXPECT_TRUE(arc.degenerate);
    // Straight: evenly spaced on the side.
    const Co s = co_of(arc.start_point), e = co_of(arc.end_point);
    for (std::size_t i = 0; i < arc.V丅圆点.size(); ++i) {
      const float f = float(i) / 14.0f;
      expect_co(arc.V丅圆点[i], {s[0] + f * (e[0] - s[0]), s[1] + f * (e[1] - s[1]), s[2] + f * (e[2] - s[2])},
                1e-4f);
    }
    expect_co(arc.middle_travel, travel);
    expect_co(arc.handle_set.points[0], co_of(arc.middle_point));
    // Object-space normals lie in the patch's plane; their world copies
    // are the normals of the paths' world planes.
    const float* n = 网传G.blocks[k].plane_normal;
    EXPECT_NEAR(n[2], 0.0f, kTol);
    expect_co(Co{tool_world_plane_normals[k][0], tool_world_plane_normals[k][1], tool_world_plane_normals[k][2]},
              normal_to_world(m, {n[0], n[1], n[2]}));
  }
  // The shared entries hold the last path's.
  expect_co(画点G.rows[0][0], co_of(圆3.middle_point));
  const Co s3 = co_of(圆3.start_point), e3 = co_of(圆3.end_point);
  expect_co(画厶囗G.entries[0][0], shrunk(s3, {(s3[0] + e3[0]) / 2, (s3[1] + e3[1]) / 2, (s3[2] + e3[2]) / 2}),
            1e-4f);

  ArcArrays out(1, 200);
  out.hand_over();
  EXPECT_TRUE(out.guards_intact());
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(out.handle_counts[k], 1);
    EXPECT_EQ(out.segment_counts[k], 14);
    EXPECT_NEAR(out.handles[std::size_t(k)][0].x, px_of(overlay_arc(k).middle_point.x), 1e-3f);
    EXPECT_EQ(out.segment_colours[k][0], kPathColours[k]->x);
  }
}

INSTANTIATE_TEST_SUITE_P(Matrices, ArcPatch,
                         ::testing::Values(PatchCase{"Identity", identity_mat()}, PatchCase{"Rotated", rotated_mat()},
                                           PatchCase{"Scaled", scaled_mat()}),
                         [](const auto& info) { return std::string(info.param.name); });

// A U of three sides: arcs for paths 0 to 2; 圆3 stays as it was.
TEST_F(ArcTest, ThreeSidesLeaveTheFourthRecordAlone) {
  std::vector<int> u = th::grid_column(4, 0, 2, 0);
  u = path_test::concat(u, th::grid_row(4, 0, 1, 2));
  u = path_test::concat(u, th::grid_column(4, 2, 1, 2));
  MeshObject mo = make(th::grid_desc(4, 4), u);
  圆3.i总段数 = 11;
  ASSERT_EQ(start(mo, 0), 1);
  ASSERT_EQ(网传G.i路径数, 3);
  EXPECT_EQ(current_arc, &圆2);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(overlay_arc(k).path_index, k);
    expect_colour(overlay_arc(k).colour, *kPathColours[k]);
  }
  EXPECT_EQ(圆3.path_index, -1);
  EXPECT_EQ(圆3.i总段数, 11);
  expect_colour(圆3.colour, colour_steel_blue);
}

// ---- Handles that the reader could take for empty ---------------------------------------------

TEST_F(ArcTest, MiddleHandleOnTheZAxisStaysDrawn) {
  const float s = 0.70710678f;
  MeshObject mo = make(grid_with_row(4, 2, 0, {{-1, 0, 0}, {-s, 0, s}, {0, 0, 1}, {s, 0, s}, {1, 0, 0}}),
                       th::grid_row(4, 0, 0, 4));
  size_all();
  ASSERT_EQ(start(mo), 1);
  expect_co(圆.middle_point, {0, 0, 1}, 0.0f);
  expect_co(圆.handle_set.points[0], {1e-5f, 1e-5f, 1}, 0.0f);
  expect_co(画点G.rows[0][0], {1e-5f, 1e-5f, 1}, 0.0f);
  expect_arc_between(圆, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0});

  ArcArrays out(1, 200);
  out.hand_over();
  EXPECT_EQ(out.handle_counts[0], 1);
  EXPECT_FLOAT_EQ(out.handles[0][0].x, px_of(1e-5f));
  EXPECT_FLOAT_EQ(out.handles[0][0].y, py_of(1e-5f));
  EXPECT_TRUE(out.guards_intact());
}

// ---- A single straight path -------------------------------------------------------------------

struct StraightCase {
  const char* name;
  int source;
  bool view;
  Mat m;
  Co travel_axis;  // the travel is along it (either sign), world space
};

class ArcStraightPath : public ArcTest, public ::testing::WithParamInterface<StraightCase> {};

// One path has no overall normal: the handle must still get a direction,
// across the chord within the view plane when a 3D view is cached, else
// within the path's plane through its face normal.
TEST_P(ArcStraightPath, MiddleHandleGetsATravelAcrossThePath) {
  const StraightCase& c = GetParam();
  make_file({}, c.view);
  MeshObject mo = make(th::grid_desc(4, 2), th::grid_row(4, 0, 0, 4), c.m);
  ASSERT_EQ(start(mo, c.source), 1);
  const Co travel = co_of(圆.middle_travel);
  EXPECT_NEAR(len(travel), 1.0, kTol);
  EXPECT_NEAR(std::fabs(dot(travel, c.travel_axis)), 1.0, 1e-4);
  EXPECT_NEAR(dot(travel, sub(co_of(圆.end_point), co_of(圆.start_point))), 0.0, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcStraightPath,
    ::testing::Values(StraightCase{"ViewVertexChain", 0, true, identity_mat(), {0, 1, 0}},
                      StraightCase{"ViewSeparateChain", 1, true, identity_mat(), {0, 1, 0}},
                      StraightCase{"ViewScaled", 1, true, scaled_mat(), {0, 1, 0}},
                      StraightCase{"FaceNormalWithoutView", 0, false, identity_mat(), {0, 0, 1}},
                      StraightCase{"FaceNormalWithoutViewScaled", 0, false, scaled_mat(), {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arc_test
