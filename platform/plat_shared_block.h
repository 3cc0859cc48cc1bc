// The one small block of memory that every process holding the module
// shares.
//
// The module defines the block's image as a variable marked
// PLAT_SHARED_SECTION(name) with its content at load, and reaches the block
// only through plat_shared_block_attach:
//   - Windows: the variable lives in an image section of that name, shared
//     by every process that maps the module (read, write, shared,
//     initialised data); the variable is the block.
//   - Linux: the variable is the initial content of a POSIX shared-memory
//     object private to the user (mode 0600, owned by the user, checked). The
//     first process to attach while no other holds it gives the object the
//     image's content; the last to detach removes it. A process that ended
//     without detaching holds it no longer. Two processes attaching or
//     detaching at once are serialised by a lock on the object. An object
//     of that name that is not the user's own and private is never locked
//     or waited on: the block is then the process's own.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define PLAT_SHARED_SECTION(name) __attribute__((section(name), shared))
#else
#define PLAT_SHARED_SECTION(name)
#endif

// The block for image (size bytes): the shared block, or image itself when
// no shared memory can be had (the block is then this process's own). Every
// call after the first gives the same block until plat_shared_block_detach.
void* plat_shared_block_attach(void* image, std::size_t size);
// Lets go of the block (at unload). Linux: unmaps it and, when no other
// process holds it, removes it. Windows: nothing to do.
void plat_shared_block_detach();

// The identifier of the calling process.
std::uint32_t plat_process_id();

// Test support (Linux): the shared-memory object's name, such as
// "/tarnix64.test.123", in place of the user's own
// ("/tarnix64.CLIB_sha.<uid>"), for the next attach; NULL restores it.
void plat_shared_block_set_name(const char* name);
