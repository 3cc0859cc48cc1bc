// Finding or making the int "ip属性" (ΔΔ创建字典属性): the console lines, the
// debug log, the group "goup1" with its flags, blocks the host can free;
// names cut to 63 bytes, adding to a group, the host's type checks, and the
// user counts of data-blocks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "BlenderLib/属性/exports.h"
#include "BlenderLib/属性/id_users.h"
#include "BlenderLib/属性/idprop_edit.h"
#include "BlenderLib/属性/idprop_free.h"
#include "KestoLib/win/safe_text.h"
#include "tests/prop/idprop_fixture.h"
#include "tests/support/capture.h"

namespace idprop_test {
namespace {

using test_support::ConsoleCapture;

// A lookup on a null group prints one such line with the name it was looking for. An object
// without properties goes through two of these lookups, "LL" and then "iKesto", in this order.
const std::string kNullGroupLines = std::string("★★★idp巜s_ ,idp 二二 NULL 0  要找的字= LL\n") +
                                    "★★★idp巜s_ ,idp 二二 NULL 0  要找的字= iKesto\n";
// The line expected in the debug log when the int is made. It has no line end because log_lines()
// splits the file with getline, which drops it.
const std::string kLogLine = std::string("未知寄主") + "  属性->" + U8("ip属性");

// Gives each test one object, ob_. A test may leave its properties null or attach a group of its
// own; either way TearDown frees whatever tree hangs there at the end, so the tests don't free it
// themselves.
class CreateDict : public IdpropTest {
 protected:
  void SetUp() override {
    IdpropTest::SetUp();
    ob_ = host_.make_id(L::kIDSize, "OB", "Cube");
  }
  void TearDown() override {
    // The host frees what the module made, by its own rule.
    if (id(ob_)->properties != nullptr) th::host_free_property(th::idp_rec(id(ob_)->properties));
    // The base class comes last because it expects no live block on the host heap; a tree still
    // attached at that point would be counted as left behind.
    IdpropTest::TearDown();
  }
  th::Rec ob_;
};

TEST_F(CreateDict, WithoutPropertiesMakesTheGhostGroupAndInt) {
  ConsoleCapture capture;
  ΔΔ创建字典属性(nullptr, id(ob_));
  EXPECT_EQ(capture.out(), kNullGroupLines + "idpω是 NULL   0 " + "创建了属性   0      \n");
  EXPECT_EQ(log_lines(), std::vector<std::string>{kLogLine});

  ASSERT_NE(id(ob_)->properties, nullptr);
  th::Rec group = th::idp_rec(id(ob_)->properties);
  EXPECT_EQ(th::idp_name(group), "goup1");
  EXPECT_EQ(group.get<char>(L::kIDProperty_type), L::kIDP_GROUP);
  // 0x81 is bit 7 and bit 0. The int made along with its group carries the same flags, while an
  // int added to a group that already exists gets 0, as AGroupWithoutTheIntGainsItWithoutFlags
  // checks.
  EXPECT_EQ(group.get<short>(L::kIDProperty_flag), 0x81);
  EXPECT_EQ(group.get<int>(L::kIDProperty_len), 1);
  const std::vector<th::Rec> children = th::idp_children(group);
  ASSERT_EQ(children.size(), 1u);
  const th::Rec& ip = children[0];
  EXPECT_EQ(th::idp_name(ip), U8("ip属性"));
  EXPECT_EQ(ip.get<char>(L::kIDProperty_type), L::kIDP_INT);
  EXPECT_EQ(ip.get<short>(L::kIDProperty_flag), 0x81);
  EXPECT_EQ(ip.get<int>(L::kIDProperty_data_val), 0);
  EXPECT_EQ(ip.get_ptr(L::kIDProperty_prev), nullptr);
  EXPECT_EQ(ip.get_ptr(L::kIDProperty_next), nullptr);
  // Both records are host blocks: the length field says 128, and the heap
  // gave 136 bytes for each.
  EXPECT_EQ(th::host_mem_length_field(group.p), L::kIDPropertySize);
  EXPECT_EQ(th::host_mem_length_field(ip.p), L::kIDPropertySize);
  // Exactly two requests, one for the group and one for the int: the call takes no temporary
  // blocks from the host heap.
  ASSERT_EQ(heap_.requests().size(), 2u);
  EXPECT_EQ(heap_.requests()[0].size, L::kIDPropertySize + th::kHostMemHeader);
  EXPECT_EQ(heap_.requests()[1].size, L::kIDPropertySize + th::kHostMemHeader);
}

TEST_F(CreateDict, ASecondCallFindsTheIntAndLogsNothing) {
  ΔΔ创建字典属性(nullptr, id(ob_));
  th::Rec ip = th::idp_children(th::idp_rec(id(ob_)->properties))[0];
  // A value other than the initial 0 tells finding from making: the console must show 7, whereas a
  // newly made int would show 0.
  ip.set<int>(L::kIDProperty_data_val, 7);
  ConsoleCapture capture;
  ΔΔ创建字典属性(nullptr, id(ob_));
  EXPECT_EQ(capture.out(), "创建了属性   7      \n");
  // The single line comes from the first call, so finding the int adds nothing to the log.
  EXPECT_EQ(log_lines().size(), 1u);
  EXPECT_EQ(th::idp_rec(id(ob_)->properties).get<int>(L::kIDProperty_len), 1);
}

TEST_F(CreateDict, AGroupWithoutTheIntGainsItWithoutFlags) {
  th::Rec group = th::idp_new_group("");
  th::idp_add_int(group, "x", 3);
  th::Host::attach_properties(ob_, group);
  ConsoleCapture capture;
  ΔΔ创建字典属性(nullptr, id(ob_));
  EXPECT_EQ(capture.out(), std::string("idpω是 NULL   0 ") + "创建了属性   0      \n");
  // The group is extended in place: the object keeps the same pointer, and the new int goes in
  // after "x", with its prev link set to that record.
  EXPECT_EQ(id(ob_)->properties, prop(group));
  const std::vector<th::Rec> children = th::idp_children(group);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(th::idp_name(children[1]), U8("ip属性"));
  EXPECT_EQ(children[1].get_ptr(L::kIDProperty_prev), children[0].p);
  EXPECT_EQ(children[1].get<short>(L::kIDProperty_flag), 0);
  EXPECT_EQ(group.get<short>(L::kIDProperty_flag), 0);
  EXPECT_EQ(group.get<int>(L::kIDProperty_len), 2);
  EXPECT_EQ(log_lines(), std::vector<std::string>{kLogLine});
}

// A text of that name holds no int to print.
TEST_F(CreateDict, AnIpPropertyOfAnotherKindIsNotReadAsAnInt) {
  th::Rec group = th::idp_new_group("");
  th::idp_add_string(group, U8("ip属性"), "7");
  th::Host::attach_properties(ob_, group);
  ConsoleCapture capture;
  ΔΔ创建字典属性(nullptr, id(ob_));
  // Type 0 is the string type. The name matches but the type does not, so the call reports it on
  // the console, prints no value and logs nothing.
  EXPECT_EQ(capture.out(), std::string("★★ΔΔ创建字典属性: ") + U8("ip属性") + " is of type 0, not an int\n");
  EXPECT_TRUE(log_lines().empty());
}

TEST_F(CreateDict, ALogThatCannotBeOpenedIsSkippedSilently) {
  // The parent directory does not exist, so the log can't be opened for writing. The console
  // output must equal that of a normal run, and the property must still be made.
  const std::string unreachable =
      (std::filesystem::temp_directory_path() / "tarnix_no_such_dir" / "debug_CLIB.txt").string();
  plat_debug_log_set_path(unreachable.c_str());
  ConsoleCapture capture;
  ΔΔ创建字典属性(nullptr, id(ob_));
  EXPECT_EQ(capture.out(), kNullGroupLines + "idpω是 NULL   0 " + "创建了属性   0      \n");
  EXPECT_FALSE(std::filesystem::exists(unreachable));
  EXPECT_NE(id(ob_)->properties, nullptr);
}

// The name goes to the log in the console's (OEM) code page.
TEST_F(CreateDict, TheLoggedNameIsInTheOemCodePage) {
  plat_select_code_pages(plat_cp_utf8, plat_cp_gbk);
  ΔΔ创建字典属性(nullptr, id(ob_));
  // In GBK the two Chinese characters of the name are the bytes CA F4 and D0 D4, while "ip" stays
  // ASCII. The rest of the line keeps the bytes of its source literal. The fixture's TearDown puts
  // the code pages back.
  EXPECT_EQ(log_lines(), std::vector<std::string>{std::string("未知寄主") + "  属性->" + "ip\xCA\xF4\xD0\xD4"});
}

TEST(DebugLog, ThePlatformsPathEndsInTheLogsName) {
  plat_debug_log_set_path(nullptr);
  const std::string path = plat_debug_log_path();
  // "debug_CLIB.txt" has 14 characters. A strictly longer path has at least 15, which keeps the
  // index size() - 15 below, the separator before the name, inside the string.
  ASSERT_GT(path.size(), std::string("debug_CLIB.txt").size());
  EXPECT_EQ(path.substr(path.size() - 14), "debug_CLIB.txt");
  EXPECT_TRUE(path[path.size() - 15] == '/' || path[path.size() - 15] == '\\');
}

// [Making properties]

TEST_F(IdpropTest, NamesAreCutTo63Bytes) {
  const std::u16string long_name(70, u'n');
  IDProperty* group = nullptr;
  IDProperty* result = nullptr;
  ConsoleCapture capture;
  // With a null group the call also makes the group and stores it through the second argument.
  // Each 'n' is one byte in UTF-8, so 70 bytes meet a 64-byte name field: 63 are kept and the last
  // byte is the null.
  IDProperty* made = node_idprop_get_or_create(long_name.c_str(), &group, &result);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(result, made);
  th::Rec rec = th::idp_rec(made);
  EXPECT_EQ(th::idp_name(rec), std::string(63, 'n'));
  EXPECT_EQ(rec.get<char>(L::kIDProperty_name + 63), '\0');
  // The full name is never found, and the cut one is not made twice.
  EXPECT_EQ(node_idprop_get_or_create(long_name.c_str(), &group, &result), made);
  EXPECT_EQ(group->len, 1);
  // No ID owns this group, so the test has to free it; its child goes with it.
  th::host_free_property(th::idp_rec(group));
}

TEST_F(IdpropTest, ANameTooLongForTheBufferMakesNothing) {
  const std::u16string name(200, u'字');  // 600 bytes of UTF-8
  IDProperty* group = nullptr;
  IDProperty stale{};
  // Starts out pointing at a real record, so the null expected below proves that the call clears
  // the result on failure instead of leaving the old pointer.
  IDProperty* result = &stale;
  ConsoleCapture capture;
  EXPECT_EQ(node_idprop_get_or_create(name.c_str(), &group, &result), nullptr);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(group, nullptr);
  EXPECT_EQ(capture.out(), "");
  // The failure comes before anything is allocated, so there is no half-made group to clean up.
  EXPECT_TRUE(heap_.requests().empty());
}

TEST_F(IdpropTest, AddingANameTwiceIsRefused) {
  th::Rec group = th::idp_new_group("");
  th::Rec first = th::idp_add_int(group, "a", 1);
  IDProperty* second = idprop_create(IDP_INT, 2, "a");
  IDProperty* other = idprop_create(IDP_GROUP, 0, "b");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(other, nullptr);
  // A refused property stays with the caller, which is why second is freed on its own at the end.
  // An accepted one, like other, belongs to the group and is freed with it.
  EXPECT_FALSE(IDP_AddToGroup(prop(group), second));
  EXPECT_EQ(group.get<int>(L::kIDProperty_len), 1);
  EXPECT_EQ(first.get_ptr(L::kIDProperty_next), nullptr);
  EXPECT_TRUE(IDP_AddToGroup(prop(group), other));
  EXPECT_EQ(group.get<int>(L::kIDProperty_len), 2);
  EXPECT_EQ(other->prev, prop(first));
  EXPECT_EQ(group.get_ptr(L::kIDProperty_data_group + L::kListBase_last), other);
  // idprop_create returns null for a string, so there is no block to free here.
  EXPECT_EQ(idprop_create(IDP_STRING, 0, "c"), nullptr);
  th::host_free_property(th::idp_rec(second));
  th::host_free_property(group);
}

// [The host's type checks]

struct MismatchCase {
  const char* name;
  std::function<void(IDProperty*, IDProperty*)> call;  // (an int, an unlinked int)
  std::string expected;
};
// GoogleTest finds this overload by the argument's type and uses it to name the case in messages,
// instead of dumping the struct's bytes.
void PrintTo(const MismatchCase& c, std::ostream* os) { *os << c.name; }

class TypeMismatch : public IdpropTest, public ::testing::WithParamInterface<MismatchCase> {};

// Reported as the host reports it; the property is not treated as what it
// is not (its data would be freed or linked as something else).
TEST_P(TypeMismatch, IsReportedAndChangesNothing) {
  th::Rec group = th::idp_new_group("");
  th::Rec value = th::idp_add_int(group, "v", 5);
  value.set_ptr(L::kIDProperty_data_pointer, value);  // would be freed or walked if used
  th::Rec loose = th::idp_new(L::kIDP_INT, "loose");
  // Taken after the pointer is set to the record itself, so the comparison below covers that field
  // too.
  const std::vector<std::byte> before = value.snapshot();
  ConsoleCapture capture;
  GetParam().call(prop(value), prop(loose));
  EXPECT_EQ(capture.err(), GetParam().expected);
  EXPECT_TRUE(value.unchanged_except(before));
  EXPECT_TRUE(heap_.frees().empty());
  // The pointer to itself is cleared before the host's free gets the record, so that nothing can
  // follow it back to the same block.
  value.set_ptr(L::kIDProperty_data_pointer, nullptr);
  th::host_free_property(loose);
  th::host_free_property(group);
}

// Each expected text is compared whole with the error output, including the number after the file
// tag, so a change to either side must be made on both. GroupArrayResize expects no message at
// all, yet the record must still come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Edit, TypeMismatch,
    ::testing::Values(
        MismatchCase{"FreeString", [](IDProperty* p, IDProperty*) { IDP_FreeString(p); },
                     "BLI_assert failed: CLIB_prop:420, IDP_FreeString(), at 'prop->type == IDP_STRING'\n"},
        MismatchCase{"FreeIDPArray", [](IDProperty* p, IDProperty*) { IDP_FreeIDPArray(p, true); },
                     "BLI_assert failed: CLIB_prop:85, IDP_FreeIDPArray(), at 'prop->type == IDP_IDPARRAY'\n"},
        MismatchCase{"FreeGroup", [](IDProperty* p, IDProperty*) { IDP_FreeGroup(p, true); },
                     "BLI_assert failed: CLIB_prop:741, IDP_FreeGroup(), at 'prop->type == IDP_GROUP'\n"},
        MismatchCase{"AddToGroup",
                     [](IDProperty* p, IDProperty* q) { EXPECT_FALSE(IDP_AddToGroup(p, q)); },
                     "BLI_assert failed: CLIB_prop:640, IDP_AddToGroup(), at 'coll->type == IDP_GROUP'\n"},
        MismatchCase{"RemoveFromGroup", [](IDProperty* p, IDProperty* q) { IDP_RemoveFromGroup(p, q); },
                     "BLI_assert failed: CLIB_prop:681, IDP_RemoveFromGroup(), at 'coll->type == IDP_GROUP'\n"},
        MismatchCase{"GroupArrayResize", [](IDProperty* p, IDProperty*) { idprop_group_array_resize(p, 0); },
                     ""}),
    [](const auto& info) { return std::string(info.param.name); });

// [User counts]

struct UsersCase {
  const char* name;
  bool ensure_real;  // else id_us_min
  short flag;
  int tag;
  int us;
  // The default doesn't shorten the case list: the initializers go by position and more fields
  // follow, so each case spells this value out.
  bool library = false;
  int us_after;
  int tag_after;
  std::string out;
  std::string err;
};
void PrintTo(const UsersCase& c, std::ostream* os) { *os << c.name; }

class IdUsers : public ::testing::TestWithParam<UsersCase> {};

// A fake user raises the lower limit of the count from 0 to 1. X marks a data-block that wants an
// extra user, and S says that this user is already counted.
constexpr short F = L::kLIB_FAKEUSER;
constexpr int X = L::kLIB_TAG_EXTRAUSER;
constexpr int S = L::kLIB_TAG_EXTRAUSER_SET;
// Which of the two texts appears tells which function complained, even when the test itself called
// the other one.
const std::string kMinAssert = "BLI_assert failed: CLIB_id:114, id_us_min(), at '0'\n";
const std::string kRealAssert = "BLI_assert failed: CLIB_id:34, id_us_ensure_real(), at '0'\n";

TEST_P(IdUsers, CountAsTheHostCounts) {
  const UsersCase& c = GetParam();
  th::Host host;
  th::Rec me = host.make_id(L::kIDSize, "ME", "Mesh");
  me.set<short>(L::kID_flag, c.flag);
  me.set<int>(L::kID_tag, c.tag);
  me.set<int>(L::kID_us, c.us);
  // With a library set, the message names its file path; without one it says "[Main]".
  if (c.library) {
    th::Rec lib = host.alloc(L::kLibrarySize);
    lib.set_text(L::kLibrary_filepath, 1024, "//lib.blend");
    me.set_ptr(L::kID_lib, lib);
  }
  ConsoleCapture capture;
  if (c.ensure_real) {
    id_us_ensure_real(me.as<ID>());
  } else {
    id_us_min(me.as<ID>());
  }
  EXPECT_EQ(me.get<int>(L::kID_us), c.us_after);
  EXPECT_EQ(me.get<int>(L::kID_tag), c.tag_after);
  EXPECT_EQ(capture.out(), c.out);
  EXPECT_EQ(capture.err(), c.err);
}

// MinToLimitWithExtraUser: 1 drops to 0, the limit, and because X is set id_us_ensure_real raises
// it to 1 again and adds S. With S already set the count also ends at 1, but the mismatch is
// reported, hence kRealAssert from an id_us_min call. MinFromALibrary: -1 is below the limit, so
// it is reported and set to 0. RealBelowLimit: with F the limit is 1, so a count of 0 is reported
// and becomes limit + 1 = 2.
INSTANTIATE_TEST_SUITE_P(
    Edit, IdUsers,
    ::testing::Values(
        UsersCase{"MinAboveLimit", false, 0, 0, 3, false, 2, 0, "", ""},
        UsersCase{"MinFakeUserAtLimit", false, F, 0, 1, false, 1, 0,
                  "ID user decrement error: MEMesh (from '[Main]'): 1 ＜二 1\n", kMinAssert},
        UsersCase{"MinAtZero", false, 0, 0, 0, false, 0, 0,
                  "ID user decrement error: MEMesh (from '[Main]'): 0 ＜二 0\n", kMinAssert},
        UsersCase{"MinFromALibrary", false, 0, 0, -1, true, 0, 0,
                  "ID user decrement error: MEMesh (from '//lib.blend'): -1 ＜二 0\n", kMinAssert},
        UsersCase{"MinToLimitWithExtraUser", false, 0, X, 1, false, 1, X | S, "", ""},
        UsersCase{"MinToLimitWithExtraUserSet", false, 0, X | S, 1, false, 1, X | S,
                  "ID user count error: MEMesh (from '[Main]')\n", kRealAssert},
        UsersCase{"RealAboveLimit", true, 0, 0, 2, false, 2, X, "", ""},
        UsersCase{"RealAtLimit", true, 0, 0, 0, false, 1, X | S, "", ""},
        UsersCase{"RealBelowLimit", true, F, 0, 0, false, 2, X | S,
                  "ID user count error: MEMesh (from '[Main]')\n", kRealAssert}),
    [](const auto& info) { return std::string(info.param.name); });

// Both functions accept null and return without printing to standard output.
TEST(IdUsersNull, DoNothing) {
  ConsoleCapture capture;
  id_us_min(nullptr);
  id_us_ensure_real(nullptr);
  EXPECT_EQ(capture.out(), "");
}

}  // namespace
}  // namespace idprop_test
