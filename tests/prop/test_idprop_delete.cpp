// Deleting ID properties (DeleteAttri) and emptying them (DeleteDict) on
// trees laid out as the host lays them out: list links and counts, every
// kind of content freed through the host's block layout, users of
// referenced data-blocks, and emptied properties that the host can later
// free without touching a block twice.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "BlenderLib/属性/exports.h"
#include "KestoLib/win/safe_text.h"
#include "tests/prop/idprop_fixture.h"
#include "tests/support/capture.h"

namespace idprop_test {
namespace {

using test_support::ConsoleCapture;

// An object whose properties hold one child of every kind, in this order:
//   "i" int, "s" text, "g" group {"gi" int, "gs" text, "gid" -> mesh_g,
//   "gg" group {"ggs" text}}, "ref" -> mesh_ref, "arr" ints, "ga" array of
//   two groups (element 0: "name" text, "id" -> mesh_ga), "pa" array of
//   three group records (each "name" text and "bp要删除" int; element 1 also
//   "id" -> mesh_pa), "last" int.
// Every referenced mesh starts with one user of its own.
class IdpropTree : public IdpropTest {
 protected:
  void SetUp() override {
    IdpropTest::SetUp();
    ob_ = host_.make_id(L::kIDSize, "OB", "Cube");
    for (const char* name : {"G", "Ref", "GA", "PA"}) {
      th::Rec mesh = host_.make_id(L::kIDSize, "ME", name);
      mesh.set<int>(L::kID_us, 1);
      meshes_.push_back(mesh);
    }
    root_ = th::idp_new_group("");
    th::Host::attach_properties(ob_, root_);
    th::idp_add_int(root_, "i", 1);
    th::idp_add_string(root_, "s", "text");
    th::Rec g = th::idp_add_group(root_, "g");
    th::idp_add_int(g, "gi", 2);
    th::idp_add_string(g, "gs", "inner");
    th::idp_add_id(g, "gid", meshes_[0]);
    th::idp_add_string(th::idp_add_group(g, "gg"), "ggs", "deep");
    th::idp_add_id(root_, "ref", meshes_[1]);
    th::idp_add_int_array(root_, "arr", {1, 2, 3});
    std::vector<th::Rec> ga;
    th::idp_add_group_array(root_, "ga", 2, &ga);
    th::idp_add_string(ga[0], "name", "first");
    th::idp_add_id(ga[0], "id", meshes_[2]);
    std::vector<th::Rec> pa;
    th::idp_add_idparray(root_, U8("pa"), 3, &pa);
    for (const th::Rec& element : pa) {
      th::idp_add_string(element, "name", "Cube.001");
      th::idp_add_int(element, U8("bp要删除"), 1);
    }
    th::idp_add_id(pa[1], "id", meshes_[3]);
    th::idp_add_int(root_, "last", 9);
  }

  void TearDown() override {
    // The host frees what is left: a block the module freed, or a pointer
    // it left dangling, would be freed a second time here.
    if (id(ob_)->properties != nullptr) th::host_free_property(th::idp_rec(id(ob_)->properties));
    IdpropTest::TearDown();
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const th::Rec& child : th::idp_children(root_)) out.push_back(th::idp_name(child));
    return out;
  }
  th::Rec child(const std::string& name) const {
    for (const th::Rec& c : th::idp_children(root_)) {
      if (th::idp_name(c) == name) return c;
    }
    return th::Rec{};
  }
  std::vector<int> users() const {
    std::vector<int> out;
    for (const th::Rec& mesh : meshes_) out.push_back(mesh.get<int>(L::kID_us));
    return out;
  }
  // Every child's prev is the child before it; first and last are the ends.
  void expect_links_consistent() const {
    const std::vector<th::Rec> children = th::idp_children(root_);
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(root_.get_ptr(L::kIDProperty_data_group + L::kListBase_first), children.front().p);
    EXPECT_EQ(root_.get_ptr(L::kIDProperty_data_group + L::kListBase_last), children.back().p);
    void* before = nullptr;
    for (const th::Rec& c : children) {
      EXPECT_EQ(c.get_ptr(L::kIDProperty_prev), before) << th::idp_name(c);
      before = c.p;
    }
    EXPECT_EQ(root_.get<int>(L::kIDProperty_len), static_cast<int>(children.size()));
  }

  th::Rec ob_, root_;
  std::vector<th::Rec> meshes_;
};

const std::vector<std::string> kAllNames = {"i", "s", "g", "ref", "arr", "ga", "pa", "last"};

std::vector<std::string> without(const std::string& name) {
  std::vector<std::string> out;
  for (const std::string& n : kAllNames) {
    if (n != name) out.push_back(n);
  }
  return out;
}

struct DeleteCase {
  const char* name;
  const char* key;
  std::vector<int> users_after;  // of the meshes G, Ref, GA, PA
};
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeleteAttriOf : public IdpropTree, public ::testing::WithParamInterface<DeleteCase> {};

// The child goes, with all it owns, from anywhere in the list; the blocks
// are the host's, and the host frees the rest of the tree afterwards.
TEST_P(DeleteAttriOf, RemovesTheChildAndFreesItsContent) {
  const DeleteCase& c = GetParam();
  ASSERT_EQ(users(), (std::vector<int>{2, 2, 2, 2}));
  const std::size_t live_before = heap_.live();
  ConsoleCapture capture;
  DeleteAttri(nullptr, id(ob_), c.key);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(capture.err(), "");
  EXPECT_EQ(names(), without(c.key));
  expect_links_consistent();
  EXPECT_EQ(users(), c.users_after);
  EXPECT_LT(heap_.live(), live_before);
  EXPECT_TRUE(heap_.bad_frees().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Delete, DeleteAttriOf,
    ::testing::Values(DeleteCase{"FirstInt", "i", {2, 2, 2, 2}}, DeleteCase{"Text", "s", {2, 2, 2, 2}},
                      DeleteCase{"NestedGroup", "g", {1, 2, 2, 2}}, DeleteCase{"IdReference", "ref", {2, 1, 2, 2}},
                      DeleteCase{"IntArray", "arr", {2, 2, 2, 2}}, DeleteCase{"ArrayOfGroups", "ga", {2, 2, 1, 2}},
                      DeleteCase{"ArrayOfProperties", "pa", {2, 2, 2, 1}},
                      DeleteCase{"LastInt", "last", {2, 2, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdpropTree, DeletingEveryChildEmptiesTheGroup) {
  for (const std::string& name : kAllNames) DeleteAttri(nullptr, id(ob_), name.c_str());
  EXPECT_EQ(root_.get<int>(L::kIDProperty_len), 0);
  EXPECT_EQ(root_.get_ptr(L::kIDProperty_data_group + L::kListBase_first), nullptr);
  EXPECT_EQ(root_.get_ptr(L::kIDProperty_data_group + L::kListBase_last), nullptr);
  EXPECT_EQ(users(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(heap_.live(), 1u);  // the group itself
}

// Nothing to delete: the tree, the heap and the console stay as they were.
TEST_F(IdpropTree, NoSuchChildOrNoNameChangesNothing) {
  const std::vector<std::byte> before = root_.snapshot();
  ConsoleCapture capture;
  DeleteAttri(nullptr, id(ob_), "gi");  // a grandchild, not a child
  DeleteAttri(nullptr, id(ob_), "zz");
  DeleteAttri(nullptr, id(ob_), nullptr);
  DeleteDict(id(ob_), "zz");
  DeleteDict(id(ob_), nullptr);
  EXPECT_EQ(capture.out(), "");
  EXPECT_TRUE(root_.unchanged_except(before));
  EXPECT_TRUE(heap_.frees().empty());
}

TEST_F(IdpropTest, ADataBlockWithoutPropertiesIsLeftAlone) {
  th::Rec ob = host_.make_id(L::kIDSize, "OB", "Empty");
  ConsoleCapture capture;
  DeleteAttri(nullptr, id(ob), "a");
  DeleteDict(id(ob), "a");
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(id(ob)->properties, nullptr);
}

// A data-block's properties that are not a group hold no child to take out.
TEST_F(IdpropTest, PropertiesThatAreNotAGroupAreNotWalked) {
  th::Rec ob = host_.make_id(L::kIDSize, "OB", "Odd");
  th::Rec text = th::idp_new(L::kIDP_STRING, "");
  th::Host::attach_properties(ob, text);
  ConsoleCapture capture;
  DeleteAttri(nullptr, id(ob), "a");
  EXPECT_EQ(capture.err(),
            "BLI_assert failed: CLIB_prop:700, IDP_GetPropertyFromGroup(), at 'prop->type == IDP_GROUP'\n");
  EXPECT_TRUE(heap_.frees().empty());
  th::host_free_property(text);
}

struct EmptyCase {
  const char* name;
  const char* key;
  std::vector<th::Field> written;  // the only fields that may change
  std::vector<int> users_after;
};
void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class DeleteDictOf : public IdpropTree, public ::testing::WithParamInterface<EmptyCase> {};

// True when every byte of rec outside the given fields equals its byte in
// before.
bool unchanged_outside(const th::Rec& rec, const std::vector<std::byte>& before,
                       const std::vector<th::Field>& written) {
  for (std::size_t i = 0; i < rec.size; ++i) {
    bool inside = false;
    for (const th::Field& f : written) inside = inside || (i >= f.offset && i < f.offset + f.width);
    if (!inside && rec.p[i] != before[i]) return false;
  }
  return true;
}

constexpr th::Field kPointer{L::kIDProperty_data_pointer, 8};
constexpr th::Field kList{L::kIDProperty_data_group, 16};
constexpr th::Field kLen{L::kIDProperty_len, 4};
constexpr th::Field kTotal{L::kIDProperty_totallen, 4};

// The property stays where it was, with its name and kind, holding no
// pointer to anything freed; the host's own free of the tree afterwards
// (TearDown) must find nothing to free twice.
TEST_P(DeleteDictOf, LeavesAnEmptyPropertyInPlace) {
  const EmptyCase& c = GetParam();
  const th::Rec target = child(c.key);
  const std::vector<std::byte> before = target.snapshot();
  ConsoleCapture capture;
  DeleteDict(id(ob_), c.key);
  EXPECT_EQ(capture.out(), "");
  EXPECT_EQ(names(), kAllNames);
  expect_links_consistent();
  EXPECT_TRUE(unchanged_outside(target, before, c.written));
  EXPECT_EQ(target.get_ptr(L::kIDProperty_data_pointer), nullptr);
  EXPECT_EQ(target.get_ptr(L::kIDProperty_data_group + L::kListBase_first), nullptr);
  EXPECT_EQ(target.get_ptr(L::kIDProperty_data_group + L::kListBase_last), nullptr);
  if (!c.written.empty()) {
    EXPECT_EQ(target.get<int>(L::kIDProperty_len), 0);
    EXPECT_EQ(target.get<int>(L::kIDProperty_totallen), 0);
  }
  EXPECT_EQ(users(), c.users_after);
}

INSTANTIATE_TEST_SUITE_P(
    Delete, DeleteDictOf,
    ::testing::Values(EmptyCase{"Int", "i", {}, {2, 2, 2, 2}},
                      EmptyCase{"Text", "s", {kPointer, kLen, kTotal}, {2, 2, 2, 2}},
                      EmptyCase{"Group", "g", {kList, kLen}, {1, 2, 2, 2}},
                      EmptyCase{"IdReference", "ref", {kPointer, kLen, kTotal}, {2, 1, 2, 2}},
                      EmptyCase{"IntArray", "arr", {kPointer, kLen, kTotal}, {2, 2, 2, 2}},
                      EmptyCase{"ArrayOfGroups", "ga", {kPointer, kLen, kTotal}, {2, 2, 1, 2}},
                      EmptyCase{"ArrayOfProperties", "pa", {kPointer, kLen, kTotal}, {2, 2, 2, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdpropTree, EmptyingTwiceFreesNothingMore) {
  DeleteDict(id(ob_), "g");
  heap_.clear_log();
  DeleteDict(id(ob_), "g");
  DeleteDict(id(ob_), "s");
  heap_.clear_log();
  DeleteDict(id(ob_), "s");
  EXPECT_TRUE(heap_.frees().empty());
  EXPECT_EQ(child("g").get<char>(L::kIDProperty_type), L::kIDP_GROUP);
}

}  // namespace
}  // namespace idprop_test
