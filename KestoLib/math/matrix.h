// The module's 4x4 and 3x3 matrix records and the 4x4 inversion.
//
// Layout is Blender's: row-major rows of floats, rows 0 to 2 the X, Y and Z
// axes, row 3 of a 4x4 (m[12..14]) the translation and m[15] = 1 for a
// transform. A point goes to world space as x*row0 + y*row1 + z*row2 + row3.
//
// The row caches are 16-byte blocks from the C runtime heap, made on first
// use and owned by their matrix: a copy never shares them (a copied matrix
// starts without caches) and destroying the matrix frees them.
#pragma once

#include "KestoLib/math/vector.h"

struct Matrix44 {
  float m[16] = {1.0f, 0.0f, 0.0f, 0.0f,  //
                 0.0f, 1.0f, 0.0f, 0.0f,  //
                 0.0f, 0.0f, 1.0f, 0.0f,  //
                 0.0f, 0.0f, 0.0f, 1.0f};
  int flag = 0;  // 0 in every matrix built here; nothing here reads it
  卍Vector* row_x_cache = nullptr;
  卍Vector* row_y_cache = nullptr;
  卍Vector* row_z_cache = nullptr;
  卍Vector* translation_cache = nullptr;

  Matrix44() = default;
  // Copies take the 16 floats only, as matrix44_copy does.
  Matrix44(const Matrix44& source);
  Matrix44& operator=(const Matrix44& source);
  ~Matrix44();
};

struct Matrix33 {
  float m[9] = {1.0f, 0.0f, 0.0f,  //
                0.0f, 1.0f, 0.0f,  //
                0.0f, 0.0f, 1.0f};
  int flag = 0;
  卍Vector* row_x_cache = nullptr;
  卍Vector* row_y_cache = nullptr;
  卍Vector* row_z_cache = nullptr;

  Matrix33() = default;
  // Copies take the 9 floats only; the caches stay with their matrix.
  Matrix33(const Matrix33& source);
  Matrix33& operator=(const Matrix33& source);
  ~Matrix33();
};

// Scratch of matrix44_from_inverse: the identity at load, overwritten by every
// call. matrix44_from_inverse is therefore not re-entrant.
extern float inverse_scratch[16];

// Address that f44_invert returns for a singular matrix.
extern float invert_failed_marker[4][4];

// target = the 16 floats of source, flag 0, no caches (target's own caches
// are freed first).
void matrix44_copy(Matrix44& target, const Matrix44& source);

// Frees every cache and sets it to NULL. The matrix stays usable.
void matrix44_destroy(Matrix44& matrix);
void matrix33_destroy(Matrix33& matrix);

// Row 0, 1, 2 or the translation as a 卍Vector with w = 0. The first call
// makes the row's cache; every call refreshes it from m. The result is a
// copy and never aliases the cache.
卍Vector matrix44_row_x(Matrix44& matrix);
卍Vector matrix44_row_y(Matrix44& matrix);
卍Vector matrix44_row_z(Matrix44& matrix);
卍Vector matrix44_translation(Matrix44& matrix);

// out = inverse of the 16 floats at in (which may be inverse_scratch or
// out.m), flag 0, no caches; returns out. Works through inverse_scratch.
// A singular input gives out a copy of the input: callers that must not use
// that test f44_invert(m) == invert_failed_marker first.
Matrix44& matrix44_from_inverse(const float in[16], Matrix44& out);

// Inverts m in place by Gauss-Jordan elimination with partial pivoting.
// Returns m, or invert_failed_marker when a pivot is exactly 0; m is then
// left as it was.
float (*f44_invert(float m[4][4]))[4];

// r_out = inverse of in; r_out may be the same array as in. Returns false
// when a pivot is exactly 0: r_out then holds the partly reduced identity and
// must not be used.
bool f44_invert_into(const float in[4][4], float r_out[4][4]);
