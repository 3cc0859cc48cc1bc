// The row walk against the rule as written (a plain set of excluded
// vertices rebuilt after every row), on grids with holes and shuffled edge
// orders, walked again and again so that the walk's own bookkeeping carries
// over from walk to walk and from mesh to mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "tests/mesh/path_fixture.h"

namespace path_test {
namespace {

using Ints = std::vector<int>;

// The walk step by step as the rule states it.
void reference_walk(int row_length, int last_row, int& current_row, std::set<int>& excluded,
                    std::vector<Ints>& rows, bool reverse) {
  const VertexTopologyList& t = vertex_topology;
  int r = current_row;
  if (r >= last_row) return;
  while (true) {
    const Ints& cur = rows[static_cast<std::size_t>(r)];
    Ints& next = rows[static_cast<std::size_t>(r + 1)];
    int chosen = -1;
    for (int k = 0; k < row_length; ++k) {
      const int p = reverse ? row_length - 1 - k : k;
      int taken = path_row_unreached;
      for (int f : t.neighbours(cur[static_cast<std::size_t>(p)])) {
        if (excluded.count(f) != 0) continue;
        if (chosen != -1 && !t.has_neighbour(f, chosen)) continue;
        taken = f;
        break;
      }
      next[static_cast<std::size_t>(p)] = taken;
      if (taken != path_row_unreached) chosen = taken;
    }
    std::set<int> rebuilt;
    for (int v : cur) if (v >= 0) rebuilt.insert(v);
    for (int v : next) if (v >= 0) rebuilt.insert(v);
    if (next.size() >= 2 && next[0] >= 0 && next[1] >= 0 && t.neighbours(next[0]).size() > 3) {
      for (int g : t.neighbours(next[0])) {
        if (!t.share_polygon(g, next[1])) rebuilt.insert(g);
      }
    }
    if (!rebuilt.empty()) excluded = rebuilt;
    ++r;
    reverse = false;
    if (!(r < last_row)) break;
  }
  current_row = r;
}

// Both entries of the topology, as a collection builds them.
void build_topology(const MeshObject& m) {
  build_vertex_adjacency(m.object());
  build_mesh_topology(m.object(), false);
}

// Writes edges into the MEdge records, shuffled first: neighbour orders
// follow the records.
void shuffle_edges_into(MeshObject& m, std::vector<std::array<int, 2>> edges, std::mt19937& rng) {
  std::shuffle(edges.begin(), edges.end(), rng);
  for (std::size_t e = 0; e < edges.size(); ++e) {
    m.mesh.edge(static_cast<int>(e)).set<int>(L::kMEdge_v1, edges[e][0]);
    m.mesh.edge(static_cast<int>(e)).set<int>(L::kMEdge_v2, edges[e][1]);
  }
}

// A grid with some quads removed and its edges in a shuffled order.
MeshObject holed_grid(th::Host& host, int n, std::mt19937& rng) {
  th::MeshDesc d = th::grid_desc(n, n);
  std::shuffle(d.polys.begin(), d.polys.end(), rng);
  d.polys.resize(d.polys.size() - d.polys.size() / 8);
  MeshObject m;
  m.mesh = th::make_mesh(host, "Holed", d);
  m.ob = th::make_mesh_object(host, "Holed", m.mesh);
  shuffle_edges_into(m, m.mesh.edges, rng);
  return m;
}

// A grid line of 2 to n + 1 vertices of grid_desc(n, n) from a random
// start, horizontal or vertical.
Ints random_grid_line(int n, std::mt19937& rng) {
  const int len = 2 + static_cast<int>(rng() % static_cast<unsigned>(n - 1));
  const int fixed = static_cast<int>(rng() % static_cast<unsigned>(n + 1));
  const int from = static_cast<int>(rng() % static_cast<unsigned>(n + 2 - len));
  const bool horizontal = rng() % 2 == 0;
  return horizontal ? th::grid_row(n, fixed, from, from + len - 1) : th::grid_column(n, fixed, from, from + len - 1);
}

// Up to three vertices below verts, appended to r_list.
void add_random_vertices(int verts, std::mt19937& rng, Ints& r_list) {
  for (int extra = static_cast<int>(rng() % 4); extra > 0; --extra) {
    r_list.push_back(static_cast<int>(rng() % static_cast<unsigned>(verts)));
  }
}

// Rows 1 to row_count - 1 walked from row0 with the excluded set start,
// against the rule: the rows, the last row filled and, with check_set, the
// set left over every vertex. Then the walk that sizes its rows itself,
// from filled (row 0 being row0, the others of any size), must give the
// same rows.
void expect_walks_follow_rule(const Ints& row0, int row_count, const Ints& start, bool reverse, bool check_set,
                              std::vector<Ints> filled) {
  std::vector<Ints> got(static_cast<std::size_t>(row_count), Ints(row0.size(), 0));
  got[0] = row0;
  std::vector<Ints> want = got;
  卍Bool2 excluded("walk");
  bool2_build_from_vector(excluded, start, 0);
  std::set<int> want_excluded(start.begin(), start.end());
  int got_row = 0, want_row = 0;
  walk_parallel_rows(static_cast<int>(row0.size()), row_count - 1, got_row, excluded, got, reverse);
  reference_walk(static_cast<int>(row0.size()), row_count - 1, want_row, want_excluded, want, reverse);
  ASSERT_EQ(got, want);
  EXPECT_EQ(got_row, want_row);
  for (int v = 0; check_set && v < vertex_topology.size(); ++v) {
    EXPECT_EQ(*bool2_at(excluded, v), want_excluded.count(v) != 0 ? 1 : 0) << v;
  }
  int filled_row = 0;
  walk_parallel_rows_filling(static_cast<int>(row0.size()), row_count - 1, filled_row, start, filled, reverse);
  EXPECT_EQ(filled, got);
  EXPECT_EQ(filled_row, got_row);
}

TEST_F(PathTest, RowWalkFollowsTheRuleOnIrregularMeshes) {
  std::mt19937 rng(77);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const int n = 6 + static_cast<int>(rng() % 6);
    MeshObject m = holed_grid(host_, n, rng);
    build_topology(m);
    const Ints row0 = random_grid_line(n, rng);
    const int rows = 2 + static_cast<int>(rng() % static_cast<unsigned>(n + 2));
    // Mostly the row itself and a few more; sometimes only a few others,
    // so that the first row's own vertices may be taken again.
    Ints start = rng() % 3 == 0 ? Ints{} : row0;
    add_random_vertices((n + 1) * (n + 1), rng, start);
    const bool reverse = rng() % 2 == 0;
    // The walk that sizes its rows itself starts from rows of any size.
    std::vector<Ints> filled(static_cast<std::size_t>(rows));
    filled[0] = row0;
    for (std::size_t r = 1; r < filled.size(); ++r) filled[r].assign(rng() % 12, 5);
    expect_walks_follow_rule(row0, rows, start, reverse, true, filled);
  }
}

// A grid with some quads removed, or its triangles with some removed, with
// extra edges (diagonals, edges given twice, edges far across), all edges
// in a shuffled order: vertices of up to a dozen neighbours, and
// neighbours listed twice.
MeshObject crowded_grid(th::Host& host, int n, std::mt19937& rng) {
  th::MeshDesc d = rng() % 2 == 0 ? th::grid_desc(n, n) : triangulated_grid_desc(n, n);
  std::shuffle(d.polys.begin(), d.polys.end(), rng);
  d.polys.resize(d.polys.size() - d.polys.size() / 8);
  const int verts = (n + 1) * (n + 1);
  for (int e = static_cast<int>(rng() % static_cast<unsigned>(2 * n)); e > 0; --e) {
    const int a = static_cast<int>(rng() % static_cast<unsigned>(verts));
    const int near = std::min(a + 1 + static_cast<int>(rng() % 2) * n, verts - 1);
    const int far = static_cast<int>(rng() % static_cast<unsigned>(verts));
    d.loose_edges.push_back({a, rng() % 3 == 0 ? far : near});
  }
  MeshObject m;
  m.mesh = th::make_mesh(host, "Crowded", d);
  m.ob = th::make_mesh_object(host, "Crowded", m.mesh);
  // Some edges twice (replacing others).
  std::vector<std::array<int, 2>> edges = m.mesh.edges;
  for (int k = static_cast<int>(rng() % 6); k > 0 && edges.size() > 2; --k) {
    edges[rng() % edges.size()] = edges[rng() % edges.size()];
  }
  shuffle_edges_into(m, edges, rng);
  return m;
}

TEST_F(PathTest, RowWalkFollowsTheRuleOnCrowdedMeshes) {
  // Rows through vertices of many neighbours, whose lists do not fit the
  // common four, and first rows with unreached or foreign entries.
  std::mt19937 rng(4242);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const int n = 5 + static_cast<int>(rng() % 8);
    MeshObject m = crowded_grid(host_, n, rng);
    build_topology(m);
    const int verts = (n + 1) * (n + 1);
    Ints row0 = random_grid_line(n, rng);
    // Unreached entries, vertices off the mesh, a vertex twice.
    bool foreign = false;
    for (int k = static_cast<int>(rng() % 3); k > 0; --k) {
      int& e = row0[rng() % row0.size()];
      switch (rng() % 3) {
        case 0: e = path_row_unreached; break;
        case 1:
          e = verts + static_cast<int>(rng() % 3);
          foreign = true;
          break;
        default: e = row0[rng() % row0.size()]; break;
      }
    }
    const int rows = 2 + static_cast<int>(rng() % static_cast<unsigned>(n + 2));
    Ints start;
    for (int v : row0) {
      if (v >= 0 && v < verts && rng() % 4 != 0) start.push_back(v);
    }
    add_random_vertices(verts, rng, start);
    std::vector<Ints> filled(static_cast<std::size_t>(rows));
    filled[0] = row0;
    // Vertices off the mesh join the rule's set but no walk's.
    expect_walks_follow_rule(row0, rows, start, rng() % 2 == 0, !foreign, filled);
  }
}

TEST_F(PathTest, RowsTheFillingWalkCannotReachAreUnreached) {
  MeshObject m = make(th::grid_desc(4, 4));
  build_topology(m);
  // Row 0 shorter than the row length: no walk, every later row unreached.
  std::vector<Ints> rows{{0, 1}, {7}, {}};
  int row = 0;
  EXPECT_EQ(walk_parallel_rows_filling(3, 2, row, {}, rows, false), 0);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(rows, (std::vector<Ints>{{0, 1}, {-1, -1, -1}, {-1, -1, -1}}));
}

TEST_F(PathTest, LongRowWalksFollowTheRule) {
  // Walks of hundreds of rows up long narrow grids with holes, starting at
  // varied points of the walks' numbering: far more rows than the walk has
  // distinct row numbers, so it renumbers in the middle of walks.
  std::mt19937 rng(1301);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const int nx = 1 + static_cast<int>(rng() % 6);
    const int ny = 200 + static_cast<int>(rng() % 500);
    th::MeshDesc d = th::grid_desc(nx, ny);
    for (std::size_t q = 0; q < d.polys.size(); ++q) {
      if (rng() % 40 == 0) d.polys.erase(d.polys.begin() + static_cast<std::ptrdiff_t>(q));
    }
    MeshObject m = make(d);
    build_topology(m);
    for (int walk = static_cast<int>(rng() % 3); walk >= 0; --walk) {
      // Rows inside the grid meet vertices of four edges at their start,
      // whose off-patch neighbours join the excluded set.
      const int from = static_cast<int>(rng() % static_cast<unsigned>(nx));
      const Ints row0 = th::grid_row(nx, 0, from, from + 1 + static_cast<int>(rng() % static_cast<unsigned>(nx - from)));
      const int rows = 2 + static_cast<int>(rng() % static_cast<unsigned>(ny + 4));
      Ints start = row0;
      if (rng() % 2 == 0) start.push_back(th::grid_vertex(nx, 0, 1));
      std::vector<Ints> got(static_cast<std::size_t>(rows), Ints(row0.size(), 0));
      got[0] = row0;
      std::vector<Ints> want = got;
      卍Bool2 excluded("walk");
      bool2_build_from_vector(excluded, start, 0);
      std::set<int> want_excluded(start.begin(), start.end());
      int got_row = 0, want_row = 0;
      walk_parallel_rows(static_cast<int>(row0.size()), rows - 1, got_row, excluded, got, walk % 2 == 0);
      reference_walk(static_cast<int>(row0.size()), rows - 1, want_row, want_excluded, want, walk % 2 == 0);
      ASSERT_EQ(got, want);
      EXPECT_EQ(got_row, want_row);
      for (int v = 0; v < vertex_topology.size(); ++v) {
        ASSERT_EQ(*bool2_at(excluded, v), want_excluded.count(v) != 0 ? 1 : 0) << v;
      }
    }
  }
}

}  // namespace
}  // namespace path_test
