// Finding a child of an ID-property group: byte-exact names (first of two
// equal names, no prefix match), UTF-16 keys and their bounded UTF-8 form,
// the int settings and the missing-value slot, texts with the caller's
// trailer, the "oA" export, and the reports of a missing group.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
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

// [Children by name]

struct NameCase {
  const char* name;
  const char* key;      // UTF-8
  const char16_t* wide;  // the same key in UTF-16
  int expected;         // child index, -1 none
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

// Children in order: "ip属性", "a" = 2, "a" = 3, "s" (text), "g" (group).
class ChildByName : public IdpropTest, public ::testing::WithParamInterface<NameCase> {
 protected:
  void SetUp() override {
    IdpropTest::SetUp();
    group_ = th::idp_new_group("Settings");
    children_ = {th::idp_add_int(group_, U8("ip属性"), 1), th::idp_add_int(group_, "a", 2),
                 th::idp_add_int(group_, "a", 3), th::idp_add_string(group_, "s", "text"),
                 th::idp_add_group(group_, "g")};
  }
  void TearDown() override {
    th::host_free_property(group_);
    IdpropTest::TearDown();
  }
  IDProperty* expected_child() const {
    const int i = GetParam().expected;
    return i < 0 ? nullptr : prop(children_[static_cast<std::size_t>(i)]);
  }

  th::Rec group_;
  std::vector<th::Rec> children_;
};

TEST_P(ChildByName, IsFoundByEveryLookupAlike) {
  const NameCase& c = GetParam();
  IDProperty* g = prop(group_);
  ConsoleCapture capture;
  EXPECT_EQ(idp巜s_(c.key, &g), expected_child());
  EXPECT_EQ(IDP_GetPropertyFromGroup(g, c.key), expected_child());
  EXPECT_EQ(idp巜wc_(c.wide, &g), expected_child());
  EXPECT_EQ(卩属性(c.key, &g), c.expected >= 0 ? 1 : 0);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, ChildByName,
    ::testing::Values(NameCase{"Exact", "s", u"s", 3}, NameCase{"FirstOfTwoEqualNames", "a", u"a", 1},
                      NameCase{"CjkName", U8("ip属性"), u"ip属性", 0},
                      NameCase{"PrefixDoesNotMatch", "ip", u"ip", -1},
                      NameCase{"LongerKeyDoesNotMatch", U8("ip属性x"), u"ip属性x", -1},
                      NameCase{"Missing", "zz", u"zz", -1}, NameCase{"EmptyKey", "", u"", -1},
                      NameCase{"NullKey", nullptr, nullptr, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdpropTest, AnEmptyGroupHasNoChildAndPrintsNothing) {
  th::Rec group = th::idp_new_group("");
  IDProperty* g = prop(group);
  ConsoleCapture capture;
  EXPECT_EQ(卩属性("a", &g), 0);
  EXPECT_EQ(idp巜s_("a", &g), nullptr);
  EXPECT_EQ(capture.out(), "");
  th::host_free_property(group);
}

// Only a group has children: a text, an int or an array standing where a
// group is expected is not walked.
TEST_F(IdpropTest, APropertyThatIsNotAGroupHasNoChildren) {
  th::Rec root = th::idp_new_group("");
  th::Rec text = th::idp_add_string(root, "ppTarnixS", "not a group");
  // A list head inside the text's record would be followed if it were walked.
  text.set_ptr(L::kIDProperty_data_group, text);
  IDProperty* t = prop(text);
  ConsoleCapture capture;
  EXPECT_EQ(idp巜s_("ppTarnixS", &t), nullptr);
  EXPECT_EQ(*idprop_int_by_wide_name(u"ip乚隔数", &t), -1);
  EXPECT_EQ(IDP_GetPropertyFromGroup(t, "ppTarnixS"), nullptr);
  EXPECT_EQ(capture.err(),
            "BLI_assert failed: CLIB_prop:700, IDP_GetPropertyFromGroup(), at 'prop->type == IDP_GROUP'\n");
  EXPECT_EQ(IDP_GetPropertyFromGroup(nullptr, "a"), nullptr);
  text.set_ptr(L::kIDProperty_data_group, nullptr);
  th::host_free_property(root);
}

// [Missing groups]

struct NullGroupCase {
  const char* name;
  std::function<bool(IDProperty**)> call;  // true when the result is "nothing"
  std::string expected;
};
void PrintTo(const NullGroupCase& c, std::ostream* os) { *os << c.name; }

class NullGroup : public IdpropTest, public ::testing::WithParamInterface<NullGroupCase> {};

TEST_P(NullGroup, IsReportedWithTheKey) {
  IDProperty* none = nullptr;
  ConsoleCapture capture;
  EXPECT_TRUE(GetParam().call(&none));
  EXPECT_EQ(capture.out(), GetParam().expected);
  // The address of a group pointer that is itself NULL counts as no group.
  ConsoleCapture again;
  EXPECT_TRUE(GetParam().call(nullptr));
  EXPECT_EQ(again.out(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, NullGroup,
    ::testing::Values(
        NullGroupCase{"Narrow", [](IDProperty** g) { return idp巜s_(U8("ppTarnixS"), g) == nullptr; },
                      std::string("★★★idp巜s_ ,idp 二二 NULL 0  要找的字= ") + "ppTarnixS\n"},
        NullGroupCase{"Exists", [](IDProperty** g) { return 卩属性(U8("ip属性"), g) == 0; },
                      std::string("★★★ 卩属性  idp 二二 NULL 0  要找的字= ") + U8("ip属性") + "\n"},
        NullGroupCase{"NarrowNullName", [](IDProperty** g) { return idp巜s_(nullptr, g) == nullptr; },
                      std::string("★★★idp巜s_ ,idp 二二 NULL 0  要找的字= ") + "(null)\n"},
        NullGroupCase{"Wide", [](IDProperty** g) { return idp巜wc_(u"ip每节曲段数", g) == nullptr; },
                      std::string("★★★ idp巜wc_ idp 二二 NULL 0  ") + U8("要找的字=ip每节曲段数\n")},
        NullGroupCase{"Wide2",
                      [](IDProperty** g) { return idp巜wc2_(u"ip乚隔数", g, nullptr) == nullptr; },
                      std::string("★★★ idp巜wc2_  idp 二二 NULL 0  ") + U8("要找的字=ip乚隔数\n")},
        NullGroupCase{"IntSetting",
                      [](IDProperty** g) { return idprop_int_by_wide_name(u"ip乚隔数", g) == &missing_int_value; },
                      std::string("★★★ idp巜wc2_  idp 二二 NULL 0  ") + U8("要找的字=ip乚隔数\n")},
        NullGroupCase{"Text",
                      [](IDProperty** g) { return s巜idp巜s_("name", g, nullptr, nullptr, nullptr) == nullptr; },
                      std::string("★★★idp巜s_ ,idp 二二 NULL 0  要找的字= ") + "name\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// [Int settings by wide name]

TEST_F(IdpropTest, AnIntSettingIsHandedOutInPlace) {
  th::Rec group = th::idp_new_group("ppTarnixS");
  th::Rec count = th::idp_add_int(group, U8("ip每节曲段数"), 12);
  IDProperty* g = prop(group);
  int* value = idprop_int_by_wide_name(u"ip每节曲段数", &g);
  EXPECT_EQ(value, &prop(count)->data.val);
  EXPECT_EQ(*value, 12);
  *value = 7;  // callers write the setting through it
  EXPECT_EQ(count.get<int>(L::kIDProperty_data_val), 7);
  EXPECT_STREQ(idp_key_utf8, U8("ip每节曲段数"));
  th::host_free_property(group);
}

TEST_F(IdpropTest, AMissIsTheMissingSlotAtMinusOneEveryTime) {
  th::Rec group = th::idp_new_group("ppTarnixS");
  IDProperty* g = prop(group);
  int* first = idprop_int_by_wide_name(u"ip每节曲段数", &g);
  ASSERT_EQ(first, &missing_int_value);
  EXPECT_EQ(*first, -1);
  *first = 5;
  EXPECT_EQ(*idprop_int_by_wide_name(u"ip每节曲段数", &g), -1);
  th::host_free_property(group);
}

struct KindCase {
  const char* name;
  std::function<void(const th::Rec&)> add;  // adds the child "ip每节曲段数"
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class SettingOfAnotherKind : public IdpropTest, public ::testing::WithParamInterface<KindCase> {};

// The bytes at data.val of a float, double, text or group are no int: such
// a setting reads as missing, and a caller's write cannot reach it.
TEST_P(SettingOfAnotherKind, ReadsAsMissing) {
  th::Rec group = th::idp_new_group("ppTarnixS");
  GetParam().add(group);
  IDProperty* g = prop(group);
  const std::vector<std::byte> before = th::idp_children(group)[0].snapshot();
  int* value = idprop_int_by_wide_name(u"ip每节曲段数", &g);
  EXPECT_EQ(value, &missing_int_value);
  EXPECT_EQ(*value, -1);
  *value = 3;
  EXPECT_TRUE(th::idp_children(group)[0].unchanged_except(before));
  th::host_free_property(group);
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, SettingOfAnotherKind,
    ::testing::Values(KindCase{"Float", [](const th::Rec& g) { th::idp_add_float(g, U8("ip每节曲段数"), 8.0f); }},
                      KindCase{"Double", [](const th::Rec& g) { th::idp_add_double(g, U8("ip每节曲段数"), 8.0); }},
                      KindCase{"Text", [](const th::Rec& g) { th::idp_add_string(g, U8("ip每节曲段数"), "8"); }},
                      KindCase{"Group", [](const th::Rec& g) { th::idp_add_group(g, U8("ip每节曲段数")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The key buffers hold 128 bytes and take the terminator at the index of
// the byte count too: 126 bytes of key fit, 127 do not.
TEST_F(IdpropTest, WideKeysAreBoundedByTheirBuffers) {
  th::Rec group = th::idp_new_group("");
  IDProperty* g = prop(group);
  const std::u16string fits(126, u'k');
  idprop_int_by_wide_name(fits.c_str(), &g);
  EXPECT_EQ(std::string(idp_key_utf8), std::string(126, 'k'));
  // 42 three-byte characters and one more byte: 127 bytes.
  const std::u16string too_long = std::u16string(42, u'字') + u"k";
  EXPECT_EQ(idprop_int_by_wide_name(too_long.c_str(), &g), &missing_int_value);
  EXPECT_STREQ(idp_key_utf8, "");
  char key[128];
  std::memset(key, 'x', sizeof key);
  EXPECT_EQ(idp巜wc2_(too_long.c_str(), &g, key), nullptr);
  EXPECT_EQ(key[0], '\0');
  EXPECT_EQ(key[1], 'x');  // nothing else written
  EXPECT_EQ(idp巜wc_(nullptr, &g), nullptr);
  th::host_free_property(group);
}

TEST_F(IdpropTest, TheLongestPropertyNameIsFoundByItsWideKey) {
  th::Rec group = th::idp_new_group("");
  th::Rec child = th::idp_add_int(group, std::string(63, 'n'), 4);
  IDProperty* g = prop(group);
  char key[128];
  EXPECT_EQ(idp巜wc2_(std::u16string(63, u'n').c_str(), &g, key), prop(child));
  EXPECT_EQ(std::string(key), std::string(63, 'n'));
  EXPECT_EQ(idp巜wc2_(std::u16string(64, u'n').c_str(), &g, key), nullptr);
  th::host_free_property(group);
}

}  // namespace
}  // namespace idprop_test
