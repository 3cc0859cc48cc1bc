// The shared block on Windows: the image is the block itself, in a shared
// section of the module's image, so there is nothing to map or let go.
#include <windows.h>

#include "../plat_shared_block.h"

void* plat_shared_block_attach(void* image, std::size_t) { return image; }

void plat_shared_block_detach() {}

std::uint32_t plat_process_id() { return GetCurrentProcessId(); }

void plat_shared_block_set_name(const char*) {}
