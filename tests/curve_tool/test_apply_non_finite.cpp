// Positions beyond single precision: an apply whose respacing or whose
// conversion into object space gives a vertex no finite position leaves
// that path as it was, all of it; the rows are filled from the paths as
// they then stand, and no non-finite value reaches MVert.co or a key block.
// The arc apply, the curve apply and the handle tool's write-back share the
// path writers tested directly at the end; the starts' flattening onto the
// path plane keeps a list as it was in the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/curve_tool/curve_fixture.h"
#include "BlenderLib/mesh/path_point_ops.h"
#include "tools/圆弧/arc_apply.h"

namespace curve_tool_test {
namespace {

// Grid spacing of the meshes: the squared length of a segment between two
// samples (spacing / 5 apart) is far past the float range.
constexpr float kHuge = 1e21f;

enum class Tool { arc, curve };

struct HugeCase {
  const char* name;
  Tool tool;
  bool key;     // positions in the active shape key
  bool patch;   // four paths with rows (the chain collector), else one row alone
};
void PrintTo(const HugeCase& c, std::ostream* os) { *os << c.name; }

bool finite(const Co& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

class ApplyHuge : public CurveTest, public ::testing::WithParamInterface<HugeCase> {
 protected:
  // A 4 x 4 grid kHuge apart, its inner column 2 bent up in z so that the
  // arcs and curves are no straight lines; positions in MVert.co or in the
  // second of two key blocks (active).
  MeshObject make_huge(bool key, const std::vector<int>& chain, bool closed) {
    th::MeshDesc d = th::grid_desc(4, 4, kHuge);
    for (int j = 0; j <= 4; ++j) d.verts[std::size_t(th::grid_vertex(4, 2, j))][2] = 0.5f * kHuge;
    MeshObject mo;
    mo.mesh = th::make_mesh(host_, "Huge", d);
    if (key) {
      th::add_shape_key(host_, mo.mesh, d.verts);
      th::add_shape_key(host_, mo.mesh, d.verts);
    }
    mo.ob = th::make_mesh_object(host_, "Huge", mo.mesh, key ? 2 : 0);
    th::set_obmat(mo.ob, identity_mat());
    th::select_chain(mo.mesh, chain, closed);
    return mo;
  }
  static const th::Rec& positions_rec(const MeshObject& mo, bool key) {
    return key ? mo.mesh.key_data[1] : mo.mesh.mvert;
  }
};

TEST_P(ApplyHuge, PathsKeepTheirPositionsAndNothingIsNonFinite) {
  const HugeCase& c = GetParam();
  const std::vector<int> chain = c.patch ? th::grid_patch_boundary(4, 0, 0, 4) : th::grid_row(4, 2, 0, 4);
  MeshObject mo = make_huge(c.key, chain, c.patch);
  const int source = c.patch ? 0 : 1;
  test_support::ConsoleCapture console;
  size_all();
  size_curves();
  ASSERT_EQ(c.tool == Tool::arc ? start(mo, source) : start_curves(mo, source), 1);
  ASSERT_EQ(网传G.i路径数, c.patch ? 4 : 1);
  std::vector<int> path_vertices;
  for (int k = 0; k < 网传G.i路径数; ++k) {
    const std::vector<int>& path = 网传G.blocks[k].path_rows[0];
    path_vertices.insert(path_vertices.end(), path.begin(), path.end());
  }
  const std::vector<Co> before = vertex_positions(mo, c.key);
  const std::vector<std::byte> bytes = positions_rec(mo, c.key).snapshot();
  const std::vector<std::byte> mvert = mo.mesh.mvert.snapshot();

  if (c.tool == Tool::arc) {
    Δ应用圆弧1块(nullptr, mo.object(), 0, -1);
  } else {
    apply_curves(mo);
  }

  const std::vector<Co> after = vertex_positions(mo, c.key);
  for (int v = 0; v < mo.mesh.totvert; ++v) EXPECT_TRUE(finite(after[std::size_t(v)])) << "vertex " << v;
  for (int v : path_vertices) EXPECT_EQ(after[std::size_t(v)], before[std::size_t(v)]) << "path vertex " << v;
  // One row alone has no rows to fill: not a byte changes.
  if (!c.patch) {
    EXPECT_TRUE(positions_rec(mo, c.key).unchanged_except(bytes));
  }
  if (c.key) {
    EXPECT_TRUE(mo.mesh.mvert.unchanged_except(mvert)) << "MVert.co under an active key";
  }
  EXPECT_TRUE(mo.mesh.guards_intact());
}

INSTANTIATE_TEST_SUITE_P(Tools, ApplyHuge,
                         ::testing::Values(HugeCase{"ArcRow", Tool::arc, false, false},
                                           HugeCase{"ArcRowKey", Tool::arc, true, false},
                                           HugeCase{"ArcPatchKey", Tool::arc, true, true},
                                           HugeCase{"CurveRow", Tool::curve, false, false},
                                           HugeCase{"CurveRowKey", Tool::curve, true, false},
                                           HugeCase{"CurvePatch", Tool::curve, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The path writers ------------------------------------------------------------------------

// Three vertices and the path points addressing them.
struct LoosePath {
  float co[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  std::vector<PathPoint> points{3};
  LoosePath() {
    for (int i = 0; i < 3; ++i) points[std::size_t(i)].coords = co[i];
  }
};

// Object space 1e37 times world space: world x of 4 comes back as 4e37,
// of 40 past the float range.
Matrix44 huge_scale() {
  Matrix44 m;
  m.m[0] = m.m[5] = m.m[10] = 1e37f;
  return m;
}

struct WriterCase {
  const char* name;
  bool respaced;     // path_points_place_from_world, else path_points_copy_from_world
  float last_x;      // world x of the last position
  bool written;
};
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class PathWriters : public ::testing::TestWithParam<WriterCase> {};

// A list whose last point alone would leave the float range keeps every
// point, the finite ones too; one that fits is written whole.
TEST_P(PathWriters, PathIsWrittenWholeOrNotAtAll) {
  const WriterCase& c = GetParam();
  LoosePath path;
  const std::vector<卍Vector> world{卍Vector{0, 0, 0, 0}, 卍Vector{c.last_x / 2, 0, 0, 0},
                                     卍Vector{c.last_x, 0, 0, 0}};
  const int written = c.respaced ? path_points_place_from_world(world, path.points, huge_scale())
                                 : path_points_copy_from_world(world, path.points, huge_scale());
  if (!c.written) {
    EXPECT_EQ(written, 0);
    const float want[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    for (int i = 0; i < 3; ++i) {
      for (int a = 0; a < 3; ++a) EXPECT_EQ(path.co[i][a], want[i][a]) << i << " " << a;
    }
    return;
  }
  EXPECT_EQ(written, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(path.co[i][0], float(i) * (c.last_x / 2) * 1e37f) << i;
    EXPECT_EQ(path.co[i][1], 0.0f) << i;
    EXPECT_EQ(path.co[i][2], 0.0f) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, PathWriters,
                         ::testing::Values(WriterCase{"RespacedFits", true, 4.0f, true},
                                           WriterCase{"RespacedPastTheRange", true, 40.0f, false},
                                           WriterCase{"CopiedFits", false, 4.0f, true},
                                           WriterCase{"CopiedPastTheRange", false, 40.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The starts' flattening: points near the top of the float range, whose
// offsets from a plane at 45 degrees are past it, keep their positions, all
// of them; a list that fits lies on the plane afterwards.
struct FlattenCase {
  const char* name;
  float scale;  // of the positions
  bool written;
};
void PrintTo(const FlattenCase& c, std::ostream* os) { *os << c.name; }

class PathFlattening : public ::testing::TestWithParam<FlattenCase> {};

TEST_P(PathFlattening, ListIsFlattenedWholeOrNotAtAll) {
  const FlattenCase& c = GetParam();
  LoosePath path;
  // Only the last point's offset leaves the float range.
  const float co[3][3] = {{0, 0, 1}, {1, 0, 2}, {3, 3, 0}};
  for (int i = 0; i < 3; ++i) {
    for (int a = 0; a < 3; ++a) path.co[i][a] = co[i][a] * c.scale;
  }
  const float h = std::sqrt(0.5f);
  const float normal[3] = {h, h, 0.0f};
  project_path_points_to_plane(normal, 卍Vector{0, 0, 0, 0}, path.points);
  for (int i = 0; i < 3; ++i) {
    if (!c.written) {
      for (int a = 0; a < 3; ++a) EXPECT_EQ(path.co[i][a], co[i][a] * c.scale) << i << " " << a;
      continue;
    }
    const double offset = double(path.co[i][0]) * h + double(path.co[i][1]) * h;
    EXPECT_NEAR(offset, 0.0, 1e-6 * c.scale) << i;
    EXPECT_EQ(path.co[i][2], co[i][2] * c.scale) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, PathFlattening,
                         ::testing::Values(FlattenCase{"Fits", 1.0f, true},
                                           FlattenCase{"LargeButFits", 1e37f, true},
                                           FlattenCase{"PastTheRange", 1e38f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curve_tool_test
