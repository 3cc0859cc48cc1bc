// The cases both path tools' end-to-end edits run: grids whose selected
// sides are bent out of their plane and unevenly spaced, each under a few
// object matrices, with and without an active shape key; and the access to
// the meshes of real Blender 2.80 files those edits also run on.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tests/arc/arc_fixture.h"
#include "tests/host/blend/test_blend_data.h"

namespace arc_test {

constexpr int kEditNx = 8;  // the edits' grid: grid_desc(kEditNx, kEditNx)

// The sides of a shape, each from corner to corner, and the height of the
// bump each gets (z up by height * sin(pi t), t along the side).
struct ShapeCase {
  const char* name;
  std::vector<std::vector<int>> sides;
  std::vector<float> heights;
  bool jitter;  // inner vertices slid along their side, unevenly
  bool closed;
  int block;  // the apply's block argument
  int paths;  // the start collects this many
};
inline void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

inline std::vector<int> edit_row(int j, int i0, int i1) { return th::grid_row(kEditNx, j, i0, i1); }
inline std::vector<int> edit_col(int i, int j0, int j1) { return th::grid_column(kEditNx, i, j0, j1); }

// One path across the middle; two, three and four sides of the ring one
// cell in from the border, bent or straight, with each block argument that
// chooses differently.
inline std::vector<ShapeCase> grid_shape_cases() {
  const std::vector<std::vector<int>> two = {edit_col(1, 7, 1), edit_row(1, 1, 7)};
  const std::vector<std::vector<int>> three = {edit_col(7, 7, 1), edit_row(1, 7, 1), edit_col(1, 1, 7)};
  const std::vector<std::vector<int>> four = {edit_row(1, 1, 7), edit_col(7, 1, 7), edit_row(7, 7, 1),
                                              edit_col(1, 7, 1)};
  return {
      {"OnePath", {edit_row(4, 1, 7)}, {1.5f}, true, false, -1, 1},
      {"TwoPaths", two, {1.2f, 2.0f}, true, false, -1, 2},
      {"TwoPathsBlock0", two, {1.2f, 2.0f}, true, false, 0, 2},
      {"TwoPathsBlock1", two, {1.2f, 2.0f}, true, false, 1, 2},
      {"ThreePaths", three, {1.0f, 0.0f, 1.5f}, true, false, -1, 3},
      {"ThreeStraightPaths", three, {0.0f, 0.0f, 0.0f}, false, false, -1, 3},
      {"FourPaths", four, {1.5f, 0.0f, 1.0f, 0.5f}, true, true, -1, 4},
      {"FourStraightPaths", four, {0.0f, 0.0f, 0.0f, 0.0f}, false, true, 2, 4},
  };
}

// The chain through the sides, shared corners once.
inline std::vector<int> chain_of(const ShapeCase& s) {
  std::vector<int> chain = s.sides[0];
  for (std::size_t k = 1; k < s.sides.size(); ++k) chain.insert(chain.end(), s.sides[k].begin() + 1, s.sides[k].end());
  if (s.closed) chain.pop_back();
  return chain;
}

// The grid with the shape's sides bent (and slid) and everything lifted by
// lift in z. in_plane bends each side within the grid's plane instead, its
// inner vertices pushed across the side (to its left) by the side's height
// times sin(pi t).
inline std::vector<Co> bent_positions(const ShapeCase& s, float lift, bool in_plane = false) {
  constexpr float kPi = 3.14159265f;
  const th::MeshDesc grid = th::grid_desc(kEditNx, kEditNx);
  std::vector<Co> p = grid.verts;
  for (std::size_t k = 0; k < s.sides.size(); ++k) {
    const std::vector<int>& side = s.sides[k];
    const int n = static_cast<int>(side.size());
    const Co a = grid.verts[std::size_t(side.front())], b = grid.verts[std::size_t(side.back())];
    const float lx = b[0] - a[0], ly = b[1] - a[1], l = std::sqrt(lx * lx + ly * ly);
    for (int i = 1; i < n - 1; ++i) {
      const float t = float(i) / float(n - 1);
      const float slide = s.jitter ? 0.25f * float(i % 3 - 1) / float(n - 1) : 0.0f;
      const float h = s.heights[k] * std::sin(kPi * t);
      Co& q = p[std::size_t(side[std::size_t(i)])];
      if (in_plane) {
        q = {a[0] + lx * (t + slide) - ly / l * h, a[1] + ly * (t + slide) + lx / l * h, 0.0f};
      } else {
        q = {a[0] + lx * (t + slide), a[1] + ly * (t + slide), h};
      }
    }
  }
  for (Co& q : p) q[2] += lift;
  return p;
}

struct MatCase {
  const char* name;
  Mat m;
};
inline void PrintTo(const MatCase& c, std::ostream* os) { *os << c.name; }

// Shape, object matrix, whether an active shape key holds the positions.
using EditParam = std::tuple<ShapeCase, MatCase, bool>;

inline std::string edit_param_name(const ::testing::TestParamInfo<EditParam>& info) {
  return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name +
         (std::get<2>(info.param) ? "ShapeKey" : "");
}

// A tool's fixture with the edit's parameters and the mesh they describe.
template <class ToolTest>
class GridEditTest : public ToolTest, public ::testing::WithParamInterface<EditParam> {
 protected:
  // The bent positions live in the active shape key over a flat MVert.co,
  // or in MVert.co.
  MeshObject make_shape(const ShapeCase& shape, const Mat& m, bool key) {
    if (key) {
      const th::MeshDesc flat = th::grid_desc(kEditNx, kEditNx);
      MeshObject mo = this->make(flat, chain_of(shape), m, shape.closed);
      th::add_shape_key(this->host_, mo.mesh, flat.verts);
      th::add_shape_key(this->host_, mo.mesh, bent_positions(shape, 1.0f));
      mo.ob.set<short>(L::kObject_shapenr, 2);
      return mo;
    }
    th::MeshDesc d = th::grid_desc(kEditNx, kEditNx);
    d.verts = bent_positions(shape, 0.0f);
    return this->make(d, chain_of(shape), m, shape.closed);
  }
};

// MVert and, with a key, the basis key before an edit that may change only
// the positions of the active key (or MVert.co).
struct MeshBytes {
  std::vector<std::byte> mvert, basis;
};
inline MeshBytes mesh_bytes(const MeshObject& mo, bool key) {
  return {mo.mesh.mvert.snapshot(), key ? mo.mesh.key_data[0].snapshot() : std::vector<std::byte>{}};
}
inline void expect_only_positions_changed(const MeshObject& mo, bool key, const MeshBytes& before) {
  if (key) {
    EXPECT_TRUE(mo.mesh.mvert.unchanged_except(before.mvert));
    EXPECT_TRUE(mo.mesh.key_data[0].unchanged_except(before.basis));
  } else {
    EXPECT_TRUE(th::elements_unchanged_except(mo.mesh.mvert, before.mvert, L::kMVertSize, {{L::kMVert_co, 12}}));
  }
  EXPECT_TRUE(mo.mesh.guards_intact());
}

// ---- Real meshes --------------------------------------------------------------------------------

// A .blend file as the reader loaded it, with its records' field offsets.
struct RealFile {
  bool open(const char* file) {
    std::string error;
    bf_ = blend::BlendFile::open(blend_test::data_path(file), error);
    EXPECT_NE(bf_, nullptr) << error;
    return bf_ != nullptr;
  }
  std::size_t off(const char* record, const char* field) const {
    const auto o = bf_->layout().field_offset(record, field);
    EXPECT_TRUE(o) << record << "." << field;
    return o.value_or(0);
  }
  Mat obmat(void* ob) const {
    Mat m;
    std::memcpy(m.data(), static_cast<std::byte*>(ob) + off("Object", "obmat"), sizeof(float) * 16);
    return m;
  }
  // Selects exactly the chosen vertices of an MVert array (20 bytes each).
  void select_only(std::byte* mvert, int totvert, const std::set<int>& chosen) const {
    const std::size_t flag_at = off("MVert", "flag");
    for (int v = 0; v < totvert; ++v) {
      char& f = *reinterpret_cast<char*>(mvert + 20 * v + flag_at);
      f = static_cast<char>(chosen.count(v) != 0 ? (f | L::kSELECT) : (f & ~L::kSELECT));
    }
  }
  static std::vector<Co> read_positions(const float* co, int count, std::size_t stride_floats) {
    std::vector<Co> out;
    for (int v = 0; v < count; ++v) {
      const float* p = co + std::size_t(v) * stride_floats;
      out.push_back({p[0], p[1], p[2]});
    }
    return out;
  }

  std::unique_ptr<blend::BlendFile> bf_;
};

// The 9 x 9 vertex grid "Plane" (spacing 0.25 over [-1, 1]) whose MVert.co
// starts at co (5 floats apart): the top side of the patch of cells (2, 2)
// to (6, 6) lifted unevenly; the boundary of the patch, its 16 vertices.
inline std::set<int> lift_plane_patch(float* co) {
  std::set<int> ring;
  for (int v = 0; v < 81; ++v) {
    float* p = co + 5 * v;
    const int i = int(std::lround((p[0] + 1) * 4)), j = int(std::lround((p[1] + 1) * 4));
    if (i >= 2 && i <= 6 && j >= 2 && j <= 6 && (i == 2 || i == 6 || j == 2 || j == 6)) ring.insert(v);
    if (j == 6 && i > 2 && i < 6) p[2] += i == 4 ? 0.4f : (i == 3 ? 0.1f : 0.25f);
  }
  return ring;
}

}  // namespace arc_test
