/*
 * Loads DLLs by path, looks up their exports, and turns the calling thread's last Windows error
 * into text, which must be fetched before another system call replaces it.
 */
#include <windows.h>

#include "../plat_loader.h"

plat_library* plat_library_open(const std::string& path) {
  return reinterpret_cast<plat_library*>(LoadLibraryA(path.c_str()));
}

void* plat_library_symbol(plat_library* library, const char* name) {
  if (library == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(library), name));
}

bool plat_library_close(plat_library* library) {
  return library != nullptr && FreeLibrary(reinterpret_cast<HMODULE>(library)) != 0;
}

// The unchanged-refcount flag makes this a pure query: it takes no reference, so no
// plat_library_close is owed.
bool plat_library_is_loaded(const std::string& path) {
  HMODULE module = nullptr;
  return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, path.c_str(), &module) != 0;
}

std::string plat_library_error() {
  DWORD code = GetLastError();
  // Zero-filled, so a code without a system message still gives "error N: " with nothing after it.
  char text[256] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                 sizeof text, nullptr);
  return "error " + std::to_string(code) + ": " + text;
}
