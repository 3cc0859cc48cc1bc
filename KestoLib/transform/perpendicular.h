// A direction perpendicular to two others, of a given length, on the side
// of a reference.
#pragma once

#include "KestoLib/math/vector.h"

// The unit perpendicular u = unit(b x a), scaled to the length L and turned
// toward reference: u L when reference . u > 0, else -u L (w = 0).
// Inputs:
//   a, b       two directions (zero when either is near zero or they are
//              parallel; the result is then zero)
//   reference  a direction or offset on the wanted side
//   length     L, or NULL for the length of reference
// When |reference . u| equals L exactly (a zero reference, or a reference
// of length L lying along u) the result is zero.
卍Vector perpendicular_of_length(const 卍Vector& a, const float b[3], const float reference[3], const float* length);
