// Shared helpers of the topology and path tests: a fixture that empties the
// module's topology, path set and mesh lists around each test, meshes on
// the test host with selections, and grid coordinates of vertex indices.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "BlenderLib/mesh/mesh_topology.h"
#include "BlenderLib/mesh/path_collect.h"
#include "BlenderLib/mesh/path_normals.h"
#include "BlenderLib/mesh/path_rows.h"
#include "BlenderLib/mesh/path_set.h"
#include "tests/mesh/mesh_fixture.h"

namespace path_test {

using mesh_test::Co;
namespace L = th::layout;

inline void reset_path_state() {
  mesh_test::reset_mesh_lists();
  vertex_topology.clear();
  edge_polygon_maps = EdgePolygonMaps{};
  path_set_reset(&网传G);
  for (PathBlock& b : 网传G.blocks) {
    b.path_points.clear();
    for (float& f : b.end_offset_point) f = 0.0f;
  }
  selected_vertex_set.clear();
}

// A mesh object on the test host.
struct MeshObject {
  th::MeshRecs mesh;
  th::Rec ob;
  Object* object() const { return ob.as<Object>(); }
};

class PathTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_path_state(); }
  void TearDown() override { reset_path_state(); }

  MeshObject make(const th::MeshDesc& desc, const std::vector<int>& selected = {}, const std::string& name = "M") {
    MeshObject m;
    m.mesh = th::make_mesh(host_, name, desc);
    m.ob = th::make_mesh_object(host_, name, m.mesh);
    th::select_verts(m.mesh, selected);
    return m;
  }

  th::Host host_;
};

// Grid coordinates (i, j) of a vertex of grid_desc(nx, ...).
struct GridPoint {
  int i = 0;
  int j = 0;
  bool operator==(const GridPoint&) const = default;
};
inline GridPoint grid_point(int nx, int v) { return {v % (nx + 1), v / (nx + 1)}; }

inline std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

inline std::vector<int> to_vector(std::span<const int> s) { return std::vector<int>(s.begin(), s.end()); }

// Quads of grid_desc(nx, ny) split along (i, j)-(i + 1, j + 1).
inline th::MeshDesc triangulated_grid_desc(int nx, int ny) {
  th::MeshDesc d = th::grid_desc(nx, ny);
  d.polys.clear();
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const int a = th::grid_vertex(nx, i, j), b = th::grid_vertex(nx, i + 1, j);
      const int c = th::grid_vertex(nx, i + 1, j + 1), e = th::grid_vertex(nx, i, j + 1);
      d.polys.push_back({a, b, c});
      d.polys.push_back({a, c, e});
    }
  }
  return d;
}

}  // namespace path_test
