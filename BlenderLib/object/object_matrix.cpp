// Reads Object.obmat, .imat, .type, .data, ID.name and the Mesh counts;
// writes Object.obmat (the inversion) only.
#include "BlenderLib/object/object_matrix.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "KestoLib/math/int_clamp.h"
#include "KestoLib/math/matrix.h"
#include "platform/plat_console.h"

namespace {

constexpr int matrix_order = 4;
constexpr int augmented_width = 2 * matrix_order;

// The stride is the distance in floats between row starts: 4 for a plain matrix, 8 for the right
// half of the augmented one, where m already points at column 4.
void print_rows(const float* m, int stride) {
  for (int r = 0; r < matrix_order; ++r) {
    for (int c = 0; c < matrix_order; ++c) plat_printf("  %f  ", static_cast<double>(m[r * stride + c]));
    plat_printf("\n");
  }
}

// [obmat | identity] reduced column by column; stops at an exactly zero
// pivot. The products are taken in double and rounded to float, the
// subtractions in float.
void gauss_jordan(float a[matrix_order][augmented_width]) {
  for (int k = 0; k < matrix_order; ++k) {
    int pivot = k;
    for (int r = k + 1; r < matrix_order; ++r) {
      if (std::fabs(a[r][k]) > std::fabs(a[pivot][k])) pivot = r;
    }
    // The swap moves all eight floats, so the right half undergoes the same row operations as the
    // left.
    if (pivot != k) std::swap(a[pivot], a[k]);
    // Copied out because the division overwrites a[k][k] with 1 while later elements still need
    // the old pivot.
    const float p = a[k][k];
    // After the pivot search, zero here means column k is zero from row k down, so no row can
    // supply a divisor.
    if (p == 0.0f) return;
    for (float& v : a[k]) v = static_cast<float>(static_cast<double>(v) / static_cast<double>(p));
    for (int r = 0; r < matrix_order; ++r) {
      if (r == k) continue;
      // Also a copy: the loop changes a[r][k] itself at j == k, before the columns of the right
      // half are reached.
      const float f = a[r][k];
      for (int j = 0; j < augmented_width; ++j) {
        a[r][j] = a[r][j] - static_cast<float>(static_cast<double>(a[k][j]) * static_cast<double>(f));
      }
    }
  }
}

}  // namespace

void object_invert_world_matrix(Object* ob) {
  if (ob == nullptr) return;
  Matrix44 inverse;
  matrix44_from_inverse(&ob->obmat[0][0], inverse);
  std::memcpy(&ob->obmat[0][0], inverse.m, sizeof ob->obmat);
}

void object_print_world_matrices(const Object* ob) {
  if (ob == nullptr) return;
  // Used as the %.*s precision, this keeps the print inside the name field even if it lacks a
  // terminator.
  const int name_width = static_cast<int>(sizeof ob->id.name);
  const char* name = ob->id.name;
  plat_printf("%.*s o->obmat＝ \n", name_width, name);
  print_rows(&ob->obmat[0][0], matrix_order);
  plat_printf("%.*s o->imat \n", name_width, name);
  print_rows(&ob->imat[0][0], matrix_order);

  float a[matrix_order][augmented_width] = {};
  for (int r = 0; r < matrix_order; ++r) {
    for (int c = 0; c < matrix_order; ++c) a[r][c] = ob->obmat[r][c];
    // The identity goes into columns 4 to 7; a diagonal 2 in obmat, with zeros elsewhere in its
    // row and column, ends as 0.5 there.
    a[r][matrix_order + r] = 1.0f;
  }
  gauss_jordan(a);
  plat_printf("%.*s f44反 \n", name_width, name);
  print_rows(&a[0][matrix_order], augmented_width);
  plat_printf("－－－－－－－－－－－－－\n");
}

void mesh_merged_copies_added(const Object* ob, int copies, int* r_verts, int* r_edges, int* r_loops,
                              int* r_polys) {
  // The type is tested before the cast because data is read as a Mesh only for OB_MESH.
  const Mesh* me = ob != nullptr && ob->type == OB_MESH ? static_cast<const Mesh*>(ob->data) : nullptr;
  // Widened before the subtraction, so neither it nor the products overflow int; 3 copies of an
  // 8-vertex mesh add 2 * 8 = 16 vertices.
  const std::int64_t further = static_cast<std::int64_t>(copies) - 1;
  *r_verts = me != nullptr ? clamp_to_int(further * me->totvert) : 0;
  *r_edges = me != nullptr ? clamp_to_int(further * me->totedge) : 0;
  *r_loops = me != nullptr ? clamp_to_int(further * me->totloop) : 0;
  *r_polys = me != nullptr ? clamp_to_int(further * me->totpoly) : 0;
}
