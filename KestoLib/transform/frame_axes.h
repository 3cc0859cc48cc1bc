// An orthonormal frame from two given axes.
#pragma once

#include "KestoLib/math/matrix.h"
#include "KestoLib/math/vector.h"

// out = the frame whose rows 0, 1, 2 are the unit x, y and z axes and whose
// row 3 is the position; returns out.
// Inputs:
//   x, y, z   the axes; one of them is NULL and is computed as the cross
//             product of the other two (x = y x z, y = z x x, z = x x y).
//             With all three given, the frame is made from them as they
//             are (nothing is computed). Further NULL axes count as zero.
//   position  row 3 (world or parent space), or NULL for the origin
//   fixed     0, 1 or 2: that axis is computed once more from the other two
//             after the missing one, which makes the frame orthogonal while
//             keeping the remaining given axis; another value or NULL keeps
//             the axes as they are
//   scale     factors for the three unit axes, or NULL (as is (1, 1, 1))
// The missing axis of two parallel or near-zero axes cannot be computed:
// the routine prints "!!! 两向量成一直线 X\n" (Y, Z: the missing axis) and
// out becomes all zeros, m[15] included. out's flag is 0 and its row caches
// are freed in every case.
// Works through module scratch (the axes and the matrix), so it is not
// re-entrant.
Matrix44& matrix44_from_axes(Matrix44& out, const 卍Vector* x, const 卍Vector* y, const 卍Vector* z,
                             const float position[3], const int* fixed, const float scale[3]);
