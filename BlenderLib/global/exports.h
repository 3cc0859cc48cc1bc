// The test exports, declared for the tests: a text handed in and back, an
// int passed through, an int array made in the module, and the block
// shared by every process that holds the module.
#pragma once

#include <cstdint>

#include "platform/plat_export.h"

TARNIX_EXPORT void SetNameS(const char* text);
TARNIX_EXPORT void GetNameS(char* out);
TARNIX_EXPORT void TestSetiS(int n);
TARNIX_EXPORT std::int32_t as_pointer(std::uint32_t x);
TARNIX_EXPORT int iGetData();
TARNIX_EXPORT std::int32_t* pTestGetiS(int n);
TARNIX_EXPORT void Δtest(char* buf);
