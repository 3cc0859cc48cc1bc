// A text for "%s" that is never NULL. Names of the module's records may be
// NULL (a curve record carries no name); printf of a NULL "%s" is undefined,
// so every diagnostic passes such names through this.
#pragma once

#include <cstddef>
#include <cstring>

inline const char* text_or_null(const char* text) { return text != nullptr ? text : "(null)"; }
inline const char* text_or_empty(const char* text) { return text != nullptr ? text : ""; }

// An explicit UTF-8 literal as a narrow text. Text that is compared with or
// written into host data must be UTF-8 in every build, whatever code page
// the module's other literals are compiled to.
#define U8(literal) (reinterpret_cast<const char*>(u8##literal))

// The length of text, counting at most `max` bytes: a text without a NUL in
// its first `max` bytes counts as `max` (nothing past them is read).
inline std::size_t bounded_length(const char* text, std::size_t max) {
  const void* nul = std::memchr(text, '\0', max);
  return nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : max;
}
