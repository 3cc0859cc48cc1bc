// Reads positions through PathPoint.coords (MVert.co or KeyBlock.data);
// writes only the path set.
#include "BlenderLib/mesh/path_normals.h"

#include <algorithm>
#include <cstddef>

#include "KestoLib/math/unit_cross.h"

namespace {

// First, middle and last point and first segment of a path; zero vectors
// for what a path of fewer than two points lacks.
struct PathShape {
  卍Vector first = zero_vec;
  卍Vector middle = zero_vec;
  卍Vector last = zero_vec;
  卍Vector first_segment = zero_vec;
};

PathShape path_shape(const PathBlock& block) {
  PathShape s;
  const std::vector<PathPoint>& p = block.path_points;
  const std::size_t n = p.size();
  if (n == 0) return s;
  s.first = path_point_position(p[0]);
  s.middle = path_point_position(p[n / 2]);
  s.last = path_point_position(p[n - 1]);
  if (n >= 2) s.first_segment = vec_sub3(path_point_position(p[1]), s.first);
  return s;
}

bool counts_zero(const 卍Vector& v) { return vec_length_squared3(v) < geo_zero_length_squared; }

卍Vector load3(const float f[3]) { return 卍Vector{f[0], f[1], f[2], 0.0f}; }

void store3(const 卍Vector& v, float r_f[3]) {
  r_f[0] = v.x;
  r_f[1] = v.y;
  r_f[2] = v.z;
}

卍Vector own_normal(const PathShape& s) {
  return vec_unit_cross(vec_sub3(s.first, s.middle), vec_sub3(s.middle, s.last));
}

}  // namespace

void path_set_compute_normals(卍网点传递& set) {
  const int c = std::clamp(set.i路径数, 0, path_block_count);
  if (c == 0) return;
  PathShape shape[path_block_count];
  for (int k = 0; k < c; ++k) shape[k] = path_shape(set.blocks[k]);
  卍Vector normal[path_block_count];
  卍Vector overall = load3(set.overall_normal);

  auto triangle = [&] {
    return vec_unit_cross(vec_sub3(shape[0].first, shape[0].last), vec_sub3(shape[0].last, shape[1].last));
  };
  auto diagonals = [&] {
    return vec_unit_cross(vec_sub3(shape[0].first, shape[1].last), vec_sub3(shape[0].last, shape[2].last));
  };
  // The normal a straight path k borrows from O; O is computed by formula
  // first when it counts as zero, and afresh when the kept one lies along
  // the path's first segment.
  auto borrow = [&](int k, auto formula) {
    if (counts_zero(overall)) overall = formula();
    const 卍Vector kept = vec_unit_cross(overall, shape[k].first_segment);
    if (!counts_zero(kept)) return kept;
    const 卍Vector fresh = formula();
    const 卍Vector renewed = vec_unit_cross(fresh, shape[k].first_segment);
    if (counts_zero(renewed)) return kept;
    overall = fresh;
    return renewed;
  };

  normal[0] = own_normal(shape[0]);
  const bool straight0 = counts_zero(normal[0]);
  if (straight0) {
    const 卍Vector e = load3(set.blocks[0].end_offset_point);
    normal[0] = vec_unit_cross(vec_sub3(shape[0].first, shape[0].last), vec_sub3(shape[0].last, e));
  }
  if (c >= 2) {
    normal[1] = own_normal(shape[1]);
    if (straight0) {
      // Keeps the plane through end_offset_point when O gives none.
      const 卍Vector borrowed = borrow(0, triangle);
      if (!counts_zero(borrowed)) normal[0] = borrowed;
    }
    if (counts_zero(normal[1])) normal[1] = borrow(1, triangle);
  }
  for (int k = 2; k < c; ++k) {
    normal[k] = own_normal(shape[k]);
    if (counts_zero(normal[k])) normal[k] = borrow(k, diagonals);
  }
  if (counts_zero(overall)) {
    if (c == 2) overall = triangle();
    if (c >= 3) overall = diagonals();
  }

  for (int k = 0; k < c; ++k) store3(normal[k], set.blocks[k].plane_normal);
  store3(overall, set.overall_normal);
}
