// Load order of the module globals.
//
// Loading the library constructs the globals and unloading destroys them in
// reverse order. Globals of one subsystem are built from those of the
// subsystems below it (the draw sets copy the zero-point rows, the records
// of the tools hold draw sets), so each global that needs construction at
// load carries the priority of its tier: lower tiers are built first and
// destroyed last. Within a tier, globals that depend on each other live in
// one source file, in the order of their definitions.
//
// The platform layer's own state is constant-initialised and needs none.
#pragma once

#define TARNIX_INIT_PRIORITY(n) __attribute__((init_priority(n)))

#define TARNIX_INIT_CORE TARNIX_INIT_PRIORITY(1000)          // constants of the core library
#define TARNIX_INIT_CORE_DERIVED TARNIX_INIT_PRIORITY(1100)  // built from those constants
#define TARNIX_INIT_HOST TARNIX_INIT_PRIORITY(2000)          // host data access
#define TARNIX_INIT_OVERLAY TARNIX_INIT_PRIORITY(3000)       // overlay buffers
#define TARNIX_INIT_TOOLS TARNIX_INIT_PRIORITY(4000)         // path tools
#define TARNIX_INIT_HANDLE TARNIX_INIT_PRIORITY(5000)        // handle tool
#define TARNIX_INIT_STANDALONE TARNIX_INIT_PRIORITY(6000)    // standalone operations
