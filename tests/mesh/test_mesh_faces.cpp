// Polygon lists, fan triangles, face centres and face normals: centres in
// object and world space, fan-triangle counts and centroids, normals of
// flat and degenerate faces, the lists left behind by a triangle collect,
// and lists of one mesh never reused for another.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/mesh/mesh_fixture.h"

namespace mesh_test {
namespace {

// One quad (0..3) at (0,0,0), (2,0,0), (2,2,0), (0,2,0) and one pentagon.
th::MeshDesc quad_and_pentagon() {
  th::MeshDesc d = th::grid_desc(1, 1, 2.0f);  // the quad's corners are vertices 0, 1, 3, 2
  th::MeshDesc pentagon = th::ngon_desc(5);
  for (Co& c : pentagon.verts) c[0] += 10.0f;
  return th::join_desc(d, pentagon);
}

// [SECTION] Centres

TEST_F(MeshTest, QuadCentreInObjectAndWorldSpace) {
  th::MeshRecs m = th::make_mesh(host_, "Quad", quad_and_pentagon());
  th::Rec obj = th::make_mesh_object(host_, "Quad", m);
  th::set_translation(obj, {0, 0, 5});
  float out[3][3];
  out[2][0] = -7.0f;
  mp_Lf3(ob(obj), out, 0, 0);
  expect_co(out[0], {1, 1, 0});
  expect_co(out[1], {10, 0, 0});  // a regular pentagon around (10, 0, 0)
  EXPECT_EQ(out[2][0], -7.0f);
  mp_Lf3(ob(obj), out, 1, 1);
  expect_co(out[0], {1, 1, 5});
  // triangles only fills the fan triangles beside the polygon lists.
  EXPECT_EQ(poly_vertex_lists.size(), 2u);
  EXPECT_EQ(fan_triangles.size(), 5u);
}

TEST_F(MeshTest, CentresFollowTheActiveShapeKey) {
  th::MeshDesc desc = th::grid_desc(1, 1, 2.0f);
  th::MeshRecs m = th::make_mesh(host_, "Quad", desc);
  th::add_shape_key(host_, m, desc.verts);
  th::add_shape_key(host_, m, th::moved_positions(desc, {0, 0, 3}));
  th::Rec obj = th::make_mesh_object(host_, "Quad", m, 2);
  float out[1][3];
  mp_Lf3(ob(obj), out, 0, 0);
  expect_co(out[0], {1, 1, 3});
}

TEST_F(MeshTest, FanTrianglesOfAQuadAndAPentagon) {
  th::MeshDesc desc = quad_and_pentagon();
  th::MeshRecs m = th::make_mesh(host_, "Mixed", desc);
  th::Rec obj = th::make_mesh_object(host_, "Mixed", m);
  EXPECT_EQ(i三角面数(ob(obj)), 5);

  std::vector<卍Vector> tri = ob_face_centres(ob(obj), true, false);
  ASSERT_EQ(tri.size(), 5u);
  expect_vec(tri[0], {4.0f / 3, 2.0f / 3, 0});  // corners 0, 1, 2 of the quad: (0,0), (2,0), (2,2)
  expect_vec(tri[1], {2.0f / 3, 4.0f / 3, 0});  // corners 0, 2, 3
  const Co p0 = desc.verts[4], p3 = desc.verts[7], p4 = desc.verts[8];
  expect_vec(tri[4], {(p0[0] + p3[0] + p4[0]) / 3, (p0[1] + p3[1] + p4[1]) / 3, 0});

  // The export takes world space and writes through the pointers it gets.
  th::set_translation(obj, {0, 0, 1});
  float slots[5][3];
  float* out[5] = {slots[4], slots[3], slots[2], slots[1], slots[0]};
  mp_Ψ2f(ob(obj), 1, out);
  expect_co(slots[4], {4.0f / 3, 2.0f / 3, 1});
  expect_co(slots[3], {2.0f / 3, 4.0f / 3, 1});
  mp_Ψ2f(ob(obj), 0, out);
  expect_co(slots[4], {1, 1, 1});
  expect_co(slots[3], {10, 0, 1});
}

TEST_F(MeshTest, PolygonsOfFewerThanThreeCornersGiveNoTriangle) {
  th::MeshDesc desc = th::grid_desc(1, 1);
  desc.polys.push_back({0, 1});
  desc.polys.push_back({2});
  th::MeshRecs m = th::make_mesh(host_, "Odd", desc);
  m.poly(2).set<int>(L::kMPoly_totloop, -1);  // never a negative count of corners
  th::Rec obj = th::make_mesh_object(host_, "Odd", m);
  EXPECT_EQ(i三角面数(ob(obj)), 2);
  EXPECT_EQ(ob_face_centres(ob(obj), true, false).size(), 2u);
  std::vector<卍Vector> centres = ob_face_centres(ob(obj), false, false);
  ASSERT_EQ(centres.size(), 3u);
  expect_vec(centres[1], {0.5f, 0, 0});
  expect_vec(centres[2], {0, 0, 0});
}

TEST_F(MeshTest, MeshWithoutPolygonsHasNoFaces) {
  th::MeshRecs m = th::make_mesh(host_, "Chain", th::chain_desc({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  th::Rec obj = th::make_mesh_object(host_, "Chain", m);
  EXPECT_EQ(iPolyNum凸(ob(obj)), 0);
  EXPECT_EQ(i三角面数(ob(obj)), 0);
  float none[1][3] = {{-1, -1, -1}};
  mp_Lf3(ob(obj), none, 0, 1);
  ΔΔΔ收集面丅丄(ob(obj), 1, 0, 0, none, none);
  mp_Ψ2f(ob(obj), 0, nullptr);
  expect_co(none[0], {-1, -1, -1});
  EXPECT_TRUE(face_centres.centres.empty());

  // Polygon counts without the arrays they need count as no polygons.
  th::MeshRecs q = th::make_mesh(host_, "Quad", th::grid_desc(2, 2));
  q.mesh.set_ptr(L::kMesh_mloop, nullptr);
  th::Rec qob = th::make_mesh_object(host_, "Quad", q);
  EXPECT_EQ(iPolyNum凸(ob(qob)), 0);
  EXPECT_EQ(i三角面数(ob(qob)), 0);
}

// [SECTION] Normals

struct NormalCase {
  const char* name;
  std::vector<Co> corners;
  Co normal;
};
void PrintTo(const NormalCase& c, std::ostream* os) { *os << c.name; }

class FaceNormal : public MeshTest, public ::testing::WithParamInterface<NormalCase> {};

TEST_P(FaceNormal, OfOneFace) {
  const NormalCase& c = GetParam();
  th::MeshDesc desc;
  desc.verts = c.corners;
  desc.polys.push_back({});
  for (int i = 0; i < static_cast<int>(c.corners.size()); ++i) desc.polys[0].push_back(i);
  th::MeshRecs m = th::make_mesh(host_, "Face", desc);
  th::Rec obj = th::make_mesh_object(host_, "Face", m);
  float centre[1][3], normal[1][3];
  ΔΔΔ收集面丅丄(ob(obj), 0, 0, 12345, centre, normal);
  expect_co(normal[0], c.normal);
}

INSTANTIATE_TEST_SUITE_P(
    MeshAccess, FaceNormal,
    ::testing::Values(
        NormalCase{"CounterClockwiseQuad", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {0, 0, 1}},
        NormalCase{"ClockwiseQuad", {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, {0, 0, -1}},
        NormalCase{
            "TiltedQuad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}, {0, -0.70710678f, 0.70710678f}},
        NormalCase{"Triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 0, 1}},
        NormalCase{"FirstAndThirdCoincide", {{1, 1, 0}, {2, 0, 0}, {1, 1, 0}, {0, 2, 0}}, {0, 0, 0}},
        NormalCase{"TinyQuad", {{0, 0, 0}, {1e-4f, 0, 0}, {1e-4f, 1e-4f, 0}, {0, 1e-4f, 0}}, {0, 0, 0}},
        NormalCase{"CollinearTriangle", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 0, 0}},
        NormalCase{
            "PentagonUsesFourCorners", {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {-1, 1, 5}}, {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshTest, FaceOfTwoCornersTakesThePreviousNormal) {
  th::MeshDesc desc = th::grid_desc(1, 1);
  desc.polys.insert(desc.polys.begin(), std::vector<int>{0, 1});  // first face: no normal before it
  desc.polys.push_back({1, 3});
  th::MeshRecs m = th::make_mesh(host_, "Odd", desc);
  th::Rec obj = th::make_mesh_object(host_, "Odd", m);
  float centre[3][3], normal[3][3];
  ΔΔΔ收集面丅丄(ob(obj), 0, 0, 0, centre, normal);
  expect_co(normal[0], {0, 0, 0});
  expect_co(normal[1], {0, 0, 1});
  expect_co(normal[2], {0, 0, 1});
  expect_co(centre[2], {1, 0.5f, 0});
}

TEST_F(MeshTest, WorldSpaceNormalsComeFromWorldCorners) {
  th::MeshRecs m = th::make_mesh(host_, "Quad", th::grid_desc(1, 1, 2.0f));
  th::Rec obj = th::make_mesh_object(host_, "Quad", m);
  // A quarter turn about x (y -> z, z -> -y), moved by (0, 0, 5).
  th::set_obmat(obj, {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 5, 1});
  float centre[1][3], normal[1][3];
  ΔΔΔ收集面丅丄(ob(obj), 0, 1, 0, centre, normal);
  expect_co(centre[0], {1, 0, 6});
  expect_co(normal[0], {0, -1, 0});
  ASSERT_EQ(face_centres.corners[0].size(), 4u);
  expect_vec(face_centres.corners[0][2], {2, 0, 7});
}

// [SECTION] Lists left behind and lists of other meshes

TEST_F(MeshTest, TriangleCollectLeavesTheTrianglesAsPolygonLists) {
  th::MeshRecs m = th::make_mesh(host_, "Quad", th::grid_desc(1, 1, 2.0f));
  th::Rec obj = th::make_mesh_object(host_, "Quad", m);
  float centre[2][3], normal[2][3];
  ΔΔΔ收集面丅丄(ob(obj), 1, 0, 0, centre, normal);
  expect_co(centre[0], {4.0f / 3, 2.0f / 3, 0});
  expect_co(normal[0], {0, 0, 1});
  expect_co(normal[1], {0, 0, 1});
  const std::vector<std::vector<int>> triangles = {{0, 1, 3}, {0, 3, 2}};
  EXPECT_EQ(poly_vertex_lists, triangles);
  EXPECT_EQ(poly_vertex_lists_owner.layout, PolyListLayout::fan_triangles);

  // Without triangles the polygon layout comes back.
  ΔΔΔ收集面丅丄(ob(obj), 0, 0, 0, centre, normal);
  EXPECT_EQ(poly_vertex_lists, (std::vector<std::vector<int>>{{0, 1, 3, 2}}));
  expect_co(centre[0], {1, 1, 0});
}

TEST_F(MeshTest, ListsOfAnotherMeshWithTheSameCountsAreRebuilt) {
  // A: one quad of 4 vertices. B: one quad whose corners use vertices 4..7
  // of 8, with its triangles held from an earlier call.
  th::MeshRecs a = th::make_mesh(host_, "A", th::grid_desc(1, 1));
  th::MeshDesc bd =
      th::join_desc(th::chain_desc({{5, 5, 5}, {6, 5, 5}, {7, 5, 5}, {8, 5, 5}}), th::grid_desc(1, 1, 4.0f));
  th::MeshRecs b = th::make_mesh(host_, "B", bd);
  th::Rec oa = th::make_mesh_object(host_, "A", a);
  th::Rec ob_b = th::make_mesh_object(host_, "B", b);

  float centre[2][3], normal[2][3];
  ΔΔΔ收集面丅丄(ob(ob_b), 0, 0, 0, centre, normal);
  mp_Lf3(ob(ob_b), centre, 0, 1);  // fan triangles of B are now held
  ASSERT_EQ(fan_triangles.size(), 2u);
  ASSERT_EQ(poly_vertex_lists.size(), 1u);

  // Same polygon count, fan triangles held: A must not be read through B's
  // vertex indices 4..7.
  ΔΔΔ收集面丅丄(ob(oa), 1, 0, 0, centre, normal);
  expect_co(centre[0], {2.0f / 3, 1.0f / 3, 0});
  EXPECT_EQ(poly_vertex_lists, (std::vector<std::vector<int>>{{0, 1, 3}, {0, 3, 2}}));
}

TEST_F(MeshTest, ListsOfTheSameMeshAreRebuiltAfterATopologyChange) {
  th::MeshRecs m = th::make_mesh(host_, "Quad", th::grid_desc(1, 1));
  th::Rec obj = th::make_mesh_object(host_, "Quad", m);
  float centre[2][3], normal[2][3];
  ΔΔΔ收集面丅丄(ob(obj), 0, 0, 0, centre, normal);
  build_polygon_lists(ob(obj), true);

  // The host gives the mesh new loop arrays: same counts, other corners.
  th::MeshRecs other = th::make_mesh(host_, "Other", th::grid_desc(1, 1));
  other.loop(2).set<int>(L::kMLoop_v, 0);
  m.mesh.set_ptr(L::kMesh_mloop, other.mloop);
  ΔΔΔ收集面丅丄(ob(obj), 0, 0, 0, centre, normal);
  EXPECT_EQ(poly_vertex_lists, (std::vector<std::vector<int>>{{0, 1, 0, 2}}));
}

}  // namespace
}  // namespace mesh_test
