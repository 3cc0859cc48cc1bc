// The respacing and the plane projection applied to collected path points:
// they move the vertices through the points' coordinates, so with an active
// shape key the key's data changes and MVert.co does not.
#include <gtest/gtest.h>

#include <cmath>

#include "BlenderLib/mesh/path_point_ops.h"
#include "tests/mesh/path_fixture.h"

namespace {

using path_test::PathTest;

class PathPointOps : public PathTest {
 protected:
  // A 6 x 2 grid whose row 1 (7 vertices) is selected, with an active shape
  // key that lifts every vertex by 1 in z; the row is collected as path 0.
  path_test::MeshObject row_with_shape_key() {
    th::MeshDesc desc = th::grid_desc(6, 2);
    path_test::MeshObject m = make(desc, th::grid_row(6, 1, 0, 6));
    th::add_shape_key(host_, m.mesh, th::moved_positions(desc, {0, 0, 0}));
    th::add_shape_key(host_, m.mesh, th::moved_positions(desc, {0, 0, 1}));
    m.ob.set<short>(th::layout::kObject_shapenr, 2);
    EXPECT_EQ(i集一一选线(m.object(), &网传G, 0, false), 1);
    return m;
  }
};

TEST_F(PathPointOps, RespacingMovesTheShapeKeyVertices) {
  path_test::MeshObject m = row_with_shape_key();
  std::vector<PathPoint>& points = 网传G.blocks[0].path_points;
  ASSERT_EQ(points.size(), 7u);
  const std::vector<std::byte> mvert_before = m.mesh.mvert.snapshot();

  // A straight polyline 12 long, in the key's plane z = 1: the seven
  // vertices land 2 apart along it.
  const std::vector<卍Vector> polyline = {{0, 5, 1, 0}, {3, 5, 1, 0}, {12, 5, 1, 0}};
  均点(polyline, points);

  const std::vector<int>& row = 网传G.blocks[0].path_rows[0];
  for (std::size_t k = 0; k < row.size(); ++k) {
    SCOPED_TRACE(k);
    const th::Co co = m.mesh.key_co(1, row[k]);
    EXPECT_NEAR(co[0], 2.0f * static_cast<float>(k), 1e-5f);
    EXPECT_NEAR(co[1], 5.0f, 1e-6f);
    EXPECT_NEAR(co[2], 1.0f, 1e-6f);
  }
  EXPECT_EQ(m.mesh.mvert.snapshot(), mvert_before) << "the basis moved";
  EXPECT_TRUE(m.mesh.guards_intact());
}

TEST_F(PathPointOps, ProjectionMovesTheShapeKeyVerticesOntoThePlane) {
  path_test::MeshObject m = row_with_shape_key();
  std::vector<PathPoint>& points = 网传G.blocks[0].path_points;
  const std::vector<std::byte> mvert_before = m.mesh.mvert.snapshot();

  const float normal[3] = {0, 0, 1};
  project_path_points_to_plane(normal, 卍Vector{0, 0, 3, 0}, points);

  for (const int v : 网传G.blocks[0].path_rows[0]) {
    SCOPED_TRACE(v);
    EXPECT_EQ(m.mesh.key_co(1, v)[2], 3.0f);
  }
  EXPECT_EQ(m.mesh.key_co(1, 0)[2], 1.0f) << "a vertex outside the path moved";
  EXPECT_EQ(m.mesh.mvert.snapshot(), mvert_before);
}

}  // namespace
