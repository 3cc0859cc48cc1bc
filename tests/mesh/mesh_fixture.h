// Shared helpers of the mesh tests: a fixture that empties the module's mesh
// lists before and after each test (they are process-wide), and small
// float checks.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "BlenderLib/mesh/exports.h"
#include "BlenderLib/mesh/mesh_faces.h"
#include "BlenderLib/mesh/mesh_geometry.h"
#include "BlenderLib/mesh/mesh_polygons.h"
#include "BlenderLib/mesh/mesh_positions.h"
#include "BlenderLib/mesh/mesh_uv.h"
#include "BlenderLib/mesh/mesh_weights.h"
#include "tests/host/mesh_builder.h"

namespace mesh_test {

namespace L = th::layout;
using th::Co;

// Float results are exact sums and quotients of small binary fractions,
// or unit normals: this leaves only rounding.
constexpr float kTol = 1e-5f;

inline void reset_mesh_lists() {
  poly_vertex_lists.clear();
  poly_vertex_lists_owner = MeshListOwner{};
  fan_triangles.clear();
  fan_triangles_owner = MeshListOwner{};
  face_centres = FaceCentreLists{};
  uv_lists.clear();
  uv_lists_layout = UVListLayout::none;
  uv_lists_mesh = nullptr;
  uv_loop_lists.clear();
  edge_list.clear();
  poly_edge_lists.clear();
  rebuild_vertex_positions.clear();
  material_index_lists.clear();
  vertex_weight_maps.clear();
}

class MeshTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_mesh_lists(); }
  void TearDown() override { reset_mesh_lists(); }

  Object* ob(const th::Rec& r) const { return r.as<Object>(); }
  Mesh* me(const th::MeshRecs& m) const { return m.mesh.as<Mesh>(); }

  th::Host host_;
};

inline void expect_co(const float* got, const Co& want) {
  EXPECT_NEAR(got[0], want[0], kTol);
  EXPECT_NEAR(got[1], want[1], kTol);
  EXPECT_NEAR(got[2], want[2], kTol);
}

inline void expect_co(const Co& got, const Co& want) { expect_co(got.data(), want); }

inline void expect_vec(const 卍Vector& got, const Co& want) {
  EXPECT_NEAR(got.x, want[0], kTol);
  EXPECT_NEAR(got.y, want[1], kTol);
  EXPECT_NEAR(got.z, want[2], kTol);
}

}  // namespace mesh_test
