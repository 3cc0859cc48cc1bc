// The one export macro of the module. Every exported function is declared
// `TARNIX_EXPORT <result> <name>(...)`: C linkage, visible under the exact
// UTF-8 name, everything else in the library stays hidden.
#pragma once

#if defined(_WIN32)
#define TARNIX_EXPORT extern "C" __declspec(dllexport)
#else
#define TARNIX_EXPORT extern "C" __attribute__((visibility("default")))
#endif
