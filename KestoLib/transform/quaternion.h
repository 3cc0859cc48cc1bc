// Quaternions of rotation matrices, in the host's convention: float[4] in
// the order w, x, y, z, as Object.quat stores them.
#pragma once

// Normalises q in place and returns its length before normalising. A length
// of exactly 0 sets q to (0, 1, 0, 0) (w = 0, x = 1) and returns 0.
float quat_normalize(float q[4]);

// r_q = the unit quaternion of the rotation m (row-major, rows the axes;
// each row is normalised first, a row shorter than 1e-6 counts as zero).
// Returns the length of the quaternion before its final normalisation.
float f33_to_quat(const float m[3][3], float r_q[4]);
