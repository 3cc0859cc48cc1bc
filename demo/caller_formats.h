// The records the demonstration hands to the library's projection exports:
// plain little-endian floats the caller allocates and owns, declared here as
// the add-on's script side declares them for ctypes. The library is only
// loaded by name, so nothing of its own headers is used.
#pragma once

#include <cstdint>

namespace demo {

// One point in region pixels (x right, y up from the lower left corner).
struct RegionPoint2 {
  float x;
  float y;
};
static_assert(sizeof(RegionPoint2) == 8);

// A corner slot (x, y; the other two floats are not written) or a colour
// slot (r, g, b, alpha) of a shape entry.
struct RegionSlot4 {
  float x;
  float y;
  float z;
  float w;
};
static_assert(sizeof(RegionSlot4) == 16);

// A text anchor: position in region pixels and colour.
struct LabelOut {
  float x;
  float y;
  float z;
  float unused;
  float r;
  float g;
  float b;
  float alpha;
};
static_assert(sizeof(LabelOut) == 32);

// The text of one anchor: at most 63 bytes of UTF-8 and a NUL.
struct TextSlot {
  char text[64];
};
static_assert(sizeof(TextSlot) == 64);

// A screen triangle around a coloured point: three corners and the colour.
struct TriangleOut {
  RegionSlot4 corners[3];
  RegionSlot4 colour;
};
static_assert(sizeof(TriangleOut) == 64);

// Entries of the label and text arrays of the hint hand-over: the capacity
// of the hint list, which no sizing export reports.
inline constexpr int kHintCapacity = 100;

}  // namespace demo
