// Edges of polygons, the whole-geometry rewrite (what it writes, what it
// clears, smoothing, and the geometries it refuses), and the deform-weight
// write.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/mesh/mesh_fixture.h"
#include "tests/support/capture.h"

namespace mesh_test {
namespace {

using test_support::ConsoleCapture;

// [SECTION] Edges

TEST_F(MeshTest, TwoQuadsSharingAnEdgeHaveSevenEdges) {
  // Edges are numbered in corner order and the closing edge comes last: the first quad gives 0 to
  // 3, ending with (3, 0). The second adds (1, 2), (2, 5) and (5, 4), so two quads have 4 + 3
  // edges instead of 8.
  build_edges_from_polygons({{0, 1, 4, 3}, {1, 2, 5, 4}});
  EXPECT_EQ(edge_list,
            (std::vector<std::pair<int, int>>{{0, 1}, {1, 4}, {4, 3}, {3, 0}, {1, 2}, {2, 5}, {5, 4}}));
  // The shared edge (1, 4) is met again as (4, 1) and keeps its index.
  EXPECT_EQ(poly_edge_lists, (std::vector<std::vector<int>>{{0, 1, 2, 3}, {4, 5, 6, 1}}));

  // A second call starts from empty lists: the result is the triangle's 3 edges, not 7 + 3, and
  // one entry of polygon edges.
  build_edges_from_polygons({{0, 1, 2}});
  EXPECT_EQ(edge_list.size(), 3u);
  EXPECT_EQ(poly_edge_lists.size(), 1u);
}

// [SECTION] Geometry rewrite

// The target: a 2 x 2 grid (9 vertices, 12 edges, 4 quads, 16 loops) in
// records filled with a sentinel, with legacy layers and a texture mesh set.
struct Target {
  // The snapshots hold the bytes before the rewrite, so a test can show both what changed and that
  // nothing else did.
  th::MeshRecs m;
  std::vector<std::byte> mesh_before, mvert_before, mpoly_before;
};

// Builds the mesh that gets rewritten. Its element counts (9, 12, 4, 16) are also the limits that
// the refusal cases go past by choosing larger geometry.
Target make_target(th::Host& host) {
  Target t;
  // The fill applies to records allocated while it is set, so only the mesh records carry 0xA7; it
  // goes back to 0 before the legacy record is made.
  host.set_fill(std::byte{0xA7});
  t.m = th::make_mesh(host, "Target", th::grid_desc(2, 2));
  host.set_fill(std::byte{0});
  for (int p = 0; p < t.m.totpoly; ++p) {
    // Polygons 0 and 1 get 0x40, polygons 2 and 3 get 0x42. With bits already set, a rewrite that
    // replaces the flag instead of changing one bit is noticed.
    t.m.poly(p).set<char>(L::kMPoly_flag, static_cast<char>(0x40 | (p & 2)));
  }
  // One record serves all five legacy pointers, since the tests only look at whether each pointer
  // is cleared or kept.
  th::Rec legacy = host.alloc(64);
  for (std::size_t off :
       {L::kMesh_mface, L::kMesh_mtface, L::kMesh_tface, L::kMesh_mcol, L::kMesh_texcomesh}) {
    t.m.mesh.set_ptr(off, legacy);
  }
  t.m.mesh.set<int>(L::kMesh_totface, 4);
  // Taken last, after the flags, legacy pointers and totface are set; otherwise the setup itself
  // would show up as a change.
  t.mesh_before = t.m.mesh.snapshot();
  t.mvert_before = t.m.mvert.snapshot();
  t.mpoly_before = t.m.mpoly.snapshot();
  return t;
}

// Two triangles and a quad over 5 vertices.
void fill_small_geometry() {
  // The fourth component of each position has no place in the three floats of MVert.co.
  rebuild_vertex_positions = {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 0}, {2, 0, 1, 0}};
  // 3 + 3 + 4 corners make 10 loops. The edges are 3 for the first triangle, 2 new for the second,
  // which shares (0, 2), and 3 new for the quad, which shares (2, 3): 8 in all.
  poly_vertex_lists = {{0, 1, 2}, {0, 2, 3}, {1, 4, 2, 3}};
}

TEST_F(MeshTest, RewriteWritesTheGeometryIntoTheMeshArrays) {
  Target t = make_target(host_);
  fill_small_geometry();
  material_index_lists = {0x10003, 7};  // the third polygon has no entry
  // The arguments after the mesh switch on edges, UVs, materials and smoothing in that order; here
  // edges and materials are written.
  重属性网(me(t.m), 1, 0, 1, 0);

  const th::Rec& mesh = t.m.mesh;
  EXPECT_EQ(mesh.get<int>(L::kMesh_totvert), 5);
  EXPECT_EQ(mesh.get<int>(L::kMesh_totpoly), 3);
  EXPECT_EQ(mesh.get<int>(L::kMesh_totloop), 10);
  EXPECT_EQ(mesh.get<int>(L::kMesh_totedge), 8);
  EXPECT_EQ(mesh.get<int>(L::kMesh_totface), 0);
  for (std::size_t off :
       {L::kMesh_mface, L::kMesh_mtface, L::kMesh_tface, L::kMesh_mcol, L::kMesh_texcomesh}) {
    EXPECT_EQ(mesh.get_ptr(off), nullptr);
  }
  // Each pair is an offset and a length in bytes. Everything outside the counts and the two runs
  // holding the legacy pointers must keep its old bytes, including the pointers to the element
  // arrays.
  EXPECT_TRUE(mesh.unchanged_except(t.mesh_before,
                                    {{L::kMesh_totvert, 24}, {L::kMesh_mface, 24}, {L::kMesh_mcol, 16}}));

  expect_co(t.m.co(4), {2, 0, 1});
  EXPECT_TRUE(th::elements_unchanged_except(t.m.mvert, t.mvert_before, L::kMVertSize, {{L::kMVert_co, 12}}));
  // The loop start is the sum of the corners before it: 3 + 3 = 6.
  EXPECT_EQ(t.m.poly(2).get<int>(L::kMPoly_loopstart), 6);
  EXPECT_EQ(t.m.poly(2).get<int>(L::kMPoly_totloop), 4);
  // The index is stored in a short, so 0x10003 keeps its low 16 bits, which are 3.
  EXPECT_EQ(t.m.poly(0).get<short>(L::kMPoly_mat_nr), 3);
  EXPECT_EQ(t.m.poly(1).get<short>(L::kMPoly_mat_nr), 7);
  EXPECT_EQ(t.m.poly(2).get<short>(L::kMPoly_mat_nr), 0);
  EXPECT_EQ(t.m.poly(1).get<char>(L::kMPoly_flag), 0x40);  // not smoothed
  // The first ten bytes of a polygon are loop start, corner count and material. The flag comes
  // after them and must stay, as must the whole of polygon 3, which the new geometry no longer
  // uses.
  EXPECT_TRUE(th::elements_unchanged_except(t.m.mpoly, t.mpoly_before, L::kMPolySize, {{0, 10}}));
  // Loop 7 is the second corner of the quad, 6 + 1. It names vertex 4 and the edge that leaves it,
  // (4, 2), which is edge 6 of the list.
  EXPECT_EQ(t.m.loop(7).get<int>(L::kMLoop_v), 4);
  EXPECT_EQ(t.m.loop(7).get<int>(L::kMLoop_e), poly_edge_lists[2][1]);
  EXPECT_EQ(t.m.edge(6).get<int>(L::kMEdge_v1), edge_list[6].first);
  EXPECT_EQ(t.m.edge(6).get<int>(L::kMEdge_v2), edge_list[6].second);
  EXPECT_TRUE(t.m.guards_intact());
}

// 0x301 is a true value with more than one bit set; the polygons in use gain the smooth bit and
// keep 0x40 or 0x42 beside it.
TEST_F(MeshTest, SmoothAllSetsOnlyTheSmoothBit) {
  Target t = make_target(host_);
  fill_small_geometry();
  重属性网(me(t.m), 0, 0, 0, 0x301);
  for (int p = 0; p < 3; ++p) {
    const char before = static_cast<char>(0x40 | (p & 2));
    EXPECT_EQ(t.m.poly(p).get<char>(L::kMPoly_flag), before | L::kME_SMOOTH);
  }
  // Past the new polygon count the old polygon keeps its flag.
  EXPECT_EQ(t.m.poly(3).get<char>(L::kMPoly_flag), 0x42);
  // Without edges: edges and their count as they were.
  EXPECT_EQ(t.m.mesh.get<int>(L::kMesh_totedge), 12);
  // The legacy layers are dropped even when edges, UVs and materials are all switched off.
  EXPECT_EQ(t.m.mesh.get_ptr(L::kMesh_mface), nullptr);
}

TEST_F(MeshTest, RewriteWritesTheModuleUVLists) {
  Target t = make_target(host_);
  th::add_uv_layer(host_, t.m, {}, 0);
  fill_small_geometry();
  // One corner is given for the first polygon, which has three, and nothing for the other two
  // polygons.
  uv_lists = {{MLoopUV{{0.5f, 0.5f}, 3}}};
  // The layout marks the lists as matching the polygons, not the fan triangles.
  uv_lists_layout = UVListLayout::polygons;
  重属性网(me(t.m), 0, 1, 0, 0);
  MLoopUV r;
  std::memcpy(&r, t.m.loop_uv(0).p, sizeof(r));
  EXPECT_EQ(r.uv[0], 0.5f);
  EXPECT_EQ(r.flag, 3);
  std::memcpy(&r, t.m.loop_uv(2).p, sizeof(r));
  EXPECT_EQ(r.flag, 0);  // resized to the polygon's three corners
}

// The why text is compared with the start of the printed line, and edges becomes the first switch
// of the rewrite.
struct RefusalCase {
  const char* name;
  std::vector<卍Vector> positions;
  std::vector<std::vector<int>> polygons;
  bool edges = true;
  const char* why = "";
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// The points lie on the x axis; only their number matters to the checks.
std::vector<卍Vector> points(int n) {
  std::vector<卍Vector> out;
  for (int i = 0; i < n; ++i) out.push_back({static_cast<float>(i), 0, 0, 0});
  return out;
}

class RewriteRefusal : public MeshTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RewriteRefusal, LeavesTheMeshAsItWas) {
  const RefusalCase& c = GetParam();
  Target t = make_target(host_);
  const std::vector<std::byte> medge_before = t.m.medge.snapshot();
  const std::vector<std::byte> mloop_before = t.m.mloop.snapshot();
  rebuild_vertex_positions = c.positions;
  poly_vertex_lists = c.polygons;
  ConsoleCapture capture;
  // UVs, materials and smoothing are all requested, so a refusal that came after any of those
  // writes would show in the snapshots.
  重属性网(me(t.m), c.edges ? 1 : 0, 1, 1, 1);
  const std::string out = capture.out();
  // rfind with position 0 tests for a prefix, which leaves the figures after the bracket
  // uncompared.
  EXPECT_EQ(out.rfind(std::string("★★★write_mesh_geometry: ") + c.why + " (", 0), 0u) << out;
  EXPECT_TRUE(t.m.mesh.unchanged_except(t.mesh_before));
  EXPECT_TRUE(t.m.mvert.unchanged_except(t.mvert_before));
  EXPECT_TRUE(t.m.mpoly.unchanged_except(t.mpoly_before));
  EXPECT_TRUE(t.m.medge.unchanged_except(medge_before));
  EXPECT_TRUE(t.m.mloop.unchanged_except(mloop_before));
}

const char* const kNoPositions = "no vertex positions";
const char* const kUnknownVertex = "a polygon names a vertex without position";
const char* const kTooBig = "the geometry needs more elements than the mesh's arrays hold";

std::vector<RefusalCase> refusal_cases() {
  // 5 polygons exceed the 4 held, while their 15 loops and 3 shared edges still fit, so the
  // polygon count alone causes the refusal.
  const std::vector<std::vector<int>> five_triangles(5, {0, 1, 2});
  // Two such polygons need 18 loops where 16 are held. That case runs without edges, leaving the
  // loops as the only limit passed.
  const std::vector<int> nine = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  // 16 edges, none shared, for a mesh of 12.
  const std::vector<std::vector<int>> unshared = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 2, 4, 6}, {1, 3, 5, 8}};
  return {
      // As loaded: nothing fills the positions, so the rewrite would set totvert 0.
      {"NothingFilled", {}, {}, true, kNoPositions},
      {"PolygonsWithoutPositions", {}, {{0, 1, 2}}, true, kNoPositions},
      {"VertexPastThePositions", points(3), {{0, 1, 3}}, true, kUnknownVertex},
      {"NegativeVertex", points(3), {{0, -1, 2}}, true, kUnknownVertex},
      {"MoreVerticesThanTheArray", points(10), {{0, 1, 2}}, true, kTooBig},
      {"MorePolygonsThanTheArray", points(3), five_triangles, true, kTooBig},
      {"MoreLoopsThanTheArray", points(9), {nine, nine}, false, kTooBig},
      {"MoreEdgesThanTheArray", points(9), unshared, true, kTooBig},
  };
}

INSTANTIATE_TEST_SUITE_P(MeshAccess, RewriteRefusal, ::testing::ValuesIn(refusal_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshTest, RewriteRefusesAMeshWithoutElementArrays) {
  Target t = make_target(host_);
  t.m.mesh.set_ptr(L::kMesh_medge, nullptr);
  // Clearing the edge pointer changed the mesh record, so the earlier snapshot no longer fits.
  t.mesh_before = t.m.mesh.snapshot();
  fill_small_geometry();
  ConsoleCapture capture;
  重属性网(me(t.m), 1, 0, 0, 0);
  EXPECT_EQ(capture.out().rfind("★★★write_mesh_geometry: the mesh lacks an element array (", 0), 0u);
  EXPECT_TRUE(t.m.mesh.unchanged_except(t.mesh_before));
  // Without edges the edge array is not needed.
  重属性网(me(t.m), 0, 0, 0, 0);
  EXPECT_EQ(t.m.mesh.get<int>(L::kMesh_totvert), 5);
}

// [SECTION] Deform weights

TEST_F(MeshTest, VertexWeightsWithEmptyMapsWriteNothing) {
  th::MeshRecs m = th::make_mesh(host_, "Quad", th::grid_desc(1, 1));
  th::add_deform_verts(host_, m, {{{0, 0.5f}}, {{1, 0.25f}}});
  th::Rec obj = th::make_mesh_object(host_, "Quad", m);
  const std::vector<std::byte> before = m.deform_weights[0].snapshot();
  // The return value is the number of weight maps, here none, and not the number of weights
  // written.
  EXPECT_EQ(VM_oDg(ob(obj)), 0);
  EXPECT_TRUE(m.deform_weights[0].unchanged_except(before));
}

TEST_F(MeshTest, VertexWeightsGoToTheWeightSlotsInMapOrder) {
  th::MeshRecs m = th::make_mesh(host_, "Quad", th::grid_desc(1, 1));
  // Vertex 0 has two slots, vertex 1 one, vertex 2 none and vertex 3 one.
  th::add_deform_verts(host_, m, {{{4, 0.5f}, {6, 0.5f}}, {{1, 0.25f}}, {}, {{2, 0.125f}}});
  th::Rec obj = th::make_mesh_object(host_, "Quad", m);
  // Vertex 1 has one slot for two entries, vertex 2 has none, map 4 has no
  // vertex.
  vertex_weight_maps = {{{9, 0.75f}}, {{3, 1.0f}, {5, 1.0f}}, {{1, 1.0f}}, {}, {{0, 1.0f}}};
  std::vector<std::vector<std::byte>> before;
  // Vertex 2 has no weight record; an empty entry keeps the snapshot indices equal to the vertex
  // numbers.
  for (const th::Rec& dw : m.deform_weights) before.push_back(dw ? dw.snapshot() : std::vector<std::byte>{});

  // All five maps are counted, including the empty one and the one past the last vertex.
  EXPECT_EQ(VM_oDg(ob(obj)), 5);
  const th::Rec& v0 = m.deform_weights[0];
  // The entry for group 9 lands in the first slot because slots are filled by position, not by
  // matching def_nr.
  EXPECT_EQ(v0.get<float>(L::kMDeformWeight_weight), 0.75f);
  EXPECT_EQ(v0.get<int>(L::kMDeformWeight_def_nr), 4);  // def_nr is left alone
  EXPECT_TRUE(
      th::elements_unchanged_except(v0, before[0], L::kMDeformWeightSize, {{L::kMDeformWeight_weight, 4}}));
  // The second entry of this map has no slot left. A write for it would run past the record, which
  // the guard check at the end would catch.
  EXPECT_EQ(m.deform_weights[1].get<float>(L::kMDeformWeight_weight), 1.0f);
  EXPECT_TRUE(m.deform_weights[3].unchanged_except(before[3]));
  EXPECT_TRUE(m.guards_intact());
}

TEST_F(MeshTest, VertexWeightsOfAMeshWithoutDeformVertices) {
  th::MeshRecs m = th::make_mesh(host_, "Quad", th::grid_desc(1, 1));
  th::Rec obj = th::make_mesh_object(host_, "Quad", m);
  vertex_weight_maps = {{{0, 1.0f}}, {}};
  ConsoleCapture capture;
  EXPECT_EQ(VM_oDg(ob(obj)), 2);
  EXPECT_EQ(capture.out(), "★★VM_oDg: the mesh has no deform vertices; 2 weight maps not written\n");
  th::Rec empty = th::make_mesh_object(host_, "Empty", th::Rec{});
  // This capture only keeps the output off the console; the text for an object without data is not
  // compared.
  ConsoleCapture quiet;
  EXPECT_EQ(VM_oDg(ob(empty)), 2);
}

}  // namespace
}  // namespace mesh_test
