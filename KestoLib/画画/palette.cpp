/*
 * Defines the palette colours, built at load. Those from three doubles pass through palette_opaque
 * for their alpha. The header's extern declarations give these const objects external linkage, so
 * it must stay included.
 */
#include "KestoLib/画画/palette.h"

#include "KestoLib/module_init.h"

namespace {

// The vector constructors give w = 0; a palette colour is opaque.
卍Vector palette_opaque(卍Vector rgb) {
  rgb.w = 1.0f;
  return rgb;
}

}  // namespace

const 卍Vector colour_steel_blue TARNIX_INIT_CORE = palette_opaque(vec_from_double3(0.2, 0.7, 0.8));
const 卍Vector colour_dark_green TARNIX_INIT_CORE = palette_opaque(vec_from_double3(0, 0.5, 0));
const 卍Vector colour_teal TARNIX_INIT_CORE = palette_opaque(vec_from_double3(0, 0.5, 0.5));
const 卍Vector colour_grey TARNIX_INIT_CORE = palette_opaque(vec_from_double3(0.5, 0.5, 0.5));
const 卍Vector colour_pale_blue TARNIX_INIT_CORE = palette_opaque(vec_from_double3(0.9, 0.9, 1));
// The integer constructor takes the fourth component directly, so alpha 1 is passed here without
// palette_opaque.
const 卍Vector colour_red TARNIX_INIT_CORE = vec_from_int4(1, 0, 0, 1);
const 卍Vector colour_green TARNIX_INIT_CORE = vec_from_int4(0, 1, 0, 1);
const 卍Vector colour_cyan TARNIX_INIT_CORE = vec_from_int4(0, 1, 1, 1);
const 卍Vector colour_yellow TARNIX_INIT_CORE = vec_from_int4(1, 1, 0, 1);
