#include "KestoLib/math/matrix.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

float inverse_scratch[16] = {1.0f, 0.0f, 0.0f, 0.0f,  //
                             0.0f, 1.0f, 0.0f, 0.0f,  //
                             0.0f, 0.0f, 1.0f, 0.0f,  //
                             0.0f, 0.0f, 0.0f, 1.0f};

float invert_failed_marker[4][4] = {};

/* -------------------------------------------------------------------- */
/** \name Records
 * \{ */

namespace {

void matrix_free_cache(卍Vector*& cache) {
  if (cache != nullptr) {
    std::free(cache);
    cache = nullptr;
  }
}

// Refreshes (making it on first use) the cache of one row and returns the
// row by value. A failed allocation only loses the cache, never the row.
卍Vector matrix_cached_row(卍Vector*& cache, const float* row) {
  const 卍Vector value{row[0], row[1], row[2], 0.0f};
  if (cache == nullptr) {
    cache = static_cast<卍Vector*>(std::malloc(sizeof(卍Vector)));
  }
  if (cache != nullptr) {
    *cache = value;
  }
  return value;
}

}  // namespace

Matrix44::Matrix44(const Matrix44& source) { std::memcpy(m, source.m, sizeof(m)); }

Matrix44& Matrix44::operator=(const Matrix44& source) {
  matrix44_copy(*this, source);
  return *this;
}

Matrix44::~Matrix44() { matrix44_destroy(*this); }

Matrix33::Matrix33(const Matrix33& source) { std::memcpy(m, source.m, sizeof(m)); }

Matrix33& Matrix33::operator=(const Matrix33& source) {
  if (this != &source) {
    matrix33_destroy(*this);
    std::memcpy(m, source.m, sizeof(m));
  }
  flag = 0;
  return *this;
}

Matrix33::~Matrix33() { matrix33_destroy(*this); }

void matrix44_copy(Matrix44& target, const Matrix44& source) {
  // Dropping the target's caches without freeing them would leak them.
  matrix44_destroy(target);
  if (&target != &source) {
    std::memcpy(target.m, source.m, sizeof(target.m));
  }
  target.flag = 0;
}

void matrix44_destroy(Matrix44& matrix) {
  matrix_free_cache(matrix.row_x_cache);
  matrix_free_cache(matrix.row_y_cache);
  matrix_free_cache(matrix.row_z_cache);
  matrix_free_cache(matrix.translation_cache);
}

void matrix33_destroy(Matrix33& matrix) {
  matrix_free_cache(matrix.row_x_cache);
  matrix_free_cache(matrix.row_y_cache);
  matrix_free_cache(matrix.row_z_cache);
}

卍Vector matrix44_row_x(Matrix44& matrix) { return matrix_cached_row(matrix.row_x_cache, &matrix.m[0]); }
卍Vector matrix44_row_y(Matrix44& matrix) { return matrix_cached_row(matrix.row_y_cache, &matrix.m[4]); }
卍Vector matrix44_row_z(Matrix44& matrix) { return matrix_cached_row(matrix.row_z_cache, &matrix.m[8]); }
卍Vector matrix44_translation(Matrix44& matrix) {
  return matrix_cached_row(matrix.translation_cache, &matrix.m[12]);
}

/** \} */

/* -------------------------------------------------------------------- */
/** \name Inversion
 * \{ */

namespace {

void f44_set_identity(float r_m[4][4]) {
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      r_m[i][j] = (i == j) ? 1.0f : 0.0f;
    }
  }
}

void f44_swap_rows(float m[4][4], int a, int b) {
  for (int j = 0; j < 4; j++) {
    const float t = m[a][j];
    m[a][j] = m[b][j];
    m[b][j] = t;
  }
}

// Gauss-Jordan on the pair (a, r_inv): reduces a to the identity while doing
// the same row operations on r_inv, which enters as the identity. Returns
// false at the first pivot that is exactly 0, leaving both partly reduced.
//
// The rounding is fixed so that results match bit for bit wherever this runs:
// quotients are formed in double and stored as float, products are formed
// in double, rounded to float and subtracted in float.
bool f44_gauss_jordan(float a[4][4], float r_inv[4][4]) {
  for (int k = 0; k < 4; k++) {
    // Strictly greater: on a tie the earlier row, the diagonal one first, stays.
    int pivot_row = k;
    float best = std::fabs(a[k][k]);
    for (int r = k + 1; r < 4; r++) {
      const float candidate = std::fabs(a[r][k]);
      if (candidate > best) {
        best = candidate;
        pivot_row = r;
      }
    }
    if (pivot_row != k) {
      f44_swap_rows(a, k, pivot_row);
      f44_swap_rows(r_inv, k, pivot_row);
    }

    const float pivot = a[k][k];
    if (pivot == 0.0f) {
      return false;
    }
    for (int j = 0; j < 4; j++) {
      a[k][j] = static_cast<float>(static_cast<double>(a[k][j]) / static_cast<double>(pivot));
      r_inv[k][j] = static_cast<float>(static_cast<double>(r_inv[k][j]) / static_cast<double>(pivot));
    }

    for (int l = 0; l < 4; l++) {
      if (l == k) {
        continue;
      }
      // Taken before the row changes: a[l][k] itself is reduced in the loop.
      const double factor = a[l][k];
      for (int j = 0; j < 4; j++) {
        const float pa = static_cast<float>(static_cast<double>(a[k][j]) * factor);
        const float pi = static_cast<float>(static_cast<double>(r_inv[k][j]) * factor);
        a[l][j] = a[l][j] - pa;
        r_inv[l][j] = r_inv[l][j] - pi;
      }
    }
  }
  return true;
}

}  // namespace

float (*f44_invert(float m[4][4]))[4] {
  float a[4][4];
  float inv[4][4];
  std::memcpy(a, m, sizeof(a));
  f44_set_identity(inv);
  if (!f44_gauss_jordan(a, inv)) {
    return invert_failed_marker;
  }
  std::memcpy(m, inv, sizeof(inv));
  return m;
}

bool f44_invert_into(const float in[4][4], float r_out[4][4]) {
  // The copy comes first: r_out may be the same array as in.
  float a[4][4];
  std::memcpy(a, in, sizeof(a));
  f44_set_identity(r_out);
  return f44_gauss_jordan(a, r_out);
}

Matrix44& matrix44_from_inverse(const float in[16], Matrix44& out) {
  if (in != inverse_scratch) {
    std::memcpy(inverse_scratch, in, sizeof(inverse_scratch));
  }
  // A singular input leaves the scratch as it was, so out gets a copy of it.
  f44_invert(reinterpret_cast<float(*)[4]>(inverse_scratch));
  matrix44_destroy(out);
  std::memcpy(out.m, inverse_scratch, sizeof(out.m));
  out.flag = 0;
  return out;
}

/** \} */
