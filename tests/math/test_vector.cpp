// The vector value type: which operations carry w, float summation order,
// and the constants built at load.
#include <gtest/gtest.h>

#include <vector>

#include "KestoLib/math/vector.h"

namespace {

// Exact comparison on purpose, w included: the values used here are either representable in float
// or rounded the same way on both sides.
void expect_vec(const 卍Vector& v, float x, float y, float z, float w) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
  EXPECT_EQ(v.w, w);
}

TEST(VectorCopy, CopyDropsAlphaCopy4KeepsIt) {
  const 卍Vector red = vec_from_int4(1, 0, 0, 1);
  卍Vector target{9.0f, 9.0f, 9.0f, 9.0f};
  // The address check shows that the target itself is returned by reference, not a copy.
  EXPECT_EQ(&vec_copy(target, red), &target);
  // The w of the target becomes 0; it neither takes the 1 of the source nor keeps its old 9.
  expect_vec(target, 1.0f, 0.0f, 0.0f, 0.0f);

  卍Vector target4{9.0f, 9.0f, 9.0f, 9.0f};
  EXPECT_EQ(&vec_copy4(target4, red), &target4);
  expect_vec(target4, 1.0f, 0.0f, 0.0f, 1.0f);
}

TEST(VectorOps, GeometricOperationsIgnoreW) {
  // Counting w would give the square root of 74 instead of 5.
  EXPECT_EQ(vec_length(卍Vector{3.0f, 4.0f, 0.0f, 7.0f}), 5.0f);
  EXPECT_EQ(vec_component_sum(卍Vector{1.0f, 2.0f, 3.0f, 100.0f}), 6.0f);

  卍Vector v{1.0f, -2.0f, 3.0f, 0.5f};
  EXPECT_EQ(&vec_scale(v, 2.0f), &v);
  expect_vec(v, 2.0f, -4.0f, 6.0f, 0.5f);

  float f3[3] = {0.0f, 0.0f, 0.0f};
  vec_to_f3(v, f3);
  EXPECT_EQ(f3[0], 2.0f);
  EXPECT_EQ(f3[1], -4.0f);
  EXPECT_EQ(f3[2], 6.0f);

  // Unlike scaling, which left w at 0.5 above, zeroing clears w as well.
  vec_zero(v);
  expect_vec(v, 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST(VectorOps, ListSumIsFloatInListOrder) {
  expect_vec(vec_list_sum({}), 0.0f, 0.0f, 0.0f, 0.0f);
  // 1e8 + 1 rounds back to 1e8 in float, so the 1 is lost before -1e8 comes.
  const std::vector<卍Vector> points = {{1e8f, 1.0f, 0.0f, 1.0f}, {1.0f, 2.0f, 0.0f, 1.0f}, {-1e8f, 3.0f, 0.5f, 1.0f}};
  // A sum held in double would keep the 1 and give x = 1. The w of the result is 0 although every
  // point has w = 1.
  expect_vec(vec_list_sum(points), 0.0f, 6.0f, 0.5f, 0.0f);
}

TEST(VectorConstructors, ConvertAndSetW) {
  expect_vec(vec_from_int3(-1, 2, 3), -1.0f, 2.0f, 3.0f, 0.0f);
  expect_vec(vec_from_int4(0, 1, 1, 1), 0.0f, 1.0f, 1.0f, 1.0f);
  expect_vec(vec_from_float3(0.5f, 1.5f, 2.5f), 0.5f, 1.5f, 2.5f, 0.0f);
  // 1e-50 is below the smallest positive float, so it converts to 0.
  expect_vec(vec_from_double3(0.1, 1e-50, -2.0), 0.1f, 0.0f, -2.0f, 0.0f);
  expect_vec(vec_from_xy(20.0f, 20.0f), 20.0f, 20.0f, 0.0f, 0.0f);
  expect_vec(卍Vector{}, 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST(VectorConstants, AxesAndZeroRows) {
  expect_vec(axis_x, 1.0f, 0.0f, 0.0f, 0.0f);
  expect_vec(axis_y, 0.0f, 1.0f, 0.0f, 0.0f);
  expect_vec(axis_z, 0.0f, 0.0f, 1.0f, 0.0f);
  expect_vec(zero_vec, 0.0f, 0.0f, 0.0f, 0.0f);

  const std::vector<卍Vector>* rows[] = {&zero_points2, &zero_points3, &zero_points4, &zero_points5};
  for (int i = 0; i < 4; i++) {
    // Row i holds i + 2 points, from two up to five.
    ASSERT_EQ(rows[i]->size(), static_cast<std::size_t>(i + 2));
    for (const 卍Vector& p : *rows[i]) {
      expect_vec(p, 0.0f, 0.0f, 0.0f, 0.0f);
    }
  }
}

}  // namespace
