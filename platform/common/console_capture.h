// The test capture of console output, shared by both sides of the layer.
#pragma once

#include <cstddef>

#include "../plat_console.h"

namespace plat_console_capture {
// True when a capture is open and took the bytes.
bool take(plat_stream stream, const char* bytes, std::size_t count);
}
