// Where a mesh object's vertex positions live, and reading and writing them.
//
// Position rule: when the object's Mesh has a Key and the Key holds the
// block Object.shapenr - 1, the positions are that KeyBlock's data (three
// floats per vertex); otherwise they are MVert.co. A key block holds
// KeyBlock.totelem vertices, which may be fewer than the mesh has: the
// vertices past it read MVert.co and are never written (a write there would
// move the basis under an active shape key). KeyBlock.data is never read or
// written past totelem.
//
// Reads Object.type, .data, .obmat, .shapenr, .id.name, Mesh.key, .mvert,
// .totvert, Curve.key, Key.refkey, .block, KeyBlock.next, .totelem, .data;
// writes MVert.co and KeyBlock.data (positions) only.
#pragma once

#include <cstddef>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "KestoLib/math/vector.h"

// The data of a mesh object, or NULL for a NULL object or an object without
// data. The type is not checked: callers pass mesh objects.
Mesh* mesh_of_object(const Object* ob);

// A shape-key block of a mesh or curve object.
// Inputs:
//   ob     the object, or NULL
//   index  -2: the reference key; 0 or more: that block of Key.block in list
//          order; -1 or another negative number: none
// Result: the block, or NULL (no object, no data, no Key, a list shorter
// than index). An object that is neither mesh nor curve prints
// "error type   %d \n" with its type and gives NULL.
KeyBlock* ob_shape_key_block(Object* ob, const int* index);

// The position source of a mesh object by the position rule, chosen once
// per call of every routine below.
struct MeshPositionSource {
  Mesh* mesh = nullptr;           // NULL: no mesh data, no vertices
  KeyBlock* key_block = nullptr;  // the active shape key, NULL: MVert.co
  float* base = nullptr;          // x of vertex 0 at the source; NULL when count is 0
  int stride = 0;                 // bytes from one vertex's x to the next: 12 or 20
  int count = 0;                  // vertices at base: min(totvert, totelem) for a key
  int totvert = 0;                // the mesh's vertex count (0 when negative)
};

// The bytes between two vertices in a key block and in the MVert array.
inline constexpr int mesh_key_stride = 3 * static_cast<int>(sizeof(float));
inline constexpr int mesh_mvert_stride = static_cast<int>(sizeof(MVert));

// The source of ob (an empty one for a NULL object or NULL data). A key
// block with NULL data or a negative totelem covers no vertex; so does the
// MVert source of a mesh without an MVert array.
MeshPositionSource mesh_position_source(Object* ob);

// The three floats of vertex i at the source, or NULL when i is outside
// [0, count). Path points keep these addresses to move the mesh's vertices.
inline float* mesh_position_address(const MeshPositionSource& source, int i) {
  if (i < 0 || i >= source.count) return nullptr;
  auto* bytes = reinterpret_cast<std::byte*>(source.base);
  return reinterpret_cast<float*>(bytes + static_cast<std::ptrdiff_t>(i) * source.stride);
}

// Object space position of vertex i by the rule: the source, else MVert.co
// (a vertex past a short key), else (0, 0, 0) (an index outside the mesh,
// a mesh without MVert array). w = 0.
卍Vector mesh_read_position(const MeshPositionSource& source, int i);

// p taken into world space by ob's obmat as stored (row 3 the translation).
卍Vector ob_point_to_world(const Object* ob, const 卍Vector& p);

// Positions of every vertex, object or world space, one per vertex.
// A non-mesh object prints "!!!!这不是MESH :%s" with its name (without the
// two-letter code, in the ANSI code page) and gives an empty list.
std::vector<卍Vector> ob_vertex_positions(Object* ob, bool world);

// Writes x, y, z of all totvert vertices into r_out (3 * totvert floats).
// Vertices without a source are written as 0 and reported once.
void mesh_read_positions_into(Object* ob, bool world, float* r_out);

// Writes the first n vertices (n clamped to totvert; negative n writes
// none) from co (3 floats each) to the source. Vertices past a short key
// block, or without an MVert array, are skipped and reported once.
// Result: the number of vertices written.
int mesh_write_positions(Object* ob, const float* co, int n);
