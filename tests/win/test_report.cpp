// The assertion report: its exact box text, NULL and unconvertible fields,
// the value suffix, and the length at which the report goes to the console
// instead of the box.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "KestoLib/win/report.h"
#include "KestoLib/win/safe_text.h"
#include "KestoLib/win/text_convert.h"
#include "tests/support/capture.h"
#include "tests/win/code_pages.h"

namespace {

using test_support::ConsoleCapture;
using test_support::MessageBoxLog;

// Only the message, routine and file vary; the name, condition and line must match the constants
// that run_report passes.
std::string report_text(const std::string& message, const std::string& routine,
                        const std::string& file) {
  return "★!!!出错:" + message + "\n  名 : ◆ · 条件 : 点数<2  \n   在第: 454  行  \n  函数 : " +
         routine + " \n 文件 : " + file;
}

// Runs one report with name "◆", condition "点数<2" and line 454.
struct ReportRun {
  std::vector<plat_message_box_record> boxes;
  std::string out;
};
// Both recorders are in place before the report is made, so a test can check the route taken as
// well as the silence of the other one. Their contents are copied into the result before they go
// out of scope.
ReportRun run_report(const char* message, const char* routine, const char* file,
                     const float* value) {
  MessageBoxLog log;
  ConsoleCapture capture;
  report_assert_failure(message, "◆", "点数<2", 454, routine, file, value);
  return {log.boxes(), capture.out()};
}

TEST(FormatToBuffer512, CutsAt511AndReturnsWholeLength) {
  char buffer[512];
  std::memset(buffer, 'x', sizeof buffer);
  // The return value is the length the text would have had, 600, not the 511 bytes stored. A
  // caller detects a cut by comparing it with the buffer size.
  EXPECT_EQ(format_to_buffer512(buffer, "%s", std::string(600, 'a').c_str()), 600);
  EXPECT_EQ(std::strlen(buffer), 511u);
  // The shorter text must be terminated over the old one, or the remaining letters a would follow
  // "12-ab".
  EXPECT_EQ(format_to_buffer512(buffer, "%d-%s", 12, "ab"), 5);
  EXPECT_STREQ(buffer, "12-ab");
}

// The value is appended with six decimals after the file. The path stays whole here, unlike in the
// console printers, which keep only its last component.
TEST(ReportAssertFailure, BoxShowsWholeReportAndValue) {
  const float value = 2.5f;
  ReportRun run = run_report("★★ 太短", U8("均点"), "C:\\src\\KestoLib\\math\\v.cpp", &value);
  EXPECT_TRUE(run.out.empty());
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].caption, "assertion failure");
  EXPECT_EQ(run.boxes[0].type, plat_mb_ok);
  EXPECT_EQ(run.boxes[0].text,
            report_text("★★ 太短", "均点", "C:\\src\\KestoLib\\math\\v.cpp") + ",Ψ数:2.500000 \n");
}

TEST(ReportAssertFailure, WithoutValueEndsWithFile) {
  ReportRun run = run_report("__", "f", "a.cpp", nullptr);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, report_text("__", "f", "a.cpp"));
}

// The fixed text around the fields stays, so null fields leave only the spaces between the labels.
// The null value adds no suffix.
TEST(ReportAssertFailure, NullFieldsShowEmpty) {
  MessageBoxLog log;
  ConsoleCapture quiet;
  report_assert_failure(nullptr, nullptr, nullptr, 7, nullptr, nullptr, nullptr);
  auto boxes = log.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            "★!!!出错:\n  名 :  · 条件 :   \n   在第: 7  行  \n  函数 :  \n 文件 : ");
}

// The byte 0xff can't occur in UTF-8. The whole routine name is replaced by one question mark, not
// just the bad byte, and the other fields are still shown.
TEST(ReportAssertFailure, UnconvertibleRoutineShowsQuestionMark) {
  ReportRun run = run_report("__", "bad\xff", "a.cpp", nullptr);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, report_text("__", "?", "a.cpp"));
}

TEST(ReportAssertFailure, RoutineNameIsConvertedToAnsi) {
  test_win::CodePageScope pages(plat_cp_gbk, plat_cp_gbk);
  ReportRun run = run_report("__", U8("中"), "a.cpp", nullptr);
  ASSERT_EQ(run.boxes.size(), 1u);
  EXPECT_EQ(run.boxes[0].text, report_text("__", "\xd6\xd0", "a.cpp"));
}

// The report's length is set through the message: `whole` is the length of
// the formatted report, value or not.
struct LengthCase {
  const char* description;
  // Counts bytes without the value suffix, even when with_value is set.
  int whole;
  bool with_value;
  bool box;          // else the console line
  std::size_t shown;  // bytes of the box text
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.description; }

class ReportLength : public testing::TestWithParam<LengthCase> {};

TEST_P(ReportLength, BoxOrConsole) {
  const LengthCase& c = GetParam();
  // The frame is the length of the report with an empty message, so a message of whole - frame
  // letters gives exactly the wanted length. A whole smaller than the frame would wrap around in
  // the unsigned subtraction.
  const std::size_t frame = report_text("", "f", "a.cpp").size();
  const std::string message(static_cast<std::size_t>(c.whole) - frame, 'm');
  const std::string full = report_text(message, "f", "a.cpp");
  ASSERT_EQ(full.size(), static_cast<std::size_t>(c.whole));
  const float value = 2.5f;
  ReportRun run = run_report(message.c_str(), "f", "a.cpp", c.with_value ? &value : nullptr);

  // The console line gives the length 511 of the cut text and the full length after "I=". No value
  // suffix appears there, as the 900-byte case shows, which does pass a value.
  if (!c.box) {
    EXPECT_TRUE(run.boxes.empty());
    EXPECT_EQ(run.out, "★★★strlen(buf)= 511 ,I= " + std::to_string(c.whole) +
                           ",buf= " + full.substr(0, 511) + "\n");
    return;
  }
  EXPECT_TRUE(run.out.empty());
  ASSERT_EQ(run.boxes.size(), 1u);
  // The suffix has 17 bytes in UTF-8. After a report of 500 bytes only 11 of them fit, so the box
  // text ends in "2.50".
  const std::string whole_text = c.with_value ? full + ",Ψ数:2.500000 \n" : full;
  EXPECT_EQ(run.boxes[0].text, whole_text.substr(0, c.shown));
}

// The lengths 511, 512 and 513 surround the switch to the console. At 511 the buffer is already
// full, so the value is lost without notice.
INSTANTIATE_TEST_SUITE_P(
    Win, ReportLength,
    testing::Values(LengthCase{"Fits", 480, false, true, 480},
                    // The value suffix is appended only as far as 511 bytes hold.
                    LengthCase{"ValueCutAt511", 500, true, true, 511},
                    LengthCase{"ValueDroppedWhenFull", 511, true, true, 511},
                    // Exactly 512 still goes to the box, cut by one byte.
                    LengthCase{"Exactly512StillBox", 512, true, true, 511},
                    LengthCase{"Above512ToConsole", 513, false, false, 0},
                    LengthCase{"FarAboveToConsole", 900, true, false, 0}),
    [](const auto& info) { return std::string(info.param.description); });

}  // namespace
