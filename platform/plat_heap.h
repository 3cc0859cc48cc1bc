// The host's C runtime heap.
//
// Blocks that become host data (ID properties) or that the module frees on
// the host's behalf must come from, and go back to, the heap of the host's
// own C runtime: on Windows that is the universal C runtime that Blender is
// built against, whatever allocator a build patched into it; on Linux it is
// the process's malloc. The module's private memory does not use these.
#pragma once

#include <cstddef>

void* plat_host_malloc(std::size_t size);
void* plat_host_calloc(std::size_t count, std::size_t size);
void plat_host_free(void* block);

// Test support: route the three calls through other functions (NULL
// restores the host heap), so that tests can see what is asked of the heap.
struct plat_host_heap_hooks {
  void* (*malloc_fn)(std::size_t size);
  void* (*calloc_fn)(std::size_t count, std::size_t size);
  void (*free_fn)(void* block);
};
void plat_host_heap_set_hooks(const plat_host_heap_hooks* hooks);

// Test support: true when host blocks come from the host's own C runtime
// (Windows: ucrtbase.dll was found; elsewhere always true).
bool plat_host_heap_is_host_runtime();
