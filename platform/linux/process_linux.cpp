// Child processes and the environment for the tests, on Linux.
#include <spawn.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>

#include "../plat_process.h"

extern char** environ;

struct plat_child {
  pid_t pid;
};

plat_child* plat_child_start(const std::vector<std::string>& argv) {
  if (argv.empty()) return nullptr;
  std::vector<char*> args;
  // These pointers borrow the strings of argv, which outlive the spawn call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // args[0] is used as a path as it stands; PATH is not searched.
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return nullptr;
  return new plat_child{pid};
}

// Blocks until the child ends and frees the handle even on failure, so each child can be waited
// for once.
int plat_child_wait(plat_child* child) {
  if (child == nullptr) return -1;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(child->pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  delete child;
  // A child ended by a signal has no exit status and gives -1, like a failed wait.
  if (r < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void plat_env_set(const char* name, const char* value) {
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}
