// The console printers: exact output, the row limit of the int table, and
// the path component cut at the last backslash and held in 512 bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "KestoLib/win/console_print.h"
#include "KestoLib/win/safe_text.h"
#include "tests/support/capture.h"
#include "tests/win/code_pages.h"

namespace {

using test_support::ConsoleCapture;
using Table = std::vector<std::vector<int>>;

// The limit and the line number go to the printer by address, so they are parameters here and
// outlive the call. The capture has to exist before the print, and its text is copied out before
// it is destroyed on return.
std::string print_table(const Table& table, int limit, int line, const char* file) {
  ConsoleCapture capture;
  print_int_table("点", &table, &limit, &line, file);
  return capture.out();
}

std::string print_named(std::uint8_t value, const char* id_name, const char* file) {
  ConsoleCapture capture;
  print_named_values_text("T", "a", &value, "b", id_name, 12, file);
  return capture.out();
}

TEST(PrintIntTable, EmptyTable) {
  EXPECT_EQ(print_table({}, 0, 7, "C:\\src\\win\\list.cpp"),
            "----Vvector T:点 -------{ 0 }-----------------行:7 -------文件:\\list.cpp\n =[]\n");
  // A null file drops the whole file part: the header ends right after the line number.
  EXPECT_EQ(print_table({}, 0, 7, nullptr), "----Vvector T:点 -------{ 0 }-----------------行:7\n =[]\n");
}

// Each row is followed by a footer with its index, and an empty row prints "i=[]" in place of
// values. Limit 0 does not cut the table here: both rows appear.
TEST(PrintIntTable, RowsAndEmptyRow) {
  EXPECT_EQ(print_table({{1, -2}, {}}, 0, 3, nullptr),
            "----Vvector T:点 -------{ 2 }-----------------行:3\n"
            " · 1 · -2\n  ----------(0)----\n"
            "  i=[]\n  ----------(1)----\n"
            "\n");
}

// The limit is the index of the last row printed, not a count, so 2 gives three rows. The header
// still shows the full size of 5, and a cut table ends with " \n\n" instead of a single newline.
TEST(PrintIntTable, LimitTwoPrintsRowsZeroToTwo) {
  EXPECT_EQ(print_table({{0}, {1}, {2}, {3}, {4}}, 2, 9, nullptr),
            "----Vvector T:点 -------{ 5 }-----------------行:9\n"
            " · 0\n  ----------(0)----\n"
            " · 1\n  ----------(1)----\n"
            " · 2\n  ----------(2)----\n"
            " \n\n");
}

// The only row has index 0, so limit 1 is never reached and the ending is the normal one.
TEST(PrintIntTable, LimitCoveringAllRowsEndsNormally) {
  EXPECT_EQ(print_table({{5}}, 1, 1, nullptr),
            "----Vvector T:点 -------{ 1 }-----------------行:1\n · 5\n  ----------(0)----\n\n");
}

struct PathCase {
  const char* description;
  std::string path;
  std::string shown;
};
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.description; }

class PrintedPath : public testing::TestWithParam<PathCase> {};

// Both printers get the same path, so a difference in how they cut it fails here.
TEST_P(PrintedPath, LastBackslashComponentInBothPrinters) {
  const PathCase& c = GetParam();
  EXPECT_EQ(print_named(3, nullptr, c.path.c_str()),
            "T 〔a =3〕 〔b = (null)〕 ----------------行:12-------文件:" + c.shown + "\n");
  EXPECT_EQ(print_table({}, 0, 1, c.path.c_str()),
            "----Vvector T:点 -------{ 0 }-----------------行:1 -------文件:" + c.shown + "\n =[]\n");
}

// Only a backslash separates components, and it is kept in the output. The backslash plus 510
// letters makes 511 bytes, which with the terminator fills the 512-byte buffer. With 699 letters
// the component has 700 bytes and its tail is lost.
INSTANTIATE_TEST_SUITE_P(
    Win, PrintedPath,
    testing::Values(PathCase{"NoBackslashWholePath", "src/win/a.cpp", "src/win/a.cpp"},
                    PathCase{"LastBackslashKept", "C:\\a\\b/c.cpp", "\\b/c.cpp"},
                    PathCase{"TrailingBackslash", "C:\\dir\\", "\\"},
                    PathCase{"Component511Whole", "C:\\" + std::string(510, 'p'),
                             "\\" + std::string(510, 'p')},
                    PathCase{"Component700CutTo511", "C:\\" + std::string(699, 'p'),
                             "\\" + std::string(510, 'p')}),
    [](const auto& info) { return std::string(info.param.description); });

TEST(PrintNamedValues, ByteAndIdName) {
  EXPECT_EQ(print_named(255, U8("OBCube"), nullptr),
            "T 〔a =255〕 〔b = OBCube〕 ----------------行:12\n");
}

// Each name is printed with a leading space and no newline, so the four results run together in
// one line.
TEST(PrintIdName, ConvertsWholeNameOrPrintsNull) {
  test_win::CodePageScope pages(plat_cp_gbk, plat_cp_gbk);
  ConsoleCapture capture;
  print_id_name_text(U8("ME中"));
  print_id_name_text(nullptr);
  print_id_name_text("");       // converts to nothing
  print_id_name_text("ME\xff");  // not UTF-8
  EXPECT_EQ(capture.out(), " ME\xd6\xd0 (null) (null) (null)");
}

// Nothing separates the two numbers: "-42" and "200" join. The value 200 would come out negative
// if the byte were treated as signed.
TEST(PrintScalars, IntAndByte) {
  ConsoleCapture capture;
  print_int(-42);
  print_byte(200);
  EXPECT_EQ(capture.out(), "-42200");
}

}  // namespace
