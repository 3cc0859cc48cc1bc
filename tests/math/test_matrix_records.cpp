// The matrix records' row caches: made once, refreshed on every call, owned
// by their matrix (copies start without them, so nothing is freed twice).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "KestoLib/math/matrix.h"

namespace {

// Each element is its index plus 1, so row r starts at 4r + 1 and a wrong row or column shows up
// in the failing number.
constexpr float sample[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void expect_vec(const 卍Vector& v, float x, float y, float z, float w) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
  EXPECT_EQ(v.w, w);
}

Matrix44 sample_matrix() {
  Matrix44 m;
  std::memcpy(m.m, sample, sizeof(m.m));
  return m;
}

TEST(Matrix44Record, DefaultIsIdentityWithoutCaches) {
  const Matrix44 m;
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(std::memcmp(m.m, identity, sizeof(identity)), 0);
  EXPECT_EQ(m.flag, 0);
  EXPECT_EQ(m.row_x_cache, nullptr);
  EXPECT_EQ(m.row_y_cache, nullptr);
  EXPECT_EQ(m.row_z_cache, nullptr);
  EXPECT_EQ(m.translation_cache, nullptr);
}

TEST(Matrix44Rows, EachAccessorReadsItsRowWithWZero) {
  // The fourth elements of the rows are 4, 8, 12 and 16, so a w of 0 cannot have been read from
  // the matrix.
  Matrix44 m = sample_matrix();
  expect_vec(matrix44_row_x(m), 1, 2, 3, 0);
  expect_vec(matrix44_row_y(m), 5, 6, 7, 0);
  expect_vec(matrix44_row_z(m), 9, 10, 11, 0);
  expect_vec(matrix44_translation(m), 13, 14, 15, 0);
}

TEST(Matrix44Rows, CacheMadeOnceAndRefreshedEveryCall) {
  Matrix44 m = sample_matrix();
  // Held by value, so it keeps 5, 6, 7 whatever later calls write into the cache.
  const 卍Vector first = matrix44_row_y(m);
  卍Vector* cache = m.row_y_cache;
  ASSERT_NE(cache, nullptr);
  expect_vec(*cache, 5, 6, 7, 0);

  const 卍Vector second = matrix44_row_y(m);
  EXPECT_EQ(m.row_y_cache, cache);
  expect_vec(second, first.x, first.y, first.z, first.w);

  // Index 5 is row 1, column 1 (1 * 4 + 1), the y of this row. The write bypasses the accessors,
  // so a cache filled only when it is made would still give 6.
  m.m[5] = -6.0f;
  expect_vec(matrix44_row_y(m), 5, -6, 7, 0);
  EXPECT_EQ(m.row_y_cache, cache);
  expect_vec(*cache, 5, -6, 7, 0);
  // Asking for one row makes that row's cache alone.
  EXPECT_EQ(m.row_x_cache, nullptr);
}

TEST(Matrix44Copy, CopiesCarryNoCaches) {
  Matrix44 source = sample_matrix();
  // Nonzero, so the zeros checked below show that a copy resets the flag instead of taking it
  // over.
  source.flag = 5;
  matrix44_row_x(source);
  matrix44_row_y(source);
  matrix44_row_z(source);
  matrix44_translation(source);

  Matrix44 target;
  matrix44_row_z(target);  // a cache of the target's own, freed by the copy
  matrix44_copy(target, source);
  EXPECT_EQ(std::memcmp(target.m, sample, sizeof(sample)), 0);
  EXPECT_EQ(target.flag, 0);
  EXPECT_EQ(target.row_x_cache, nullptr);
  EXPECT_EQ(target.row_z_cache, nullptr);
  EXPECT_EQ(target.translation_cache, nullptr);

  // The target has to make a cache of its own: with a shared pointer, both matrices would free the
  // same block.
  expect_vec(matrix44_row_y(target), 5, 6, 7, 0);
  EXPECT_NE(target.row_y_cache, nullptr);
  EXPECT_NE(target.row_y_cache, source.row_y_cache);

  const Matrix44 constructed(source);
  EXPECT_EQ(std::memcmp(constructed.m, sample, sizeof(sample)), 0);
  EXPECT_EQ(constructed.flag, 0);
  EXPECT_EQ(constructed.row_x_cache, nullptr);
  EXPECT_EQ(constructed.translation_cache, nullptr);

  Matrix44 assigned;
  // Gives the assignment a cache to drop, one that the source holds as well.
  matrix44_translation(assigned);
  assigned = source;
  EXPECT_EQ(std::memcmp(assigned.m, sample, sizeof(sample)), 0);
  EXPECT_EQ(assigned.row_y_cache, nullptr);
  EXPECT_EQ(assigned.translation_cache, nullptr);

  // Copying onto itself must keep the elements although the caches go, so pointers taken from the
  // row caches before it are no longer valid.
  matrix44_copy(source, source);
  EXPECT_EQ(std::memcmp(source.m, sample, sizeof(sample)), 0);
  EXPECT_EQ(source.row_x_cache, nullptr);
}

TEST(Matrix44Destroy, FreesCachesAndLeavesMatrixUsable) {
  Matrix44 m = sample_matrix();
  matrix44_row_x(m);
  matrix44_translation(m);
  matrix44_destroy(m);
  EXPECT_EQ(m.row_x_cache, nullptr);
  EXPECT_EQ(m.translation_cache, nullptr);
  // The second call meets the null pointers left by the first and must free nothing.
  matrix44_destroy(m);
  expect_vec(matrix44_translation(m), 13, 14, 15, 0);
  EXPECT_NE(m.translation_cache, nullptr);
}

TEST(Matrix33Record, DefaultCopyAndDestroy) {
  Matrix33 a;
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(std::memcmp(a.m, identity, sizeof(identity)), 0);
  EXPECT_EQ(a.flag, 0);
  EXPECT_EQ(a.row_x_cache, nullptr);

  // Index 4 is the centre (1 * 3 + 1), 1 in a default matrix, so a 2 in the copies proves the
  // elements were carried over.
  a.m[4] = 2.0f;
  // Planted by hand with malloc, so the release has to use free. The contents stay unset, hence
  // only the pointers are checked.
  a.row_x_cache = static_cast<卍Vector*>(std::malloc(sizeof(卍Vector)));
  a.row_z_cache = static_cast<卍Vector*>(std::malloc(sizeof(卍Vector)));

  const Matrix33 b(a);
  EXPECT_EQ(b.m[4], 2.0f);
  EXPECT_EQ(b.row_x_cache, nullptr);
  EXPECT_EQ(b.row_z_cache, nullptr);

  Matrix33 c;
  // A row that a has no cache for: the assignment must drop this one and still not take over a's x
  // and z caches.
  c.row_y_cache = static_cast<卍Vector*>(std::malloc(sizeof(卍Vector)));
  c = a;
  EXPECT_EQ(c.m[4], 2.0f);
  EXPECT_EQ(c.row_y_cache, nullptr);
  EXPECT_EQ(c.row_x_cache, nullptr);

  matrix33_destroy(a);
  EXPECT_EQ(a.row_x_cache, nullptr);
  EXPECT_EQ(a.row_z_cache, nullptr);

  // Left to the destructor; a leak shows under the sanitizer build.
  a.row_y_cache = static_cast<卍Vector*>(std::malloc(sizeof(卍Vector)));
}

}  // namespace
