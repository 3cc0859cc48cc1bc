// Shared helpers of the fill tests: grid meshes on the test host with a
// selection collected by the chain collector (rows on), the positions as
// the position rule gives them (MVert.co or the active shape key), the path
// vertices moved the way an apply moves them, and the check that a fill
// wrote nothing but the given vertices' positions.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/mesh/path_fixture.h"
#include "tools/fill/fill_rows.h"

namespace fill_test {

using path_test::concat;
using path_test::grid_point;
using path_test::reset_path_state;
using th::Co;
using Ints = std::vector<int>;
namespace L = th::layout;

constexpr int kNx = 8;  // grids are grid_desc(kNx, kNx)

// Divisions by 3 or 4 and sums of a few steps at coordinates below 20.
constexpr float kTol = 2e-5f;

// Where the positions live.
enum class Dest {
  mvert,         // no Key
  key,           // a basis and a second block, the second active
  short_key,     // the active block holds fewer vertices than the mesh
  inactive_key,  // a Key, but shapenr 0: MVert.co
};

inline const char* dest_name(Dest d) {
  switch (d) {
    case Dest::mvert: return "MVert";
    case Dest::key: return "Key";
    case Dest::short_key: return "ShortKey";
    case Dest::inactive_key: return "InactiveKey";
  }
  return "?";
}
inline void PrintTo(Dest d, std::ostream* os) { *os << dest_name(d); }

// The active key block of Dest::key is the grid lifted by this, so that its
// positions differ from MVert.co.
constexpr float kKeyLift = 1.0f;

// Vertices a Dest::short_key block holds: the grid's rows 0 to 3.
constexpr int kShortKeyCount = (kNx + 1) * 4;

inline Co add(const Co& a, const Co& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Co sub(const Co& a, const Co& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Co scaled(const Co& a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }

// An affine map with a shear and a translation: it keeps straight lines
// straight and even divisions even, so a grid filled between mapped paths
// is the mapped grid.
inline Co affine(const Co& p) {
  return {1.5f * p[0] + 0.25f * p[1] + 0.5f * p[2] + 1.0f, -0.5f * p[0] + 1.25f * p[1] + 0.25f * p[2] - 2.0f,
          0.25f * p[0] - 0.5f * p[1] + 0.75f * p[2] + 0.5f};
}

inline void expect_near(const Co& got, const Co& want, const std::string& what) {
  EXPECT_NEAR(got[0], want[0], kTol) << what;
  EXPECT_NEAR(got[1], want[1], kTol) << what;
  EXPECT_NEAR(got[2], want[2], kTol) << what;
}

class FillTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_path_state(); }
  void TearDown() override { reset_path_state(); }

  // A kNx by kNx grid (or desc) with the chain selected, at the destination.
  void make(const Ints& chain, Dest dest = Dest::mvert) { make(th::grid_desc(kNx, kNx), chain, dest); }
  void make(const th::MeshDesc& desc, const Ints& chain, Dest dest) {
    dest_ = dest;
    mesh_ = th::make_mesh(host_, "Patch", desc);
    if (dest != Dest::mvert) {
      th::add_shape_key(host_, mesh_, desc.verts);
      std::vector<Co> co = dest == Dest::key ? th::moved_positions(desc, {0.0f, 0.0f, kKeyLift}) : desc.verts;
      if (dest == Dest::short_key) co.resize(kShortKeyCount);
      th::add_shape_key(host_, mesh_, co);
    }
    ob_ = th::make_mesh_object(host_, "Patch", mesh_, active_key() ? 2 : 0);
    th::select_verts(mesh_, chain);
  }

  Object* ob() const { return ob_.as<Object>(); }
  bool active_key() const { return dest_ == Dest::key || dest_ == Dest::short_key; }
  int key_count() const {
    return active_key() ? mesh_.key_blocks[1].get<int>(L::kKeyBlock_totelem) : 0;
  }

  int collect(bool forward = false) { return i集冂选线(ob(), &网传G, true, forward); }
  // Collects in the direction that makes path 2 hold n2 points, when one does.
  int collect_with_path2_of(int n2) {
    const int n = collect(false);
    if (n >= 3 && size(2) == n2) return n;
    return collect(true);
  }

  // Position of vertex v by the position rule.
  Co at(int v) const { return active_key() && v < key_count() ? mesh_.key_co(1, v) : mesh_.co(v); }

  const PathBlock& block(int k) const { return 网传G.blocks[k]; }
  const Ints& row(int k, int r) const { return block(k).path_rows.at(static_cast<std::size_t>(r)); }
  std::vector<PathPoint>& points_mut(int k) { return 网传G.blocks[k].path_points; }
  int size(int k) const { return static_cast<int>(block(k).path_points.size()); }
  // Point i of path k where the path set reads it.
  Co path_co(int k, int i) const {
    const 卍Vector p = path_point_position(block(k).path_points.at(static_cast<std::size_t>(i)));
    return {p.x, p.y, p.z};
  }

  // Every path vertex to f of its position, through the path points, as
  // the apply writes them; f sees the position before any move.
  void move_paths(const std::function<Co(int v, const Co&)>& f) {
    std::vector<std::pair<PathPoint*, Co>> moves;
    for (int k = 0; k < 网传G.i路径数; ++k) {
      PathBlock& b = 网传G.blocks[k];
      for (std::size_t i = 0; i < b.path_points.size(); ++i) {
        const int v = b.path_rows[0][i];
        moves.emplace_back(&b.path_points[i], f(v, at(v)));
      }
    }
    for (auto& [p, co] : moves) path_point_set_position(*p, 卍Vector{co[0], co[1], co[2], 0.0f});
  }

  // The fill as the applies call it, with c = |P1| unless given; the flag
  // is not read, so none is passed.
  void fill(int block_arg, int count = -1) {
    const int c = count >= 0 ? count : size(1);
    apply_block_to_mesh(ob(), &c, nullptr, &block_arg);
  }

  // The vertices of rows first_row and on of block k, unreached entries left out.
  std::set<int> row_vertices(int k, int first_row = 1) const {
    std::set<int> out;
    const auto& rows = block(k).path_rows;
    for (std::size_t r = static_cast<std::size_t>(first_row); r < rows.size(); ++r) {
      for (int v : rows[r]) {
        if (v != path_row_unreached) out.insert(v);
      }
    }
    return out;
  }

  // The positions' bytes, to compare after a fill.
  struct Snapshot {
    std::vector<std::byte> mvert;
    std::vector<std::vector<std::byte>> key_data;
    std::vector<Co> at;
  };
  Snapshot snapshot() const {
    Snapshot s{mesh_.mvert.snapshot(), {}, {}};
    for (const th::Rec& d : mesh_.key_data) s.key_data.push_back(d.snapshot());
    for (int v = 0; v < mesh_.totvert; ++v) s.at.push_back(at(v));
    return s;
  }

  // Since before, only the positions of the vertices in changed may differ,
  // and only at the destination: the active block's data when the mesh has
  // one (MVert.co and the basis stay), else MVert.co (the key blocks stay).
  // Nothing outside the positions and no guard is touched.
  void expect_only_changed(const Snapshot& before, const std::set<int>& changed) const {
    EXPECT_TRUE(mesh_.guards_intact());
    EXPECT_TRUE(th::elements_unchanged_except(mesh_.mvert, before.mvert, L::kMVertSize,
                                              {{L::kMVert_co, 3 * sizeof(float)}}));
    if (active_key()) {
      EXPECT_TRUE(mesh_.mvert.unchanged_except(before.mvert)) << "MVert.co under an active key";
      EXPECT_TRUE(mesh_.key_data[0].unchanged_except(before.key_data[0])) << "the basis";
    } else {
      for (std::size_t b = 0; b < mesh_.key_data.size(); ++b) {
        EXPECT_TRUE(mesh_.key_data[b].unchanged_except(before.key_data[b])) << "key block " << b;
      }
    }
    for (int v = 0; v < mesh_.totvert; ++v) {
      if (changed.count(v) == 0) {
        EXPECT_EQ(at(v), before.at[static_cast<std::size_t>(v)]) << "vertex " << v;
      }
    }
  }

  th::Host host_;
  th::MeshRecs mesh_;
  th::Rec ob_;
  Dest dest_ = Dest::mvert;
};

}  // namespace fill_test
