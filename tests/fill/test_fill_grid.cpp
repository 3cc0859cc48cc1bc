// The fill with three and four paths on grid patches: straight paths keep
// the (mapped) grid, path 1's bend is carried across, with four paths
// blended into path 3's so that the last row meets path 3; the block
// argument plays no part; opposite sides too short for the grid; counts
// past path 1; shape keys; and the object's world matrix plays no part.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "tests/fill/fill_fixture.h"
#include "tests/support/capture.h"

namespace fill_test {
namespace {

using test_support::ConsoleCapture;

// A U of three paths of four points: path 0 down the column x = 5 from
// y = 5, path 1 along y = 2 to x = 2, path 2 up the column x = 2 to
// y = 2 + left; the top (y = 5) open.
Ints u_chain(int left = 3) {
  return concat(concat(th::grid_column(kNx, 5, 5, 2), th::grid_row(kNx, 2, 4, 2)), th::grid_column(kNx, 2, 3, 2 + left));
}
// The boundary of the 4 by 4 quads from (2, 2): four paths of five points.
Ints patch_chain() { return th::grid_patch_boundary(kNx, 2, 2, 4); }

// Displacements of the inner points of a path of five (or four) points.
Co bend1(int i) { return {0.0f, 0.25f * static_cast<float>(i % 2), 0.5f * static_cast<float>(i)}; }
Co bend3(int i) { return {0.125f * static_cast<float>(i), 0.0f, -0.25f * static_cast<float>(i * i)}; }

class Grid : public FillTest {
 protected:
  // Index of v in path k, or -1.
  int index_in_path(int k, int v) const {
    const Ints& p = row(k, 0);
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (p[i] == v) return static_cast<int>(i);
    }
    return -1;
  }
  // The affine map on every path vertex, plus bend1 on the inner points of
  // path 1 and bend3 on those of path 3 when asked.
  void move(bool bent) {
    move_paths([this, bent](int v, const Co& p) {
      Co q = affine(p);
      if (!bent) return q;
      const int i1 = index_in_path(1, v);
      if (i1 > 0 && i1 < size(1) - 1) q = add(q, bend1(i1));
      if (网传G.i路径数 == 4) {
        const int i3 = index_in_path(3, v);
        if (i3 > 0 && i3 < size(3) - 1) q = add(q, bend3(i3));
      }
      return q;
    });
  }
  // The inner entries of the rows beside path 1, those a fill writes.
  std::set<int> inner_rows() const {
    std::set<int> out;
    for (std::size_t r = 1; r < block(1).path_rows.size(); ++r) {
      for (int i = 1; i < size(1) - 1; ++i) out.insert(row(1, static_cast<int>(r))[static_cast<std::size_t>(i)]);
    }
    return out;
  }
};

// [SECTION] Three paths

TEST_F(Grid, ThreeStraightPathsKeepTheMappedGrid) {
  make(u_chain());
  ASSERT_EQ(collect(), 3);
  ASSERT_EQ(size(0), 4);
  ASSERT_EQ(size(1), 4);
  ASSERT_EQ(size(2), 4);
  const Snapshot original = snapshot();
  move(false);
  const Snapshot before = snapshot();
  fill(-1);
  for (int v : inner_rows()) expect_near(at(v), affine(original.at[static_cast<std::size_t>(v)]), std::to_string(v));
  expect_only_changed(before, inner_rows());
}

TEST_F(Grid, ThreePathsCarryPath1sBendAcross) {
  make(u_chain());
  ASSERT_EQ(collect(), 3);
  const Snapshot original = snapshot();
  move(true);
  const Snapshot before = snapshot();
  fill(-1);
  for (std::size_t r = 1; r < block(1).path_rows.size(); ++r) {
    for (int i = 1; i < size(1) - 1; ++i) {
      const int v = row(1, static_cast<int>(r))[static_cast<std::size_t>(i)];
      expect_near(at(v), add(affine(original.at[static_cast<std::size_t>(v)]), bend1(i)),
                  "row " + std::to_string(r) + " entry " + std::to_string(i));
    }
  }
  expect_only_changed(before, inner_rows());
}

TEST_F(Grid, ALongerPath2IsReadWithinItsPoints) {
  // Path 2 runs two points further than path 0: the grid pairs the points
  // at equal distance from path 1 and ends its first column at P2[last].
  make(u_chain(5));
  ASSERT_EQ(collect_with_path2_of(6), 3);
  ASSERT_EQ(size(0), 4);
  ASSERT_EQ(size(2), 6);
  points_mut(2).shrink_to_fit();
  const Snapshot original = snapshot();
  move(false);
  const Snapshot before = snapshot();
  fill(-1);
  for (int r = 1; r <= 2; ++r) {
    for (int i = 1; i < size(1) - 1; ++i) {
      const int v = row(1, r)[static_cast<std::size_t>(i)];
      expect_near(at(v), affine(original.at[static_cast<std::size_t>(v)]), "row " + std::to_string(r));
    }
  }
  expect_only_changed(before, inner_rows());
}

// [SECTION] Four paths

class FourPaths : public Grid, public ::testing::WithParamInterface<Dest> {};

TEST_P(FourPaths, BendBlendsFromPath1ToPath3) {
  const Dest dest = GetParam();
  make(patch_chain(), dest);
  ASSERT_EQ(collect(), 4);
  for (int k = 0; k < 4; ++k) ASSERT_EQ(size(k), 5) << k;
  const Snapshot original = snapshot();
  move(true);
  const Snapshot before = snapshot();
  fill(-1);
  // Row r, station i: the mapped grid plus (1 - r / m0) of path 1's bend at
  // i and r / m0 of path 3's bend at its point m1 - i.
  const int m0 = size(0) - 1, m1 = size(1) - 1;
  std::set<int> changed;
  for (int r = 1; r <= m0; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(m0);
    for (int i = 1; i < m1; ++i) {
      const int v = row(1, r)[static_cast<std::size_t>(i)];
      if (dest == Dest::short_key && v >= kShortKeyCount) continue;  // nowhere to write
      if (r < m0) changed.insert(v);
      const Co want = add(add(affine(original.at[static_cast<std::size_t>(v)]), scaled(bend1(i), 1.0f - t)),
                          scaled(bend3(m1 - i), t));
      expect_near(at(v), want, "row " + std::to_string(r) + " entry " + std::to_string(i));
    }
  }
  // The last row lies on path 3, read from its end, and keeps its place.
  for (int i = 1; i < m1; ++i) {
    EXPECT_EQ(row(1, m0)[static_cast<std::size_t>(i)], row(3, 0)[static_cast<std::size_t>(m1 - i)]);
    const int v = row(1, m0)[static_cast<std::size_t>(i)];
    expect_near(at(v), before.at[static_cast<std::size_t>(v)], "path 3 point " + std::to_string(m1 - i));
    changed.insert(v);  // rewritten, within rounding
  }
  if (dest == Dest::short_key) {
    // Rows beyond the key's vertices were not written anywhere.
    for (int v : inner_rows()) {
      if (v >= kShortKeyCount) {
        EXPECT_EQ(at(v), before.at[static_cast<std::size_t>(v)]) << v;
      }
    }
  }
  expect_only_changed(before, changed);
}

INSTANTIATE_TEST_SUITE_P(Fill, FourPaths,
                         ::testing::Values(Dest::mvert, Dest::key, Dest::short_key, Dest::inactive_key),
                         [](const auto& info) { return std::string(dest_name(info.param)); });

TEST_F(Grid, BlockArgumentPlaysNoPartWithThreeOrFourPaths) {
  for (const Ints& chain : {u_chain(), patch_chain()}) {
    std::vector<std::vector<std::byte>> results;
    for (int block_arg : {-1, 0, 1, 2, 7}) {
      reset_path_state();
      make(chain);
      ASSERT_GE(collect(), 3);
      move(true);
      fill(block_arg);
      results.push_back(mesh_.mvert.snapshot());
    }
    for (std::size_t b = 1; b < results.size(); ++b) EXPECT_EQ(results[b], results[0]) << b;
  }
}

// [SECTION] Sides the grid cannot use

TEST_F(Grid, ShortOppositePathsWriteNothing) {
  struct Case {
    const char* name;
    Ints chain;
    int path2;  // points path 2 is collected with
    int paths;
    int cut_path3;  // points path 3 is cut to, or 0
    const char* line;
  };
  const Case cases[] = {
      // Path 0 the leg of four points, path 2 the one of two: P2[|P0| - 1 - j]
      // is past path 2 for the first column.
      {"ShortPath2", u_chain(1), 2, 3, 0,
       "★★fill between paths: path 2 has 2 points, 3 needed: rows not moved\n"},
      {"ShortPath3", patch_chain(), 5, 4, 3,
       "★★fill between paths: path 3 has 3 points, 5 needed: rows not moved\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_path_state();
    make(c.chain);
    ASSERT_EQ(collect_with_path2_of(c.path2), c.paths);
    ASSERT_EQ(size(2), c.path2);
    if (c.cut_path3 > 0) points_mut(3).resize(static_cast<std::size_t>(c.cut_path3));
    // No spare capacity: a read past the points is caught by the sanitizer.
    for (int k = 0; k < c.paths; ++k) points_mut(k).shrink_to_fit();
    move(true);
    const Snapshot before = snapshot();
    ConsoleCapture console;
    fill(-1);
    EXPECT_EQ(console.out(), c.line);
    expect_only_changed(before, {});
  }
}

TEST_F(Grid, CountPastPath1ReadsNothingPastIt) {
  // The applies pass |P1|; a larger count changes nothing and reads no
  // point past path 1.
  struct Case {
    Ints chain;
    int block;
  };
  const Case cases[] = {{u_chain(), -1}, {patch_chain(), -1}, {th::grid_l(kNx, 2, 2, 3, 4), -1},
                        {th::grid_l(kNx, 2, 2, 3, 4), 0}, {th::grid_l(kNx, 2, 2, 3, 4), 1}};
  for (const Case& c : cases) {
    std::vector<std::vector<std::byte>> results;
    for (int extra : {0, 3}) {
      reset_path_state();
      make(c.chain);
      ASSERT_GE(collect(), 2);
      path_set_compute_normals(网传G);
      for (int k = 0; k < 网传G.i路径数; ++k) points_mut(k).shrink_to_fit();
      move(true);
      fill(c.block, size(1) + extra);
      results.push_back(mesh_.mvert.snapshot());
    }
    EXPECT_EQ(results[1], results[0]) << c.block;
  }
}

// [SECTION] Object space throughout

TEST_F(Grid, WorldMatrixPlaysNoPart) {
  struct Case {
    Ints chain;
    int block;
  };
  const Case cases[] = {{patch_chain(), -1}, {u_chain(), 1}, {th::grid_l(kNx, 2, 2, 3, 4), -1},
                        {th::grid_l(kNx, 2, 2, 3, 4), 0}, {th::grid_l(kNx, 2, 2, 3, 4), 1}};
  // Rotated about z by 90 degrees, scaled by 2, 3 and 0.5, and moved.
  const std::array<float, 16> obmat{0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 0.5f, 0, 10, -4, 7, 1};
  for (const Case& c : cases) {
    std::vector<std::vector<std::byte>> results;
    for (bool moved : {false, true}) {
      reset_path_state();
      make(c.chain);
      if (moved) th::set_obmat(ob_, obmat);
      ASSERT_GE(collect(), 2);
      path_set_compute_normals(网传G);
      move(true);
      fill(c.block);
      results.push_back(mesh_.mvert.snapshot());
    }
    EXPECT_EQ(results[1], results[0]) << c.block;
  }
}

}  // namespace
}  // namespace fill_test
