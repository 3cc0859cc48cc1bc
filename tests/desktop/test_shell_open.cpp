// Shell open: 打开1网页 and 开1夹, recorded on both platforms; on Linux
// through a launcher of the test's own on the search path, which records
// its argument vector; under Wine the real ShellExecuteA of a missing path.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "KestoLib/win/desktop_exports.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/support/capture.h"

namespace {

namespace fs = std::filesystem;
using test_desktop::on_windows;
using test_desktop::RecordOnlyScope;

std::intptr_t as_result(plat_hinstance h) { return reinterpret_cast<std::intptr_t>(h); }

constexpr const char* kFailureReport = "★!!!出错:hRslt > (HINSTANCE)HINSTANCE_ERROR";

TEST(ShellOpen, RecordedCallsCarryVerbTargetAndShowCommand) {
  RecordOnlyScope scope;
  test_support::ConsoleCapture capture;
  打开1网页("https://example.com/a b");
  plat_hinstance folder = 开1夹("C:\\Users\\me");
  EXPECT_EQ(as_result(folder), plat_shell_open_success);
  auto opens = plat_shell_open_records();
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[0].verb, "open");
  EXPECT_EQ(opens[0].target, "https://example.com/a b");
  EXPECT_EQ(opens[0].show, plat_sw_shownormal);
  EXPECT_EQ(opens[1].verb, "open");
  EXPECT_EQ(opens[1].target, "C:\\Users\\me");
  EXPECT_EQ(opens[1].show, plat_sw_show);
  EXPECT_EQ(capture.out(), " s文件夹路径__= C:\\Users\\me \n");
  EXPECT_EQ(capture.err(), "") << "a successful open reports nothing";
}

// A failed open is reported on the console, never in a box that would wait
// for the user; 开1夹 hands the shell's result back untested.
TEST(ShellOpen, FailureIsReportedWithoutBlockingAndFolderResultPassesThrough) {
  RecordOnlyScope scope;
  test_support::MessageBoxLog boxes;
  for (std::intptr_t failed : {0, 2, 31, 32}) {
    SCOPED_TRACE(failed);
    plat_shell_open_set_recorded_result(failed);
    test_support::ConsoleCapture capture;
    打开1网页("nowhere");
    EXPECT_EQ(as_result(开1夹("nowhere")), failed);
    EXPECT_EQ(capture.err(), std::string(kFailureReport) + " · hRslt= " + std::to_string(failed) +
                                 " · nowhere\n");
  }
  plat_shell_open_set_recorded_result(33);
  test_support::ConsoleCapture capture;
  打开1网页("somewhere");
  EXPECT_EQ(capture.err(), "") << "33 is above HINSTANCE_ERROR: a success";
  EXPECT_TRUE(boxes.boxes().empty());
}

// [SECTION] Linux: xdg-open through the search path

// A stand-in xdg-open in a folder of its own: it records its argument count
// and arguments (each closed by a NUL) into a file, then ends with a code.
class Launcher {
 public:
  Launcher(const fs::path& dir, int exit_code, bool slow = false) : record_(dir / "argv") {
    fs::path bin = dir / "bin";
    fs::create_directories(bin);
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\n"
           << "printf '%s\\0' \"$#\" \"$@\" > '" << record_.string() << "'\n";
    // The test is over when it ends; its folder may be gone by then.
    if (slow) {
      script << "/bin/sleep 1\n"
             << "printf 'ended\\0' 2>/dev/null >> '" << record_.string() << "'\n";
    }
    script << "exit " << exit_code << "\n";
    script.close();
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    path_ = std::make_unique<test_support::EnvScope>("PATH", bin.string());
  }
  // The argument vector received (without the program), or {"?"} when it
  // never ran.
  std::vector<std::string> arguments() const {
    std::ifstream in(record_, std::ios::binary);
    if (!in) return {"?"};
    std::vector<std::string> fields;
    for (std::string f; std::getline(in, f, '\0');) fields.push_back(f);
    if (fields.empty() || fields[0] != std::to_string(fields.size() - 1)) return {"?"};
    return std::vector<std::string>(fields.begin() + 1, fields.end());
  }
  std::string raw() const {
    std::ifstream in(record_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  fs::path record_;
  std::unique_ptr<test_support::EnvScope> path_;
};

struct TargetCase {
  const char* name;
  std::string target;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class ShellOpenLauncher : public testing::TestWithParam<TargetCase> {};

// Whatever the target holds, it arrives as the one argument, and nothing in
// it runs: the marker file that a shell reading it would make (by a
// redirection, which needs no program) stays absent.
TEST_P(ShellOpenLauncher, TargetArrivesAsOneArgumentAndNothingElseRuns) {
  if (on_windows) GTEST_SKIP() << "xdg-open is the Linux side's";
  test_support::ScratchDir dir(test_desktop::scratch_root(), "shell_open");
  fs::path marker = dir.path() / "ran";
  std::string target = GetParam().target;
  for (std::size_t at; (at = target.find("MARK")) != std::string::npos;) {
    target.replace(at, 4, marker.string());
  }
  Launcher launcher(dir.path(), 0);
  test_support::ConsoleCapture capture;
  EXPECT_EQ(as_result(开1夹(target.c_str())), plat_shell_open_success);
  EXPECT_EQ(launcher.arguments(), std::vector<std::string>{target});
  打开1网页(target.c_str());
  EXPECT_EQ(launcher.arguments(), std::vector<std::string>{target});
  EXPECT_FALSE(fs::exists(marker)) << "a shell read the target";
  EXPECT_EQ(capture.err(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ShellOpenLauncher,
    testing::Values(TargetCase{"Spaces", "/tmp/a folder/my file.txt"},
                    TargetCase{"Quotes", "it's \"quoted\" '; : > MARK; '"},
                    TargetCase{"Semicolon", "x; : > MARK"},
                    TargetCase{"CommandSubstitution", "$(: > MARK)`: > MARK`"},
                    TargetCase{"Newline", "first\n: > MARK"},
                    TargetCase{"Url", "https://example.com/?q=a&b=c; : > MARK"}),
    [](const testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

struct ExitCase {
  const char* name;
  int exit_code;
  std::intptr_t result;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ShellOpenExit : public testing::TestWithParam<ExitCase> {};

TEST_P(ShellOpenExit, LauncherStatusBecomesTheShellsResult) {
  if (on_windows) GTEST_SKIP() << "xdg-open is the Linux side's";
  test_support::ScratchDir dir(test_desktop::scratch_root(), "shell_exit");
  Launcher launcher(dir.path(), GetParam().exit_code);
  test_support::ConsoleCapture capture;
  EXPECT_EQ(as_result(开1夹("/some/target")), GetParam().result);
  打开1网页("/some/target");
  bool failed = GetParam().result <= plat_hinstance_error;
  EXPECT_EQ(capture.err().find(kFailureReport) == 0, failed) << capture.err();
}

INSTANTIATE_TEST_SUITE_P(
    Status, ShellOpenExit,
    testing::Values(ExitCase{"Opened", 0, plat_shell_open_success},
                    ExitCase{"Syntax", 1, plat_se_err_accessdenied},
                    ExitCase{"TargetMissing", 2, plat_se_err_fnf},
                    ExitCase{"NoProgram", 3, plat_se_err_noassoc},
                    ExitCase{"ActionFailed", 4, plat_se_err_accessdenied}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST(ShellOpen, MissingLauncherIsFileNotFound) {
  if (on_windows) GTEST_SKIP() << "xdg-open is the Linux side's";
  test_support::ScratchDir dir(test_desktop::scratch_root(), "shell_missing");
  test_support::EnvScope path("PATH", dir.path().string());
  test_support::ConsoleCapture capture;
  EXPECT_EQ(as_result(开1夹("/some/target")), plat_se_err_fnf);
  打开1网页("/some/target");
  EXPECT_EQ(capture.err().rfind(kFailureReport, 0), 0u);
}

// A launcher that keeps running (as xdg-open does while the program it
// started runs in the foreground) does not hold the host: the call returns
// before it ends.
TEST(ShellOpen, LongRunningLauncherDoesNotHoldTheCaller) {
  if (on_windows) GTEST_SKIP() << "xdg-open is the Linux side's";
  test_support::ScratchDir dir(test_desktop::scratch_root(), "shell_slow");
  Launcher launcher(dir.path(), 0, true);
  EXPECT_EQ(as_result(开1夹("/some/target")), plat_shell_open_success);
  std::string seen = launcher.raw();
  EXPECT_EQ(seen.find("ended"), std::string::npos) << "the call waited for the launcher";
  EXPECT_NE(seen.find("/some/target"), std::string::npos);
}

// [SECTION] Windows: the real shell

TEST(ShellOpen, RealOpenOfMissingPathFailsAndStartsNothing) {
  if (!on_windows) GTEST_SKIP() << "the real ShellExecuteA is the Windows side's";
  plat_desktop_record_only(false);
  test_support::ScratchDir dir(test_desktop::scratch_root(), "shell_real");
  std::string missing = test_desktop::native_path(dir.path() / "no such folder" / "x y.txt");
  test_support::ConsoleCapture capture;
  EXPECT_EQ(as_result(开1夹(missing.c_str())), plat_se_err_fnf);
  打开1网页(missing.c_str());
  EXPECT_EQ(capture.err(), std::string(kFailureReport) + " · hRslt= 2 · " + missing + "\n");
  EXPECT_EQ(plat_shell_open_records().size(), 2u);
  plat_desktop_records_clear();
}

}  // namespace
