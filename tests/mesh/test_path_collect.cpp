// The path collectors: the split of a chain at its corners, the rows beside
// the paths, the separate-chain collection, the path points and their
// coordinate source, the face normal at the start of path 0, and the
// reports of the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "KestoLib/win/safe_text.h"
#include "tests/mesh/path_fixture.h"
#include "tests/support/capture.h"

namespace path_test {
namespace {

using test_support::ConsoleCapture;
using test_support::MessageBoxLog;
using Ints = std::vector<int>;

constexpr int kNx = 8;  // the grids below are grid_desc(kNx, kNx) unless said otherwise

GridPoint operator-(GridPoint a, GridPoint b) { return {a.i - b.i, a.j - b.j}; }

const Ints& path_of(int j) { return 网传G.blocks[j].path_rows.at(0); }

// True when the path runs along one grid line in unit steps.
bool straight_on_grid(int nx, const Ints& path) {
  if (path.size() < 2) return false;
  const GridPoint step = grid_point(nx, path[1]) - grid_point(nx, path[0]);
  if (std::abs(step.i) + std::abs(step.j) != 1) return false;
  for (std::size_t k = 1; k < path.size(); ++k) {
    if (!(grid_point(nx, path[k]) - grid_point(nx, path[k - 1]) == step)) return false;
  }
  return true;
}

// Rows of block j: rows translated copies of the path, row r moved r steps
// towards the neighbouring path (the path whose joint it shares).
void expect_rows_cross(int nx, int j, int rows, int count) {
  const PathBlock& block = 网传G.blocks[j];
  const Ints& path = path_of(j);
  const Ints& joined = path_of(j == 0 ? 1 : j - 1);
  const std::size_t m = joined.size();
  const GridPoint dir = j == 0 ? grid_point(nx, joined[1]) - grid_point(nx, joined[0])
                               : grid_point(nx, joined[m - 2]) - grid_point(nx, joined[m - 1]);
  ASSERT_EQ(block.path_rows.size(), static_cast<std::size_t>(rows)) << "block " << j << " of " << count;
  for (int r = 0; r < rows; ++r) {
    SCOPED_TRACE("block " + std::to_string(j) + " row " + std::to_string(r));
    const Ints& row = block.path_rows[static_cast<std::size_t>(r)];
    ASSERT_EQ(row.size(), path.size());
    for (std::size_t p = 0; p < row.size(); ++p) {
      const GridPoint want{grid_point(nx, path[p]).i + r * dir.i, grid_point(nx, path[p]).j + r * dir.j};
      EXPECT_EQ(grid_point(nx, row[p]), want) << "position " << p;
    }
  }
}

void expect_points_at_vertices(const MeshObject& m, int count) {
  for (int j = 0; j < count; ++j) {
    const PathBlock& block = 网传G.blocks[j];
    ASSERT_EQ(block.path_points.size(), path_of(j).size());
    for (std::size_t i = 0; i < block.path_points.size(); ++i) {
      EXPECT_EQ(static_cast<void*>(block.path_points[i].coords), m.mesh.vert(path_of(j)[i]).p) << j << "/" << i;
    }
  }
}

// [SECTION] Vertex chain with rows

TEST_F(PathTest, PatchBoundaryGivesFourPathsWithCrossingRows) {
  MeshObject m = make(th::grid_desc(kNx, kNx), th::grid_patch_boundary(kNx, 2, 3, 3));
  const std::vector<std::byte> vert_bytes = m.mesh.mvert.snapshot();
  const std::vector<std::byte> loop_bytes = m.mesh.mloop.snapshot();
  ASSERT_EQ(i集冂选线(m.object(), &网传G, true, false), 4);
  ASSERT_EQ(网传G.i路径数, 4);
  std::set<int> on_paths;
  for (int j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    ASSERT_EQ(path_of(j).size(), 4u);
    EXPECT_TRUE(straight_on_grid(kNx, path_of(j)));
    EXPECT_EQ(path_of(j).back(), path_of((j + 1) % 4).front());
    on_paths.insert(path_of(j).begin(), path_of(j).end());
  }
  const Ints ring = th::grid_patch_boundary(kNx, 2, 3, 3);
  EXPECT_EQ(on_paths, std::set<int>(ring.begin(), ring.end()));
  for (int j = 0; j < 4; ++j) {
    expect_rows_cross(kNx, j, 4, 4);
    // Row 3 lies on the opposite path.
    const Ints& last = 网传G.blocks[j].path_rows[3];
    const Ints& opposite = path_of((j + 2) % 4);
    EXPECT_EQ(std::set<int>(last.begin(), last.end()), std::set<int>(opposite.begin(), opposite.end())) << j;
  }
  expect_points_at_vertices(m, 4);
  // Collecting writes nothing of the mesh.
  EXPECT_TRUE(m.mesh.mvert.unchanged_except(vert_bytes));
  EXPECT_TRUE(m.mesh.mloop.unchanged_except(loop_bytes));
  EXPECT_TRUE(m.mesh.guards_intact());
}

TEST_F(PathTest, PatchTouchingTheGridCornerStillCrosses) {
  // The seed vertices at the grid's corner have two neighbours only.
  MeshObject m = make(th::grid_desc(4, 4), th::grid_patch_boundary(4, 0, 0, 4));
  ASSERT_EQ(i集冂选线(m.object(), &网传G, true, false), 4);
  for (int j = 0; j < 4; ++j) expect_rows_cross(4, j, 5, 4);
}

TEST_F(PathTest, LChainGivesTwoPathsSharingTheCorner) {
  const Ints chain = th::grid_l(kNx, 2, 2, 3, 4);  // 5 up the column, 3 more along the row
  ASSERT_EQ(chain.size(), 8u);
  MeshObject m = make(th::grid_desc(kNx, kNx), chain);
  ASSERT_EQ(i集冂选线(m.object(), &网传G, true, false), 2);
  const std::size_t a = path_of(0).size(), b = path_of(1).size();
  EXPECT_EQ(std::min(a, b), 4u);
  EXPECT_EQ(std::max(a, b), 5u);
  EXPECT_EQ(path_of(0).back(), path_of(1).front());
  EXPECT_EQ(path_of(0).back(), th::grid_vertex(kNx, 2, 2));
  expect_rows_cross(kNx, 0, static_cast<int>(b), 2);
  expect_rows_cross(kNx, 1, static_cast<int>(a), 2);
  expect_points_at_vertices(m, 2);
}

TEST_F(PathTest, RowsOffTheMeshAreMarkedUnreached) {
  // An L along the outside of a band of quads one wide: past the band the
  // rows find no vertex. Those positions hold -1, never vertex 0 (the
  // corner), which a fill would otherwise move.
  th::MeshDesc band = th::grid_desc(6, 6);
  band.polys.erase(std::remove_if(band.polys.begin(), band.polys.end(),
                                  [](const Ints& q) { return q[0] % 7 != 0 && q[0] / 7 != 0; }),
                   band.polys.end());
  MeshObject m = make(band, concat(th::grid_column(6, 0, 6, 1), th::grid_row(6, 0, 0, 6)));
  ASSERT_EQ(i集冂选线(m.object(), &网传G, true, false), 2);
  int unreached = 0;
  for (int j = 0; j < 2; ++j) {
    const std::vector<Ints>& rows = 网传G.blocks[j].path_rows;
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t r = 1; r < rows.size(); ++r) {
      for (int v : rows[r]) {
        EXPECT_NE(v, 0) << "block " << j << " row " << r;
        EXPECT_TRUE(v == path_row_unreached || (v > 0 && v < 49));
        unreached += v == path_row_unreached;
      }
    }
    EXPECT_EQ(rows[1].size(), 7u);
    EXPECT_EQ(std::count(rows[1].begin(), rows[1].end(), path_row_unreached), 0) << j;
  }
  EXPECT_GT(unreached, 0);
}

struct ChainCase {
  const char* name;
  Ints selected;
  int result;
  std::vector<std::size_t> sizes;  // of the paths
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class VertexChain : public PathTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(VertexChain, PathsOfTheLargestChain) {
  const ChainCase& c = GetParam();
  MeshObject m = make(th::grid_desc(kNx, kNx), c.selected);
  EXPECT_EQ(i集冂选线(m.object(), &网传G, true, false), c.result);
  ASSERT_EQ(网传G.i路径数, static_cast<int>(c.sizes.size()));
  std::set<int> seen;
  for (std::size_t j = 0; j < c.sizes.size(); ++j) {
    EXPECT_EQ(path_of(static_cast<int>(j)).size(), c.sizes[j]) << j;
    for (int v : path_of(static_cast<int>(j))) {
      EXPECT_TRUE(std::find(c.selected.begin(), c.selected.end(), v) != c.selected.end()) << v;
      seen.insert(v);
    }
  }
  if (c.sizes.size() == 1) {
    EXPECT_EQ(网传G.blocks[0].path_rows.size(), 1u);  // no rows beside one path
  }
}

INSTANTIATE_TEST_SUITE_P(
    Collect, VertexChain,
    ::testing::Values(ChainCase{"StraightChain", th::grid_row(kNx, 3, 1, 6), 1, {6}},
                      ChainCase{"SevenBeatsThree", concat(th::grid_row(kNx, 1, 5, 7), th::grid_row(kNx, 5, 0, 6)), 1, {7}},
                      ChainCase{"OneVertex", {30}, -1, {}},
                      ChainCase{"NoVertex", {}, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathTest, EqualChainsTakeTheOneWithTheSmallerIndex) {
  MeshObject m = make(th::grid_desc(kNx, kNx), concat(th::grid_row(kNx, 6, 2, 4), th::grid_row(kNx, 1, 5, 7)));
  ASSERT_EQ(i集冂选线(m.object(), &网传G, false, false), 1);
  const Ints& path = path_of(0);
  EXPECT_EQ(std::set<int>(path.begin(), path.end()), (std::set<int>{14, 15, 16}));
}

TEST_F(PathTest, ClosedLoopWithThreeCorners) {
  // A ring v0..v8 whose corners v0, v3 and v6 each sit in a quad with an
  // unselected vertex: the corner's two ring neighbours are opposite
  // corners of that quad. The other ring edges are loose.
  th::MeshDesc d;
  for (int k = 0; k < 9; ++k) d.verts.push_back({static_cast<float>(k), static_cast<float>(k % 3), 0});
  for (int k = 0; k < 3; ++k) d.verts.push_back({static_cast<float>(k), -1, 0});  // 9, 10, 11
  d.polys = {{8, 0, 1, 9}, {2, 3, 4, 10}, {5, 6, 7, 11}};
  d.loose_edges = {{1, 2}, {4, 5}, {7, 8}};
  MeshObject m = make(d, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_EQ(i集冂选线(m.object(), &网传G, true, false), 3);
  std::multiset<int> all;
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(path_of(j).size(), 4u) << j;
    EXPECT_EQ(path_of(j).back(), path_of((j + 1) % 3).front()) << j;
    all.insert(path_of(j).begin(), path_of(j).end());
    for (const Ints& row : 网传G.blocks[j].path_rows) {
      for (int v : row) EXPECT_TRUE(v == path_row_unreached || (v >= 0 && v < 12));
    }
  }
  // Every ring vertex once, the three corners twice.
  EXPECT_EQ(all.size(), 12u);
  for (int v = 0; v < 9; ++v) EXPECT_EQ(all.count(v), v % 3 == 0 ? 2u : 1u) << v;
}

TEST_F(PathTest, OpenChainWithThreeCornersAndShortFirstPathFails) {
  // A staircase: every inner vertex is a corner.
  const Ints stairs{th::grid_vertex(kNx, 1, 1), th::grid_vertex(kNx, 2, 1), th::grid_vertex(kNx, 2, 2),
                    th::grid_vertex(kNx, 3, 2), th::grid_vertex(kNx, 3, 3)};
  MeshObject m = make(th::grid_desc(kNx, kNx), stairs);
  MessageBoxLog boxes;
  ConsoleCapture capture;
  const int result = i集冂选线(m.object(), &网传G, true, false);
  const std::string printed = capture.out();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(网传G.i路径数, 0);
  EXPECT_NE(printed.find("V路径Vξ选点序_"), std::string::npos) << printed;
  ASSERT_EQ(boxes.boxes().size(), 1u);
  const std::string text = boxes.boxes()[0].text;
  EXPECT_NE(text.find("!!edge selections fail"), std::string::npos) << text;
  EXPECT_NE(text.find("条件 : true"), std::string::npos);
  EXPECT_NE(text.find("在第: 851"), std::string::npos);
  EXPECT_NE(text.find(" 文件 : BlenderLib/mesh/CLIB_mesh选"), std::string::npos);
}

TEST_F(PathTest, SplitOfAnEmptyChainIsReported) {
  MeshObject m = make(th::grid_desc(2, 2));
  std::vector<Ints> paths{{5}};
  MessageBoxLog boxes;
  EXPECT_EQ(i卝路径点(m.object(), {}, paths), 0);
  EXPECT_EQ(vertex_topology.size(), 9);  // built for the call
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "★!!!出错:__\n  名 : ◆ · 条件 : Vξ选点序.empty()  \n   在第: 370  行  \n  函数 : i卝路径点 \n 文件 : "
            "BlenderLib/mesh/CLIB_mesh选");
}

TEST_F(PathTest, SplitOfAClosedChainJoinsAcrossTheWrap) {
  // The 3 x 3 patch's ring started in the middle of a side: path 0 runs
  // from the last corner across the wrap to the first.
  MeshObject m = make(th::grid_desc(kNx, kNx));
  build_vertex_adjacency(m.object());
  build_mesh_topology(m.object(), false);
  Ints ring = th::grid_patch_boundary(kNx, 2, 3, 3);
  std::rotate(ring.begin(), ring.begin() + 1, ring.end());  // starts one past a corner
  std::vector<Ints> paths;
  ASSERT_EQ(i卝路径点(nullptr, ring, paths), 1);
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths[0], (Ints{ring[11], ring[0], ring[1], ring[2]}));
  for (std::size_t j = 0; j < 4; ++j) EXPECT_EQ(paths[j].back(), paths[(j + 1) % 4].front()) << j;
  // Started at a corner, the tail takes it back.
  ring = th::grid_patch_boundary(kNx, 2, 3, 3);
  ASSERT_EQ(i卝路径点(nullptr, ring, paths), 1);
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths[0], (Ints{ring[0], ring[1], ring[2], ring[3]}));
  EXPECT_EQ(paths[3], (Ints{ring[9], ring[10], ring[11], ring[0]}));
}

// [SECTION] Separate chains

struct ChainsCase {
  const char* name;
  std::vector<Ints> chains;  // in the order of their smallest vertex
  int result;
  int paths;
};
void PrintTo(const ChainsCase& c, std::ostream* os) { *os << c.name; }

class SeparateChains : public PathTest, public ::testing::WithParamInterface<ChainsCase> {};

TEST_P(SeparateChains, OnePathEach) {
  const ChainsCase& c = GetParam();
  Ints selected;
  for (const Ints& chain : c.chains) selected = concat(selected, chain);
  MeshObject m = make(th::grid_desc(kNx, kNx), selected);
  EXPECT_EQ(i集一一选线(m.object(), &网传G, 0, false), c.result);
  ASSERT_EQ(网传G.i路径数, c.paths);
  for (int j = 0; j < c.paths; ++j) {
    Ints want = c.chains[static_cast<std::size_t>(j)];
    std::reverse(want.begin(), want.end());  // forward off: from the far end back to the smallest
    EXPECT_EQ(path_of(j), want) << j;
  }
  expect_points_at_vertices(m, c.paths);
}

INSTANTIATE_TEST_SUITE_P(
    Collect, SeparateChains,
    ::testing::Values(
        ChainsCase{"ThreeChains", {th::grid_row(kNx, 1, 1, 3), th::grid_row(kNx, 4, 5, 7), th::grid_row(kNx, 7, 0, 2)}, 3, 3},
        ChainsCase{"FiveOneFour", {th::grid_row(kNx, 1, 1, 5), {th::grid_vertex(kNx, 3, 4)}, th::grid_row(kNx, 7, 0, 3)}, 1, 1},
        ChainsCase{"FiveChains",
                   {th::grid_row(kNx, 0, 0, 1), th::grid_row(kNx, 2, 0, 1), th::grid_row(kNx, 4, 0, 1),
                    th::grid_row(kNx, 6, 0, 1), th::grid_row(kNx, 8, 0, 1)},
                   0,
                   4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathTest, SeparateChainsWithoutSelectionAreReported) {
  MeshObject m = make(th::grid_desc(2, 2));
  MessageBoxLog boxes;
  EXPECT_EQ(i集一一选线(m.object(), &网传G, 0, false), 0);
  EXPECT_EQ(网传G.i路径数, 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "★!!!出错:\n  名 : ◆ · 条件 : V分块Vξ连选点__.empty()  \n   在第: 686  行  \n  函数 : i集一一选线 \n 文件 : "
            "BlenderLib/mesh/CLIB_mesh选");
  EXPECT_EQ(i集冂选线(nullptr, &网传G, true, false), -1);  // no object: nothing selected
}

TEST_F(PathTest, SecondCollectionWithFewerPathsLeavesTheOtherBlocksPoints) {
  MeshObject m = make(th::grid_desc(kNx, kNx),
                      concat(concat(th::grid_row(kNx, 1, 1, 3), th::grid_row(kNx, 4, 5, 7)), th::grid_row(kNx, 7, 0, 2)));
  ASSERT_EQ(i集一一选线(m.object(), &网传G, 0, false), 3);
  const std::vector<PathPoint> points2 = 网传G.blocks[2].path_points;
  网传G.current_block = &网传G.blocks[1];
  网传G.overall_normal[1] = 1.0f;
  th::clear_selection(m.mesh);
  th::select_verts(m.mesh, th::grid_row(kNx, 5, 0, 8));
  ASSERT_EQ(i集冂选线(m.object(), &网传G, true, false), 1);
  EXPECT_EQ(网传G.current_block, nullptr);
  EXPECT_EQ(网传G.overall_normal[1], 0.0f);
  for (int j = 1; j < 4; ++j) EXPECT_TRUE(网传G.blocks[j].path_rows.empty()) << j;
  ASSERT_EQ(网传G.blocks[2].path_points.size(), points2.size());
  for (std::size_t i = 0; i < points2.size(); ++i) EXPECT_EQ(网传G.blocks[2].path_points[i].coords, points2[i].coords);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(网传G.blocks[j].block_index, j);
}

// [SECTION] Coordinates

TEST_F(PathTest, ShapeKeyPointsWithinTotelemAndMVertPastIt) {
  th::MeshDesc desc = th::grid_desc(3, 1);  // 8 vertices
  MeshObject m = make(desc, th::grid_row(3, 0, 0, 3));
  th::add_shape_key(host_, m.mesh, desc.verts);
  th::add_shape_key(host_, m.mesh, th::moved_positions(desc, {0, 0, 5}, 2));  // "Key 1": 2 of 8 vertices
  m.ob.set<short>(L::kObject_shapenr, 2);
  ASSERT_EQ(i集冂选线(m.object(), &网传G, false, false), 1);
  const Ints& path = path_of(0);
  ASSERT_EQ(path, (Ints{3, 2, 1, 0}));
  const std::vector<PathPoint>& points = 网传G.blocks[0].path_points;
  const std::byte* key = m.mesh.key_data[1].p;
  EXPECT_EQ(static_cast<void*>(points[3].coords), key);
  EXPECT_EQ(static_cast<void*>(points[2].coords), key + 12);
  EXPECT_EQ(static_cast<void*>(points[1].coords), m.mesh.vert(2).p);
  EXPECT_EQ(static_cast<void*>(points[0].coords), m.mesh.vert(3).p);

  // Moving a point writes the key, not MVert.co.
  const std::vector<std::byte> verts = m.mesh.mvert.snapshot();
  PathPoint& moved = path_point_set_position(网传G.blocks[0].path_points[3], 卍Vector{7, 8, 9, 0});
  EXPECT_EQ(&moved, &网传G.blocks[0].path_points[3]);
  mesh_test::expect_co(m.mesh.key_co(1, 0), {7, 8, 9});
  EXPECT_TRUE(m.mesh.mvert.unchanged_except(verts));
  EXPECT_TRUE(m.mesh.guards_intact());

  collect_selected_vertices(m.object());
  ASSERT_EQ(selected_vertex_set.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(selected_vertex_set[static_cast<std::size_t>(i)].vertex_index, i);
    EXPECT_EQ(selected_vertex_set[static_cast<std::size_t>(i)].coords, points[static_cast<std::size_t>(3 - i)].coords);
    EXPECT_EQ(selected_vertex_set[static_cast<std::size_t>(i)].tag, -1);
  }
}

TEST_F(PathTest, MovingPathPointsTouchesOnlyTheirVertices) {
  MeshObject m = make(th::grid_desc(kNx, kNx), th::grid_patch_boundary(kNx, 1, 1, 5));
  ASSERT_EQ(i集冂选线(m.object(), &网传G, true, false), 4);
  std::set<int> moved;
  for (int j = 0; j < 4; ++j) {
    for (std::size_t i = 0; i < 网传G.blocks[j].path_points.size(); ++i) {
      path_point_set_position(网传G.blocks[j].path_points[i], 卍Vector{-1, -2, -3, 0});
      moved.insert(path_of(j)[i]);
    }
  }
  for (int v = 0; v < m.mesh.totvert; ++v) {
    const bool changed = m.mesh.co(v) == Co{-1, -2, -3};
    EXPECT_EQ(changed, moved.count(v) == 1) << v;
  }
  EXPECT_TRUE(m.mesh.guards_intact());
}

TEST_F(PathTest, PointCopyResetsTheTag) {
  float co[3] = {1, 2, 3};
  PathPoint joint;
  PathPoint p;
  p.vertex_index = 4;
  p.tag = 9;
  p.coords = co;
  p.joint_point = &joint;
  p.owner_block = &网传G.blocks[2];
  PathPoint copy(p);
  EXPECT_EQ(copy.tag, -1);
  EXPECT_EQ(copy.vertex_index, 4);
  EXPECT_EQ(copy.coords, co);
  EXPECT_EQ(copy.joint_point, &joint);
  EXPECT_EQ(copy.owner_block, &网传G.blocks[2]);
  PathPoint assigned;
  assigned.tag = 3;
  assigned = p;
  EXPECT_EQ(assigned.tag, -1);
  EXPECT_EQ(assigned.coords, co);
  PathPoint none;
  path_point_set_position(none, 卍Vector{1, 1, 1, 0});  // no coordinates: nothing written
}

// [SECTION] Face normal at the start of path 0

TEST_F(PathTest, EndFaceNormalOfACounterClockwiseQuad) {
  MeshObject m = make(th::grid_desc(1, 1), {0, 1});
  ASSERT_EQ(i集冂选线(m.object(), &网传G, false, false), 1);
  ASSERT_EQ(path_of(0), (Ints{1, 0}));
  mesh_test::expect_co(网传G.blocks[0].end_offset_point, {1, 0, 1});

  // Called on a block directly, with the key's positions.
  th::add_shape_key(host_, m.mesh, th::moved_positions(th::grid_desc(1, 1), {0, 0, 2}));
  m.ob.set<short>(L::kObject_shapenr, 1);
  PathBlock block(0);
  block.path_rows = {{2, 0}};
  path_end_face_normal(block, mesh_position_source(m.object()));
  mesh_test::expect_co(block.end_offset_point, {0, 1, 3});
}

TEST_F(PathTest, EndFaceNormalWithoutAPolygonWritesNothing) {
  MeshObject m = make(th::chain_desc({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}), {0, 1, 2});
  网传G.blocks[0].end_offset_point[2] = 4.0f;
  ASSERT_EQ(i集冂选线(m.object(), &网传G, true, false), 1);
  EXPECT_EQ(网传G.blocks[0].end_offset_point[2], 4.0f);
  // A polygon of two corners has no direction: the vertex itself.
  MeshObject two = make(th::MeshDesc{{{0, 0, 0}, {1, 0, 0}}, {{0, 1}}, {}}, {0, 1});
  ASSERT_EQ(i集冂选线(two.object(), &网传G, false, false), 1);
  mesh_test::expect_co(网传G.blocks[0].end_offset_point, {1, 0, 0});
}

// [SECTION] Row walk

TEST_F(PathTest, RowWalkMarksUnreachedPositionsAndKeepsTheLastRows) {
  // Rows of a 4 x 1 strip: from the bottom row the walk reaches the top
  // row; a third row has nowhere to go.
  MeshObject m = make(th::strip_desc(4));
  build_vertex_adjacency(m.object());
  build_mesh_topology(m.object(), false);
  std::vector<Ints> rows{{0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
  卍Bool2 excluded("walk");
  bool2_build_from_vector(excluded, rows[0], 0);
  int row = 0;
  walk_parallel_rows(5, 2, row, excluded, rows, false);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(rows[1], (Ints{5, 6, 7, 8, 9}));
  EXPECT_EQ(rows[2], Ints(5, path_row_unreached));
  for (int v = 0; v < 10; ++v) {
    EXPECT_EQ(*bool2_at(excluded, v), v >= 5 ? 1 : 0) << v;
  }
  // A walk that has no row to fill leaves everything alone.
  row = 2;
  walk_parallel_rows(5, 2, row, excluded, rows, false);
  EXPECT_EQ(row, 2);
}

}  // namespace
}  // namespace path_test
