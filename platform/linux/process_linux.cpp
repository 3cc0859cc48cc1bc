// Child processes and the environment for the tests, on Linux.
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <time.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>

#include "../plat_process.h"

// Starts child programs, collects their exit codes and edits the environment that later children
// inherit through environ. A started child is a heap handle to pass to just one of the two waits,
// since either reaps the process and frees the handle. Both give -1 for a null handle, a failed
// wait or a child ended by a signal.
extern char** environ;

struct plat_child {
  pid_t pid;
};

plat_child* plat_child_start(const std::vector<std::string>& argv) {
  if (argv.empty()) return nullptr;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // No PATH search is done here, so the first argument must be a path to the program.
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return nullptr;
  return new plat_child{pid};
}

int plat_child_wait(plat_child* child) {
  if (child == nullptr) return -1;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(child->pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  delete child;
  if (r < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int plat_child_wait_for(plat_child* child, int milliseconds) {
  if (child == nullptr) return -1;
  constexpr long step_ns = 10 * 1000 * 1000;
  int status = 0;
  for (long waited_ns = 0;; waited_ns += step_ns) {
    pid_t r = waitpid(child->pid, &status, WNOHANG);
    if (r == child->pid) {
      delete child;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (r < 0 && errno != EINTR) {
      delete child;
      return -1;
    }
    // Only the sleeps count: a limit of 25 polls at 0, 10, 20 and 30 ms, then gives up.
    if (waited_ns >= milliseconds * 1000000L) break;
    timespec step{0, step_ns};
    nanosleep(&step, nullptr);
  }
  kill(child->pid, SIGKILL);
  // Reaps the killed child and frees the handle; its result is dropped.
  plat_child_wait(child);
  return plat_child_timed_out;
}

void plat_env_set(const char* name, const char* value) {
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}
