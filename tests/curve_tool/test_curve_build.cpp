// The curve one start builds per path: how many nodes the spacing gives and
// where they end up (evenly along the first curve through them, the ends
// on the path's ends), the samples as the cubic sections of the nodes'
// handles, the settings' fallbacks, the drawn polylines with their barbs,
// the handle points and the face over the path's chord.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/curve_tool/curve_fixture.h"
#include "tools/～/curve_build.h"

namespace curve_tool_test {
namespace {

// A wavy row of n unevenly spaced vertices: a curve through a different
// choice of them is a different curve.
std::vector<Co> wavy_row(int n) {
  std::vector<Co> row;
  for (int i = 0; i < n; ++i) {
    const float x = float(i) + 0.3f * std::sin(1.7f * float(i));
    row.push_back({x, 0.2f * std::cos(0.6f * float(i)), 0.8f * std::sin(0.9f * float(i))});
  }
  return row;
}

// ---- Node count and placement ---------------------------------------------------------------

struct NodeCase {
  const char* name;
  int points;
  std::optional<int> spacing;   // "ip乚隔数"; nullopt: missing
  std::optional<int> segments;  // "ip每节曲段数"; nullopt: missing
  std::vector<int> first_nodes;  // path points the nodes are laid on first
  int per_section;               // samples per section used
};
void PrintTo(const NodeCase& c, std::ostream* os) { *os << c.name; }

std::vector<int> every_point(int n) {
  std::vector<int> all;
  for (int i = 0; i < n; ++i) all.push_back(i);
  return all;
}

class CurveNodes : public CurveTest, public ::testing::WithParamInterface<NodeCase> {};

// The nodes count and sit as the spacing says; then they lie at equal arc
// length along the curve through the first choice (rebuilt here from those
// path points), the ends on the path's ends; the final samples run through
// them, per_section to a section.
TEST_P(CurveNodes, CountPlacementAndSamples) {
  const NodeCase& c = GetParam();
  make_curve_file({.segments = c.segments, .spacing = c.spacing});
  const int nx = c.points - 1;
  MeshObject mo = make(grid_with_row(nx, 1, 0, wavy_row(c.points)), th::grid_row(nx, 0, 0, nx));
  size_curves();
  {
    test_support::ConsoleCapture lookups;  // a missing key is reported
    ASSERT_EQ(start_curves(mo), 1);
  }
  const 卍贝兹2次& curve = curve_block_0;
  const int nodes = int(c.first_nodes.size());
  EXPECT_EQ(curve.isize, nodes);
  EXPECT_EQ(curve.placed_nodes, nodes);
  EXPECT_EQ(curve.sample_count, (nodes - 1) * c.per_section);
  ASSERT_EQ(curve.samples.size(), std::size_t(1 + (nodes - 1) * c.per_section));
  for (int k = 0; k < nodes; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(*bool2_at(curve.node_flags, k), (k == 0 || k == nodes - 1) ? 1 : 0);
    expect_co(curve.samples[std::size_t(k * c.per_section)], co_of(curve.nodes[k].position), 1e-5f);
  }

  const std::vector<int>& path = 网传G.blocks[0].path_rows[0];
  ASSERT_EQ(int(path.size()), c.points);
  expect_co(curve.nodes[0].position, mo.mesh.co(path.front()), 1e-5f);
  expect_co(curve.nodes[nodes - 1].position, mo.mesh.co(path.back()), 1e-5f);

  std::vector<D3> first;
  for (int i : c.first_nodes) first.push_back(d3(mo.mesh.co(path[std::size_t(i)])));
  expect_evenly_on(Polyline(reference_curve(first, c.per_section)), node_positions(curve), kTableTol,
                   "nodes on the first curve");
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurveNodes,
    ::testing::Values(NodeCase{"Spacing4On10AddsAnEndNode", 10, 4, 4, {0, 4, 8, 9}, 4},
                      NodeCase{"Spacing4On12MovesTheLastNode", 12, 4, 4, {0, 4, 11}, 4},
                      NodeCase{"Spacing4On9EndsOnANode", 9, 4, 3, {0, 4, 8}, 3},
                      NodeCase{"Spacing3On7", 7, 3, 4, {0, 3, 6}, 4},
                      NodeCase{"Spacing3On8AddsAnEndNode", 8, 3, 2, {0, 3, 6, 7}, 2},
                      NodeCase{"Spacing3On9MovesTheLastNode", 9, 3, 2, {0, 3, 8}, 2},
                      NodeCase{"Spacing5On13AddsAnEndNodeAtTheRatio", 13, 5, 2, {0, 5, 10, 12}, 2},
                      NodeCase{"Spacing9On23MovesTheLastNodeBelowTheRatio", 23, 9, 2, {0, 9, 22}, 2},
                      NodeCase{"Spacing5On9TooFewNodes", 9, 5, 2, every_point(9), 2},
                      NodeCase{"Spacing4On6TooFewNodes", 6, 4, 2, every_point(6), 2},
                      NodeCase{"SpacingAboveThePath", 7, 100, 2, every_point(7), 2},
                      NodeCase{"SpacingOne", 7, 1, 3, every_point(7), 3},
                      NodeCase{"SpacingZero", 7, 0, 3, every_point(7), 3},
                      NodeCase{"SpacingNegative", 7, -1, 3, every_point(7), 3},
                      NodeCase{"SpacingMissing", 7, std::nullopt, 3, every_point(7), 3},
                      NodeCase{"SegmentsZero", 7, 3, 0, {0, 3, 6}, 1},
                      NodeCase{"SegmentsNegative", 7, 3, -4, {0, 3, 6}, 1},
                      NodeCase{"SegmentsMissing", 7, 3, std::nullopt, {0, 3, 6}, 1},
                      NodeCase{"BothMissing", 5, std::nullopt, std::nullopt, every_point(5), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurveTest, NoSettingsGroupBuildsEveryPointANode) {
  make_curve_file({.group = false});
  MeshObject mo = make(grid_with_row(5, 1, 0, wavy_row(6)), th::grid_row(5, 0, 0, 5));
  {
    test_support::ConsoleCapture lookups;
    ASSERT_EQ(start_curves(mo), 1);
  }
  EXPECT_EQ(curve_block_0.isize, 6);
  EXPECT_EQ(curve_block_0.samples.size(), 6u);
}

// A stored count far beyond any drawing is lowered so that the curve holds
// at most 2^20 samples, at least one per section; the curve still runs from
// the path's first vertex to its last.
TEST_F(CurveTest, HugeSegmentsAreLoweredToTheSampleLimit) {
  struct Case {
    int points, spacing, segments, per_section;
  };
  for (const Case c : {Case{7, 3, INT_MAX, (1 << 20) / 2}, Case{7, 1, 100000000, (1 << 20) / 6},
                       Case{9, 3, 1 << 19, 1 << 19}}) {
    SCOPED_TRACE(testing::Message() << c.points << " points, segments " << c.segments);
    reset_curve_records();
    make_curve_file({.segments = c.segments, .spacing = c.spacing});
    const int nx = c.points - 1;
    MeshObject mo = make(grid_with_row(nx, 1, 0, wavy_row(c.points)), th::grid_row(nx, 0, 0, nx));
    size_curves();
    ASSERT_EQ(start_curves(mo), 1);
    const 卍贝兹2次& curve = curve_block_0;
    const int sections = curve.isize - 1;
    EXPECT_EQ(curve.sample_count, sections * c.per_section);
    ASSERT_EQ(curve.samples.size(), std::size_t(1 + sections * c.per_section));
    EXPECT_LE(curve.samples.size(), std::size_t((1 << 20) + 1));
    const std::vector<int>& path = 网传G.blocks[0].path_rows[0];
    expect_co(curve.samples.front(), mo.mesh.co(path.front()), 1e-5f);
    expect_co(curve.samples.back(), mo.mesh.co(path.back()), 1e-5f);
  }
}

// Internal: the spacing the build takes for a stored value.
TEST(CurveNodeSpacing, BelowOneCountsAsOne) {
  EXPECT_EQ(curve_node_spacing(-1), 1);
  EXPECT_EQ(curve_node_spacing(0), 1);
  EXPECT_EQ(curve_node_spacing(-7), 1);
  EXPECT_EQ(curve_node_spacing(1), 1);
  EXPECT_EQ(curve_node_spacing(6), 6);
}

// A changed "ip每节曲段数" reaches every section of the next start, also
// those an earlier, longer curve had already counted.
TEST_F(CurveTest, ChangedSegmentsReachEverySectionAtTheNextStart) {
  set_spacing(1);
  set_segments(3);
  MeshObject longer = make(grid_with_row(8, 1, 0, wavy_row(9)), th::grid_row(8, 0, 0, 8));
  ASSERT_EQ(start_curves(longer), 1);
  ASSERT_EQ(curve_block_0.samples.size(), 1u + 8u * 3u);

  set_segments(5);
  MeshObject shorter = make(grid_with_row(5, 1, 0, wavy_row(6)), th::grid_row(5, 0, 0, 5));
  ASSERT_EQ(start_curves(shorter), 1);
  const 卍贝兹2次& curve = curve_block_0;
  ASSERT_EQ(curve.isize, 6);
  EXPECT_EQ(curve.sample_count, 25);
  ASSERT_EQ(curve.samples.size(), 26u);
  for (int k = 0; k < 6; ++k) expect_co(curve.samples[std::size_t(5 * k)], co_of(curve.nodes[k].position), 1e-5f);

  set_segments(2);
  ASSERT_EQ(start_curves(longer), 1);
  EXPECT_EQ(curve_block_0.samples.size(), 1u + 8u * 2u);
}

// ---- The samples under the object matrix -------------------------------------------------------

struct MatCase {
  const char* name;
  Mat m;
};
void PrintTo(const MatCase& c, std::ostream* os) { *os << c.name; }

class CurveSamples : public CurveTest, public ::testing::WithParamInterface<MatCase> {};

// Every sample is the point of its cubic section that the nodes' world
// handles and weights give (the sections are mapped whole into world
// space), from node 0 through every node to the last.
TEST_P(CurveSamples, AreTheSectionsOfTheNodesHandles) {
  const Mat& m = GetParam().m;
  set_spacing(2);
  set_segments(4);
  MeshObject mo = make(grid_with_row(8, 1, 0, wavy_row(9)), th::grid_row(8, 0, 0, 8), m);
  ASSERT_EQ(start_curves(mo), 1);
  const 卍贝兹2次& curve = curve_block_0;
  ASSERT_EQ(curve.isize, 5);
  ASSERT_EQ(curve.samples.size(), 17u);
  const std::vector<int>& path = 网传G.blocks[0].path_rows[0];
  expect_co(curve.samples.front(), to_world(m, mo.mesh.co(path.front())), 1e-4f);
  expect_co(curve.samples.back(), to_world(m, mo.mesh.co(path.back())), 1e-4f);
  for (int k = 0; k + 1 < curve.isize; ++k) {
    const CurveNode& a = curve.nodes[k];
    const CurveNode& b = curve.nodes[k + 1];
    EXPECT_GT(dlen(d3v(a.out_handle)), 0.0) << k;
    for (int i = 0; i <= 4; ++i) {
      SCOPED_TRACE("section " + std::to_string(k) + " sample " + std::to_string(i));
      const D3 want = section_point(a, b, i / 4.0);
      expect_co(curve.samples[std::size_t(4 * k + i)], {float(want.x), float(want.y), float(want.z)}, 2e-4f);
    }
    // The handle points are the handles from the node.
    const D3 out_point = d3v(a.position) + d3v(a.out_handle), in_point = d3v(b.position) + d3v(b.in_handle);
    expect_co(a.out_handle_point, {float(out_point.x), float(out_point.y), float(out_point.z)}, 2e-4f);
    expect_co(b.in_handle_point, {float(in_point.x), float(in_point.y), float(in_point.z)}, 2e-4f);
  }
}

// A straight path of uneven steps: the samples stay on the line and the
// nodes are evenly spaced along it.
TEST_P(CurveSamples, StraightPathGivesEvenNodesOnTheLine) {
  const Mat& m = GetParam().m;
  set_spacing(2);
  set_segments(3);
  std::vector<Co> row;
  for (int i = 0; i < 9; ++i) row.push_back({float(i) + 0.35f * float(i % 3 == 1) - 0.2f * float(i % 3 == 2), 0.0f, 0.0f});
  MeshObject mo = make(grid_with_row(8, 1, 0, row), th::grid_row(8, 0, 0, 8), m);
  ASSERT_EQ(start_curves(mo), 1);
  const 卍贝兹2次& curve = curve_block_0;
  ASSERT_EQ(curve.isize, 5);
  const std::vector<int>& path = 网传G.blocks[0].path_rows[0];
  const D3 a = d3(to_world(m, mo.mesh.co(path.front()))), b = d3(to_world(m, mo.mesh.co(path.back())));
  const D3 u = (b - a) * (1.0 / dlen(b - a));
  for (std::size_t i = 0; i < curve.samples.size(); ++i) {
    const D3 d = d3v(curve.samples[i]) - a;
    EXPECT_NEAR(dlen(d - u * ddot(d, u)), 0.0, 1e-4 * dlen(b - a)) << "sample " << i;
  }
  for (int k = 0; k < 5; ++k) {
    const D3 want = a + (b - a) * (k / 4.0);
    expect_co(curve.nodes[k].position, {float(want.x), float(want.y), float(want.z)}, 2e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(Matrices, CurveSamples,
                         ::testing::Values(MatCase{"Identity", identity_mat()}, MatCase{"Transformed", transformed_mat()}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The drawn curve -------------------------------------------------------------------------

// Row k - 1: sample k - 1, sample k, then two barbs at sample k of a fifth
// of the segment, leaning back by 45 degrees, a quarter turn apart about
// the tangent. p is the barbs' plane direction as the segment gives it.
void expect_row_barbs(const draw_row& row, const 卍Vector& from, const 卍Vector& to, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_GE(row.size(), 4u);
  expect_co(row[0], co_of(from), 0.0f);
  expect_co(row[1], co_of(to), 0.0f);
  const D3 v = d3v(to) - d3v(from);
  const double l = dlen(v);
  const D3 d = v * (1.0 / l);
  const double arm = 0.2 * l;
  const double tol = 2e-3 * arm + 1e-6;
  const D3 a1 = d3v(row[2]) - d3v(to), a2 = d3v(row[3]) - d3v(to);
  EXPECT_NEAR(dlen(a1), arm, tol);
  EXPECT_NEAR(dlen(a2), arm, tol);
  EXPECT_NEAR(ddot(a1, d), -arm * std::sqrt(0.5), tol) << "the first barb leans back";
  EXPECT_NEAR(ddot(a2, d), -arm * std::sqrt(0.5), tol) << "the second barb leans back";
  const D3 p1 = a1 - d * ddot(a1, d), p2 = a2 - d * ddot(a2, d);
  EXPECT_NEAR(ddot(p1, p2), 0.0, tol * arm) << "a quarter turn apart";
}

TEST_P(CurveSamples, EachSampleSegmentIsARowWithItsBarbs) {
  const Mat& m = GetParam().m;
  MeshObject mo = make(grid_with_row(8, 1, 0, wavy_row(9)), th::grid_row(8, 0, 0, 8), m);
  size_curves();
  ASSERT_EQ(start_curves(mo), 1);
  const 卍贝兹2次& curve = curve_block_0;
  const int s = int(curve.samples.size());
  ASSERT_EQ(s, 1 + 4 * 4);
  const LineDrawSet& lines = curve.line_set;
  EXPECT_EQ(lines.polylines_used, s - 1);
  EXPECT_EQ(lines.V段序V4乛画.size(), std::size_t(s));
  expect_co(lines.polyline_colour, {0, 1, 0}, 0.0f);  // path 0: green
  for (int k = 1; k < s; ++k) {
    const draw_row& row = lines.V段序V4乛画[std::size_t(k - 1)];
    expect_row_barbs(row, curve.samples[std::size_t(k - 1)], curve.samples[std::size_t(k)], "row " + std::to_string(k - 1));
    // Not vertical: the barbs' plane holds the horizontal normal of the
    // segment, d x Z.
    const D3 d = d3v(curve.samples[std::size_t(k)]) - d3v(curve.samples[std::size_t(k - 1)]);
    const D3 p = dcross(d, D3{0, 0, 1});
    const D3 a1 = d3v(row[2]) - d3v(row[1]);
    EXPECT_NEAR(ddot(a1, dcross(d, p)) , 0.0, 1e-3 * dlen(a1) * dlen(d) * dlen(p)) << "row " << k - 1;
  }
}

// A vertical path: every segment's barb plane comes from the X axis, so
// the first barb has no x.
TEST_F(CurveTest, VerticalSegmentsTakeTheirBarbPlaneFromX) {
  std::vector<Co> pts;
  for (int i = 0; i < 7; ++i) pts.push_back({0.5f, 0.25f, float(i) * 0.5f + 0.1f * float(i % 2)});
  MeshObject mo = make(th::chain_desc(pts), {0, 1, 2, 3, 4, 5, 6});
  size_curves();
  ASSERT_EQ(start_curves(mo), 1);
  const 卍贝兹2次& curve = curve_block_0;
  ASSERT_GE(curve.samples.size(), 3u);
  for (std::size_t k = 1; k < curve.samples.size(); ++k) {
    const draw_row& row = curve.line_set.V段序V4乛画[k - 1];
    expect_row_barbs(row, curve.samples[k - 1], curve.samples[k], "row " + std::to_string(k - 1));
    const D3 a1 = d3v(row[2]) - d3v(row[1]);
    EXPECT_NEAR(a1.x, 0.0, 1e-6) << k;
    EXPECT_GT(std::fabs(a1.y), 1e-3) << k;
  }
}

// Internal: a segment of no length keeps the barbs its row had.
TEST_F(CurveTest, ZeroLengthSegmentKeepsItsRowsBarbs) {
  卍贝兹2次& curve = curve_block_2;
  curve.samples = {卍Vector{1, 2, 3, 0}, 卍Vector{2, 2, 3, 0}, 卍Vector{2, 2, 3, 0}, 卍Vector{2, 3, 3, 0}};
  curve.line_set.V段序V4乛画.assign(4, draw_row(4, 卍Vector{9, 8, 7, 0}));
  curve_draw_direction_barbs(curve);
  EXPECT_EQ(curve.line_set.polylines_used, 3);
  const draw_row& kept = curve.line_set.V段序V4乛画[1];
  expect_co(kept[0], {2, 2, 3}, 0.0f);
  expect_co(kept[1], {2, 2, 3}, 0.0f);
  expect_co(kept[2], {9, 8, 7}, 0.0f);
  expect_co(kept[3], {9, 8, 7}, 0.0f);
  expect_row_barbs(curve.line_set.V段序V4乛画[2], curve.samples[2], curve.samples[3], "after it");
}

// ---- Handle points ---------------------------------------------------------------------------

struct HandleCase {
  const char* name;
  bool column;  // the path runs up column 0 (x = 0) instead of along row 0
};
void PrintTo(const HandleCase& c, std::ostream* os) { *os << c.name; }

class CurveHandles : public CurveTest, public ::testing::WithParamInterface<HandleCase> {};

// A node with x or y exactly 0 is stored as 1e-5 there: no empty entry, so
// the next node does not walk down onto it and handle k stays node k.
TEST_P(CurveHandles, OneHandlePerNodeAtItsIndex) {
  const HandleCase& c = GetParam();
  set_spacing(2);
  MeshObject mo = make(th::grid_desc(6, 6), c.column ? th::grid_column(6, 0, 0, 6) : th::grid_row(6, 0, 0, 6));
  size_curves();
  ASSERT_EQ(start_curves(mo), 1);
  const 卍贝兹2次& curve = curve_block_0;
  ASSERT_EQ(curve.isize, 4);
  const PointDrawSet& handles = curve.handle_set;
  EXPECT_EQ(handles.used, 4);
  expect_co(handles.colour, {0, 1, 1}, 0.0f);
  bool substituted = false;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const 卍Vector& node = curve.nodes[k].position;
    const 卍Vector& h = handles.points[std::size_t(k)];
    EXPECT_EQ(h.x, node.x == 0.0f ? 1e-5f : node.x);
    EXPECT_EQ(h.y, node.y == 0.0f ? 1e-5f : node.y);
    EXPECT_EQ(h.z, node.z);
    substituted = substituted || node.x == 0.0f || node.y == 0.0f;
  }
  EXPECT_TRUE(substituted);
  // The node at the origin is not lost to the script side.
  CurveArrays arrays;
  arrays.hand_over();
  EXPECT_EQ(arrays.handle_counts[0], 4);
  for (int k = 0; k < 4; ++k) {
    const 卍Vector& h = handles.points[std::size_t(k)];
    EXPECT_NEAR(arrays.handles[0][std::size_t(k)].x, px_of(h.x), 1e-3f) << k;
    EXPECT_NEAR(arrays.handles[0][std::size_t(k)].y, py_of(h.y), 1e-3f) << k;
  }
  EXPECT_TRUE(arrays.guards_intact());
}

INSTANTIATE_TEST_SUITE_P(Paths, CurveHandles,
                         ::testing::Values(HandleCase{"RowFromTheOrigin", false}, HandleCase{"ColumnAtXZero", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The faces -------------------------------------------------------------------------------

// The face over the chord of a path (world points), shrunk toward its
// centre to 0.999.
std::vector<Co> chord_face(const Co& s, const Co& mid, const Co& e) {
  const D3 a = d3(s), b = d3(e), m = d3(mid);
  const D3 u = (b - a) * (1.0 / dlen(b - a));
  const D3 h = m - (a + u * ddot(u, m - a));
  const D3 corners[4] = {a, a + h, b + h, b};
  D3 c{};
  for (const D3& q : corners) c = c + q * 0.25;
  std::vector<Co> out;
  for (const D3& q : corners) {
    const D3 r = c + (q - c) * 0.999;
    out.push_back({float(r.x), float(r.y), float(r.z)});
  }
  return out;
}

class CurveFaces : public CurveTest {
 protected:
  // The ring around the 3 x 3 patch of a 5 x 5 grid, one side bent, under
  // the transformed matrix.
  MeshObject make_ring() {
    th::MeshDesc d = th::grid_desc(5, 5);
    for (int j = 2; j <= 3; ++j) d.verts[std::size_t(th::grid_vertex(5, 4, j))][2] = 0.6f;
    return make(d, th::grid_patch_boundary(5, 1, 1, 3), transformed_mat(), true);
  }
};

TEST_F(CurveFaces, EachPathsFaceAtItsBlockIndex) {
  MeshObject mo = make_ring();
  size_curves();
  ASSERT_EQ(start_curves(mo, 0), 1);
  ASSERT_EQ(网传G.i路径数, 4);
  EXPECT_EQ(画厶囗G.used, 4);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const std::vector<int>& path = 网传G.blocks[k].path_rows[0];
    ASSERT_EQ(path.size(), 4u);
    const Mat m = transformed_mat();
    const std::vector<Co> want =
        chord_face(to_world(m, mo.mesh.co(path[0])), to_world(m, mo.mesh.co(path[2])), to_world(m, mo.mesh.co(path[3])));
    const draw_row& entry = 画厶囗G.entries[std::size_t(k)];
    for (int i = 0; i < 4; ++i) expect_co(entry[std::size_t(i)], want[std::size_t(i)], 1e-4f);
    expect_co(entry[4], {0.2f, 0.7f, 0.8f}, 0.0f);
  }
}

// A list too short for the block index takes the face at entry 0.
TEST_F(CurveFaces, ShortListTakesTheFaceAtEntryZero) {
  MeshObject mo = make_ring();
  size_curves();
  画厶囗G.capacity = 3;
  画厶囗G.entries.resize(3);
  ASSERT_EQ(start_curves(mo, 0), 1);
  EXPECT_EQ(画厶囗G.used, 1);
  const std::vector<int>& path = 网传G.blocks[3].path_rows[0];
  const Mat m = transformed_mat();
  const std::vector<Co> want =
      chord_face(to_world(m, mo.mesh.co(path[0])), to_world(m, mo.mesh.co(path[2])), to_world(m, mo.mesh.co(path[3])));
  for (int i = 0; i < 4; ++i) expect_co(画厶囗G.entries[0][std::size_t(i)], want[std::size_t(i)], 1e-4f);
}

// A path of an even number of vertices n: the face's middle is vertex n / 2.
TEST_F(CurveFaces, EvenPathTakesItsMiddleFromVertexHalfItsLength) {
  MeshObject mo = make(grid_with_row(5, 1, 0, wavy_row(6)), th::grid_row(5, 0, 0, 5), transformed_mat());
  size_curves();
  ASSERT_EQ(start_curves(mo), 1);
  const std::vector<int>& path = 网传G.blocks[0].path_rows[0];
  ASSERT_EQ(path.size(), 6u);
  const Mat m = transformed_mat();
  const std::vector<Co> want =
      chord_face(to_world(m, mo.mesh.co(path[0])), to_world(m, mo.mesh.co(path[3])), to_world(m, mo.mesh.co(path[5])));
  for (int i = 0; i < 4; ++i) expect_co(画厶囗G.entries[0][std::size_t(i)], want[std::size_t(i)], 1e-4f);
}

// ---- Flattening onto the path plane ------------------------------------------------------------

struct CurveFlattenCase {
  const char* name;
  int paths;
  int plane_mode;
  int auto_axis;
  bool axis;  // the normal became the Y axis first
};

void PrintTo(const CurveFlattenCase& c, std::ostream* os) { *os << c.name; }

class CurveFlatten : public CurveTest, public ::testing::WithParamInterface<CurveFlattenCase> {};

// Plane mode -1 flattens a path onto its plane, two paths are flattened
// always (with autoAxis onto the nearest axis plane, which moves the middle
// and the last vertex, lifted off the rows' plane, too): the vertices, the
// curve's samples and nodes and the face then lie in that plane. Rows
// tilted off XZ, vertex 1 off its plane.
TEST_P(CurveFlatten, PathCurveAndFaceLieInThePlane) {
  const CurveFlattenCase& c = GetParam();
  MeshObject mo = make(tilted_rows_desc(c.paths, c.axis ? 0.3f : 0.0f), th::grid_row(6, 0, 0, 6), moved_mat());
  for (int j = 2; j < 2 * c.paths; j += 2) th::select_chain(mo.mesh, th::grid_row(6, j, 0, 6));
  const std::vector<Co> before = vertex_positions(mo);
  size_curves();
  ASSERT_EQ(start_curves(mo, 1, c.plane_mode, c.auto_axis), 1);
  ASSERT_EQ(网传G.i路径数, c.paths);
  for (int k = 0; k < c.paths; ++k) {
    SCOPED_TRACE("path " + std::to_string(k));
    const std::vector<int>& path = 网传G.blocks[k].path_rows[0];
    ASSERT_EQ(path.size(), 7u);
    const D3 f = d3(before[std::size_t(path[0])]), mid = d3(before[std::size_t(path[3])]),
             l = d3(before[std::size_t(path[6])]);
    D3 n{0, 1, 0};
    if (!c.axis) {
      n = dcross(f - mid, mid - l);
      n = n * (1.0 / dlen(n));
    }
    const float* got = 网传G.blocks[k].plane_normal;
    EXPECT_NEAR(std::fabs(ddot(D3{got[0], got[1], got[2]}, n)), 1.0, 1e-5) << "the plane normal";
    EXPECT_EQ(mo.mesh.co(path[0]), before[std::size_t(path[0])]) << "the first vertex stays";
    double off = 0.0;
    for (int v : path) off = std::fmax(off, std::fabs(ddot(d3(before[std::size_t(v)]) - f, n)));
    EXPECT_GT(off, 0.1) << "no vertex was off the plane";
    for (int v : path) EXPECT_NEAR(ddot(d3(mo.mesh.co(v)) - f, n), 0.0, 1e-5) << "vertex " << v;

    // World space: the matrix only moves.
    const D3 fw = d3(to_world(moved_mat(), before[std::size_t(path[0])]));
    const 卍贝兹2次& curve = overlay_curve(k);
    ASSERT_GT(curve.samples.size(), 7u);
    for (const 卍Vector& s : curve.samples) EXPECT_NEAR(ddot(d3v(s) - fw, n), 0.0, 1e-4) << "a sample";
    for (const D3& p : node_positions(curve)) EXPECT_NEAR(ddot(p - fw, n), 0.0, 1e-4) << "a node";
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(ddot(d3v(画厶囗G.entries[std::size_t(k)][std::size_t(i)]) - fw, n), 0.0, 1e-4) << "face corner " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveFlatten,
                         ::testing::Values(CurveFlattenCase{"OnePathPlaneMode", 1, -1, 0, false},
                                           CurveFlattenCase{"TwoPaths", 2, 0, 0, false},
                                           CurveFlattenCase{"TwoPathsAutoAxis", 2, 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curve_tool_test
