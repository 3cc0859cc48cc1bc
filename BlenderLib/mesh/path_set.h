// The path set: up to four paths of vertices selected on a mesh, each with
// the rows of vertices beside it, and points at the vertices' positions
// through which the path tools read and move them.
//
// Positions follow the position rule of mesh_positions.h, chosen once per
// collection (the coordinate source): a vertex within the active shape
// key's totelem points into KeyBlock.data; a vertex past a short key, and
// every vertex of a mesh without an active key, points at its MVert.co. No
// point ever addresses past the key data.
//
// Reads Object.type, .data, .shapenr, Mesh.key, .mvert, .totvert,
// MVert.flag, .co, Key.block, KeyBlock.next, .totelem, .data; writes
// positions (MVert.co or KeyBlock.data) through path_point_set_position only.
#pragma once

#include <deque>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "BlenderLib/mesh/mesh_positions.h"
#include "BlenderLib/mesh/path_point.h"

inline constexpr int path_block_count = 4;
// Capacity of a block's lists from construction.
inline constexpr int path_block_list_capacity = 8;

struct PathBlock {
  int block_index = 0;                // 0 to 3
  float plane_normal[3] = {};         // object space
  float spare_float = 0.0f;           // not read
  float end_offset_point[3] = {};     // block 0: first vertex + face normal at the first edge
  int spare_int = 0;                  // not read
  // Row 0: the path's vertex indices in path order; rows 1 and on: the rows
  // beside the path, -1 at a position no walk reached.
  std::vector<std::vector<int>> path_rows;
  std::vector<PathPoint> path_points;  // one per vertex of row 0, same order

  explicit PathBlock(int index);
};

struct 卍网点传递 {
  void* scratch_buffer = nullptr;  // freed at destruction when set
  char spare_flag = 0;
  int i路径数 = 0;  // paths collected, 0 to 4
  float overall_normal[3] = {};
  int spare_int = 0;
  PathBlock blocks[path_block_count];
  PathBlock* current_block = nullptr;  // the block a per-path build works on

  卍网点传递();
  ~卍网点传递();
  卍网点传递(const 卍网点传递&) = delete;
  卍网点传递& operator=(const 卍网点传递&) = delete;
};

// The module's path set, from load to unload.
extern 卍网点传递 网传G;

// One PathPoint per selected vertex, ascending; refilled by
// collect_selected_vertices.
extern std::deque<PathPoint> selected_vertex_set;

// Empties the set for a new collection: the count, overall normal, spare
// fields and current block become 0; each block's plane normal and spare
// float become 0 and its rows are emptied. path_points, end_offset_point and
// block_index stay.
void path_set_reset(卍网点传递* set);

// A row for path_rows: a row that an earlier path_set_reset took out, with
// its storage and its old entries, when there is one, else an empty row.
// The collectors' rows keep their storage between collections, and a row
// whose length does not change is not even refilled before it is written
// whole; a caller that does not write the row whole empties it first.
std::vector<int> path_row_storage();

// The address point i gets from the coordinate source (see the top), or
// NULL for a vertex outside the mesh or without a vertex array.
float* path_point_address(const MeshPositionSource& source, int i);

// Resizes block.path_points to row 0 of its rows (new records at their
// defaults, old ones keep their fields) and points each at its vertex.
void path_block_set_points(PathBlock& block, const MeshPositionSource& source);

// end_offset_point := position of the path's first vertex a + the unit
// normal of the first polygon along its first edge (a, b), read from
// poly_vertex_lists and the coordinate source: four or more corners give
// (c0 - c2) x (c1 - c3), three (c0 - c1) x (c1 - c2), fewer the zero
// normal, and a degenerate product the zero normal. Nothing is written when
// the path has fewer than two vertices or its first edge borders no
// polygon. Uses edge_polygon_maps, which the collection has just built.
void path_end_face_normal(PathBlock& block, const MeshPositionSource& source);

// Refills selected_vertex_set: for every vertex whose MVert.flag has
// SELECT, in index order, a PathPoint with vertex_index and coords set.
void collect_selected_vertices(Object* ob);
