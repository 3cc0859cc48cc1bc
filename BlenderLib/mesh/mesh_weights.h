// Deform weights written from the module's per-vertex weight maps.
//
// Reads Object.data, Mesh.dvert, .totvert, MDeformVert.dw, .totweight;
// writes MDeformWeight.weight only (def_nr is left alone).
#pragma once

#include <unordered_map>
#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"

// One map per vertex, deform-group index to weight. Nothing in the module
// fills them; they are empty at load.
extern std::vector<std::unordered_map<int, float>> vertex_weight_maps;

// For each map i, the weight of its k-th entry (in the map's iteration
// order) into MDeformWeight k of Mesh.dvert[i]. Maps past totvert and
// entries past a vertex's totweight are not written; a mesh without deform
// vertices gets nothing (a console line says so when there are maps).
// Result: the number of maps.
int mesh_write_vertex_weights(Object* ob);
