// Reads Object.type, .data, .obmat, .shapenr, .id.name, Mesh.key, .mvert,
// .totvert, Curve.key, Key.refkey, .block, KeyBlock.next, .totelem, .data;
// writes MVert.co and KeyBlock.data within totelem. Nothing else.
#include "BlenderLib/mesh/mesh_positions.h"

#include <algorithm>
#include <cstddef>

#include "KestoLib/win/safe_text.h"
#include "KestoLib/win/text_convert.h"
#include "platform/plat_console.h"

// Finds where a mesh object's vertex positions are stored and copies them out or in.
// mesh_position_source makes the choice between shape key and MVert array once per call, and
// mesh_position_address then turns an index into an address by the chosen stride. Reads past a
// short key fall back to MVert.co and then to zero, whereas writes stop at the source's count, so
// more vertices may be read than can be written.
Mesh* mesh_of_object(const Object* ob) {
  if (ob == nullptr) return nullptr;
  return static_cast<Mesh*>(ob->data);
}

KeyBlock* ob_shape_key_block(Object* ob, const int* index) {
  if (ob == nullptr || index == nullptr) return nullptr;
  const int k = *index;
  // Lets -2 through for the reference key; the other negative numbers mean no block.
  if (k < 0 && k != -2) return nullptr;

  Key* key = nullptr;
  if (ob->type == OB_MESH) {
    if (const Mesh* me = static_cast<const Mesh*>(ob->data)) key = me->key;
  } else if (ob->type == OB_CURVE) {
    if (const Curve* cu = static_cast<const Curve*>(ob->data)) key = cu->key;
  } else {
    plat_printf("error type   %d \n", static_cast<int>(ob->type));
    return nullptr;
  }
  if (key == nullptr) return nullptr;
  if (k == -2) return key->refkey;

  auto* block = static_cast<KeyBlock*>(key->block.first);
  // Stops at the end of the list, so index 2 in a list of two blocks gives NULL.
  for (int i = 0; block != nullptr && i < k; ++i) block = block->next;
  return block;
}

MeshPositionSource mesh_position_source(Object* ob) {
  MeshPositionSource source;
  Mesh* me = mesh_of_object(ob);
  if (me == nullptr) return source;
  source.mesh = me;
  source.totvert = std::max(me->totvert, 0);

  if (me->key != nullptr) {
    // shapenr counts from 1: 1 becomes block 0, and 0 becomes -1, which finds no block and leaves
    // MVert as the source.
    const int index = ob->shapenr - 1;
    source.key_block = ob_shape_key_block(ob, &index);
  }
  // A key block without data still counts as the source, with count 0: reads then take MVert.co
  // vertex by vertex, and writes store nothing.
  if (source.key_block != nullptr) {
    source.stride = mesh_key_stride;
    if (source.key_block->data != nullptr) {
      source.base = static_cast<float*>(source.key_block->data);
      // With 8 mesh vertices, a totelem of 6 gives 6 and one of 10 gives 8, so neither the key's
      // data nor the mesh's range is overrun.
      source.count = std::clamp(source.key_block->totelem, 0, source.totvert);
    }
  } else {
    source.stride = mesh_mvert_stride;
    if (me->mvert != nullptr) {
      source.base = me->mvert[0].co;
      source.count = source.totvert;
    }
  }
  if (source.count == 0) source.base = nullptr;
  return source;
}

namespace {

// Where vertex i reads from: the source, else (past a short key) MVert.co.
const float* position_read_address(const MeshPositionSource& source, int i) {
  if (const float* co = mesh_position_address(source, i)) return co;
  // Only a key can leave vertices uncovered while mvert exists; without one, count is already
  // totvert. The range test is needed because mesh_read_position passes its index on unchecked.
  if (source.key_block != nullptr && source.mesh->mvert != nullptr && i >= 0 && i < source.totvert) {
    return source.mesh->mvert[i].co;
  }
  return nullptr;
}

void report_unread_vertices(int missing) {
  if (missing > 0) plat_printf("★★★mesh positions: %d vertices without a vertex array read as 0\n", missing);
}

}  // namespace

卍Vector mesh_read_position(const MeshPositionSource& source, int i) {
  const float* co = position_read_address(source, i);
  if (co == nullptr) return zero_vec;
  return 卍Vector{co[0], co[1], co[2], 0.0f};
}

卍Vector ob_point_to_world(const Object* ob, const 卍Vector& p) {
  // The point is a row vector with an implied w of 1, so the translation is always added; this
  // does not suit directions. With 2 on the diagonal and row 3 at (10, 0, 0), the point (1, 2, 3)
  // becomes (12, 4, 6).
  const float(*m)[4] = ob->obmat;
  return 卍Vector{p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                  p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                  p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2], 0.0f};
}

std::vector<卍Vector> ob_vertex_positions(Object* ob, bool world) {
  std::vector<卍Vector> positions;
  if (ob == nullptr) return positions;
  // Tested before the source is looked up, since that step casts ob->data to Mesh whatever the
  // type.
  if (ob->type != OB_MESH) {
    // ID.name begins with its two-letter code.
    plat_printf("!!!!这不是MESH :%s", text_or_null(utf8_to_ansi(ob->id.name + 2)));
    return positions;
  }
  const MeshPositionSource source = mesh_position_source(ob);
  // Sized to totvert, not to the source's count, so an entry's index is its vertex index even
  // where a position is missing.
  positions.resize(static_cast<std::size_t>(source.totvert));
  int missing = 0;
  for (int i = 0; i < source.totvert; ++i) {
    const float* co = position_read_address(source, i);
    if (co == nullptr) ++missing;
    卍Vector p = co != nullptr ? 卍Vector{co[0], co[1], co[2], 0.0f} : zero_vec;
    positions[static_cast<std::size_t>(i)] = world ? ob_point_to_world(ob, p) : p;
  }
  report_unread_vertices(missing);
  return positions;
}

void mesh_read_positions_into(Object* ob, bool world, float* r_out) {
  // A NULL object gives totvert 0, so the loop never reaches ob's matrix and r_out is left
  // untouched.
  const MeshPositionSource source = mesh_position_source(ob);
  int missing = 0;
  for (int i = 0; i < source.totvert; ++i) {
    const float* co = position_read_address(source, i);
    if (co == nullptr) ++missing;
    卍Vector p = co != nullptr ? 卍Vector{co[0], co[1], co[2], 0.0f} : zero_vec;
    // A vertex without an address is transformed as well, so in world space it lands on ob's
    // translation.
    if (world) p = ob_point_to_world(ob, p);
    float* out = r_out + 3 * static_cast<std::ptrdiff_t>(i);
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
  }
  report_unread_vertices(missing);
}

int mesh_write_positions(Object* ob, const float* co, int n) {
  const MeshPositionSource source = mesh_position_source(ob);
  // With n = 10, 8 mesh vertices and a key of 6, wanted is 8 and written 6, so 2 are reported; the
  // excess of n over totvert is dropped without a message.
  const int wanted = std::clamp(n, 0, source.totvert);
  const int written = std::min(wanted, source.count);
  for (int i = 0; i < written; ++i) {
    // Never NULL here, because written does not exceed the source's count. The floats are stored
    // as given, with no inverse of obmat, so co must be in object space.
    float* target = mesh_position_address(source, i);
    const float* from = co + 3 * static_cast<std::ptrdiff_t>(i);
    target[0] = from[0];
    target[1] = from[1];
    target[2] = from[2];
  }
  if (written < wanted) {
    if (source.key_block != nullptr) {
      plat_printf("★★shape key holds %d of %d vertices: the other %d are not written\n", source.count,
                  source.totvert, wanted - written);
    } else {
      plat_printf("★★★mesh positions: %d vertices without a vertex array not written\n", wanted - written);
    }
  }
  return written;
}
