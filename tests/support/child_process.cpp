/*
 * Starts a program's disabled test as a child process and lets the two sides meet in a folder. Its
 * path travels in an environment variable set only around the start; after that, files made by one
 * side and polled for by the other carry the signals.
 */
#include "child_process.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

namespace test_support {

plat_child* start_child_test(const std::string& program, const std::string& test_name,
                             const std::filesystem::path& dir, const char* variable,
                             const std::string& value) {
  EnvScope child_dir(child_dir_variable, dir.string());
  std::vector<std::string> argv{program, "--gtest_filter=" + test_name,
                                "--gtest_also_run_disabled_tests"};
  if (variable == nullptr) return plat_child_start(argv);
  EnvScope extra(variable, value);
  // The child is started before extra and child_dir go out of scope, so both variables are still
  // set at that moment.
  return plat_child_start(argv);
}

bool wait_for_file(const std::filesystem::path& file) {
  // Generous: a process start under Wine takes about a second.
  constexpr int steps = 3000;
  for (int i = 0; i < steps; ++i) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void touch_file(const std::filesystem::path& file) { std::ofstream(file).put('\n'); }

ScratchDir::ScratchDir(const std::filesystem::path& root, const std::string& name) {
  static int count = 0;
  // Unique across the test processes that run at once: the time and a count.
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = root / (name + "-" + std::to_string(stamp) + "-" + std::to_string(++count));
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // With an error code a failed removal is ignored; an exception leaving a destructor would end
  // the test process.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

EnvScope::EnvScope(const char* name, const std::string& value) : name_(name) {
  const char* old = std::getenv(name);
  had_ = old != nullptr;
  // Copied before the set below, which may invalidate the pointer getenv gave.
  if (had_) old_ = old;
  plat_env_set(name, value.c_str());
}

EnvScope::~EnvScope() { plat_env_set(name_.c_str(), had_ ? old_.c_str() : nullptr); }

}  // namespace test_support
