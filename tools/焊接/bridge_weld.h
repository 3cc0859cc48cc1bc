// The bridge weld: closes the gap between two selected rows of vertices of
// a mesh by moving the vertices of each pair onto one common position. No
// vertex is merged or removed and the topology stays as it is.
//
// The rows are the first two chains that the separate-chain collector puts
// into the path set 网传G, which the weld thereby replaces (the arc and
// curve tools work on the same path set).
//
// Reads the mesh through the collector and the position rule
// (mesh_positions.h); writes only the positions of the paired vertices:
// KeyBlock.data of the active shape key within its totelem, MVert.co
// otherwise (also past a short key, where the vertex is read).
#pragma once

#include <vector>

#include "BlenderLib/blender/dna/dna_records.h"
#include "KestoLib/math/vector.h"

// Where both vertices of a pair go; any other mode moves nothing.
inline constexpr int weld_to_first = 0;
inline constexpr int weld_to_midpoint = 1;
inline constexpr int weld_to_second = 2;

// Nearest pairing takes a candidate only when it is closer than this,
// object space units.
inline constexpr float weld_search_distance = 1000000.0f;

// Pairs the first row's vertices with the second row's, in first-row order.
// Inputs:
//   positions   every vertex of the mesh, object space
//   by_order    true: vertex i with vertex i of the second row; false: each
//               first-row vertex with the nearest second-row vertex not yet
//               taken (greedy; the first of equal distances wins, in the
//               candidates' current order, where a taken candidate's place
//               is filled by the last one)
//   mode        weld_to_first, weld_to_midpoint, weld_to_second, or other
//   first_row   F vertex indices
// In and out:
//   second_row  S vertex indices; by nearest it becomes the partners: entry
//               k is the vertex paired with first_row[k] (-1 past the pairs)
// Output:
//   r_results   one position per pair (at most min(F, S) pairs), object
//               space; empty for another mode
void weld_pair_rows(const std::vector<卍Vector>& positions, bool by_order, int mode,
                    const std::vector<int>& first_row, std::vector<int>& second_row,
                    std::vector<卍Vector>& r_results);

// Writes result k to first_row[k], then, in a second pass, to
// second_row[k], by the position rule; a vertex without a position (an
// index outside the mesh, -1) is skipped.
void weld_write_results(Object* ob, const std::vector<int>& first_row, const std::vector<int>& second_row,
                        const std::vector<卍Vector>& results);

// The weld of the two selected chains of ob. With fewer than two chains it
// prints "卍网点传递.Print:\n", shows the assertion report and moves
// nothing. reverse_both reverses both rows before the pairing; otherwise
// reverse_second reverses the second row.
void bridge_weld(Object* ob, bool by_order, bool reverse_both, bool reverse_second, int mode);
