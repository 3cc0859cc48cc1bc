// The RGBA colours the tools put into their draw sets and records.
//
// Built at load (tier TARNIX_INIT_CORE) from the vector constructors, alpha
// always 1. Globals of higher tiers may copy them in their constructors.
//
// Core library: uses nothing of BlenderLib or the tools.
#pragma once

#include "KestoLib/math/vector.h"

extern const 卍Vector colour_steel_blue;  // 0.2, 0.7, 0.8: default colour of arc and curve records
extern const 卍Vector colour_dark_green;  // 0, 0.5, 0
extern const 卍Vector colour_teal;        // 0, 0.5, 0.5
extern const 卍Vector colour_grey;        // 0.5, 0.5, 0.5
extern const 卍Vector colour_pale_blue;   // 0.9, 0.9, 1
extern const 卍Vector colour_red;         // 1, 0, 0
extern const 卍Vector colour_green;       // 0, 1, 0
extern const 卍Vector colour_cyan;        // 0, 1, 1
extern const 卍Vector colour_yellow;      // 1, 1, 0
