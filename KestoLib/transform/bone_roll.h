// Bone matrices and their roll, in the host's bone convention: a bone's
// 3x3 matrix has its length along +Y, rows are the axes (row-major
// float[3][3], row 1 the bone's Y axis). Angles are in radians.
#pragma once

// r_out = the bone matrix whose Y axis is the unit axis, turned about it by
// *roll: the rotation that takes +Y onto axis, combined with the roll about
// axis. An axis whose squared length is neither near 1 nor near 0 is
// reported on the console (the matrix is still computed): callers pass
// normalised axes.
void f3_roll_to_f33(const float axis[3], const float* roll, float r_out[3][3]);

// The roll of the bone matrix m about its own Y axis (row 1), the inverse
// of f3_roll_to_f33 for a unit row 1. r_axis, when not NULL, receives row 1
// as it is (unnormalised). The roll is stored in *r_roll and returned.
// A row 1 shorter than 1e-6 counts as zero: the roll is then a finite value
// (0 for a zero matrix), never NaN.
float mat3_axis_roll(const float m[3][3], float r_axis[3], float* r_roll);
