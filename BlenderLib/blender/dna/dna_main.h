// Blender 2.80's Main, the record of one loaded file, 64-bit layout.
//
// Main is never saved to a file, so its size is not fixed here: only the
// lists the module uses are declared (the scenes and the images), and the
// record covers them.
#pragma once

#include <cstddef>

#include "BlenderLib/blender/dna/dna_list.h"

struct Main {
  char pad_0[1096];
  ListBase scenes;  // Scene
  char pad_1112[112];
  ListBase images;  // Image
};
static_assert(offsetof(Main, scenes) == 1096);
static_assert(offsetof(Main, images) == 1224);
static_assert(sizeof(Main) == 1240);
