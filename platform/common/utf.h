// UTF-8 <-> UTF-16 transcoding shared by both sides of the platform layer
// (the Linux side converts UTF-8 itself; the Windows side uses it for the
// test capture of wide console text).
#pragma once

#include <cstddef>
#include <string>

namespace plat_utf {

// Strict decoding: overlong forms, encoded surrogates, values above
// U+10FFFF and truncated sequences fail (false, out unspecified).
bool utf8_to_utf16(const char* src, std::size_t count, std::u16string& out);

// A lone surrogate becomes U+FFFD, as the Windows conversion does.
void utf16_to_utf8(const char16_t* src, std::size_t count, std::string& out);

std::size_t utf16_length(const char16_t* text);

}  // namespace plat_utf
