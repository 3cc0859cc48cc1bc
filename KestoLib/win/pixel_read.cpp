/*
 * Locates, copies and averages four-channel pixels without any bounds check.
 */
#include "KestoLib/win/pixel_read.h"

#include <cstring>

std::ptrdiff_t pixel_value_index(int column_offset, int row, int width) {
  // The cast precedes the multiplication so that the product is formed in 64 bits: offset 8, row
  // 2, width 100 gives 808.
  return column_offset + 4 * static_cast<std::ptrdiff_t>(row) * width;
}

void pixel_read_values(const std::uint32_t* pixels, int width, int column_offset, int row,
                       std::uint32_t r_values[4]) {
  std::memcpy(r_values, pixels + pixel_value_index(column_offset, row, width),
              4 * sizeof(std::uint32_t));
}

float pixel_grey(const float channels[4], bool invert) {
  float grey = (channels[0] + channels[1] + channels[2] + channels[3]) * 0.25f;
  return invert ? 1.0f - grey : grey;
}
