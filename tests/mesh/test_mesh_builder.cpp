// The test host's mesh builder: the shapes and selections that the mesh,
// topology and path tests are built from.
#include <gtest/gtest.h>

#include <vector>

#include "tests/mesh/mesh_fixture.h"

namespace mesh_test {
namespace {

TEST_F(MeshTest, BuilderGridHasSharedEdgesAndConsistentLoops) {
  th::MeshRecs m = th::make_mesh(host_, "Grid", th::grid_desc(3, 2));
  EXPECT_EQ(m.totvert, 12);
  // Three edges along each of three rows and two along each of four columns make 17; six quads
  // that shared no edges would have 24.
  EXPECT_EQ(m.totedge, 3 * 3 + 4 * 2);
  EXPECT_EQ(m.totpoly, 6);
  EXPECT_EQ(m.totloop, 24);
  for (int l = 0; l < m.totloop; ++l) {
    // Every polygon is a quad, so loop l is corner l % 4 of polygon l / 4. The edge of a loop
    // joins its vertex to the next corner, wrapping from the last to the first.
    const int p = l / 4, j = l % 4;
    const int v = m.loop(l).get<int>(L::kMLoop_v);
    const int next = m.loop(p * 4 + (j + 1) % 4).get<int>(L::kMLoop_v);
    EXPECT_EQ(m.loop(l).get<int>(L::kMLoop_e), m.edge_index(v, next));
  }
  EXPECT_EQ(th::grid_vertex(3, 2, 1), 6);
  expect_co(m.co(6), {2, 1, 0});
}

TEST_F(MeshTest, BuilderSelectionsOfRowsLsRingsAndChains) {
  th::MeshRecs m = th::make_mesh(host_, "Grid", th::grid_desc(4, 4));
  th::select_chain(m, th::grid_row(4, 0, 3, 1));
  EXPECT_EQ(th::selected_verts(m), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(th::selected_edges(m).size(), 2u);

  th::clear_selection(m);
  const std::vector<int> l = th::grid_l(4, 1, 1, 2, 2);
  // A row has five vertices, so (1, 1) is index 6. The chain comes down one arm to that corner and
  // leaves along the other.
  EXPECT_EQ(l, (std::vector<int>{16, 11, 6, 7, 8}));
  th::select_chain(m, l);
  EXPECT_EQ(th::selected_edges(m).size(), 4u);

  th::clear_selection(m);
  const std::vector<int> ring = th::grid_patch_boundary(4, 1, 1, 2);
  EXPECT_EQ(ring.size(), 8u);
  // The last argument closes the chain: eight vertices then give eight edges instead of seven.
  th::select_chain(m, ring, true);
  EXPECT_EQ(th::selected_verts(m).size(), 8u);
  EXPECT_EQ(th::selected_edges(m).size(), 8u);
  EXPECT_EQ(m.vert(12).get<char>(L::kMVert_flag), 0);  // the patch's inner vertex

  // Two separate chains, and other flag bits kept.
  th::clear_selection(m);
  // Set after the clearing and before the selecting, so that 0x21 below shows the selection bit
  // added to the existing one.
  m.vert(0).set<char>(L::kMVert_flag, 0x20);
  th::select_chain(m, th::grid_column(4, 0, 0, 2));
  // This column runs from row 4 up to row 2, yet the selection is listed by ascending index.
  th::select_chain(m, th::grid_column(4, 4, 4, 2));
  EXPECT_EQ(th::selected_verts(m), (std::vector<int>{0, 5, 10, 14, 19, 24}));
  EXPECT_EQ(m.vert(0).get<char>(L::kMVert_flag), 0x21);
  // Vertices 0 and 6 are opposite corners of a quad, with no edge between them to select.
  EXPECT_THROW(th::select_chain(m, {0, 6}), std::invalid_argument);
}

TEST_F(MeshTest, BuilderFanNgonAndShortShapeKey) {
  th::MeshRecs fan = th::make_mesh(host_, "Fan", th::fan_desc(6));
  EXPECT_EQ(fan.totpoly, 6);
  // Six spokes and six rim edges: the fan is closed, as an open one would need a seventh spoke.
  EXPECT_EQ(fan.totedge, 12);
  th::MeshRecs ngon = th::make_mesh(host_, "Ngon", th::ngon_desc(7, 2.0f));
  EXPECT_EQ(ngon.totloop, 7);
  expect_co(ngon.co(0), {2, 0, 0});

  th::MeshDesc d = th::grid_desc(2, 2);
  th::MeshRecs m = th::make_mesh(host_, "Keyed", d);
  th::Rec basis = th::add_shape_key(host_, m, d.verts);
  // Only the first five of the nine positions are raised and stored, so this key is shorter than
  // the mesh.
  th::Rec shorter = th::add_shape_key(host_, m, th::moved_positions(d, {0, 0, 1}, 5));
  EXPECT_EQ(m.key.get_ptr(L::kKey_refkey), basis.addr());
  EXPECT_EQ(basis.get_ptr(L::kLink_next), shorter.addr());
  EXPECT_EQ(shorter.get<int>(L::kKeyBlock_totelem), 5);
  // Element 4 is the last one the short key holds: grid point (1, 1), raised by 1 in z.
  expect_co(m.key_co(1, 4), {1, 1, 1});
  EXPECT_TRUE(m.guards_intact());
}

}  // namespace
}  // namespace mesh_test
