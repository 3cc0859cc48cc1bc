// Shell open on Linux: xdg-open, started with posix_spawnp and an argument
// vector, so the target reaches it as one argument and no shell ever reads
// it. The host must never block on the program that xdg-open starts (which
// may run in the foreground as long as the user keeps it), so the call
// waits only briefly; a launcher still running then is reaped later.
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>

#include <cerrno>

#include "../common/desktop_records.h"
#include "../plat_shell.h"

extern char** environ;

namespace {

// How long the host may wait for xdg-open to say whether it managed: long
// enough for a launcher that hands the target on and ends, short enough
// not to be felt.
constexpr long wait_limit_ms = 500;
constexpr long poll_step_ms = 2;

// Launchers that outlived the wait, reaped at later calls. A full table
// leaves the oldest to the host (at worst a zombie until the host ends).
constexpr int pending_capacity = 64;
pid_t pending[pending_capacity] = {};

void reap_pending() {
  for (pid_t& pid : pending) {
    if (pid <= 0) continue;
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) pid = 0;
  }
}

void keep_pending(pid_t pid) {
  for (pid_t& slot : pending) {
    if (slot <= 0) {
      slot = pid;
      return;
    }
  }
  for (int i = 1; i < pending_capacity; ++i) pending[i - 1] = pending[i];
  pending[pending_capacity - 1] = pid;
}

// Reaps what is left when the module is unloaded.
struct PendingReaper {
  ~PendingReaper() { reap_pending(); }
};
PendingReaper reaper;

std::intptr_t spawn_error_result(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return plat_se_err_fnf;
    case ENOMEM:
    case EAGAIN:
      return plat_se_err_oom;
    default:
      return plat_se_err_accessdenied;
  }
}

// xdg-open's exit status in the Windows sense: 2 the target does not exist,
// 3 no program handles it, 1 and 4 failed.
std::intptr_t exit_result(int status) {
  if (!WIFEXITED(status)) return plat_se_err_accessdenied;
  switch (WEXITSTATUS(status)) {
    case 0:
      return plat_shell_open_success;
    case 2:
      return plat_se_err_fnf;
    case 3:
      return plat_se_err_noassoc;
    default:
      return plat_se_err_accessdenied;
  }
}

std::intptr_t spawn_xdg_open(const char* target) {
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return plat_se_err_oom;
  // The host's threads may block signals; the launcher starts with none
  // blocked and SIGPIPE at its default.
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  char program[] = "xdg-open";
  char* argv[] = {program, const_cast<char*>(target), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program, nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return spawn_error_result(rc);

  timespec step{0, poll_step_ms * 1000000L};
  for (long waited = 0; waited <= wait_limit_ms; waited += poll_step_ms) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return exit_result(status);
    if (r < 0) return plat_shell_open_success;  // reaped by the host: it did start
    nanosleep(&step, nullptr);
  }
  keep_pending(pid);
  return plat_shell_open_success;
}

}  // namespace

std::intptr_t plat_shell_open(const char* verb, const char* target, int show) {
  plat_desktop_records::add_shell_open(verb, target, show);
  if (plat_desktop_records::record_only()) return plat_desktop_records::recorded_shell_result();
  reap_pending();
  if (target == nullptr) return plat_se_err_fnf;
  return spawn_xdg_open(target);
}
