// The overlay upkeep of the tool starts: the hint lines of hint_texts.
//
// No host record.
#pragma once

#include <string>

#include "KestoLib/math/vector.h"

// Writes one hint line into hint_texts at the slot request s: the lists
// are sized to capacity when empty, a disabled count becomes 0, the line
// moves down from s to just after the last taken row below it (a row is
// taken when its anchor has x and y both different from 0), the count
// covers it, and a list too short for the count puts it into slot 0 with a
// count of 1.
// Inputs:
//   text    UTF-8, copied
//   anchor  region pixels (x, y, z); never at x = 0 or y = 0
//   colour  r, g, b go into the row, its alpha stays
// Result: the slot written.
int tool_write_hint(const std::string& text, int slot_request, const 卍Vector& anchor, const 卍Vector& colour);

// The UTF-8 form of a UTF-16 hint text; empty when it cannot be converted.
std::string tool_hint_utf8(const char16_t* text);
