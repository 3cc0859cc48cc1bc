// The plane normal of each collected path and the normal of the whole
// selection, from the positions the path points address (object space).
//
// Reads positions through PathPoint.coords (MVert.co or KeyBlock.data);
// writes only the path set.
#pragma once

#include "BlenderLib/mesh/path_set.h"

// Recomputes plane_normal of blocks 0 to i路径数 - 1 and, where needed,
// overall_normal (O). With F, M, L the first, middle (index n / 2) and last
// point of a path and D its first segment:
// - a bent path gets the normal of F, M, L, oriented by (F - M) x (M - L);
// - a straight path 0 alone takes the plane through it and block 0's
//   end_offset_point: (F0 - L0) x (L0 - E);
// - with two or more paths a straight path k takes O x Dk, perpendicular to
//   O and its first segment, so that its plane contains O;
// - O is the normal of the triangle F0, L0, L1 when computed for paths 0 and
//   1 or for two paths, and the product of the diagonals F0 - L1 and
//   L0 - L2 for three or four; one path leaves it alone.
// O is computed only while it counts as zero (each collection empties it),
// so that the calls of the handle tool keep the collection's O; it is
// recomputed from the current positions only when the kept O runs along a
// straight path's first segment, where it would give that path no normal.
// Every product follows vec_unit_cross: degenerate input gives zero
// vectors. Reads only the F, M, L and second point of each path.
void path_set_compute_normals(卍网点传递& set);
