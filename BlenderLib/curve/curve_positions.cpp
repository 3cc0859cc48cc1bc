// Reads Object.type, .data, .shapenr, Curve.nurb, .key, Nurb.next, .type,
// .pntsu, .pntsv, .bp, BPoint.f1, Key.elemsize, .block, KeyBlock.next,
// .totelem, .data. Writes nothing of the host.
#include "BlenderLib/curve/curve_positions.h"

#include <cinttypes>

#include "BlenderLib/mesh/mesh_positions.h"
#include "platform/plat_console.h"

namespace {

constexpr int curve_key_element_size = curve_key_floats_per_element * static_cast<int>(sizeof(float));

const Nurb* first_nurb(const Curve& cu) { return static_cast<const Nurb*>(cu.nurb.first); }

// Elements the spline occupies in a key block's data, in 64 bits so that the product cannot
// overflow. A spline without usable points occupies none.
std::int64_t nurb_key_elements(const Nurb& nu) {
  if (nu.type == CU_BEZIER) return nu.pntsu > 0 ? std::int64_t{curve_key_elements_per_beztriple} * nu.pntsu : 0;
  return std::int64_t{curve_key_elements_per_bpoint} * nurb_bpoint_count(nu);
}

// The active key block when it fits the curve; *r_refused when there is an
// active block that does not (reported).
KeyBlock* fitting_key_block(Object* ob, const Curve& cu, bool* r_refused) {
  *r_refused = false;
  // NULL with *r_refused still false means that no key applies, and the caller falls back to the
  // curve's own coordinates.
  if (cu.key == nullptr) return nullptr;
  // shapenr is 1-based: 1 becomes index 0.
  const int index = ob->shapenr - 1;
  KeyBlock* block = ob_shape_key_block(ob, &index);
  if (block == nullptr) return nullptr;
  const std::int64_t wanted = curve_key_element_count(cu);
  // The counts must match exactly, because point addresses are computed from running offsets over
  // all splines; a shorter block would be read past its end.
  if (cu.key->elemsize != curve_key_element_size || block->data == nullptr || block->totelem != wanted) {
    plat_printf("★★ curve shape key: element size %d, %d elements, the curve's splines need %" PRId64
                " of %d bytes: the key is not used\n",
                cu.key->elemsize, block->totelem, wanted, curve_key_element_size);
    *r_refused = true;
    return nullptr;
  }
  return block;
}

}  // namespace

// The object's type is not checked, so the caller must pass one whose data is a Curve or NULL.
Curve* curve_of_object(const Object* ob) {
  if (ob == nullptr) return nullptr;
  return static_cast<Curve*>(ob->data);
}

int nurb_bpoint_count(const Nurb& nu) {
  if (nu.bp == nullptr || nu.pntsu <= 0 || nu.pntsv <= 0) return 0;
  // Multiplied in 64 bits: 50000 by 50000 gives 2500000000, which is above INT32_MAX, so the
  // result is 0 instead of a wrapped count.
  const std::int64_t n = static_cast<std::int64_t>(nu.pntsu) * nu.pntsv;
  return n <= INT32_MAX ? static_cast<int>(n) : 0;
}

std::int64_t curve_key_element_count(const Curve& cu) {
  std::int64_t n = 0;
  for (const Nurb* nu = first_nurb(cu); nu != nullptr; nu = nu->next) n += nurb_key_elements(*nu);
  return n;
}

// False means only that the active key was refused, with r_points left empty; a NULL curve gives
// true and no points. Each co points into the key block or the curve itself, so it is valid only
// while that storage stays in place.
bool curve_point_positions(Object* ob, std::vector<CurvePointRef>& r_points) {
  r_points.clear();
  Curve* cu = curve_of_object(ob);
  if (cu == nullptr) return true;
  bool refused = false;
  KeyBlock* block = fitting_key_block(ob, *cu, &refused);
  if (refused) return false;

  auto* key_data = block != nullptr ? static_cast<float*>(block->data) : nullptr;
  std::int64_t element = 0;  // the first element of the spline in the key
  for (const Nurb* nu = first_nurb(*cu); nu != nullptr; nu = nu->next) {
    if (nu->type != CU_BEZIER) {
      const int count = nurb_bpoint_count(*nu);
      for (int i = 0; i < count; ++i) {
        BPoint& bp = nu->bp[i];
        CurvePointRef& p = r_points.emplace_back();
        p.selected = (bp.f1 & SELECT) != 0;
        // The offset is counted in elements, then scaled to floats because key_data is a float
        // pointer.
        p.co = key_data != nullptr
                   ? key_data + (element + std::int64_t{curve_key_elements_per_bpoint} * i) *
                                    curve_key_floats_per_element
                   : bp.vec;
      }
    }
    // Bezier splines yield no points but still take up room in the key, so they advance the offset
    // too.
    element += nurb_key_elements(*nu);
  }
  return true;
}
