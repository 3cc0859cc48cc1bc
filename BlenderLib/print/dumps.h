// Diagnostic dumps of host records and of a pose-bone hierarchy map on the
// console, for the script side's debugging.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"

// One pose bone of a hierarchy map the script side's debugging code holds
// (the module builds none).
struct PoseBoneEntry {
  const char* name_text = nullptr;  // NUL-terminated
  bPoseChannel* self = nullptr;
  PoseBoneEntry* ΨP = nullptr;          // the parent's entry
  std::vector<PoseBoneEntry*> VΨpb子{};  // the children's entries, in order
};

// A parent's entry to its children's entries, in order.
using PoseBoneHierarchyMap = std::unordered_map<PoseBoneEntry*, std::vector<PoseBoneEntry*>>;

// Prints the map four levels deep: per element the key's name and the
// number of its children, then each child and, down to the fourth level,
// its own children. A NULL entry, name or pose channel prints as an empty
// name.
void print_pose_hierarchy(const PoseBoneHierarchyMap& map);

// Prints the first n floats of rows 0 to n - 1 of a matrix stored four
// floats to a row, each "矩阵＝%f  ", a line end after each row, then a line
// of 13 full-width dashes. n is taken within 0 to 4.
void print_float_matrix(const float* m, int n);

// "C__kb->data=%f" for each of the first 3 x totelem floats of the key block
// of ob at key_index (-2 the reference key, 0 or more its position); nothing
// without such a block or without its data.
void print_shape_key_block(Object* ob, int key_index);

// For each vertex of ob's mesh its flag byte and x, after which the flag
// becomes SELECT alone; then a line of 15 full-width dashes. An object that
// is no mesh prints nothing.
void print_vertex_flags_and_select(Object* ob);

// The mesh's vertex count and selection count, then vertex 0, edge 1 and
// polygon 0, each line only when the mesh has that element. An object that
// is no mesh prints nothing.
void print_mesh_first_elements(Object* ob);

// The doubles of the array "test" in the group "f_oA" of id's properties
// ("C_PT记录idp没有找到" when there is none). Of a "test" that is an array of
// property records, the doubles of its elements that are arrays of doubles.
void print_test_double_array(ID* id);

// pose_mat (the first float of each of its first three rows), pose_head and
// pose_tail.
void print_pose_channel(const bPoseChannel* pchan);

// loc, then obmat through print_float_matrix.
void print_object_transform(const Object* ob);

// The double whose bit pattern bits is.
void print_double_bits(std::uint64_t bits);
