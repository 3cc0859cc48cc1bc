// Counts, frames and coordinates formed in 64 bits and handed on as int:
// held at int's bounds rather than wrapped.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

inline int clamp_to_int(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }
