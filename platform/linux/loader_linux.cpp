/*
 * Wraps the dlopen family, with the handle it returns passed around as an opaque plat_library
 * pointer.
 */
#include <dlfcn.h>

#include "../plat_loader.h"

plat_library* plat_library_open(const std::string& path) {
  return static_cast<plat_library*>(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* plat_library_symbol(plat_library* library, const char* name) {
  return library != nullptr ? dlsym(library, name) : nullptr;
}

bool plat_library_close(plat_library* library) {
  return library != nullptr && dlclose(library) == 0;
}

bool plat_library_is_loaded(const std::string& path) {
  // RTLD_NOLOAD loads nothing, but a hit still adds a reference, which the dlclose below gives
  // back.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

std::string plat_library_error() {
  const char* e = dlerror();
  return e != nullptr ? e : "";
}
