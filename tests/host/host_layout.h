// The test host's own table of Blender 2.80 (64-bit) record layouts: byte
// offsets of the fields the module uses and the sizes of the records.
//
// This table is deliberately independent of the module's record headers, so
// that an offset mistake on either side shows up as a failing test.
#pragma once

#include <cstddef>

namespace th::layout {

// Record sizes (Blender 2.80 release; records that are never saved to a file
// get a size that covers every field used).
constexpr std::size_t kIDSize = 152;
constexpr std::size_t kListBaseSize = 16;

// ID, the head of every data-block.
constexpr std::size_t kID_next = 0;
constexpr std::size_t kID_prev = 8;
constexpr std::size_t kID_lib = 24;
constexpr std::size_t kID_name = 32;  // char[66], two-letter code first
constexpr std::size_t kID_name_size = 66;
constexpr std::size_t kID_flag = 98;
constexpr std::size_t kID_tag = 100;
constexpr std::size_t kID_us = 104;
constexpr std::size_t kID_properties = 120;

// ListBase and list links.
constexpr std::size_t kListBase_first = 0;
constexpr std::size_t kListBase_last = 8;
constexpr std::size_t kLink_next = 0;
constexpr std::size_t kLink_prev = 8;

}  // namespace th::layout
