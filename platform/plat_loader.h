// Loading a dynamic library by file name and finding its exports by name,
// as the add-on's script side does. Used by the demonstration and the tests;
// the module itself never loads a library through this.
#pragma once

#include <string>

struct plat_library;  // opaque handle

plat_library* plat_library_open(const std::string& path);
void* plat_library_symbol(plat_library* library, const char* name);
// Unloads the library; true when the call succeeded.
bool plat_library_close(plat_library* library);
// True when the library of that file is loaded in this process (without
// loading it).
bool plat_library_is_loaded(const std::string& path);
// The last loader error, for test messages.
std::string plat_library_error();
