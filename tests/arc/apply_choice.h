// Which paths an apply writes, by the handle tool's last hit path and the
// block argument, run the same way for either path tool: rows 0, 2, 4 and
// 6 of a 4 x 6 grid as separate chains (no rows between, so the fill
// writes nothing); the samples of path k replaced by the straight line
// between its world ends lifted by 0.5 (k + 1) in world z: an applied path
// lands on it, evenly spaced, every other vertex stays.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

#include "tests/arc/arc_fixture.h"

namespace arc_test {

struct ChoiceCase {
  const char* name;
  int paths;         // the edit's paths (an earlier edit collected four)
  int current_path;  // the handle tool's last hit
  int block;
  std::vector<int> applied;
};
inline void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

template <class ToolTest>
class ApplyChoiceTest : public ToolTest, public ::testing::WithParamInterface<ChoiceCase> {
 protected:
  // The tool's start on the selected rows, the samples its overlay k holds
  // and its apply.
  virtual int start_rows(const MeshObject& mo) = 0;
  virtual std::vector<卍Vector>& samples_of(int k) = 0;
  virtual void apply_block(const MeshObject& mo, int block) = 0;

  // An earlier edit of all four rows, then the edit of the first
  // GetParam().paths ones with the handle tool's last hit set.
  void start_edit(const Mat& m) {
    const ChoiceCase& c = this->GetParam();
    m_ = m;
    mo_ = this->make(th::grid_desc(4, 6), {}, m);
    for (int j : {0, 2, 4, 6}) th::select_chain(mo_.mesh, th::grid_row(4, j, 0, 4));
    ASSERT_EQ(start_rows(mo_), 1);
    ASSERT_EQ(网传G.i路径数, 4);
    th::clear_selection(mo_.mesh);
    for (int k = 0; k < c.paths; ++k) th::select_chain(mo_.mesh, th::grid_row(4, 2 * k, 0, 4));
    ASSERT_EQ(start_rows(mo_), 1);
    ASSERT_EQ(网传G.i路径数, c.paths);
    handle_tool_state.current_path = c.current_path;
  }

  // The apply of GetParam().block: exactly the chosen paths on their lines,
  // within tol (world space).
  void expect_chosen_applied(float tol) {
    const ChoiceCase& c = this->GetParam();
    // Path k is row 2k, in the collector's order (either way round) within
    // the edit; the blocks above hold the earlier collection's.
    std::vector<std::vector<int>> rows(4);
    for (int k = 0; k < 4; ++k) {
      const std::vector<std::vector<int>>& collected = 网传G.blocks[k].path_rows;
      rows[std::size_t(k)] = k < c.paths && !collected.empty() ? collected[0] : th::grid_row(4, 2 * k, 0, 4);
      ASSERT_EQ(rows[std::size_t(k)].size(), 5u);
    }
    const std::vector<Co> before = vertex_positions(mo_);
    auto end_world = [&](int k, int i) {
      return to_world(m_, before[std::size_t(rows[std::size_t(k)][std::size_t(i)])]);
    };
    for (int k = 0; k < 4; ++k) {
      const Co a = end_world(k, 0), b = end_world(k, 4);
      const float lift = 0.5f * float(k + 1);
      samples_of(k) = {卍Vector{a[0], a[1], a[2] + lift, 0}, 卍Vector{b[0], b[1], b[2] + lift, 0}};
    }
    apply_block(mo_, c.block);
    const std::vector<Co> after = vertex_positions(mo_);

    const std::set<int> applied(c.applied.begin(), c.applied.end());
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const Co a = end_world(k, 0), b = end_world(k, 4);
      const float lift = 0.5f * float(k + 1);
      for (int i = 0; i <= 4; ++i) {
        const int v = rows[std::size_t(k)][std::size_t(i)];
        if (applied.count(k) == 0) {
          EXPECT_EQ(after[std::size_t(v)], before[std::size_t(v)]) << i;
          continue;
        }
        const float t = float(i) / 4.0f;
        expect_co(to_world(m_, after[std::size_t(v)]),
                  {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2]) + lift}, tol);
      }
    }
    // The odd rows were on no path.
    for (int v = 0; v < mo_.mesh.totvert; ++v) {
      if ((v / 5) % 2 == 1) {
        EXPECT_EQ(after[std::size_t(v)], before[std::size_t(v)]) << v;
      }
    }
  }

  Mat m_{};
  MeshObject mo_;
};

}  // namespace arc_test
