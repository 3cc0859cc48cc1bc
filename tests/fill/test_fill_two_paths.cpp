// The fill with nothing to fill (no path, one path, separate chains, an
// unknown block argument), and with two paths: the sweep of path 1 along
// path 0, the extrusions along an object-space plane normal of any length,
// the hand-over of a path of one edge, and rows with unreached or foreign
// entries.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>

#include "tests/fill/fill_fixture.h"

namespace fill_test {
namespace {

// An L of two paths on the grid: path 0 along the row y = 2 from x = 2 +
// arm_x down to the corner (2, 2), path 1 up the column x = 2 to y = 2 +
// arm_y.
Ints l_chain(int arm_x, int arm_y) { return th::grid_l(kNx, 2, 2, arm_x, arm_y); }

// The apply's moves for an L: path 0 bent up in z, path 1 tilted up in z;
// the corner (2, 2, 0) stays.
Co bend_l(const Co& p) {
  const float dx = p[0] - 2.0f, dy = p[1] - 2.0f;
  return {p[0], p[1], p[2] + 0.125f * dx * dx + 0.5f * dy};
}

class TwoPaths : public FillTest {
 protected:
  // Collects the L, checks the paths' lengths, and bends them.
  void make_l(int arm_x, int arm_y, Dest dest = Dest::mvert) {
    make(l_chain(arm_x, arm_y), dest);
    ASSERT_EQ(collect(), 2);
    // The collector's direction follows the chain; take the one that starts
    // at the row's free end.
    if (row(0, 0)[0] != th::grid_vertex(kNx, 2 + arm_x, 2)) {
      ASSERT_EQ(collect(true), 2);
    }
    ASSERT_EQ(row(0, 0)[0], th::grid_vertex(kNx, 2 + arm_x, 2));
    ASSERT_EQ(size(0), arm_x + 1);
    ASSERT_EQ(size(1), arm_y + 1);
    ASSERT_EQ(row(0, 0).back(), th::grid_vertex(kNx, 2, 2));
    move_paths([](int, const Co& p) { return bend_l(p); });
  }
  void set_normal(int k, const Co& n) {
    for (int a = 0; a < 3; ++a) 网传G.blocks[k].plane_normal[a] = n[static_cast<std::size_t>(a)];
  }
};

// [SECTION] Nothing to fill

struct NothingCase {
  const char* name;
  Ints chain;
  bool separate;  // collected as separate chains (no rows)
  int paths;
  int block;
};
void PrintTo(const NothingCase& c, std::ostream* os) { *os << c.name; }

class NothingWritten : public FillTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingWritten, PositionsStay) {
  const NothingCase& c = GetParam();
  make(c.chain);
  if (!c.chain.empty()) {
    const int n = c.separate ? i集一一选线(ob(), &网传G, 0, false) : collect();
    ASSERT_EQ(n, c.paths);
    move_paths([](int, const Co& p) { return affine(p); });
  }
  const Snapshot before = snapshot();
  fill(c.block);
  expect_only_changed(before, {});
}

Ints three_chains() {
  return concat(concat(th::grid_row(kNx, 1, 1, 5), th::grid_row(kNx, 3, 1, 5)), th::grid_row(kNx, 5, 1, 5));
}

INSTANTIATE_TEST_SUITE_P(
    Fill, NothingWritten,
    ::testing::Values(NothingCase{"NoPath", {}, false, 0, -1},
                      NothingCase{"OnePath", th::grid_row(kNx, 2, 1, 6), false, 1, -1},
                      NothingCase{"OnePathBlock0", th::grid_row(kNx, 2, 1, 6), false, 1, 0},
                      NothingCase{"SeparateTwoSweep", concat(th::grid_row(kNx, 1, 1, 5), th::grid_row(kNx, 4, 1, 5)),
                                  true, 2, -1},
                      NothingCase{"SeparateTwoExtrude", concat(th::grid_row(kNx, 1, 1, 5), th::grid_row(kNx, 4, 1, 5)),
                                  true, 2, 0},
                      NothingCase{"SeparateThree", three_chains(), true, 3, -1},
                      NothingCase{"SeparateFour", concat(three_chains(), th::grid_row(kNx, 7, 1, 5)), true, 4, 1},
                      NothingCase{"TwoPathsBlock2", l_chain(3, 4), false, 2, 2},
                      NothingCase{"TwoPathsBlock3", l_chain(3, 4), false, 2, 3},
                      NothingCase{"TwoPathsBlockMinus2", l_chain(3, 4), false, 2, -2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FillTest, NoObjectOrMeshDataWritesNothing) {
  make(l_chain(3, 4));
  ASSERT_EQ(collect(), 2);
  const Snapshot before = snapshot();
  const int c = size(1), block_arg = -1;
  apply_block_to_mesh(nullptr, &c, nullptr, &block_arg);
  const th::Rec empty = th::make_mesh_object(host_, "Empty", th::Rec{});
  apply_block_to_mesh(empty.as<Object>(), &c, nullptr, &block_arg);
  expect_only_changed(before, {});
}

// [SECTION] Sweep

class Sweep : public TwoPaths, public ::testing::WithParamInterface<Dest> {};

TEST_P(Sweep, RowsAreAPath1MovedAlongPath0) {
  make_l(3, 4, GetParam());
  const Snapshot before = snapshot();
  fill(-1);
  // Row r: path 1 moved by P0[last - r] - P0[last]; its entry on path 0 stays.
  std::set<int> changed;
  const int m0 = size(0) - 1;
  for (int r = 1; r <= m0; ++r) {
    const Co shift = sub(path_co(0, m0 - r), path_co(0, m0));
    EXPECT_EQ(row(1, r)[0], row(0, 0)[static_cast<std::size_t>(m0 - r)]);
    for (int i = 1; i < size(1); ++i) {
      const int v = row(1, r)[static_cast<std::size_t>(i)];
      if (GetParam() == Dest::short_key && v >= kShortKeyCount) continue;  // nowhere to write
      changed.insert(v);
      expect_near(at(v), add(path_co(1, i), shift), "row " + std::to_string(r) + " entry " + std::to_string(i));
    }
  }
  expect_only_changed(before, changed);
}

INSTANTIATE_TEST_SUITE_P(Fill, Sweep, ::testing::Values(Dest::mvert, Dest::key, Dest::short_key, Dest::inactive_key),
                         [](const auto& info) { return std::string(dest_name(info.param)); });

// [SECTION] Extrusions

struct ExtrusionCase {
  const char* name;
  int arm_x, arm_y;  // |P0| = arm_x + 1, |P1| = arm_y + 1
  int block;
  Co n0, n1;       // plane normals, object space
  int extruded;    // the path whose rows are written
  Co step;         // how far each row moves on from the one before
};
void PrintTo(const ExtrusionCase& c, std::ostream* os) { *os << c.name; }

// With bend_l, P1[last] - P0[last] = (0, arm_y, arm_y / 2) and
// P0[0] - P1[0] = (arm_x, 0, arm_x^2 / 8).
const ExtrusionCase kExtrusions[] = {
    // Path 0 rises by 1 in y per row: the flat L's own grid, in y.
    {"Path0UnitNormal", 3, 4, 0, {0, 1, 0}, {1, 0, 0}, 0, {0, 1, 0}},
    // A normal of length 3 gives the same part of the offset.
    {"Path0LongNormal", 3, 4, 0, {0, 3, 0}, {1, 0, 0}, 0, {0, 1, 0}},
    // Along z the offset's part is 2, over |P1| - 1 = 4 rows.
    {"Path0NormalInZ", 3, 4, 0, {0, 0, 2}, {1, 0, 0}, 0, {0, 0, 0.5f}},
    // A path without normal gives copies of the path in place.
    {"Path0ZeroNormal", 3, 4, 0, {0, 0, 0}, {1, 0, 0}, 0, {0, 0, 0}},
    {"Path1UnitNormal", 3, 4, 1, {0, 1, 0}, {1, 0, 0}, 1, {1, 0, 0}},
    // (3, 0, 1.125) along -z: 1.125 over |P0| - 1 = 3 rows.
    {"Path1ShortNormalInZ", 3, 4, 1, {0, 1, 0}, {0, 0, -0.25f}, 1, {0, 0, 0.375f}},
    // A path of one edge hands the extrusion over to the other path.
    {"Block0Path0OfTwoPoints", 1, 4, 0, {0, 1, 0}, {1, 0, 0}, 1, {1, 0, 0}},
    {"Block1Path1OfTwoPoints", 3, 1, 1, {0, 1, 0}, {1, 0, 0}, 0, {0, 1, 0}},
    {"Block0BothOfTwoPoints", 1, 1, 0, {0, 1, 0}, {1, 0, 0}, 0, {0, 1, 0}},
    {"Block1BothOfTwoPoints", 1, 1, 1, {0, 1, 0}, {1, 0, 0}, 0, {0, 1, 0}},
};

class Extrusion : public TwoPaths, public ::testing::WithParamInterface<ExtrusionCase> {};

TEST_P(Extrusion, RowsAreThePathStackedAlongItsNormal) {
  const ExtrusionCase& c = GetParam();
  make_l(c.arm_x, c.arm_y);
  set_normal(0, c.n0);
  set_normal(1, c.n1);
  const Snapshot before = snapshot();
  fill(c.block);
  // Rows 1 to c - 1 beside path 0, or 1 to |P0| - 1 beside path 1; every
  // entry, also the one that lies on the other path.
  const int k = c.extruded;
  const int last_row = k == 0 ? size(1) - 1 : size(0) - 1;
  ASSERT_EQ(static_cast<int>(block(k).path_rows.size()), last_row + 1);
  for (int r = 1; r <= last_row; ++r) {
    for (int i = 0; i < size(k); ++i) {
      expect_near(at(row(k, r)[static_cast<std::size_t>(i)]),
                  add(path_co(k, i), scaled(c.step, static_cast<float>(r))),
                  "row " + std::to_string(r) + " entry " + std::to_string(i));
    }
  }
  expect_only_changed(before, row_vertices(k));
}

INSTANTIATE_TEST_SUITE_P(Fill, Extrusion, ::testing::ValuesIn(kExtrusions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoPaths, ExtrusionWithCollectedNormalsKeepsTheFlatGrid) {
  // The collector's normals of a flat L lie in its plane, across each path:
  // path 0 extruded to the end of path 1 gives the grid back.
  make(l_chain(3, 4));
  ASSERT_EQ(collect(), 2);
  path_set_compute_normals(网传G);
  const Snapshot before = snapshot();
  fill(0);
  for (int v : row_vertices(0)) expect_near(at(v), before.at[static_cast<std::size_t>(v)], std::to_string(v));
}

// [SECTION] Rows the walk did not fill

TEST_F(TwoPaths, UnreachedAndForeignRowEntriesAreSkipped) {
  make_l(3, 4);
  // Row entries no walk reached, or naming no vertex of the mesh.
  std::vector<std::vector<int>>& rows = 网传G.blocks[1].path_rows;
  ASSERT_EQ(rows.size(), 4u);
  rows[1][1] = path_row_unreached;
  rows[2][2] = mesh_.totvert;
  rows[3][1] = -7;
  rows[3][3] = INT_MAX;
  // A short row stops the rule at its last entry.
  rows[2].resize(4);
  const Snapshot before = snapshot();
  fill(-1);
  std::set<int> changed;
  for (int r = 1; r <= 3; ++r) {
    for (std::size_t i = 1; i < rows[static_cast<std::size_t>(r)].size(); ++i) {
      const int v = rows[static_cast<std::size_t>(r)][i];
      if (v < 0 || v >= mesh_.totvert) continue;
      changed.insert(v);
      const Co shift = sub(path_co(0, 3 - r), path_co(0, 3));
      expect_near(at(v), add(path_co(1, static_cast<int>(i)), shift), "row " + std::to_string(r));
    }
  }
  EXPECT_EQ(changed.size(), 3u + 2u + 2u);
  expect_only_changed(before, changed);
}

// Row entries just off the mesh, with the positions' array laid out between
// guard cells: neither the cells before it nor those after it are written.
class GuardedPositions : public TwoPaths, public ::testing::WithParamInterface<Dest> {
 protected:
  static constexpr std::size_t kGuard = 256;

  // The array rec (owned by record at offset field) moved between two
  // guards of kGuard bytes.
  th::Rec move_between_guards(th::Rec& rec, const th::Rec& record, std::size_t field) {
    th::Rec block = host_.alloc(kGuard + rec.size + kGuard, th::kGuardByte);
    std::memcpy(block.p + kGuard, rec.p, rec.size);
    rec = th::Rec{block.p + kGuard, rec.size};
    record.set_ptr(field, rec);
    return block;
  }
  static bool guards_hold(const th::Rec& block) {
    return block.bytes_are(0, kGuard, th::kGuardByte) && block.bytes_are(block.size - kGuard, kGuard, th::kGuardByte);
  }
};

TEST_P(GuardedPositions, RowEntriesOffTheMeshWriteNothingBesideIt) {
  make(l_chain(3, 4), GetParam());
  const th::Rec block = GetParam() == Dest::mvert
                            ? move_between_guards(mesh_.mvert, mesh_.mesh, L::kMesh_mvert)
                            : move_between_guards(mesh_.key_data[1], mesh_.key_blocks[1], L::kKeyBlock_data);
  ASSERT_EQ(collect(), 2);
  move_paths([](int, const Co& p) { return bend_l(p); });
  std::vector<std::vector<int>>& rows = 网传G.blocks[1].path_rows;
  ASSERT_GE(rows.size(), 3u);
  const int count = mesh_.totvert;
  rows[1][1] = path_row_unreached;
  rows[1][2] = -2;
  rows[2][1] = count;
  rows[2][2] = count + 1;
  const Snapshot before = snapshot();
  fill(-1);
  EXPECT_TRUE(guards_hold(block)) << "a guard beside the positions was written";
  std::set<int> changed = row_vertices(1);
  EXPECT_EQ(changed.erase(-2) + changed.erase(count) + changed.erase(count + 1), 3u);
  expect_only_changed(before, changed);
}

INSTANTIATE_TEST_SUITE_P(Fill, GuardedPositions, ::testing::Values(Dest::mvert, Dest::key),
                         [](const auto& info) { return std::string(dest_name(info.param)); });

TEST_F(TwoPaths, RulesStopAtTheLastRowTheBlockHolds) {
  for (int block_arg : {-1, 0}) {
    SCOPED_TRACE(block_arg);
    reset_path_state();
    make_l(3, 4);
    set_normal(0, {0, 1, 0});
    const int k = block_arg == -1 ? 1 : 0;
    网传G.blocks[k].path_rows.resize(3);
    const Snapshot before = snapshot();
    fill(block_arg);
    expect_only_changed(before, row_vertices(k));
    for (std::size_t i = 1; i < row(k, 2).size(); ++i) {
      EXPECT_NE(at(row(k, 2)[i]), before.at[static_cast<std::size_t>(row(k, 2)[i])]) << i;
    }
  }
}

TEST_F(FillTest, RowsOffTheMeshMoveNoVertexOutsideThem) {
  // An L along the outside of a band of quads one wide: past the band the
  // collector finds no vertex and marks the row positions. Vertex 0, the
  // L's corner, must keep the place the apply gave it.
  th::MeshDesc band = th::grid_desc(6, 6);
  std::erase_if(band.polys, [](const Ints& q) { return q[0] % 7 != 0 && q[0] / 7 != 0; });
  for (int block_arg : {-1, 0, 1}) {
    SCOPED_TRACE(block_arg);
    reset_path_state();
    make(band, concat(th::grid_column(6, 0, 6, 1), th::grid_row(6, 0, 0, 6)), Dest::mvert);
    ASSERT_EQ(collect(), 2);
    path_set_compute_normals(网传G);
    move_paths([](int, const Co& p) { return Co{p[0], p[1], p[2] + 0.25f * p[0] * p[1] + 0.5f}; });
    const Snapshot before = snapshot();
    fill(block_arg);
    std::set<int> rows = row_vertices(0);
    rows.merge(row_vertices(1));
    EXPECT_EQ(rows.count(0), 0u);
    expect_only_changed(before, rows);
  }
}

// [SECTION] Positions beyond single precision

class SweepPastTheRange : public TwoPaths, public ::testing::WithParamInterface<Dest> {};

// Path 0's two points at its free end lie at z = 3e38 (P0[0]) and -3e38
// (P0[1]): rows 1 to 3 of the sweep are finite, row 4 steps on by 6e38
// and is not. No row is written, the finite ones neither.
TEST_P(SweepPastTheRange, WritesNoRow) {
  make_l(4, 4, GetParam());
  move_paths([this](int v, const Co& p) {
    if (v == row(0, 0)[0]) return Co{p[0], p[1], 3e38f};
    if (v == row(0, 0)[1]) return Co{p[0], p[1], -3e38f};
    return p;
  });
  const Snapshot before = snapshot();
  fill(-1);
  expect_only_changed(before, {});
}

INSTANTIATE_TEST_SUITE_P(Fill, SweepPastTheRange, ::testing::Values(Dest::mvert, Dest::key),
                         [](const auto& info) { return std::string(dest_name(info.param)); });

}  // namespace
}  // namespace fill_test
