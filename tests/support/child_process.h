// Tests that need a second process start their own program again, running
// one disabled test of it, and meet it through files in a folder both know.
#pragma once

#include <filesystem>
#include <string>

#include "platform/plat_process.h"

namespace test_support {

// The environment variable that tells a child test its meeting folder; a
// child test skips without it.
inline constexpr const char* child_dir_variable = "TARNIX_TEST_CHILD_DIR";

// Starts program running only the (disabled) test `test_name`, with
// `variable` set to `value` in its environment (and child_dir_variable to
// dir). NULL when it could not be started.
plat_child* start_child_test(const std::string& program, const std::string& test_name,
                             const std::filesystem::path& dir, const char* variable = nullptr,
                             const std::string& value = {});

// Waits until file exists (about 30 s at the most): false when it never
// came.
bool wait_for_file(const std::filesystem::path& file);
// Makes an empty file.
void touch_file(const std::filesystem::path& file);

// A fresh folder for one test, below `root`, removed with all it holds at
// the end (unless keep() was called).
class ScratchDir {
 public:
  ScratchDir(const std::filesystem::path& root, const std::string& name);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Sets an environment variable for a scope and restores what it was.
class EnvScope {
 public:
  EnvScope(const char* name, const std::string& value);
  ~EnvScope();
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

}  // namespace test_support
