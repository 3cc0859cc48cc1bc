// 删到回收: deleting to the recycle bin (the freedesktop.org trash under a
// temporary XDG_DATA_HOME; under Wine the real SHFileOperationA, whose trash
// is that one too) or for good, and the paths it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "KestoLib/win/desktop_exports.h"
#include "KestoLib/win/desktop_shell.h"
#include "platform/plat_test_system.h"
#include "tests/desktop/desktop_fixture.h"
#include "tests/support/capture.h"

namespace {

namespace fs = std::filesystem;
using test_desktop::native_path;
using test_desktop::on_windows;
using test_desktop::unix_path;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// "%41" -> "A": the Path value of an info file, as the file system names it.
std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every file and folder below dir, as paths relative to it with '/'.
std::vector<std::string> tree_of(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
    names.push_back(e.path().lexically_relative(dir).generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The trash the tests look into. Wine's trash reads XDG_DATA_HOME once per
// process, so under Wine every test of the program shares one; on Linux each
// test has its own. Tests therefore compare the trash before and after.
fs::path trash_home(const fs::path& test_dir) {
  if (!on_windows) return test_dir / "xdg";
  static test_support::ScratchDir process_trash(test_desktop::scratch_root(), "wine_trash");
  return process_trash.path();
}

// Every test deletes inside a scratch folder of its own, with XDG_DATA_HOME
// (and on Linux HOME, in case) pointing into the scratch tree. (Where the
// trash cannot take an item, the Windows shell, told to ask nothing,
// deletes it for good; the Linux side never does.)
class Delete : public testing::Test {
 protected:
  Delete()
      : dir_(test_desktop::scratch_root(), "delete"),
        xdg_dir_(trash_home(dir_.path())),
        xdg_("XDG_DATA_HOME", unix_path(xdg_dir_)) {
    if (!on_windows) home_.emplace("HOME", unix_path(dir_.path() / "home"));
    fs::create_directories(data());
    // The data folder exists (the trash below it is made by the delete):
    // Wine's trash, like most, makes no more than that.
    fs::create_directories(xdg_dir_);
    trash_before_ = names_in(trash_files());
  }

  fs::path data() const { return dir_.path() / "data"; }
  fs::path trash_files() const { return xdg_dir_ / "Trash" / "files"; }
  fs::path trash_info(const std::string& name) const {
    return xdg_dir_ / "Trash" / "info" / (name + ".trashinfo");
  }
  // What the test added to the trash's files.
  std::vector<std::string> trashed() const {
    std::vector<std::string> added;
    for (const std::string& n : names_in(trash_files())) {
      if (!std::binary_search(trash_before_.begin(), trash_before_.end(), n)) added.push_back(n);
    }
    return added;
  }
  // The original path an info file holds, as the Linux side names it.
  std::string original_of(const std::string& name) const {
    std::smatch m;
    std::string text = read_file(trash_info(name));
    if (!std::regex_search(text, m, std::regex("\nPath=([^\n]*)\n"))) return "?";
    return unescape(m[1]);
  }
  std::string unix_of(const fs::path& p) const {
    return unix_path(fs::canonical(p.parent_path()) / p.filename());
  }

  int delete_path(const fs::path& p, int permanent, std::string* r_printed = nullptr) {
    return delete_text(native_path(p), permanent, r_printed);
  }
  // The path's bytes as given: separators and trailing ones kept.
  int delete_text(const std::string& path, int permanent, std::string* r_printed = nullptr) {
    test_support::ConsoleCapture capture;
    int rc = 删到回收(path.c_str(), permanent);
    if (r_printed != nullptr) *r_printed = capture.out();
    EXPECT_EQ(capture.out(), "pszPath= " + path + "\n");
    return rc;
  }

  test_support::ScratchDir dir_;
  fs::path xdg_dir_;
  test_support::EnvScope xdg_;
  std::optional<test_support::EnvScope> home_;
  std::vector<std::string> trash_before_;
  test_support::MessageBoxLog boxes_;
};

// [SECTION] Refused paths

struct RefusedCase {
  const char* name;
  const char* suffix;  // below the data folder
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class DeleteRefused : public Delete, public testing::WithParamInterface<RefusedCase> {};

// The shell would delete every match of a wildcard, and "." or ".." the
// folder above: nothing is deleted, in either mode.
TEST_P(DeleteRefused, NothingIsDeleted) {
  write_file(data() / "file.txt", "f");
  write_file(data() / "sub" / "inner.txt", "i");
  // The module refuses before the platform is asked (whose Linux side
  // would refuse "." and ".." as well).
  EXPECT_EQ(shell_delete_refusal(native_path(data() / GetParam().suffix).c_str()), plat_error_invalid_name);
  for (int permanent : {0, 1}) {
    SCOPED_TRACE(permanent);
    EXPECT_EQ(delete_path(data() / GetParam().suffix, permanent), plat_error_invalid_name);
    EXPECT_TRUE(fs::exists(data() / "file.txt"));
    EXPECT_TRUE(fs::exists(data() / "sub" / "inner.txt"));
    EXPECT_TRUE(trashed().empty());
  }
  EXPECT_TRUE(boxes_.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DeleteRefused,
    testing::Values(RefusedCase{"Star", "*"}, RefusedCase{"StarInName", "f*.txt"},
                    RefusedCase{"Question", "fil?.txt"}, RefusedCase{"Dot", "."},
                    RefusedCase{"DotDot", "sub/.."}, RefusedCase{"DotSlash", "sub/./"},
                    RefusedCase{"DotDotSlash", "sub/../"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Windows' path rules drop a component made only of dots and spaces and the
// dots and spaces that end the last one, so such a path names the folder
// above, or another item: nothing is deleted, in either mode, and every
// sibling at each level stays.
class DeleteRewrittenName : public Delete, public testing::WithParamInterface<RefusedCase> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DeleteRewrittenName);

TEST_P(DeleteRewrittenName, NothingIsDeleted) {
  write_file(data() / "top" / "top.txt", "t");
  write_file(data() / "top" / "a" / "a.txt", "a");
  write_file(data() / "top" / "a" / "sub" / "inner.txt", "i");
  write_file(data() / "top" / "b" / "b.txt", "b");
  const std::vector<std::string> tree = tree_of(data());
  std::string path = native_path(data()) + "\\" + GetParam().suffix;
  EXPECT_EQ(shell_delete_refusal(path.c_str()), plat_error_invalid_name);
  for (int permanent : {1, 0}) {
    SCOPED_TRACE(permanent);
    EXPECT_EQ(delete_text(path, permanent), plat_error_invalid_name);
    EXPECT_EQ(tree_of(data()), tree);
    EXPECT_TRUE(trashed().empty());
  }
  EXPECT_TRUE(boxes_.boxes().empty());
}

std::vector<RefusedCase> windows_rewrite_cases() {
  if (!on_windows) return {};
  return {
      {"Dots", "top\\a\\..."},
      {"FourDots", "top\\a\\...."},
      {"DotsInSub", "top\\a\\sub\\..."},
      {"ForwardDots", "top/a/..."},
      {"ForwardDotsInSub", "top/a/sub/..."},
      {"DotsSeparator", "top\\a\\...\\"},
      {"DotsInSubSeparator", "top\\a\\sub\\...\\"},
      {"ForwardDotsSeparator", "top/a/.../"},
      {"DotSpaceDot", "top\\a\\. ."},
      {"DotDotSpace", "top\\a\\.. "},
      {"Space", "top\\a\\ "},
      {"MiddleDots", "top\\...\\a"},
      {"MiddleDotSpaceDot", "top/. ./a"},
      {"MiddleDotDot", "top\\b\\..\\a"},
      {"MiddleDot", "top\\.\\a"},
      {"NameEndsInDot", "top\\a."},
      {"NameEndsInDots", "top\\a.."},
      {"NameEndsInSpace", "top\\a "},
      {"NameEndsInDotSeparator", "top\\a.\\"},
      {"FileEndsInDot", "top\\top.txt."},
      {"FileEndsInDotSpace", "top/top.txt. "},
  };
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DeleteRewrittenName, testing::ValuesIn(windows_rewrite_cases()),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Names that only look like those: each is deleted as written, alone, in
// both modes. Linux takes every name literally, so there the dots and spaces
// above are ordinary names too.
struct LiteralCase {
  const char* name;
  const char* item;  // below the data folder, with '/'
  bool folder;
  bool windows;  // a name Windows takes as written
};
void PrintTo(const LiteralCase& c, std::ostream* os) { *os << c.name; }

class DeleteLiteral : public Delete, public testing::WithParamInterface<LiteralCase> {};

TEST_P(DeleteLiteral, OnlyTheItemIsDeleted) {
  const LiteralCase& c = GetParam();
  fs::path item = data() / c.item;
  write_file(data() / "top" / "top.txt", "t");
  write_file(data() / "top" / "a" / "a.txt", "a");
  write_file(data() / "top" / "b" / "b.txt", "b");
  fs::create_directories(item.parent_path());
  const std::vector<std::string> tree = tree_of(data());
  // The separators as written: Windows takes '/' as well.
  std::string path = native_path(data()) + (on_windows ? "\\" : "/") + c.item;
  EXPECT_EQ(shell_delete_refusal(path.c_str()), 0);
  for (int permanent : {1, 0}) {
    SCOPED_TRACE(permanent);
    if (c.folder) {
      write_file(item / "in.txt", "in");
    } else {
      write_file(item, "item");
    }
    std::size_t trashed_before = trashed().size();
    EXPECT_EQ(delete_text(path, permanent), 0);
    EXPECT_EQ(tree_of(data()), tree);
    if (!on_windows) {
      EXPECT_EQ(trashed().size(), trashed_before + (permanent ? 0 : 1));
    }
  }
  EXPECT_TRUE(boxes_.boxes().empty());
}

std::vector<LiteralCase> literal_cases() {
  const LiteralCase all[] = {
      {"Hidden", "top/a/.hidden", false, true},
      {"LeadingDots", "top/a/..x", false, true},
      {"InnerDots", "top/a/x..y", true, true},
      {"LeadingSpace", "top/a/ lead", false, true},
      {"InnerSpace", "top/a/a b.txt", false, true},
      {"DotsAfterSpace", "top/a/ ..x", false, true},
      {"Deeper", "top/a/sub/f.txt", false, true},
      {"Dots", "top/a/...", true, false},
      {"FourDots", "top/a/....", false, false},
      {"DotSpaceDot", "top/a/. .", false, false},
      {"DotDotSpace", "top/a/.. ", true, false},
      {"Space", "top/a/ ", false, false},
      {"EndsInDot", "top/a.", false, false},
      {"EndsInSpace", "top/a ", true, false},
      {"BelowDots", "top/.../f.txt", false, false},
      {"BelowDotSpaceDot", "top/. ./d", true, false},
  };
  std::vector<LiteralCase> cases;
  for (const LiteralCase& c : all) {
    if (c.windows || !on_windows) cases.push_back(c);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Names, DeleteLiteral, testing::ValuesIn(literal_cases()),
    [](const testing::TestParamInfo<LiteralCase>& info) { return std::string(info.param.name); });

TEST_F(Delete, EmptyAndNullPathsAreRefused) {
  test_support::ConsoleCapture capture;
  EXPECT_EQ(删到回收("", 0), plat_error_invalid_name);
  EXPECT_EQ(删到回收(nullptr, 1), plat_error_invalid_name);
  EXPECT_EQ(capture.out(), "pszPath= \npszPath= \n");
}

struct RootCase {
  const char* name;
  const char* path;
  bool root;
  bool windows;  // a form of the Windows side
  int refusal = -1;  // -1: access denied for a root, else 0
};
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

class DeleteRoot : public testing::TestWithParam<RootCase> {};

// Only the refusal is asked here: a root is never handed to a real delete.
TEST_P(DeleteRoot, RootsAreRefused) {
  const RootCase& c = GetParam();
  EXPECT_EQ(plat_path_is_root(c.path), c.root);
  int refusal = c.refusal >= 0 ? c.refusal : c.root ? plat_error_access_denied : 0;
  EXPECT_EQ(shell_delete_refusal(c.path), refusal);
}

// The forms of the platform the tests run on.
std::vector<RootCase> root_cases() {
  const RootCase all[] = {
      {"Slash", "/", true, false},
      {"Slashes", "//", true, false},
      {"Folder", "/home", false, false},
      {"DriveSlash", "C:\\", true, true},
      {"Drive", "c:", true, true},
      {"DriveForward", "Z:/", true, true},
      {"CurrentDrive", "\\", true, true},
      {"Share", "\\\\server\\share", true, true},
      {"ShareSlash", "//server/share/", true, true},
      // The long forms hold a '?', refused before the root is asked.
      {"LongDrive", "\\\\?\\C:\\", true, true, plat_error_invalid_name},
      {"LongShare", "\\\\?\\UNC\\server\\share", true, true, plat_error_invalid_name},
      {"DriveFolder", "C:\\Windows", false, true},
      {"ShareFolder", "\\\\server\\share\\dir", false, true},
      // Windows drops a component of dots and spaces, and those that end the
      // last one; the drive, the share and the device prefix "\\.\" are
      // no such components. Linux takes those names as written.
      {"DriveFile", "C:\\dir\\f.txt", false, true},
      {"DriveRelativeDots", "C:...", false, true, plat_error_invalid_name},
      {"DriveRootDots", "C:\\...", false, true, plat_error_invalid_name},
      {"DriveForwardDotSpaceDot", "c:/dir/. .", false, true, plat_error_invalid_name},
      {"DriveFileEndsInSpace", "C:\\dir\\f.txt ", false, true, plat_error_invalid_name},
      {"ShareDots", "\\\\server\\share\\...\\x", false, true, plat_error_invalid_name},
      {"ShareFolderEndsInDot", "\\\\server\\share\\dir.", false, true, plat_error_invalid_name},
      {"DeviceFile", "\\\\.\\C:\\dir\\f.txt", false, true},
      {"DeviceDots", "\\\\.\\C:\\dir\\...", false, true, plat_error_invalid_name},
      {"DeviceDrive", "\\\\.\\C:\\", true, true},
      {"RootDots", "/...", false, false},
      {"FolderDots", "/home/.../x", false, false},
      {"FolderEndsInDot", "/home/x.", false, false},
      {"FolderEndsInSpace", "/home/x ", false, false},
  };
  std::vector<RootCase> cases;
  for (const RootCase& c : all) {
    if (c.windows == on_windows) cases.push_back(c);
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DeleteRoot, testing::ValuesIn(root_cases()),
    [](const testing::TestParamInfo<RootCase>& info) { return std::string(info.param.name); });

// A path of 259 bytes is deleted; one of 260 is refused with "name too
// long" before anything is copied or deleted.
TEST_F(Delete, PathLengthLimit) {
  std::string folder = native_path(data());
  if (folder.size() + 2 > 259) GTEST_SKIP() << "the scratch folder's path is too long";
  // The bytes after the folder's separator, in one name or (names being
  // shorter than 256 bytes) in a folder and a name.
  std::size_t room = 259 - folder.size() - 1;
  fs::path file = room <= 200 ? data() / std::string(room, 'n')
                              : data() / std::string(room - 151, 's') / std::string(150, 'n');
  std::string full = native_path(file);
  ASSERT_EQ(full.size(), 259u);
  for (int permanent : {1, 0}) {
    SCOPED_TRACE(permanent);
    write_file(file, "long");
    std::string too_long = full + "x";
    test_support::ConsoleCapture capture;
    EXPECT_EQ(删到回收(too_long.c_str(), permanent), plat_error_filename_exced_range);
    EXPECT_EQ(capture.out(), "pszPath= " + too_long + "\n");
    EXPECT_EQ(删到回收(full.c_str(), permanent), 0);
    EXPECT_FALSE(fs::exists(file));
  }
  EXPECT_EQ(trashed(), std::vector<std::string>{file.filename().string()});
}

// [SECTION] To the trash

TEST_F(Delete, FileMovesToTheTrashWithItsInfo) {
  fs::path file = data() / "a file.txt";
  write_file(file, "hello");
  std::string original = unix_of(file);
  EXPECT_EQ(delete_path(file, 0), 0);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(read_file(trash_files() / "a file.txt"), "hello");
  std::string info = read_file(trash_info("a file.txt"));
  EXPECT_TRUE(std::regex_match(
      info, std::regex("\\[Trash Info\\]\nPath=[^\n]+\nDeletionDate="
                       "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\n")))
      << info;
  EXPECT_EQ(original_of("a file.txt"), original);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(Delete, MissingPathFailsInBothModes) {
  for (int permanent : {0, 1}) {
    SCOPED_TRACE(permanent);
    EXPECT_EQ(delete_path(data() / "missing.txt", permanent), plat_error_file_not_found);
  }
  EXPECT_TRUE(trashed().empty());
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(Delete, PermanentRemovesFilesAndFoldersWithoutTheTrash) {
  write_file(data() / "f.txt", "f");
  write_file(data() / "tree" / "a" / "b.txt", "b");
  write_file(data() / "tree" / "c.txt", "c");
  EXPECT_EQ(delete_path(data() / "f.txt", 1), 0);
  EXPECT_EQ(delete_path(data() / "tree", 1), 0);
  EXPECT_TRUE(names_in(data()).empty());
  EXPECT_TRUE(trashed().empty());
}

// [SECTION] The Linux trash in detail

TEST_F(Delete, FolderMovesWhole) {
  if (on_windows) GTEST_SKIP() << "the Linux side's own trash";
  write_file(data() / "d" / "sub" / "f.txt", "f");
  EXPECT_EQ(delete_path(data() / "d", 0), 0);
  EXPECT_FALSE(fs::exists(data() / "d"));
  EXPECT_EQ(read_file(trash_files() / "d" / "sub" / "f.txt"), "f");
  EXPECT_EQ(original_of("d"), unix_path(fs::canonical(data())) + "/d");
}

// The link itself goes to the trash (with or without a trailing slash); what
// it points at stays.
TEST_F(Delete, SymbolicLinkMovesAsALink) {
  if (on_windows) GTEST_SKIP() << "the Linux side's own trash";
  write_file(data() / "target.txt", "t");
  fs::create_directories(data() / "folder");
  write_file(data() / "folder" / "kept.txt", "k");
  fs::create_symlink("target.txt", data() / "link");
  fs::create_directory_symlink("folder", data() / "folder_link");
  EXPECT_EQ(delete_path(data() / "link", 0), 0);
  std::string slash = native_path(data() / "folder_link") + "/";
  test_support::ConsoleCapture capture;
  EXPECT_EQ(删到回收(slash.c_str(), 0), 0);
  capture.finish();
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(trash_files() / "link")));
  EXPECT_EQ(fs::read_symlink(trash_files() / "link"), "target.txt");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(trash_files() / "folder_link")));
  EXPECT_EQ(read_file(data() / "target.txt"), "t");
  EXPECT_EQ(read_file(data() / "folder" / "kept.txt"), "k");
  EXPECT_EQ(original_of("link"), unix_path(fs::canonical(data())) + "/link");
}

// A name in use (by an info file, or by a file in files/ that has none) is
// not taken again: the number goes before the first dot that does not
// start the name.
TEST_F(Delete, NameCollisionsTakeTheNextNumber) {
  if (on_windows) GTEST_SKIP() << "the Linux side's own trash";
  struct Round {
    const char* name;
    const char* trashed_as;
  };
  write_file(trash_files() / "stale.txt", "left without info");
  const Round rounds[] = {{"a.txt", "a.txt"},     {"a.txt", "a.2.txt"}, {"a.txt", "a.3.txt"},
                          {"notes", "notes"},     {"notes", "notes.2"}, {".hidden", ".hidden"},
                          {".hidden", ".hidden.2"}, {"stale.txt", "stale.2.txt"}};
  int n = 0;
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.trashed_as);
    std::string content = "round " + std::to_string(++n);
    write_file(data() / r.name, content);
    EXPECT_EQ(delete_path(data() / r.name, 0), 0);
    EXPECT_EQ(read_file(trash_files() / r.trashed_as), content);
    EXPECT_EQ(original_of(r.trashed_as), unix_path(fs::canonical(data())) + "/" + r.name);
  }
  EXPECT_EQ(read_file(trash_files() / "stale.txt"), "left without info");
}

// The Path value is escaped as in URLs: every byte but the unreserved ones
// and '/'.
TEST_F(Delete, InfoPathIsEscaped) {
  if (on_windows) GTEST_SKIP() << "the Linux side's own trash";
  fs::path file = data() / "\xc3\xa9 100%#";
  write_file(file, "e");
  EXPECT_EQ(delete_path(file, 0), 0);
  std::string text = read_file(trash_info("\xc3\xa9 100%#"));
  std::string folder = unix_path(fs::canonical(data()));
  EXPECT_NE(text.find("\nPath=" + folder + "/%C3%A9%20100%25%23\n"), std::string::npos) << text;
}

TEST_F(Delete, PermanentNeverFollowsSymbolicLinks) {
  if (on_windows) GTEST_SKIP() << "links of the Linux side";
  write_file(data() / "outside" / "keep.txt", "k");
  write_file(data() / "tree" / "own.txt", "o");
  fs::create_directory_symlink("../outside", data() / "tree" / "to_outside");
  fs::create_directory_symlink("outside", data() / "lnk");
  EXPECT_EQ(delete_path(data() / "tree", 1), 0);
  EXPECT_FALSE(fs::exists(data() / "tree"));
  std::string slash = native_path(data() / "lnk") + "/";
  test_support::ConsoleCapture capture;
  EXPECT_EQ(删到回收(slash.c_str(), 1), 0);
  capture.finish();
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(data() / "lnk")));
  EXPECT_EQ(read_file(data() / "outside" / "keep.txt"), "k");
}

// An item on another device than the home trash goes to its volume's trash
// (here that of /dev/shm, a file system of its own on most machines, else
// part of the one mounted above it): only the choice is asked, so that no
// trash is made at the top of a system folder. The volume's top is the
// mount point that the machine's mount table gives for the item.
TEST_F(Delete, ItemOnAnotherVolumeUsesThatVolumesTrash) {
  if (on_windows) GTEST_SKIP() << "the Linux side's own trash";
  fs::path shm = "/dev/shm";
  std::error_code ec;
  if (!fs::is_directory(shm, ec)) GTEST_SKIP() << "no /dev/shm";
  test_support::ScratchDir other(shm, "tarnix-trash-test");
  write_file(other.path() / "f.txt", "f");
  EXPECT_EQ(plat_trash_directory_for(native_path(data()).c_str()), unix_path(xdg_dir_ / "Trash"));
  std::string chosen = plat_trash_directory_for(native_path(other.path() / "f.txt").c_str());
  if (chosen == unix_path(xdg_dir_ / "Trash")) {
    GTEST_SKIP() << "/dev/shm is on the scratch folder's device";
  }
  std::string reason;
  std::string top = plat_test_mount_point_of((other.path() / "f.txt").string().c_str(), &reason);
  if (top.empty()) GTEST_SKIP() << "the volume's top is not known: " << reason;
  std::string trash = top == "/" ? "/.Trash" : top + "/.Trash";
  EXPECT_EQ(chosen.rfind(trash, 0), 0u) << chosen << " (the volume's top: " << top << ")";
}

// [SECTION] A volume's own trash, on a scratch volume

// Each case lays out the trash folders at the top of a fresh memory file
// system, mounted in a mount namespace of the child's own (so that nothing
// else sees it and it goes when the child ends), and sends top/sub/f.txt to
// the trash. The user's trash there is $top/.Trash/$uid when $top/.Trash is
// a real folder with the sticky bit, else $top/.Trash-$uid; a folder of the
// user's that is not the user's own, or not a real folder, is never used.
constexpr const char* kTrashCaseVariable = "TARNIX_TEST_TRASH_CASE";
constexpr int kAnyFailure = -1;

enum class Kind { folder, file, link };
enum class Owner { user, other };

// One thing laid out below the top; "$uid" in a path stands for the user's
// id.
struct Entry {
  const char* path;
  Kind kind;
  fs::perms mode = fs::perms::owner_all;
  Owner owner = Owner::user;
  const char* target = "";  // of a link
};

struct VolumeTrashCase {
  const char* name;
  std::vector<Entry> layout;
  const char* trash;  // the folder that takes the item; "" when none may
  int result;         // of the delete: 0, or the refusal (kAnyFailure: any)
};
void PrintTo(const VolumeTrashCase& c, std::ostream* os) { *os << c.name; }

constexpr fs::perms kSticky = fs::perms::all | fs::perms::sticky_bit;

const std::vector<VolumeTrashCase>& volume_trash_cases() {
  static const std::vector<VolumeTrashCase> cases = {
      {"NoTrashYet", {}, ".Trash-$uid", 0},
      {"OwnTrash", {{".Trash-$uid", Kind::folder}}, ".Trash-$uid", 0},
      {"OwnTrashOfAnotherUser",
       {{".Trash-$uid", Kind::folder, fs::perms::owner_all, Owner::other}},
       "",
       plat_error_access_denied},
      {"OwnTrashIsALink",
       {{"elsewhere", Kind::folder}, {".Trash-$uid", Kind::link, {}, Owner::user, "elsewhere"}},
       "",
       plat_error_access_denied},
      {"OwnTrashIsAFile", {{".Trash-$uid", Kind::file}}, "", plat_error_access_denied},
      {"OwnTrashWithItsInfoALink",
       {{"elsewhere", Kind::folder},
        {".Trash-$uid", Kind::folder},
        {".Trash-$uid/info", Kind::link, {}, Owner::user, "../elsewhere"}},
       "",
       kAnyFailure},
      {"SharedTrash", {{".Trash", Kind::folder, kSticky, Owner::other}}, ".Trash/$uid", 0},
      {"SharedTrashWithTheUsersFolder",
       {{".Trash", Kind::folder, kSticky, Owner::other}, {".Trash/$uid", Kind::folder}},
       ".Trash/$uid",
       0},
      {"SharedTrashNotSticky",
       {{".Trash", Kind::folder, fs::perms::all, Owner::other}, {".Trash/$uid", Kind::folder}},
       ".Trash-$uid",
       0},
      {"SharedTrashIsALink",
       {{"elsewhere", Kind::folder, kSticky, Owner::other},
        {"elsewhere/$uid", Kind::folder},
        {".Trash", Kind::link, {}, Owner::user, "elsewhere"}},
       ".Trash-$uid",
       0},
      {"SharedTrashWithTheUsersFolderOfAnother",
       {{".Trash", Kind::folder, kSticky, Owner::other},
        {".Trash/$uid", Kind::folder, fs::perms::owner_all, Owner::other}},
       "",
       plat_error_access_denied},
      {"SharedTrashWithTheUsersFolderALink",
       {{".Trash", Kind::folder, kSticky, Owner::other},
        {"elsewhere", Kind::folder},
        {".Trash/$uid", Kind::link, {}, Owner::user, "../elsewhere"}},
       "",
       plat_error_access_denied},
  };
  return cases;
}

std::string with_uid(std::string path) {
  std::size_t at = path.find("$uid");
  if (at != std::string::npos) path.replace(at, 4, std::to_string(plat_test_own_ids().uid));
  return path;
}

// Every path below top (links not followed) whose name is f.txt or
// f.txt.trashinfo, relative to top.
std::vector<std::string> item_copies(const fs::path& top) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name == "f.txt" || name == "f.txt.trashinfo") {
      found.push_back(fs::relative(it->path(), top).generic_string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

class VolumeTrash : public Delete, public testing::WithParamInterface<VolumeTrashCase> {};

TEST_P(VolumeTrash, FoldersAreCheckedBeforeUse) {
  if (on_windows) GTEST_SKIP() << "the Linux side's own trash";
  std::string reason;
  if (!plat_test_can_switch_ids(&reason)) GTEST_SKIP() << reason << " (files of another user)";
  test_support::EnvScope which(kTrashCaseVariable, GetParam().name);
  plat_child* child = test_support::start_child_test(
      TARNIX_TESTS_PROGRAM, "DISABLED_VolumeTrashChild.LaysOutAndDeletes", dir_.path());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(plat_child_wait(child), 0) << "the child's failures are printed above";
  std::error_code ec;
  if (fs::exists(dir_.path() / "skipped", ec)) GTEST_SKIP() << read_file(dir_.path() / "skipped");
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, VolumeTrash, testing::ValuesIn(volume_trash_cases()),
    [](const testing::TestParamInfo<VolumeTrashCase>& info) {
      return std::string(info.param.name);
    });

// The child of the test above (runs only when started by it), in the
// parent's scratch folder and with its XDG_DATA_HOME, whose home trash is on
// another device than the scratch volume.
TEST(DISABLED_VolumeTrashChild, LaysOutAndDeletes) {
  const char* dir = std::getenv(test_support::child_dir_variable);
  const char* which = std::getenv(kTrashCaseVariable);
  if (dir == nullptr || which == nullptr) GTEST_SKIP() << "started only by VolumeTrash tests";
  const auto& cases = volume_trash_cases();
  auto c = std::find_if(cases.begin(), cases.end(),
                        [&](const VolumeTrashCase& v) { return v.name == std::string(which); });
  ASSERT_NE(c, cases.end()) << which;
  fs::path top = fs::path(dir) / "volume";
  fs::create_directories(top);
  std::string reason;
  if (!plat_test_private_mounts(&reason) ||
      !plat_test_mount_scratch(top.string().c_str(), &reason)) {
    std::ofstream(fs::path(dir) / "skipped") << reason;
    GTEST_SKIP() << reason;
  }
  plat_test_ids owner[] = {plat_test_own_ids(), plat_test_other_ids()};
  for (const Entry& e : c->layout) {
    fs::path p = top / with_uid(e.path);
    if (e.kind == Kind::link) {
      fs::create_symlink(with_uid(e.target), p);
    } else {
      if (e.kind == Kind::folder) fs::create_directory(p);
      if (e.kind == Kind::file) write_file(p, "not a folder");
      fs::permissions(p, e.mode);
    }
    ASSERT_TRUE(plat_test_set_owner(p.string().c_str(), owner[static_cast<int>(e.owner)])) << p;
  }
  fs::path item = top / "sub" / "f.txt";
  write_file(item, "f");
  std::string trash = with_uid(c->trash);
  bool made = !trash.empty() && !fs::exists(top / trash);
  if (!trash.empty()) {
    EXPECT_EQ(plat_trash_directory_for(item.string().c_str()), (top / trash).string()) << "the choice";
  }

  test_support::ConsoleCapture capture;
  int rc = 删到回收(item.string().c_str(), 0);
  capture.finish();
  if (c->result == kAnyFailure) {
    EXPECT_NE(rc, 0);
  } else {
    EXPECT_EQ(rc, c->result);
  }
  if (trash.empty()) {
    EXPECT_EQ(item_copies(top), std::vector<std::string>{"sub/f.txt"}) << "nothing moves";
    return;
  }
  std::vector<std::string> expected{trash + "/files/f.txt", trash + "/info/f.txt.trashinfo"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(item_copies(top), expected);
  EXPECT_NE(read_file(top / trash / "info" / "f.txt.trashinfo").find("\nPath=sub/f.txt\n"),
            std::string::npos)
      << "the Path value is relative to the top";
  if (made) {
    EXPECT_EQ(fs::symlink_status(top / trash).permissions(), fs::perms::owner_all)
        << "a trash folder made for the user is the user's alone";
  }
}

}  // namespace
