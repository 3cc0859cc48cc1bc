// The bridge weld through its export: the pairing by order and by nearest
// distance, the reversals, the three target modes, rows of different
// lengths, the report when fewer than two chains are selected, shape keys
// (also shorter than the mesh), and that nothing but the paired vertices'
// positions is written.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/host/curve_builder.h"
#include "tests/mesh/path_fixture.h"
#include "tests/support/capture.h"
#include "tools/焊接/bridge_weld.h"
#include "tools/焊接/exports.h"

namespace weld_test {
namespace {

using path_test::reset_path_state;
using test_support::ConsoleCapture;
using test_support::MessageBoxLog;
using th::Co;
namespace L = th::layout;

// Positions are copied or averaged from small binary fractions: exact.
constexpr float kTol = 0.0f;

// k points (x0 + i, y, z), i = 0 .. k - 1.
std::vector<Co> line(int k, float y, float x0 = 0.0f, float z = 0.0f) {
  std::vector<Co> points;
  for (int i = 0; i < k; ++i) points.push_back({x0 + static_cast<float>(i), y, z});
  return points;
}

// Two separate chains of loose edges, the first row's vertices first, all
// selected; an optional unselected chain after them.
struct Rows {
  std::vector<Co> first;
  std::vector<Co> second;
  std::vector<Co> unselected = {};
};

th::MeshDesc rows_desc(const Rows& r) {
  th::MeshDesc d = th::join_desc(th::chain_desc(r.first), th::chain_desc(r.second));
  if (!r.unselected.empty()) d = th::join_desc(d, th::chain_desc(r.unselected));
  return d;
}

std::vector<int> iota(int from, int count) {
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(from + i);
  return v;
}

class Weld : public ::testing::Test {
 protected:
  void SetUp() override { reset_path_state(); }
  void TearDown() override { reset_path_state(); }

  th::MeshRecs make(const Rows& r, short shapenr = 0) {
    mesh_ = th::make_mesh(host_, "Bridge", rows_desc(r));
    th::select_chain(mesh_, iota(0, static_cast<int>(r.first.size())));
    th::select_chain(mesh_, iota(static_cast<int>(r.first.size()), static_cast<int>(r.second.size())));
    ob_ = th::make_mesh_object(host_, "Bridge", mesh_, shapenr);
    return mesh_;
  }
  Object* object() const { return ob_.as<Object>(); }

  std::vector<Co> mvert_positions() const {
    std::vector<Co> out;
    for (int i = 0; i < mesh_.totvert; ++i) out.push_back(mesh_.co(i));
    return out;
  }
  std::vector<Co> key_positions(int block) const {
    std::vector<Co> out;
    const int n = mesh_.key_blocks[static_cast<std::size_t>(block)].get<int>(L::kKeyBlock_totelem);
    for (int i = 0; i < n; ++i) out.push_back(mesh_.key_co(block, i));
    return out;
  }

  th::Host host_;
  th::MeshRecs mesh_;
  th::Rec ob_;
};

void expect_positions(const std::vector<Co>& got, const std::vector<Co>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("vertex " + std::to_string(i));
    EXPECT_NEAR(got[i][0], want[i][0], kTol);
    EXPECT_NEAR(got[i][1], want[i][1], kTol);
    EXPECT_NEAR(got[i][2], want[i][2], kTol);
  }
}

// The separate-chain collector lists a straight chain of loose edges from
// its far end: the first row is vertices F-1 .. 0, the second F+S-1 .. F.
// The expectations of the table below rest on that order.
TEST_F(Weld, RowsAreTheChainsFromTheirFarEnds) {
  make({line(3, 0), line(4, 2)});
  Δ桥焊接(object(), 1, 0, 0, 7);
  ASSERT_EQ(网传G.i路径数, 2);
  EXPECT_EQ(网传G.blocks[0].path_rows.at(0), (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(网传G.blocks[1].path_rows.at(0), (std::vector<int>{6, 5, 4, 3}));
}

// [SECTION] The pairing table

struct WeldCase {
  const char* name;
  Rows rows;
  int by_order = 1;
  int reverse_both = 0;
  int reverse_second = 0;
  int mode = 1;
  std::vector<Co> want;  // every vertex after the call: first row, then second
};
void PrintTo(const WeldCase& c, std::ostream* os) { *os << c.name; }

class WeldPairs : public Weld, public ::testing::WithParamInterface<WeldCase> {};

TEST_P(WeldPairs, MovesThePairs) {
  const WeldCase& c = GetParam();
  make(c.rows);
  MessageBoxLog boxes;
  Δ桥焊接(object(), c.by_order, c.reverse_both, c.reverse_second, c.mode);
  expect_positions(mvert_positions(), c.want);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(mesh_.guards_intact());
}

// First row a_k = (k, 0, 0), second row b_k = (k, 2, 0) unless said otherwise;
// in the rows both run from their last vertex to their first.
const WeldCase kWeldCases[] = {
    {"ByOrderMidpoint", {line(3, 0), line(3, 2)}, 1, 0, 0, 1,
     {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}}},
    {"ByOrderToFirst", {line(3, 0), line(3, 2)}, 1, 0, 0, 0,
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
    {"ByOrderToSecond", {line(3, 0), line(3, 2)}, 1, 0, 0, 2,
     {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
    // a_k pairs with b_(2-k).
    {"ReverseSecond", {line(3, 0), line(3, 2)}, 1, 0, 1, 2,
     {{2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
    // Only the low byte of a flag counts: no reversal.
    {"FlagsUseTheLowByte", {line(3, 0), line(3, 2)}, 1, 0x200, 0x100, 2,
     {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
    // Rows of 5 and 3 from their last vertices: a4-b2, a3-b1, a2-b0.
    {"FirstRowLonger", {line(5, 0), line(3, 2)}, 1, 0, 0, 2,
     {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
    // Reversed, both rows start at their first vertices: a0-b0, a1-b1,
    // a2-b2; reverse second is not looked at.
    {"ReverseBothIgnoresReverseSecond", {line(5, 0), line(3, 2)}, 1, 1, 1, 2,
     {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, 0, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
    // Rows of 3 and 5: b4-a2, b3-a1, b2-a0; b1 and b0 stay.
    {"SecondRowLonger", {line(3, 0), line(5, 2)}, 1, 0, 0, 0,
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 2, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
    {"OtherModeMovesNothing", {line(3, 0), line(3, 2)}, 1, 0, 0, 3,
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
    {"NegativeModeMovesNothing", {line(3, 0), line(3, 2)}, 0, 0, 0, -1,
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
    // By nearest (by order 0x100 has a zero low byte): the second row lies
    // shuffled along x, and each a_k finds the vertex at x = k.
    {"NearestPairsByDistance", {line(4, 0), {{3, 2, 0}, {1, 2, 0}, {0, 2, 0}, {2, 2, 0}}}, 0x100, 0, 0, 1,
     {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {3, 1, 0}, {1, 1, 0}, {0, 1, 0}, {2, 1, 0}}},
    // Greedy in first-row order: a4 takes b2, a3 b1, a2 b0; a1 and a0 find
    // no candidate left.
    {"NearestGreedyInFirstRowOrder", {line(5, 0), line(3, 2)}, 0, 0, 0, 2,
     {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
    // First row [v1 (0,0,0), v0 (10,0,0)], candidates [v4, v3, v2]. v1 takes
    // v4, whose place the last candidate v2 fills: [v2, v3]. v2 and v3 are
    // both 3 from v0; v2, now the earlier, wins.
    {"NearestTieTakesTheEarlierCandidate", {{{10, 0, 0}, {0, 0, 0}}, {{10, -3, 0}, {10, 3, 0}, {0, 1, 0}}}, 0, 0, 0,
     2, {{10, -3, 0}, {0, 1, 0}, {10, -3, 0}, {10, 3, 0}, {0, 1, 0}}},
    // Reversal changes the greedy order: a0 first takes b0.
    {"NearestReverseBoth", {line(5, 0), line(3, 2)}, 0, 1, 0, 2,
     {{0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, 0, 0}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}}},
    // No candidate within the search distance: nothing is paired.
    {"NearestBeyondTheSearchDistance", {line(2, 0), line(2, 0, 2.0e6f)}, 0, 0, 0, 1,
     {{0, 0, 0}, {1, 0, 0}, {2.0e6f, 0, 0}, {2.0e6f + 1, 0, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Weld, WeldPairs, ::testing::ValuesIn(kWeldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// [SECTION] What the weld writes

// Records filled with a sentinel byte: only MVert.co of the paired vertices
// changes; the third, unselected chain, the flags, the edges, the Mesh and
// the Object keep every byte.
TEST_F(Weld, WritesOnlyThePairedPositions) {
  host_.set_fill(std::byte{0xAB});
  make({line(3, 0), line(3, 2), line(2, 5)});
  const std::vector<std::byte> mvert = mesh_.mvert.snapshot(), medge = mesh_.medge.snapshot();
  const std::vector<std::byte> me = mesh_.mesh.snapshot(), ob = ob_.snapshot();

  Δ桥焊接(object(), 1, 0, 0, 1);

  expect_positions(mvert_positions(), {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 5, 0},
                                       {1, 5, 0}});
  // co of vertices 0-5 only.
  EXPECT_TRUE(mesh_.mvert.unchanged_except(mvert, {{0, 6 * L::kMVertSize}}));
  EXPECT_TRUE(th::elements_unchanged_except(mesh_.mvert, mvert, L::kMVertSize, {{L::kMVert_co, 12}}));
  EXPECT_TRUE(mesh_.medge.unchanged_except(medge));
  EXPECT_TRUE(mesh_.mesh.unchanged_except(me));
  EXPECT_TRUE(ob_.unchanged_except(ob));
  EXPECT_TRUE(mesh_.guards_intact());
}

TEST_F(Weld, ThirdChainStaysOut) {
  th::MeshRecs m = make({line(2, 0), line(2, 2), line(2, 4)});
  th::select_chain(m, {4, 5});
  Δ桥焊接(object(), 1, 0, 0, 1);
  expect_positions(mvert_positions(), {{0, 1, 0}, {1, 1, 0}, {0, 1, 0}, {1, 1, 0}, {0, 4, 0}, {1, 4, 0}});
}

// With an active shape key the positions are read from and written to its
// data; MVert.co and the other key blocks stay.
TEST_F(Weld, ShapeKeyTakesThePositions) {
  make({line(2, 0), line(2, 2)}, 2);
  const std::vector<Co> basis = mvert_positions();
  th::add_shape_key(host_, mesh_, basis);
  th::add_shape_key(host_, mesh_, {{0, 0, 1}, {1, 0, 1}, {0, 4, 1}, {1, 4, 1}});
  const std::vector<Co> before = mvert_positions();

  Δ桥焊接(object(), 1, 0, 0, 1);

  expect_positions(key_positions(1), {{0, 2, 1}, {1, 2, 1}, {0, 2, 1}, {1, 2, 1}});
  expect_positions(key_positions(0), basis);
  expect_positions(mvert_positions(), before);
  EXPECT_TRUE(mesh_.guards_intact());
}

// A key block shorter than the mesh: the vertices past it are read and
// moved at MVert.co, never past the key's data.
TEST_F(Weld, ShortShapeKeyMovesTheOtherVerticesInTheMesh) {
  make({line(2, 0), line(2, 2)}, 2);
  th::add_shape_key(host_, mesh_, mvert_positions());
  th::add_shape_key(host_, mesh_, {{0, 0, 1}, {1, 0, 1}, {0, 4, 1}});

  Δ桥焊接(object(), 1, 0, 0, 1);

  // Pairs: (1, 3) and (0, 2); vertex 3 reads MVert.co (1, 2, 0).
  expect_positions(key_positions(1), {{0, 2, 1}, {1, 1, 0.5f}, {0, 2, 1}});
  expect_positions(mvert_positions(), {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {1, 1, 0.5f}});
  EXPECT_TRUE(mesh_.guards_intact());
}

// A vertex listed twice in the second row is taken once and then stays a
// candidate, so it pairs with every later first-row vertex: more pairs
// than the second row has entries, each with its partner.
TEST(WeldPairRows, VertexListedTwiceStaysAvailable) {
  const std::vector<卍Vector> positions = {vec_from_float3(0, 0, 0), vec_from_float3(1, 0, 0),
                                           vec_from_float3(2, 0, 0), vec_from_float3(1, 2, 0)};
  std::vector<int> second_row = {3, 3};
  std::vector<卍Vector> results;
  weld_pair_rows(positions, false, weld_to_second, {0, 1, 2}, second_row, results);
  EXPECT_EQ(second_row, (std::vector<int>{3, 3, 3}));
  ASSERT_EQ(results.size(), 3u);
  for (const 卍Vector& r : results) {
    EXPECT_EQ(r.x, 1.0f);
    EXPECT_EQ(r.y, 2.0f);
  }
}

// By nearest the second row becomes the partners, -1 past the pairs.
TEST(WeldPairRows, SecondRowBecomesThePartners) {
  const std::vector<卍Vector> positions = {vec_from_float3(0, 0, 0), vec_from_float3(5, 0, 0),
                                           vec_from_float3(5, 1, 0), vec_from_float3(0, 1, 0),
                                           vec_from_float3(9, 9, 0)};
  std::vector<int> second_row = {2, 3, 4};
  std::vector<卍Vector> results;
  weld_pair_rows(positions, false, weld_to_first, {0, 1}, second_row, results);
  EXPECT_EQ(second_row, (std::vector<int>{3, 2, -1}));
  EXPECT_EQ(results.size(), 2u);
}

// [SECTION] Too few chains

constexpr const char* kReportText =
    "★!!!出错:网传G.网边Γ.V首网点排_.size()!=2\n  名 : ◆ · 条件 : true  \n   在第: 30  行  \n  函数 : Δ桥焊接 \n 文件 : "
    "焊接";

TEST_F(Weld, SingleChainIsReportedAndNothingMoves) {
  th::MeshRecs m = make({line(3, 0), line(3, 2)});
  th::clear_selection(m);
  th::select_chain(m, {0, 1, 2});
  const std::vector<std::byte> mvert = m.mvert.snapshot();

  MessageBoxLog boxes;
  ConsoleCapture capture;
  Δ桥焊接(object(), 1, 0, 0, 1);
  const std::string printed = capture.out();

  EXPECT_NE(printed.find("卍网点传递.Print:\n"), std::string::npos) << printed;
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "assertion failure");
  EXPECT_EQ(boxes.boxes()[0].text, kReportText);
  EXPECT_TRUE(m.mvert.unchanged_except(mvert));
}

// Nothing selected: the collector's own report, then the weld's.
TEST_F(Weld, NoSelectionIsReportedTwice) {
  th::MeshRecs m = make({line(3, 0), line(3, 2)});
  th::clear_selection(m);
  const std::vector<std::byte> mvert = m.mvert.snapshot();
  MessageBoxLog boxes;
  Δ桥焊接(object(), 0, 0, 0, 1);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].text, kReportText);
  EXPECT_TRUE(m.mvert.unchanged_except(mvert));
}

// A chain of one vertex ends the collection before it: too few chains.
TEST_F(Weld, SingleVertexFirstIsTooFewChains) {
  th::MeshRecs m = make({line(1, 0), line(3, 2)});
  const std::vector<std::byte> mvert = m.mvert.snapshot();
  MessageBoxLog boxes;
  Δ桥焊接(object(), 1, 0, 0, 1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, kReportText);
  EXPECT_TRUE(m.mvert.unchanged_except(mvert));
}

// Objects without mesh data, or of another type, have no chains.
TEST_F(Weld, ObjectWithoutMeshIsReported) {
  th::Rec empty_mesh_ob = th::make_mesh_object(host_, "NoData", th::Rec{});
  th::CurveRecs cu = th::make_curve(host_, "Curve", {th::poly_spline({1, 1, 1})});
  th::Rec curve_ob = th::make_curve_object(host_, "Curve", cu.curve);
  for (const th::Rec& ob : {empty_mesh_ob, curve_ob}) {
    MessageBoxLog boxes;
    ConsoleCapture capture;
    Δ桥焊接(ob.as<Object>(), 1, 0, 0, 1);
    EXPECT_NE(capture.out().find("卍网点传递.Print:\n"), std::string::npos);
    ASSERT_FALSE(boxes.boxes().empty());
    EXPECT_EQ(boxes.boxes().back().text, kReportText);
  }
  EXPECT_EQ(cu.co(0, 2), (Co{2, 0, 0}));
}

}  // namespace
}  // namespace weld_test
