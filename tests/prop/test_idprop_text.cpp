// Texts of ID properties (the trailer line naming the caller of an empty
// text, texts of another kind) and the "oA" int of a data-block.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>

#include "BlenderLib/prop/exports.h"
#include "BlenderLib/prop/idprop_lookup.h"
#include "KestoLib/win/safe_text.h"
#include "tests/prop/idprop_fixture.h"
#include "tests/support/capture.h"

namespace idprop_test {
namespace {

using test_support::ConsoleCapture;

// [Texts]

class TextLookup : public IdpropTest {
 protected:
  // Five children cover the outcomes of a text lookup: a filled text, an empty one, a text whose
  // pointer is null, and two kinds that are not text. Freeing the group in TearDown releases them
  // all, so the tests free nothing themselves.
  void SetUp() override {
    IdpropTest::SetUp();
    group_ = th::idp_new_group("Settings");
    full_ = th::idp_add_string(group_, "name", "Cube");
    empty_ = th::idp_add_string(group_, "empty", "");
    th::Rec no_text = th::idp_add_string(group_, "none", "x");
    // The block is freed while its address is still in the record, and the pointer is cleared
    // afterwards. If it were left dangling, the host's free of the group in TearDown would free
    // the same block again.
    th::host_mem_free(no_text.get_ptr(L::kIDProperty_data_pointer));
    no_text.set_ptr(L::kIDProperty_data_pointer, nullptr);
    th::idp_add_int(group_, "int", 65);
    // The array's data pointer is not null: it leads to ints, and on a little-endian machine the
    // first of them, 65, would read as the text "A". A null check alone would therefore not be
    // enough to refuse this child.
    th::idp_add_int_array(group_, "array", {65, 66});
  }
  void TearDown() override {
    th::host_free_property(group_);
    IdpropTest::TearDown();
  }
  // The lookup takes the address of a group pointer, hence the local g. With the defaults, all
  // three trailer arguments are null.
  const char* text(const char* name, const int* line = nullptr, const char* routine = nullptr,
                   const char* file = nullptr) {
    IDProperty* g = prop(group_);
    return s巜idp巜s_(name, &g, line, routine, file);
  }

  th::Rec group_, full_, empty_;
};

TEST_F(TextLookup, AFullTextIsTheHostsOwn) {
  ConsoleCapture capture;
  // This compares addresses, not characters: the caller gets the host's own block, so a copy with
  // equal content would fail.
  EXPECT_EQ(text("name"), full_.get_ptr(L::kIDProperty_data_pointer));
  EXPECT_EQ(capture.out(), "");
}

TEST_F(TextLookup, NoSuchChildIsReportedWithTheGroupsName) {
  ConsoleCapture capture;
  EXPECT_EQ(text("zz"), nullptr);
  EXPECT_EQ(capture.out(), "★s巜idp巜s_ return NULL = 0·idp->name=Settings·c=zz\n");
}

// An int or an array holds no text at data.pointer.
TEST_F(TextLookup, NoTextAndOtherKindsGiveNullSilently) {
  // These children exist, so the report of a missing child must not appear either.
  ConsoleCapture capture;
  EXPECT_EQ(text("none"), nullptr);
  EXPECT_EQ(text("int"), nullptr);
  EXPECT_EQ(text("array"), nullptr);
  EXPECT_EQ(capture.out(), "");
}

struct TrailerCase {
  const char* name;
  int line;
  // False passes a null pointer in place of the line's address, which is a different case from a
  // line of 0.
  bool with_line = true;
  const char* file = "a\\b\\c.cpp";
  std::string expected;  // the whole output
  std::string dir;       // trace_dir_buffer afterwards
};
void PrintTo(const TrailerCase& c, std::ostream* os) { *os << c.name; }

class EmptyText : public TextLookup, public ::testing::WithParamInterface<TrailerCase> {};

TEST_P(EmptyText, EndsTheLineAfterTheCallersTrailer) {
  const TrailerCase& c = GetParam();
  ConsoleCapture capture;
  // The result is null although the child exists; an empty text differs from a null one only by
  // what is printed.
  EXPECT_EQ(text("empty", c.with_line ? &c.line : nullptr, U8("节点树"), c.file), nullptr);
  EXPECT_EQ(capture.out(), c.expected);
  EXPECT_EQ(std::string(trace_dir_buffer), c.dir);
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, EmptyText,
    ::testing::Values(
        TrailerCase{"ThreePieces", 12, true, "a\\b\\c.cpp",
                    std::string("------------行:12 ----函数:") + U8("节点树") + "----文件:a\\b\n", "a\\b"},
        TrailerCase{"LineZero", 0, true, "dir\\x.cpp",
                    std::string("------------行:0 ----函数:") + U8("节点树") + "----文件:dir\n", "dir"},
        TrailerCase{"NoBackslash", 3, true, "x.cpp",
                    std::string("------------行:3 ----函数:") + U8("节点树") + "----文件:x.cpp\n", "x.cpp"},
        TrailerCase{"EmptyPath", 3, true, "", std::string("------------行:3 ----函数:") + U8("节点树") + "----文件:\n",
                    ""},
        TrailerCase{"NegativeLine", -1, true, "a\\b\\c.cpp", "\n", ""},
        TrailerCase{"NoLine", 0, false, "a\\b\\c.cpp", "\n", ""},
        TrailerCase{"NoFile", 5, true, nullptr, "\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextLookup, ADirectoryPartTooLongForItsBufferIsCut) {
  const std::string path = std::string(600, 'd') + "\\f.cpp";
  const int line = 1;
  ConsoleCapture capture;
  EXPECT_EQ(text("empty", &line, "r", path.c_str()), nullptr);
  // Of the 600 directory characters the first 511 remain, followed by the terminator. The console
  // text is captured but not compared.
  EXPECT_EQ(std::string(trace_dir_buffer), std::string(511, 'd'));
}

// [The "oA" int]

class OtherObjectInt : public IdpropTest {
 protected:
  void SetUp() override {
    IdpropTest::SetUp();
    ob_ = host_.make_id(L::kIDSize, "OB", "Cube");
  }
  void TearDown() override {
    // A test may leave the object without properties, so the pointer is checked first. An attached
    // group is freed here, through the object, and must not be freed by the test as well.
    if (id(ob_)->properties != nullptr) th::host_free_property(th::idp_rec(id(ob_)->properties));
    IdpropTest::TearDown();
  }
  th::Rec attach_group() {
    th::Rec group = th::idp_new_group("");
    th::Host::attach_properties(ob_, group);
    return group;
  }

  th::Rec ob_;
};

TEST_F(OtherObjectInt, IsSignExtendedTo64Bits) {
  th::Rec group = attach_group();
  th::Rec oa = th::idp_add_int(group, "oA", -2);
  ConsoleCapture capture;
  // Widening without the sign would turn -2 into 4294967294.
  EXPECT_EQ(oΔΔ返回记录另1物体指针(id(ob_)), std::int64_t{-2});
  oa.set<int>(L::kIDProperty_data_val, INT_MAX);
  EXPECT_EQ(oΔΔ返回记录另1物体指针(id(ob_)), std::int64_t{INT_MAX});
  EXPECT_EQ(capture.out(), "");
}

TEST_F(OtherObjectInt, MissingIsZeroWithALine) {
  th::Rec group = attach_group();
  // The group does hold an "oS" of 9, so a result of 0 shows that its value is not handed back in
  // place of "oA".
  th::idp_add_int(group, "oS", 9);
  ConsoleCapture capture;
  EXPECT_EQ(oΔΔ返回记录另1物体指针(id(ob_)), 0);
  EXPECT_EQ(capture.out(), "C__oΔΔ返回物体指针没有idp找\n");
}

// A float or a text named "oA" is no int to hand back.
TEST_F(OtherObjectInt, OfAnotherKindCountsAsMissing) {
  th::Rec group = attach_group();
  // Read as an int, the bits of -2.0f would give -1073741824 instead of 0.
  th::idp_add_float(group, "oA", -2.0f);
  ConsoleCapture capture;
  EXPECT_EQ(oΔΔ返回记录另1物体指针(id(ob_)), 0);
  EXPECT_EQ(capture.out(), "C__oΔΔ返回物体指针没有idp找\n");
}

TEST_F(OtherObjectInt, WithoutPropertiesBothKeysAreReported) {
  ConsoleCapture capture;
  EXPECT_EQ(oΔΔ返回记录另1物体指针(id(ob_)), 0);
  // With no group to search, the lookups of "oA" and then "oS" each print their own report before
  // the closing line. With a group attached, as in the tests above, only that closing line
  // appears.
  EXPECT_EQ(capture.out(), std::string("★★★idp巜s_ ,idp 二二 NULL 0  要找的字= oA\n") +
                               "★★★idp巜s_ ,idp 二二 NULL 0  要找的字= oS\n" + "C__oΔΔ返回物体指针没有idp找\n");
}

}  // namespace
}  // namespace idprop_test
