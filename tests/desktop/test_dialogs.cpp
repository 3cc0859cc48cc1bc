// 选件 and 选夹: the dialogs they ask for, answered by a script (no dialog
// is ever shown), and what reaches the caller's buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "KestoLib/win/desktop_dialog.h"
#include "KestoLib/win/desktop_exports.h"
#include "tests/desktop/desktop_fixture.h"

namespace {

using test_desktop::RecordOnlyScope;

constexpr char kCanary = '\x5a';

// The caller's 260-byte buffer, with canary bytes behind it and its own
// bytes filled, so that every byte written shows.
struct OutputBuffer {
  char bytes[plat_max_path + 16];
  OutputBuffer() { std::memset(bytes, kCanary, sizeof bytes); }
  char* data() { return bytes; }
  bool canary_intact() const {
    for (std::size_t i = plat_max_path; i < sizeof bytes; ++i) {
      if (bytes[i] != kCanary) return false;
    }
    return true;
  }
};

// Answers every dialog with the scripted path (true) and counts them.
struct Script {
  bool choose = true;
  std::string path;
  int asked = 0;
  static bool answer(const plat_dialog_record&, std::string* r_path, void* data) {
    auto* s = static_cast<Script*>(data);
    ++s->asked;
    *r_path = s->path;
    return s->choose;
  }
  void install() { plat_dialog_set_answer_hook(&Script::answer, this); }
};

TEST(ChooseFile, ChosenPathReachesTheCaller) {
  RecordOnlyScope scope;
  Script script{true, "C:\\data\\picture one.png"};
  script.install();
  OutputBuffer out;
  EXPECT_EQ(选件("*.png", out.data()), out.data());
  EXPECT_STREQ(out.data(), "C:\\data\\picture one.png");
  EXPECT_TRUE(out.canary_intact());
  auto dialogs = plat_dialog_records();
  ASSERT_EQ(dialogs.size(), 1u);
  const plat_dialog_record& d = dialogs[0];
  EXPECT_EQ(d.kind, plat_dialog_kind::open_file);
  EXPECT_EQ(d.filter, std::string("*.png\0*.png\0\0", 13));
  EXPECT_EQ(d.filter_index, 0u);
  EXPECT_EQ(d.initial_dir, "D:\\Program Files");
  EXPECT_EQ(d.flags, plat_ofn_pathmustexist | plat_ofn_filemustexist);
  EXPECT_EQ(d.flags, 0x1800u);
  EXPECT_EQ(d.file_capacity, plat_max_path);
}

struct CancelCase {
  const char* name;
  bool choose;
  std::string path;
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class ChooseFileNone : public testing::TestWithParam<CancelCase> {};

// Cancelled, failed (a path the 260-byte buffer cannot take) or empty: an
// empty text and NULL.
TEST_P(ChooseFileNone, EmptyOutputAndNull) {
  RecordOnlyScope scope;
  Script script{GetParam().choose, GetParam().path};
  script.install();
  OutputBuffer out;
  EXPECT_EQ(选件("*.txt", out.data()), nullptr);
  EXPECT_EQ(out.data()[0], '\0');
  EXPECT_EQ(out.data()[1], kCanary) << "only the terminator is written";
  EXPECT_EQ(script.asked, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChooseFileNone,
    testing::Values(CancelCase{"Cancelled", false, "C:\\x.txt"},
                    CancelCase{"PathTooLong", true, "C:\\" + std::string(257, 'p')},
                    CancelCase{"EmptyPath", true, ""}),
    [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

TEST(ChooseFile, NoAnswerCancels) {
  RecordOnlyScope scope;
  OutputBuffer out;
  EXPECT_EQ(选件("*.txt", out.data()), nullptr);
  EXPECT_EQ(out.data()[0], '\0');
  EXPECT_EQ(plat_dialog_records().size(), 1u);
}

// The longest path the buffer takes: 259 bytes and the terminator.
TEST(ChooseFile, LongestPathFits) {
  RecordOnlyScope scope;
  Script script{true, "C:\\" + std::string(256, 'p')};
  script.install();
  OutputBuffer out;
  EXPECT_EQ(选件("*", out.data()), out.data());
  EXPECT_EQ(std::string(out.data()), script.path);
  EXPECT_TRUE(out.canary_intact());
}

struct FilterCase {
  const char* name;
  const char* filter;
  std::string list;  // as the dialog receives it, with its NULs
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterList : public testing::TestWithParam<FilterCase> {};

// One text becomes a well-formed list: description and pattern, each ended
// by a NUL, and the empty text that closes the list; never more than the
// 31 bytes of the filter copy.
TEST_P(FilterList, WellFormedAndBounded) {
  RecordOnlyScope scope;
  OutputBuffer out;
  选件(GetParam().filter, out.data());
  ASSERT_EQ(plat_dialog_records().size(), 1u);
  EXPECT_EQ(plat_dialog_records()[0].filter, GetParam().list);
}

const std::string k31(31, 'f');

INSTANTIATE_TEST_SUITE_P(
    Filters, FilterList,
    testing::Values(FilterCase{"Pattern", "*.blend", std::string("*.blend\0*.blend\0\0", 17)},
                    FilterCase{"Empty", "", ""}, FilterCase{"Null", nullptr, ""},
                    FilterCase{"Longest", "fffffffffffffffffffffffffffffff",
                               k31 + '\0' + k31 + '\0' + '\0'},
                    FilterCase{"TooLong", "fffffffffffffffffffffffffffffffTAIL",
                               k31 + '\0' + k31 + '\0' + '\0'}),
    [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST(ChooseFolder, ChosenFolderAndTheStartSelection) {
  RecordOnlyScope scope;
  Script script{true, "C:\\Windows"};
  script.install();
  OutputBuffer out;
  EXPECT_EQ(选夹(out.data()), 10);
  EXPECT_STREQ(out.data(), "C:\\Windows");
  EXPECT_TRUE(out.canary_intact());
  auto dialogs = plat_dialog_records();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].kind, plat_dialog_kind::browse_folder);
  EXPECT_EQ(dialogs[0].title, "选择目录");
  EXPECT_EQ(dialogs[0].flags, 0x151u);
  EXPECT_EQ(dialogs[0].owner, plat_foreground_window());
  // The dialog opened with "E:\" selected, by path (wParam TRUE).
  auto messages = plat_sent_message_records();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, plat_bffm_setselectiona);
  EXPECT_EQ(messages[0].wparam, 1u);
  EXPECT_EQ(messages[0].text, "E:\\");
}

class ChooseFolderNone : public testing::TestWithParam<CancelCase> {};

// Cancelled, no file-system folder (the shell gives no path) or too long
// for the shell's buffer: an empty text and 0.
TEST_P(ChooseFolderNone, EmptyOutputAndZero) {
  RecordOnlyScope scope;
  Script script{GetParam().choose, GetParam().path};
  script.install();
  OutputBuffer out;
  EXPECT_EQ(选夹(out.data()), 0);
  EXPECT_EQ(out.data()[0], '\0');
  EXPECT_EQ(out.data()[1], kCanary);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ChooseFolderNone,
    testing::Values(CancelCase{"Cancelled", false, "C:\\Windows"},
                    CancelCase{"NotAFileSystemFolder", true, ""},
                    CancelCase{"PathTooLong", true, "C:\\" + std::string(257, 'p')}),
    [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

TEST(ChooseFolder, CallbackSelectsOnlyWhenTheDialogOpens) {
  RecordOnlyScope scope;
  char start[] = "E:\\";
  // A stand-in window takes the place of the dialog.
  plat_window_class c;
  c.class_name = "DialogStandIn";
  plat_register_class(c);
  plat_hwnd dialog = plat_create_window(0, "DialogStandIn", "", 0, 0, 0, 1, 1, nullptr, nullptr,
                                        nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  auto data = reinterpret_cast<std::intptr_t>(start);
  EXPECT_EQ(folder_browse_callback(dialog, 2, 0, data), 0);  // BFFM_SELCHANGED
  EXPECT_TRUE(plat_sent_message_records().empty());
  EXPECT_EQ(folder_browse_callback(dialog, plat_bffm_initialized, 0, data), 0);
  auto messages = plat_sent_message_records();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].window, dialog);
  EXPECT_EQ(messages[0].lparam, data);
}

}  // namespace
