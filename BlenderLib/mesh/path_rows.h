// The rows of vertices that run beside a path across the patch the paths
// enclose, walked over the topology of mesh_topology.h.
//
// Reads vertex_topology only; nothing of the host.
#pragma once

#include <vector>

#include "KestoLib/container/bool2.h"

// Marks a row position that no walk reached; the fill of the path tools
// skips such positions.
inline constexpr int path_row_unreached = -1;

// Fills rows current_row + 1 to last_row, one after the other.
// Inputs:
//   row_length    entries per row
//   last_row      the last row to fill
//   current_row   the row to start from; left at the last row filled
//   excluded_set  vertices a row may not take (on entry: the path and what
//                 lies behind it); rebuilt after each row as below, a row
//                 pair without any vertex leaving it as it was
//   rows          the rows; rows[current_row + 1] sized to row_length
//   reverse       the first row is walked from its last position to its
//                 first; later rows always from the first
// Each position p of the next row takes the first neighbour (entry-2 order)
// of the vertex at p in the current row that is not excluded and, once a
// position of this row was taken, neighbours the vertex taken last. A
// position without such a neighbour, or below an unreached one, gets
// path_row_unreached. After each row the excluded vertices become the
// current row, the next row and, when the next row's first vertex has more
// than 3 neighbours, those of its neighbours that share no polygon with the
// next row's second vertex. The walk stops at last_row or at a row that is
// not row_length long.
void walk_parallel_rows(int row_length, int last_row, int& current_row, 卍Bool2& excluded_set,
                        std::vector<std::vector<int>>& rows, bool reverse);

// The same walk starting from the excluded vertices listed in
// excluded_start (negative or too large indices are ignored), for callers
// that keep no set of their own. Result: the number of rows filled.
int walk_parallel_rows_from(int row_length, int last_row, int& current_row, const std::vector<int>& excluded_start,
                            std::vector<std::vector<int>>& rows, bool reverse);
// The same walk for rows that are not sized yet: rows[current_row] holds
// row_length entries, rows[current_row + 1 .. last_row] exist in any size.
// Each row is sized as the walk reaches it, and written whole by it; rows
// the walk does not reach are sized and filled with path_row_unreached.
// The rows come out as walk_parallel_rows_from leaves rows that were sized
// and filled with path_row_unreached beforehand, without a pass over them
// before the walk.
int walk_parallel_rows_filling(int row_length, int last_row, int& current_row,
                               const std::vector<int>& excluded_start, std::vector<std::vector<int>>& rows,
                               bool reverse);
// The excluded set the last walk left: the two rows of its last rebuild
// from a non-empty list, and the extras found then (a module list).
const std::vector<int>& walk_parallel_rows_final_excluded(const std::vector<std::vector<int>>& rows);
