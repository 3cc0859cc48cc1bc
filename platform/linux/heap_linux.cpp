// The host heap on Linux is the process's malloc, which the host uses too.
#include <cstdlib>

#include "../plat_heap.h"

namespace {
// Each hook is tested on its own, so a partly filled set mixes hooks with the C library's
// functions.
plat_host_heap_hooks active_hooks{nullptr, nullptr, nullptr};
}

void* plat_host_malloc(std::size_t size) {
  return active_hooks.malloc_fn != nullptr ? active_hooks.malloc_fn(size) : std::malloc(size);
}

void* plat_host_calloc(std::size_t count, std::size_t size) {
  return active_hooks.calloc_fn != nullptr ? active_hooks.calloc_fn(count, size)
                                           : std::calloc(count, size);
}

// Goes by the hooks set now, not those in force when the block was allocated.
void plat_host_free(void* block) {
  if (active_hooks.free_fn != nullptr) {
    active_hooks.free_fn(block);
  } else {
    std::free(block);
  }
}

// The hooks are copied, so the caller's struct may go afterwards; NULL restores malloc, calloc and
// free.
void plat_host_heap_set_hooks(const plat_host_heap_hooks* hooks) {
  active_hooks = hooks != nullptr ? *hooks : plat_host_heap_hooks{nullptr, nullptr, nullptr};
}

bool plat_host_heap_is_host_runtime() { return true; }
