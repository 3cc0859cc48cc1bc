// The rectangle: the first selected quad of a mesh object squared in place.
//
// Of the quad's four corners (in loop order) the one whose angle is closest
// to a right angle, the anchor, stays; the other three are rebuilt in the
// plane of the anchor's two edges so that the face becomes a rectangle with
// the lengths of those two edges. Positions follow the position rule of
// mesh_positions.h (the active shape key, else MVert.co), in object space.
//
// Exactly four vertices of the mesh must be selected, and the first
// selected face must have exactly four corners, each one of them: otherwise
// the report "you only can select ONE face!!" (an assertion box) and no
// change. No selected face: nothing, silently. A degenerate anchor (an edge
// of squared length below 1e-7, collinear edges) moves nothing.
//
// Reads Object.type, .data, .shapenr, Mesh.mpoly, .mloop, .mvert, .key,
// .totpoly, .totloop, .totvert, MPoly.flag, .loopstart, .totloop, MLoop.v,
// MVert.flag, the key blocks; writes x, y, z of three corner positions
// (KeyBlock.data or MVert.co) only. Refills poly_vertex_lists and
// selected_vertex_set, which keep this mesh's lists afterwards.
#pragma once

#include "BlenderLib/blender/dna/dna_records.h"

// ob: a mesh object (another type, or no mesh data: nothing).
void mesh_square_selected_quad(Object* ob);
