// An object's world matrix inverted in place or printed with its inverse,
// and the element counts that merged copies of a mesh add.
//
// Matrices are Blender's float[4][4] in stored order: rows 0 to 2 the axes,
// row 3 the translation.
//
// Reads Object.obmat, .imat, .type, .data, ID.name, Mesh.totvert, .totedge,
// .totloop, .totpoly. Writes Object.obmat (object_invert_world_matrix) and
// the caller's counts; nothing else.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"

// Object.obmat := its inverse (Gauss-Jordan with partial pivoting). A
// matrix with an exactly zero pivot stays as it was; nothing is printed.
void object_invert_world_matrix(Object* ob);

// Prints the object's obmat, its stored imat and an inverse of obmat
// computed here, each under a title with the object's whole ID.name, every
// value as "  %f  ", then a line of thirteen full-width hyphens. The
// inverse is a Gauss-Jordan elimination of [obmat | identity] that takes a
// later row as pivot only when its value is strictly larger, and stops at
// an exactly zero pivot: what the right half holds then is printed.
void object_print_world_matrices(const Object* ob);

// The counts of the elements that copies - 1 further copies of the mesh
// add: copies - 1 times totvert, totedge, totloop and totpoly, formed in 64
// bits and clamped to int. An object that is no mesh, or has no mesh data,
// adds none: four zeros.
// Outputs: r_verts, r_edges, r_loops, r_polys.
void mesh_merged_copies_added(const Object* ob, int copies, int* r_verts, int* r_edges, int* r_loops,
                              int* r_polys);
