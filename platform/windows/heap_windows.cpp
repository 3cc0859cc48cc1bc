// The host heap on Windows: malloc, calloc and free of the universal C
// runtime (ucrtbase.dll) that Blender is built against, found at run time.
// Blocks handed to the host must come from the host's runtime, never from
// the C runtime this DLL is linked with: some Blender builds patch a faster
// allocator into that runtime, and the host frees these blocks itself.
#include <windows.h>

#include <cstdlib>

#include "../plat_heap.h"

namespace {

struct HostHeap {
  void* (*malloc_fn)(std::size_t) = nullptr;
  void* (*calloc_fn)(std::size_t, std::size_t) = nullptr;
  void (*free_fn)(void*) = nullptr;
};

HostHeap host_heap;
bool host_heap_resolved = false;
plat_host_heap_hooks active_hooks{nullptr, nullptr, nullptr};

template <typename F>
void resolve_one(HMODULE module, const char* name, F& target) {
  target = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Resolved on first use, not at load: the entry routine must do nothing.
const HostHeap& resolve_host_heap() {
  if (!host_heap_resolved) {
    host_heap_resolved = true;
    HMODULE ucrt = GetModuleHandleA("ucrtbase.dll");
    if (ucrt == nullptr) ucrt = LoadLibraryA("ucrtbase.dll");
    if (ucrt != nullptr) {
      resolve_one(ucrt, "malloc", host_heap.malloc_fn);
      resolve_one(ucrt, "calloc", host_heap.calloc_fn);
      resolve_one(ucrt, "free", host_heap.free_fn);
    }
    if (host_heap.malloc_fn == nullptr || host_heap.calloc_fn == nullptr ||
        host_heap.free_fn == nullptr) {
      // A system without the universal runtime cannot run Blender 2.80; keep
      // working with our own runtime's heap rather than failing every call.
      host_heap = HostHeap{std::malloc, std::calloc, std::free};
    }
  }
  return host_heap;
}

}  // namespace

void* plat_host_malloc(std::size_t size) {
  if (active_hooks.malloc_fn != nullptr) return active_hooks.malloc_fn(size);
  return resolve_host_heap().malloc_fn(size);
}

void* plat_host_calloc(std::size_t count, std::size_t size) {
  if (active_hooks.calloc_fn != nullptr) return active_hooks.calloc_fn(count, size);
  return resolve_host_heap().calloc_fn(count, size);
}

void plat_host_free(void* block) {
  if (active_hooks.free_fn != nullptr) {
    active_hooks.free_fn(block);
    return;
  }
  resolve_host_heap().free_fn(block);
}

void plat_host_heap_set_hooks(const plat_host_heap_hooks* hooks) {
  active_hooks = hooks != nullptr ? *hooks : plat_host_heap_hooks{nullptr, nullptr, nullptr};
}

bool plat_host_heap_is_host_runtime() {
  const HostHeap& heap = resolve_host_heap();
  return heap.malloc_fn != std::malloc;
}
