// Exports of the core library's matrix maths.
#include "KestoLib/math/matrix.h"
#include "platform/plat_export.h"

// out = inverse of in. 1 done; 0 when a pivot is exactly 0, out then holds a
// partly reduced result that must not be used. in is never written; in and
// out may be the same array.
TARNIX_EXPORT int ΔΔ反转f44一为f44二(const float in[4][4], float out[4][4]) {
  return f44_invert_into(in, out) ? 1 : 0;
}
