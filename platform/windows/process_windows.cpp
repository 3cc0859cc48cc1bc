// Child processes and the environment for the tests, on Windows.
#include <windows.h>

#include <cstdlib>
#include <string>

#include "../plat_process.h"

struct plat_child {
  HANDLE process;
};

namespace {

// One argument as the C runtime's command-line parser reads it back.
void append_quoted(std::string& line, const std::string& arg) {
  if (!line.empty()) line += ' ';
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
    line += arg;
    return;
  }
  line += '"';
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, '\\');
  line += '"';
}

}  // namespace

plat_child* plat_child_start(const std::vector<std::string>& argv) {
  if (argv.empty()) return nullptr;
  std::string line;
  for (const std::string& a : argv) append_quoted(line, a);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(argv[0].c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &info)) {
    return nullptr;
  }
  CloseHandle(info.hThread);
  return new plat_child{info.hProcess};
}

int plat_child_wait(plat_child* child) {
  if (child == nullptr) return -1;
  DWORD code = 0;
  bool ok = WaitForSingleObject(child->process, INFINITE) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(child->process, &code);
  CloseHandle(child->process);
  delete child;
  return ok ? static_cast<int>(code) : -1;
}

int plat_child_wait_for(plat_child* child, int milliseconds) {
  if (child == nullptr) return -1;
  if (WaitForSingleObject(child->process, static_cast<DWORD>(milliseconds)) == WAIT_TIMEOUT) {
    TerminateProcess(child->process, 1);
    plat_child_wait(child);
    return plat_child_timed_out;
  }
  return plat_child_wait(child);
}

void plat_env_set(const char* name, const char* value) {
  // Both the system's environment (read by the system's own calls and
  // inherited by children) and the C runtime's copy (read by getenv).
  SetEnvironmentVariableA(name, value);
  _putenv_s(name, value != nullptr ? value : "");
}
