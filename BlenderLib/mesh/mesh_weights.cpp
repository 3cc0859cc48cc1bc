// Reads Object.data, Mesh.dvert, .totvert, MDeformVert.dw, .totweight;
// writes MDeformWeight.weight only.
#include "BlenderLib/mesh/mesh_weights.h"

#include <algorithm>
#include <cstddef>

#include "BlenderLib/mesh/mesh_positions.h"
#include "platform/plat_console.h"

// Copies weights from module-wide maps into the deform weight slots a mesh already has, pairing
// map i with vertex i and adding no slots.
constinit std::vector<std::unordered_map<int, float>> vertex_weight_maps;

int mesh_write_vertex_weights(Object* ob) {
  const int maps = static_cast<int>(vertex_weight_maps.size());
  if (maps == 0) return 0;
  Mesh* me = mesh_of_object(ob);
  if (me == nullptr || me->dvert == nullptr) {
    plat_printf("★★VM_oDg: the mesh has no deform vertices; %d weight maps not written\n", maps);
    return maps;
  }
  // With 10 maps and 8 vertices the loop stops after 8, yet the result is still 10; a negative
  // totvert counts as 0.
  const int vertices = std::min(maps, std::max(me->totvert, 0));
  for (int i = 0; i < vertices; ++i) {
    const MDeformVert& dv = me->dvert[i];
    if (dv.dw == nullptr) continue;
    int k = 0;
    for (const auto& entry : vertex_weight_maps[static_cast<std::size_t>(i)]) {
      if (k >= dv.totweight) break;
      dv.dw[k++].weight = entry.second;
    }
  }
  return maps;
}
