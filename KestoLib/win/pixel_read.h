// The pixel routines of the desktop exports, over an image the caller
// holds: four 32-bit values (channels) to a pixel, rows of 4 x width
// values.
#pragma once

#include <cstddef>
#include <cstdint>

// The index of the first value at (column offset, row): column_offset +
// 4 x row x width, in 64-bit arithmetic so that images past 2^31 values
// are reached. The column offset counts values, not pixels (column c
// starts at 4c).
std::ptrdiff_t pixel_value_index(int column_offset, int row, int width);

// Copies the four values at pixel_value_index bit for bit into r_values.
void pixel_read_values(const std::uint32_t* pixels, int width, int column_offset, int row,
                       std::uint32_t r_values[4]);

// The mean of the four channels (alpha counted like the others), in single
// precision, added in order; 1 less it when invert.
float pixel_grey(const float channels[4], bool invert);
