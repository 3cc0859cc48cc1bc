// Starting a program and waiting for it, and the process's environment.
// Used by the tests only (a test that needs a second process starts its own
// program again); the module itself never starts a process through this.
#pragma once

#include <string>
#include <vector>

struct plat_child;  // opaque

// Starts argv[0] (a path) with the arguments that follow; the child
// inherits the environment and the standard streams. NULL when it could
// not be started.
plat_child* plat_child_start(const std::vector<std::string>& argv);
// Waits for the child to end and gives its exit code (-1 when it did not
// exit normally); the handle is released.
int plat_child_wait(plat_child* child);
// The same, waiting at most `milliseconds`: a child that has not ended by
// then is ended (by its own id) and gives plat_child_timed_out.
inline constexpr int plat_child_timed_out = -2;
int plat_child_wait_for(plat_child* child, int milliseconds);

// Sets a variable of the process's environment (NULL value: removes it);
// children started afterwards inherit it.
void plat_env_set(const char* name, const char* value);
