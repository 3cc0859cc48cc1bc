// Mesh topology: polygon and neighbour entries, the reuse rules between the
// two builds, the edge maps, bad indices and empty meshes, the grouping of
// selected vertices and the ordering of a group into a chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/mesh/path_fixture.h"
#include "tests/support/capture.h"

namespace path_test {
namespace {

using test_support::ConsoleCapture;
using Ints = std::vector<int>;

// [SECTION] Entries and edge maps

TEST_F(PathTest, OneQuadEntriesAndEdgeMaps) {
  MeshObject m = make(th::grid_desc(1, 1));
  build_vertex_adjacency(m.object());
  build_mesh_topology(m.object(), true);
  ASSERT_EQ(vertex_topology.size(), 4);
  // Edges 0-1, 1-3, 3-2, 2-0 (the quad is 0, 1, 3, 2).
  const Ints neighbours[4] = {{1, 2}, {0, 3}, {3, 0}, {1, 2}};
  for (int v = 0; v < 4; ++v) {
    SCOPED_TRACE(v);
    const VertexTopology rec = vertex_topology[v];
    EXPECT_EQ(rec.spare_int, -1);
    EXPECT_EQ(to_vector(rec.index_list(0)), Ints{0});
    EXPECT_EQ(to_vector(rec.index_list(2)), neighbours[v]);
    for (int e : {1, 3, 4, 8}) EXPECT_TRUE(rec.index_list(e).empty());
    EXPECT_TRUE(rec.index_set_has(0, 0));
    EXPECT_FALSE(rec.index_set_has(0, 1));
    EXPECT_TRUE(rec.index_set_has(2, neighbours[v][0]));
    EXPECT_FALSE(rec.index_set_has(2, v));
  }
  Ints list;
  EXPECT_TRUE(edge_polygon_list(0, 1, list));
  EXPECT_EQ(list, Ints{0});
  EXPECT_TRUE(edge_polygon_list(0, 2, list));
  EXPECT_EQ(list, Ints{0});
  EXPECT_TRUE(edge_polygon_list(2, 0, list));
  EXPECT_FALSE(edge_polygon_list(0, 3, list));  // the diagonal
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(edge_first_polygon(1, 3), 0);
  EXPECT_EQ(edge_first_polygon(1, 2), -1);
  // poly_vertex_lists were rebuilt from this mesh.
  ASSERT_EQ(poly_vertex_lists.size(), 1u);
  EXPECT_EQ(poly_vertex_lists[0], (Ints{0, 1, 3, 2}));
  EXPECT_TRUE(mesh_list_owner_matches(poly_vertex_lists_owner, m.mesh.mesh.as<Mesh>(), PolyListLayout::polygons));
}

TEST_F(PathTest, PolygonEntriesInPolygonOrderAndSharedEdges) {
  // Two quads side by side share the edge 1-4.
  MeshObject m = make(th::grid_desc(2, 1));
  build_mesh_topology(m.object(), true);
  EXPECT_EQ(to_vector(vertex_topology.polygons(1)), (Ints{0, 1}));
  EXPECT_EQ(to_vector(vertex_topology.polygons(0)), Ints{0});
  Ints list;
  EXPECT_TRUE(edge_polygon_list(1, 4, list));
  EXPECT_EQ(list, (Ints{0, 1}));
  EXPECT_EQ(edge_first_polygon(4, 1), 0);
  EXPECT_TRUE(vertex_topology.share_polygon(0, 4));
  EXPECT_FALSE(vertex_topology.share_polygon(0, 5));
  // A polygon that walks one edge twice stands twice.
  MeshObject twice = make(th::MeshDesc{{{0, 0, 0}, {1, 0, 0}}, {{0, 1}}, {}});
  build_mesh_topology(twice.object(), true);
  EXPECT_TRUE(edge_polygon_list(0, 1, list));
  EXPECT_EQ(list, (Ints{0, 0}));
}

TEST_F(PathTest, NeighboursKeepMEdgeOrderAndDuplicates) {
  MeshObject m = make(th::chain_desc({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  // Edge 2 (2-3) becomes a second 0-1.
  m.mesh.edge(2).set<int>(L::kMEdge_v1, 1);
  m.mesh.edge(2).set<int>(L::kMEdge_v2, 0);
  build_vertex_adjacency(m.object());
  build_vertex_adjacency(m.object());  // a second build does not add to the first
  EXPECT_EQ(to_vector(vertex_topology.neighbours(0)), (Ints{1, 1}));
  EXPECT_EQ(to_vector(vertex_topology.neighbours(1)), (Ints{0, 2, 0}));
  EXPECT_EQ(to_vector(vertex_topology.neighbours(2)), Ints{1});
  EXPECT_TRUE(vertex_topology.neighbours(3).empty());
}

TEST_F(PathTest, BuildsKeepTheOtherEntryWhileTheCountHolds) {
  MeshObject quad = make(th::grid_desc(1, 1));
  MeshObject chain = make(th::chain_desc({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
  MeshObject strip = make(th::strip_desc(2));  // 6 vertices
  build_vertex_adjacency(quad.object());
  build_mesh_topology(quad.object(), false);
  // Same count: the chain's adjacency keeps the quad's polygons ...
  build_vertex_adjacency(chain.object());
  EXPECT_EQ(to_vector(vertex_topology.polygons(3)), Ints{0});
  EXPECT_EQ(to_vector(vertex_topology.neighbours(3)), Ints{2});
  // ... and the quad's polygons keep the chain's neighbours.
  build_mesh_topology(quad.object(), false);
  EXPECT_EQ(to_vector(vertex_topology.neighbours(0)), Ints{1});
  // Another count starts every entry afresh.
  build_mesh_topology(strip.object(), false);
  ASSERT_EQ(vertex_topology.size(), 6);
  for (int v = 0; v < 6; ++v) EXPECT_TRUE(vertex_topology.neighbours(v).empty()) << v;
  EXPECT_EQ(to_vector(vertex_topology.polygons(1)), (Ints{0, 1}));
}

TEST_F(PathTest, EdgeMapsEmptyAfterARebuildWithoutThem) {
  MeshObject quad = make(th::grid_desc(1, 1));
  build_mesh_topology(quad.object(), true);
  EXPECT_EQ(edge_first_polygon(0, 1), 0);
  build_vertex_adjacency(quad.object());  // entry 0 untouched: the maps stay
  EXPECT_EQ(edge_first_polygon(0, 1), 0);
  build_mesh_topology(quad.object(), false);
  EXPECT_EQ(edge_first_polygon(0, 1), -1);
}

TEST_F(PathTest, IndicesOutsideTheMeshAreSkipped) {
  MeshObject m = make(th::grid_desc(2, 1));  // 6 vertices, 2 quads, 8 loops
  m.mesh.edge(0).set<int>(L::kMEdge_v2, 6);
  m.mesh.edge(1).set<int>(L::kMEdge_v1, -1);
  m.mesh.loop(2).set<int>(L::kMLoop_v, 1000);              // quad 0 loses a corner
  m.mesh.poly(1).set<int>(L::kMPoly_loopstart, 6);         // quad 1 runs past the loops
  th::select_verts(m.mesh, {0, 1, 2, 3, 4, 5});
  build_vertex_adjacency(m.object());
  build_mesh_topology(m.object(), true);
  const std::vector<int> n0 = to_vector(vertex_topology.neighbours(0));
  for (int v = 0; v < 6; ++v) {
    for (int k : vertex_topology.neighbours(v)) EXPECT_TRUE(k >= 0 && k < 6) << v;
    for (int p : vertex_topology.polygons(v)) EXPECT_TRUE(p == 0 || p == 1) << v;
  }
  EXPECT_EQ(poly_vertex_lists[0], (Ints{0, 1, 1000, 3}));
  EXPECT_EQ(poly_vertex_lists[1].size(), 2u);  // the two loops left in the array
  EXPECT_EQ(edge_first_polygon(3, 0), 0);
  EXPECT_EQ(edge_first_polygon(1, 4), -1);  // corner 1000 lies between them
  EXPECT_FALSE(group_selected_vertices(m.object()).empty());
  EXPECT_TRUE(m.mesh.guards_intact());
}

TEST_F(PathTest, MeshesWithoutPartsGiveEmptyEntries) {
  MeshObject lone = make(th::MeshDesc{{{0, 0, 0}}, {}, {}}, {0});
  th::Rec no_data = th::make_mesh_object(host_, "NoData", th::Rec{});
  th::Rec curve = th::make_mesh_object(host_, "Curve", lone.mesh);
  curve.set<short>(L::kObject_type, L::kOB_CURVE);
  struct Case {
    const char* name;
    Object* ob;
    int records;
  } cases[] = {{"null", nullptr, 0}, {"no data", no_data.as<Object>(), 0},
               {"not a mesh", curve.as<Object>(), 0}, {"one vertex", lone.object(), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build_vertex_adjacency(c.ob);
    build_mesh_topology(c.ob, true);
    EXPECT_EQ(vertex_topology.size(), c.records);
    EXPECT_TRUE(poly_vertex_lists.empty());
    EXPECT_TRUE(vertex_topology.neighbours(0).empty());
    EXPECT_EQ(edge_first_polygon(0, 0), -1);
    const std::vector<std::vector<int>>& groups = group_selected_vertices(c.ob);
    EXPECT_EQ(groups.size(), static_cast<std::size_t>(c.records));
    // The collectors find no path: too few vertices, or no selection at all
    // (reported, one box).
    EXPECT_EQ(i集冂选线(c.ob, &网传G, true, false), -1);
    EXPECT_EQ(网传G.i路径数, 0);
    test_support::MessageBoxLog boxes;
    EXPECT_EQ(i集一一选线(c.ob, &网传G, 0, false), 0);
    EXPECT_EQ(网传G.i路径数, 0);
    EXPECT_EQ(boxes.boxes().size(), c.records == 0 ? 1u : 0u);
    collect_selected_vertices(c.ob);
    EXPECT_EQ(selected_vertex_set.size(), static_cast<std::size_t>(c.records));
    path_set_compute_normals(网传G);
  }
}

// The entries as the rules state them, read from the host arrays, and the
// polygon lists: each polygon's corners in loop order, as far as they lie
// inside the MLoop array (none for a loop start outside it).
struct TopologyReference {
  std::vector<Ints> polygons, neighbours, corner_lists;
};
TopologyReference reference_topology(const MeshObject& m) {
  const th::MeshRecs& r = m.mesh;
  TopologyReference ref;
  ref.polygons.resize(static_cast<std::size_t>(r.totvert));
  ref.neighbours.resize(static_cast<std::size_t>(r.totvert));
  ref.corner_lists.resize(static_cast<std::size_t>(r.totpoly));
  auto valid = [&](int v) { return v >= 0 && v < r.totvert; };
  for (int e = 0; e < r.totedge; ++e) {
    const int a = r.edge(e).get<int>(L::kMEdge_v1), b = r.edge(e).get<int>(L::kMEdge_v2);
    if (!valid(a) || !valid(b)) continue;
    ref.neighbours[static_cast<std::size_t>(a)].push_back(b);
    ref.neighbours[static_cast<std::size_t>(b)].push_back(a);
  }
  for (int p = 0; p < r.totpoly; ++p) {
    const int start = r.poly(p).get<int>(L::kMPoly_loopstart);
    const int corners = r.poly(p).get<int>(L::kMPoly_totloop);
    for (int i = 0; start >= 0 && i < corners && start + i < r.totloop; ++i) {
      const int v = r.loop(start + i).get<int>(L::kMLoop_v);
      ref.corner_lists[static_cast<std::size_t>(p)].push_back(v);
      if (valid(v)) ref.polygons[static_cast<std::size_t>(v)].push_back(p);
    }
  }
  return ref;
}

TEST_F(PathTest, EntriesOfLongListsAndRepeatedBuildsMatchTheArrays) {
  // Random corners and edge ends (repeats, loops and bad indices among
  // them) over few vertices, so that lists grow long and outgrow their
  // room several times; meshes of one count built in turn, so that each
  // build must hide what the one before left in the records.
  std::mt19937 rng(515);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    const int n = 3 + static_cast<int>(rng() % 40);
    std::vector<MeshObject> meshes;
    for (int k = 0; k < 2; ++k) {
      th::MeshDesc d = th::grid_desc(n - 1, 1);  // 2n vertices
      d.polys.clear();
      for (int p = static_cast<int>(rng() % 30); p > 0; --p) {
        Ints corners(3 + rng() % 60);
        for (int& c : corners) c = static_cast<int>(rng() % static_cast<unsigned>(2 * n));
        d.polys.push_back(corners);
      }
      for (int e = static_cast<int>(rng() % 200); e > 0; --e) {
        d.loose_edges.push_back({static_cast<int>(rng() % static_cast<unsigned>(2 * n)),
                                 static_cast<int>(rng() % static_cast<unsigned>(2 * n))});
      }
      MeshObject m = make(d);
      // Edges and corners as random as the host might hold them.
      for (int e = 0; e < m.mesh.totedge; ++e) {
        const int bad = rng() % 16 == 0 ? 2 * n + 5 : -1;
        m.mesh.edge(e).set<int>(L::kMEdge_v1, bad >= 0 ? bad : static_cast<int>(rng() % static_cast<unsigned>(2 * n)));
        const int v2 = rng() % 24 == 0 ? -2 : static_cast<int>(rng() % static_cast<unsigned>(2 * n));
        m.mesh.edge(e).set<int>(L::kMEdge_v2, v2);
      }
      for (int l = 0; l < m.mesh.totloop; l += 7) m.mesh.loop(l).set<int>(L::kMLoop_v, rng() % 2 ? -3 : 2 * n);
      // Polygon records the host should not hold: loop starts before or
      // past the loops, negative corner counts, runs past the array's end,
      // and triangles and quads among the long polygons.
      for (int p = 0; p < m.mesh.totpoly; ++p) {
        const int start = static_cast<int>(rng() % static_cast<unsigned>(m.mesh.totloop));
        switch (rng() % 10) {
          case 0: m.mesh.poly(p).set<int>(L::kMPoly_loopstart, -1 - static_cast<int>(rng() % 3)); break;
          case 1: m.mesh.poly(p).set<int>(L::kMPoly_loopstart, m.mesh.totloop + static_cast<int>(rng() % 2)); break;
          case 2: m.mesh.poly(p).set<int>(L::kMPoly_totloop, -static_cast<int>(rng() % 3)); break;
          case 3:
          case 4:
            m.mesh.poly(p).set<int>(L::kMPoly_loopstart, start);
            m.mesh.poly(p).set<int>(L::kMPoly_totloop, 3 + static_cast<int>(rng() % 2));
            break;
          default: break;
        }
      }
      meshes.push_back(std::move(m));
    }
    for (int build = 0; build < 6; ++build) {
      const MeshObject& m = meshes[static_cast<std::size_t>(rng() % 2)];
      if (rng() % 2 == 0) {
        build_vertex_adjacency(m.object());
        build_mesh_topology(m.object(), false);
      } else {
        build_mesh_topology(m.object(), false);
        build_vertex_adjacency(m.object());
      }
      const TopologyReference ref = reference_topology(m);
      ASSERT_EQ(vertex_topology.size(), 2 * n);
      for (int v = 0; v < 2 * n; ++v) {
        ASSERT_EQ(to_vector(vertex_topology.neighbours(v)), ref.neighbours[static_cast<std::size_t>(v)]) << v;
        ASSERT_EQ(to_vector(vertex_topology.polygons(v)), ref.polygons[static_cast<std::size_t>(v)]) << v;
      }
      ASSERT_EQ(poly_vertex_lists, ref.corner_lists);
      // Two vertices share a polygon when their lists meet, bad indices
      // sharing none.
      for (int pair = 0; pair < 40; ++pair) {
        const int a = int(rng() % unsigned(2 * n + 2)) - 1, b = int(rng() % unsigned(2 * n + 2)) - 1;
        bool meet = false;
        if (a >= 0 && a < 2 * n && b >= 0 && b < 2 * n) {
          const Ints& of_b = ref.polygons[std::size_t(b)];
          for (int p : ref.polygons[std::size_t(a)]) meet = meet || std::count(of_b.begin(), of_b.end(), p) > 0;
        }
        ASSERT_EQ(vertex_topology.share_polygon(a, b), meet) << a << " " << b;
      }
    }
  }
}

TEST_F(PathTest, TheVertexCountBoundsEveryEntry) {
  // A fan of 40 triangles gives its centre long lists; a smaller mesh
  // after it reads nothing of them, a larger one starts empty beyond.
  MeshObject fan = make(th::fan_desc(40, 1.0f, true));
  MeshObject quad = make(th::grid_desc(1, 1));
  MeshObject strip = make(th::strip_desc(30));
  build_vertex_adjacency(fan.object());
  build_mesh_topology(fan.object(), false);
  EXPECT_EQ(vertex_topology.neighbours(0).size(), 40u);
  EXPECT_EQ(vertex_topology.polygons(0).size(), 40u);
  EXPECT_TRUE(vertex_topology.neighbours(41).empty());
  build_vertex_adjacency(quad.object());
  EXPECT_EQ(to_vector(vertex_topology.neighbours(0)), (Ints{1, 2}));
  EXPECT_TRUE(vertex_topology.polygons(0).empty());
  EXPECT_TRUE(vertex_topology.neighbours(4).empty());
  build_mesh_topology(strip.object(), false);
  for (int v = 0; v < 62; ++v) EXPECT_TRUE(vertex_topology.neighbours(v).empty()) << v;
  EXPECT_EQ(to_vector(vertex_topology.polygons(40)), (Ints{8, 9}));
}

// [SECTION] Groups

struct GroupCase {
  const char* name;
  th::MeshDesc desc;
  Ints selected;
  std::vector<Ints> groups;
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class SelectedGroups : public PathTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(SelectedGroups, BreadthFirstBySmallestVertex) {
  const GroupCase& c = GetParam();
  MeshObject m = make(c.desc, c.selected);
  EXPECT_EQ(group_selected_vertices(m.object()), c.groups);
}

th::MeshDesc loose(int verts, std::vector<std::array<int, 2>> edges) {
  th::MeshDesc d;
  for (int i = 0; i < verts; ++i) d.verts.push_back({static_cast<float>(i), 0, 0});
  d.loose_edges = std::move(edges);
  return d;
}

INSTANTIATE_TEST_SUITE_P(
    Topology, SelectedGroups,
    ::testing::Values(
        GroupCase{"RowOfFive", th::grid_desc(8, 2), {14, 12, 10, 11, 13}, {{10, 11, 12, 13, 14}}},
        GroupCase{"TwoChainsSmallerFirst", th::grid_desc(8, 2), {20, 21, 22, 3, 4}, {{3, 4}, {20, 21, 22}}},
        GroupCase{"LoneVertex", th::grid_desc(8, 3), {10, 11, 30}, {{10, 11}, {30}}},
        GroupCase{"VertexBetweenTwo", loose(13, {{11, 10}, {10, 12}}), {10, 11, 12}, {{10, 11, 12}}},
        // 12 has 13 before 21 in MEdge order (down, left, right, up).
        GroupCase{"TJunction", th::grid_desc(8, 3), {10, 11, 12, 13, 14, 21, 30}, {{10, 11, 12, 13, 21, 14, 30}}},
        GroupCase{"NothingSelected", th::grid_desc(2, 2), {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// [SECTION] Ordering

struct OrderCase {
  const char* name;
  th::MeshDesc desc;
  Ints group;
  bool forward;
  Ints chain;
  Ints left;  // what remains of the group
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class OrderGroup : public PathTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(OrderGroup, WalksFromStartAndSecond) {
  const OrderCase& c = GetParam();
  MeshObject m = make(c.desc);
  build_vertex_adjacency(m.object());
  for (bool scan : {false, true}) {
    SCOPED_TRACE(scan ? "scan" : "positions");
    Ints group = c.group;
    Ints out;
    if (scan) {
      order_selected_vertices_by_scan(group, out, c.forward);
    } else {
      order_selected_vertices(group, out, c.forward);
    }
    EXPECT_EQ(out, c.chain);
    EXPECT_EQ(group, c.left);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Topology, OrderGroup,
    ::testing::Values(
        OrderCase{"RowBackward", th::grid_desc(8, 2), {10, 11, 12, 13, 14}, false, {14, 13, 12, 11, 10}, {}},
        OrderCase{"RowForward", th::grid_desc(8, 2), {10, 11, 12, 13, 14}, true, {10, 11, 12, 13, 14}, {}},
        OrderCase{"VertexBetweenTwo", loose(13, {{11, 10}, {10, 12}}), {10, 11, 12}, false, {12, 10, 11}, {}},
        // The ring 0..7: the start's walk goes all the way round, the
        // second's walk is the second alone; the chain's ends neighbour.
        OrderCase{"ClosedRing", th::chain_desc({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0},
                                                {6, 0, 0}, {7, 0, 0}},
                                               true),
                  {0, 1, 7, 2, 6, 3, 5, 4},
                  false,
                  {1, 0, 7, 6, 5, 4, 3, 2},
                  {}},
        // At 12 the group's current order puts 21 before 13: the walk takes
        // the branch upwards and drops 13 and 14.
        OrderCase{"TJunction", th::grid_desc(8, 3), {10, 11, 12, 13, 21, 14, 30}, false, {30, 21, 12, 11, 10},
                  {13, 14}},
        OrderCase{"OneVertex", th::grid_desc(2, 2), {4}, false, {}, {4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathTest, OrderWithoutSecondVertexPrintsAndLeavesOut) {
  MeshObject m = make(th::grid_desc(8, 2));
  build_vertex_adjacency(m.object());
  Ints group{10, 12, 20};
  Ints out{7, 7};
  ConsoleCapture capture;
  order_selected_vertices(group, out, false);
  EXPECT_EQ(capture.out(), "!!! 没有第二个选点,ξ第1个点=10 \n");
  EXPECT_EQ(out, (Ints{7, 7}));
}

TEST_F(PathTest, OrderByPositionsEqualsTheScanOnRandomGroups) {
  // Random sparse graphs and random groups without repeats: the position
  // bookkeeping must pick exactly what the scan of the group picks.
  std::mt19937 rng(2024);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    reset_path_state();
    const int n = 8 + static_cast<int>(rng() % 24);
    std::vector<std::array<int, 2>> edges;
    const int edge_count = n + static_cast<int>(rng() % (2 * n));
    for (int e = 0; e < edge_count; ++e) {
      edges.push_back({static_cast<int>(rng() % n), static_cast<int>(rng() % n)});
    }
    MeshObject m = make(loose(n, edges));
    build_vertex_adjacency(m.object());
    Ints all(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) all[static_cast<std::size_t>(i)] = i;
    std::shuffle(all.begin(), all.end(), rng);
    all.resize(2 + rng() % static_cast<unsigned>(n - 1));
    for (bool forward : {false, true}) {
      Ints g1 = all, g2 = all, out1{-5}, out2{-5};
      ConsoleCapture capture;
      order_selected_vertices(g1, out1, forward);
      order_selected_vertices_by_scan(g2, out2, forward);
      EXPECT_EQ(out1, out2);
      EXPECT_EQ(g1, g2);
    }
  }
  // A group that repeats a vertex takes the scan.
  MeshObject m = make(th::grid_desc(8, 2));
  build_vertex_adjacency(m.object());
  Ints g1{10, 11, 11, 12}, g2 = g1, out1, out2;
  order_selected_vertices(g1, out1, false);
  order_selected_vertices_by_scan(g2, out2, false);
  EXPECT_EQ(out1, out2);
  EXPECT_EQ(g1, g2);
}

}  // namespace
}  // namespace path_test
