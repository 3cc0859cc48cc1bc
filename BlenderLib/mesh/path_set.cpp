// Reads Object.type, .data, .shapenr, Mesh.key, .mvert, .totvert,
// MVert.flag, .co, Key.block, KeyBlock.next, .totelem, .data; writes
// MVert.co or KeyBlock.data through path_point_set_position only.
#include "BlenderLib/mesh/path_set.h"

#include <cstdlib>

#include "BlenderLib/mesh/mesh_polygons.h"
#include "BlenderLib/mesh/mesh_topology.h"
#include "KestoLib/math/unit_cross.h"
#include "KestoLib/module_init.h"
#include "platform/plat_console.h"

卍网点传递 网传G TARNIX_INIT_HOST;
std::deque<PathPoint> selected_vertex_set TARNIX_INIT_HOST;

namespace {
// Rows emptied by path_set_reset, kept with their storage; beyond this
// many (four paths of rows across a patch of a few million vertices) they
// are freed.
constexpr std::size_t spare_path_rows_max = 16384;
constinit std::vector<std::vector<int>> spare_path_rows;
}  // namespace

// ---- Records ----------------------------------------------------------------

PathBlock::PathBlock(int index) : block_index(index) {
  path_rows.reserve(path_block_list_capacity);
  path_points.reserve(path_block_list_capacity);
}

卍网点传递::卍网点传递() : blocks{PathBlock(0), PathBlock(1), PathBlock(2), PathBlock(3)} {}

卍网点传递::~卍网点传递() {
  if (scratch_buffer != nullptr) std::free(scratch_buffer);
  plat_printf(">>~~~卍网点传递() \n");
  // The blocks' lists go with the members, block 3 first.
}

卍Vector path_point_position(const PathPoint& p) {
  if (p.coords == nullptr) return zero_vec;
  return 卍Vector{p.coords[0], p.coords[1], p.coords[2], 0.0f};
}

void path_set_reset(卍网点传递* set) {
  if (set == nullptr) return;
  set->i路径数 = 0;
  for (float& f : set->overall_normal) f = 0.0f;
  set->spare_flag = 0;
  set->spare_int = 0;
  set->current_block = nullptr;
  for (PathBlock& block : set->blocks) {
    for (float& f : block.plane_normal) f = 0.0f;
    block.spare_float = 0.0f;
    for (std::vector<int>& row : block.path_rows) {
      if (row.capacity() > 0 && spare_path_rows.size() < spare_path_rows_max) {
        spare_path_rows.push_back(std::move(row));
      }
    }
    block.path_rows.clear();
  }
}

std::vector<int> path_row_storage() {
  if (spare_path_rows.empty()) return {};
  std::vector<int> row = std::move(spare_path_rows.back());
  spare_path_rows.pop_back();
  return row;
}

// ---- Coordinates ------------------------------------------------------------

float* path_point_address(const MeshPositionSource& source, int i) {
  if (float* co = mesh_position_address(source, i)) return co;
  // Past a short shape key the vertex is read, and moved, at MVert.co.
  if (source.mesh == nullptr || source.mesh->mvert == nullptr || i < 0 || i >= source.totvert) return nullptr;
  return source.mesh->mvert[i].co;
}

void path_block_set_points(PathBlock& block, const MeshPositionSource& source) {
  if (block.path_rows.empty()) return;
  const std::vector<int>& path = block.path_rows[0];
  block.path_points.resize(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) block.path_points[i].coords = path_point_address(source, path[i]);
}

void path_end_face_normal(PathBlock& block, const MeshPositionSource& source) {
  if (block.path_rows.empty() || block.path_rows[0].size() < 2) return;
  const int a = block.path_rows[0][0];
  const int b = block.path_rows[0][1];
  const int polygon = edge_first_polygon(b, a);
  if (polygon < 0 || static_cast<std::size_t>(polygon) >= poly_vertex_lists.size()) return;

  std::vector<卍Vector> corners;
  for (const int v : poly_vertex_lists[static_cast<std::size_t>(polygon)]) {
    corners.push_back(mesh_read_position(source, v));
  }
  // Fewer than three corners give no direction: the zero normal.
  const 卍Vector normal = face_corner_normal(corners);
  const 卍Vector first = mesh_read_position(source, a);
  block.end_offset_point[0] = first.x + normal.x;
  block.end_offset_point[1] = first.y + normal.y;
  block.end_offset_point[2] = first.z + normal.z;
}

void collect_selected_vertices(Object* ob) {
  selected_vertex_set.clear();
  if (ob == nullptr || ob->type != OB_MESH) return;
  const MeshPositionSource source = mesh_position_source(ob);
  const Mesh* me = source.mesh;
  if (me == nullptr || me->mvert == nullptr) return;
  for (int i = 0; i < source.totvert; ++i) {
    if ((me->mvert[i].flag & SELECT) == 0) continue;
    PathPoint& p = selected_vertex_set.emplace_back();
    p.vertex_index = i;
    p.coords = path_point_address(source, i);
  }
}
