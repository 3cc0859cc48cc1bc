// Reads Mesh.mpoly, .mloopuv, .totpoly, MPoly.loopstart, .totloop and
// MLoopUV; writes whole MLoopUV records of Mesh.mloopuv only.
#include "BlenderLib/mesh/mesh_uv.h"

#include <algorithm>
#include <cstddef>

#include "BlenderLib/mesh/mesh_polygons.h"
#include "KestoLib/container/containers.h"
#include "platform/plat_console.h"

// Moves UV records between a mesh and module-wide lists that persist between calls. A read refills
// the lists and notes their layout; a write takes the caller's lists or, without any, whatever the
// last call left, and sends them to the mesh it is given. Because the state is shared, a second
// read before the write-back replaces the first one's data.
constinit UVLists uv_lists;
constinit UVListLayout uv_lists_layout = UVListLayout::none;
constinit const Mesh* uv_lists_mesh = nullptr;
constinit std::vector<std::vector<int>> uv_loop_lists;

namespace {

const MLoopUV& polygon_uv(const Mesh* me, int i, int j) { return me->mloopuv[me->mpoly[i].loopstart + j]; }

int get_fan_triangle_uvs(const Mesh* me, int polygons) {
  // next indexes uv_lists unchecked below, so this count must equal the sum of n - 2 over the
  // polygons with at least 3 corners.
  resize_reserve(mesh_fan_triangle_count(me), uv_lists);
  std::size_t next = 0;
  for (int i = 0; i < polygons; ++i) {
    const int n = mesh_polygon_corner_count(me, i);
    // A quad gives corners (0, 1, 2) and (0, 2, 3); fewer than 3 corners give nothing.
    for (int j = 2; j < n; ++j) {
      std::vector<MLoopUV>& triangle = uv_lists[next++];
      triangle.resize(3);
      triangle[0] = polygon_uv(me, i, 0);
      triangle[1] = polygon_uv(me, i, j - 1);
      triangle[2] = polygon_uv(me, i, j);
    }
  }
  return static_cast<int>(uv_lists.size());
}

int get_polygon_uvs(const Mesh* me, int polygons) {
  resize_reserve(polygons, uv_lists);
  resize_reserve(polygons, uv_loop_lists);
  // Counts corners in polygon order without looking at loopstart: after a quad, a triangle gets 4,
  // 5, 6.
  int running_loop = 0;
  for (int i = 0; i < polygons; ++i) {
    const int n = mesh_polygon_corner_count(me, i);
    std::vector<MLoopUV>& uvs = uv_lists[static_cast<std::size_t>(i)];
    std::vector<int>& loops = uv_loop_lists[static_cast<std::size_t>(i)];
    uvs.resize(static_cast<std::size_t>(n));
    loops.resize(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
      uvs[static_cast<std::size_t>(j)] = polygon_uv(me, i, j);
      loops[static_cast<std::size_t>(j)] = running_loop++;
    }
  }
  return polygons;
}

}  // namespace

int mesh_get_uv(Mesh* me, bool triangles) {
  uv_lists.clear();
  uv_lists_layout = UVListLayout::none;
  uv_lists_mesh = me;
  if (me == nullptr || me->mloopuv == nullptr) return 0;
  const int polygons = mesh_polygon_count(me);
  if (triangles) {
    uv_lists_layout = UVListLayout::fan_triangles;
    return get_fan_triangle_uvs(me, polygons);
  }
  uv_lists_layout = UVListLayout::polygons;
  return get_polygon_uvs(me, polygons);
}

int mesh_set_uv(Mesh* me, const UVLists* lists) {
  if (lists != nullptr && !lists->empty()) {
    if (lists != &uv_lists) uv_lists = *lists;
    uv_lists_layout = UVListLayout::given;
  }
  // The caller's lists are already stored here, so they remain for a later call even when this
  // mesh takes nothing.
  if (uv_lists.empty() || me == nullptr || me->mloopuv == nullptr) return 0;
  if (uv_lists_layout == UVListLayout::fan_triangles) {
    // One list per fan triangle over the loops of the polygons would put
    // every UV after the first triangle on the wrong corner.
    plat_printf("★★★SetUV: the UV lists hold fan triangles, not one list per polygon; nothing written\n");
    return 0;
  }
  const int polygons = std::min(mesh_polygon_count(me), static_cast<int>(uv_lists.size()));
  for (int i = 0; i < polygons; ++i) {
    const int n = mesh_polygon_corner_count(me, i);
    std::vector<MLoopUV>& uvs = uv_lists[static_cast<std::size_t>(i)];
    // This changes the stored list itself: for a quad, a list of 3 gains a zero fourth record, and
    // a list of 6 loses its last two.
    uvs.resize(static_cast<std::size_t>(n), MLoopUV{});
    MLoopUV* target = me->mloopuv + me->mpoly[i].loopstart;
    for (int j = 0; j < n; ++j) target[j] = uvs[static_cast<std::size_t>(j)];
  }
  return polygons;
}
