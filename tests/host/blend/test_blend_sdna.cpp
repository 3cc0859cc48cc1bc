// SDNA queries on the 2.80 release file (offsets, sizes, declarations,
// pointer slots) and the parser's refusal of damaged descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/host/blend/blend_sdna.h"
#include "tests/host/blend/test_blend_data.h"

namespace {

using Bytes = std::vector<std::byte>;

// ---- the release layout -------------------------------------------------------------

std::shared_ptr<const blend::Sdna> release_sdna() {
  // A load failure is recorded here without ending the test, so each caller checks for null before
  // using the layout.
  std::string error;
  auto sdna = blend::load_reference_layout(blend::default_reference_path(), error);
  EXPECT_NE(sdna, nullptr) << error;
  return sdna;
}

struct FieldCase {
  std::string description;
  // In a path, a dot steps into a struct held by value: "id.name" is the field name inside the
  // Object's id.
  std::string struct_name, path;
  std::size_t offset;
  std::string declaration;
};
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.description; }

class ReleaseFieldTest : public testing::TestWithParam<FieldCase> {};

TEST_P(ReleaseFieldTest, OffsetAndDeclaration) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  const FieldCase& c = GetParam();
  auto sdna = release_sdna();
  ASSERT_NE(sdna, nullptr);
  // field_offset gives an optional. A missing field compares unequal to any number, so it fails
  // this check without being dereferenced.
  EXPECT_EQ(sdna->field_offset(c.struct_name, c.path), c.offset);
  EXPECT_EQ(sdna->field_declaration(c.struct_name, c.path), c.declaration);
}

// For nested paths the offset counts from the start of the outer struct, while the declaration is
// that of the innermost field: "data.pointer" gives 88 and "void *pointer".
INSTANTIATE_TEST_SUITE_P(
    Blend, ReleaseFieldTest,
    testing::Values(FieldCase{"SceneViewLayers", "Scene", "view_layers", 5200, "ListBase view_layers"},
                    FieldCase{"ObjectObmat", "Object", "obmat", 692, "float obmat[4][4]"},
                    FieldCase{"ObjectData", "Object", "data", 336, "void *data"},
                    FieldCase{"MeshTotvert", "Mesh", "totvert", 1344, "int totvert"},
                    FieldCase{"MeshMat", "Mesh", "mat", 184, "Material **mat"},
                    FieldCase{"ARegionRegiondata", "ARegion", "regiondata", 392, "void *regiondata"},
                    FieldCase{"IDPropertyLen", "IDProperty", "len", 120, "int len"},
                    FieldCase{"IDPropertyDataPointer", "IDProperty", "data.pointer", 88, "void *pointer"},
                    FieldCase{"ObjectIdName", "Object", "id.name", 32, "char name[66]"},
                    FieldCase{"KeyBlockData", "KeyBlock", "data", 40, "void *data"},
                    FieldCase{"NurbBp", "Nurb", "bp", 64, "BPoint *bp"}),
    [](const auto& info) { return info.param.description; });

TEST(BlendSdna, ReleaseRecordSizes) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  auto sdna = release_sdna();
  ASSERT_NE(sdna, nullptr);
  const std::pair<const char*, std::size_t> sizes[] = {{"Object", 1416},  {"Mesh", 1576},   {"Scene", 6392},
                                                       {"ID", 152},       {"MVert", 20},    {"BPoint", 36},
                                                       {"wmWindow", 336}, {"KeyBlock", 184}};
  // The tests on the release file's blocks count on some of these sizes, such as 1416 for an
  // Object block and 20 for each vertex.
  for (auto [name, size] : sizes) {
    SCOPED_TRACE(name);
    EXPECT_EQ(sdna->struct_size(name), size);
  }
}

TEST(BlendSdna, MissingNamesAndPathsThroughPointers) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  auto sdna = release_sdna();
  ASSERT_NE(sdna, nullptr);
  // Each query has its own way to say that nothing was found: -1 for a struct index, an empty
  // optional for sizes and offsets, and an empty string for declarations.
  EXPECT_EQ(sdna->struct_index("NoSuchStruct"), -1);
  EXPECT_FALSE(sdna->struct_size("NoSuchStruct"));
  EXPECT_FALSE(sdna->field_offset("Object", "no_such_field"));
  // Neither a pointer nor a basic type can be walked into.
  EXPECT_FALSE(sdna->field_offset("Object", "data.next"));
  EXPECT_FALSE(sdna->field_offset("Object", "type.x"));
  EXPECT_EQ(sdna->field_declaration("Object", "no_such_field"), "");
}

TEST(BlendSdna, PointerSlotsFlattenNestedStructs) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  auto sdna = release_sdna();
  ASSERT_NE(sdna, nullptr);
  int listbase = sdna->struct_index("ListBase");
  // Must come before the cast below, which would turn -1 into a huge index.
  ASSERT_GE(listbase, 0);
  const auto& lb = sdna->pointer_slots(static_cast<std::size_t>(listbase));
  ASSERT_EQ(lb.size(), 2u);
  EXPECT_EQ(lb[0].offset, 0u);
  EXPECT_EQ(lb[1].offset, 8u);
  // Mesh: mat (Material **) is a pointer array; ldata.layers sits inside a nested CustomData.
  const auto& mesh = sdna->pointer_slots(static_cast<std::size_t>(sdna->struct_index("Mesh")));
  // Finds the slot that starts exactly at the offset. Null means that no pointer starts there,
  // which is the expected answer for a plain number such as totvert.
  auto slot_at = [&](std::size_t offset) -> const blend::SdnaPointerSlot* {
    for (const auto& s : mesh) {
      if (s.offset == offset) return &s;
    }
    return nullptr;
  };
  ASSERT_NE(slot_at(184), nullptr);
  // pointer_array marks a pointer to pointers. Its target holds addresses that need relinking too,
  // unlike the vertex records behind mvert.
  EXPECT_TRUE(slot_at(184)->pointer_array);
  ASSERT_NE(slot_at(256), nullptr);  // mvert
  EXPECT_FALSE(slot_at(256)->pointer_array);
  auto layers = sdna->field_offset("Mesh", "ldata.layers");
  ASSERT_TRUE(layers);
  // A slot inside a nested struct is listed with its offset from the start of Mesh, so it can be
  // compared with field_offset directly.
  EXPECT_NE(slot_at(*layers), nullptr);
  EXPECT_EQ(slot_at(1344), nullptr);  // totvert is no pointer
}

TEST(BlendSdna, AlphaFileDiffersFromRelease) {
  BLEND_SKIP_WITHOUT(blend_test::kAlphaFile);
  std::string error;
  // The loader takes any .blend file, not just the reference one; this file is gzip-compressed.
  auto alpha = blend::load_reference_layout(blend_test::data_path(blend_test::kAlphaFile), error);
  ASSERT_NE(alpha, nullptr) << error;
  // The release has 5200, 336 and 1416 in these places. Reading the alpha's records with release
  // offsets would hit the wrong fields, so they have to be converted first.
  EXPECT_EQ(alpha->field_offset("Scene", "view_layers"), 5064u);
  EXPECT_EQ(alpha->field_offset("Object", "data"), 344u);
  EXPECT_EQ(alpha->struct_size("Object"), 1456u);
}

// ---- synthetic descriptions ---------------------------------------------------------

// Writes a DNA1 payload: names, types with lengths, and structs given as
// (type index, [(field type index, name index)]).
struct DnaTables {
  // Names carry their pointer and array marks, as in "*next" or "co[3]"; the parser has to work
  // out a field's size from them.
  std::vector<std::string> names;
  std::vector<std::pair<std::string, std::uint16_t>> types;
  // A struct has no name of its own here: its type index supplies both the name and the length.
  std::vector<std::pair<std::uint16_t, std::vector<std::pair<std::uint16_t, std::uint16_t>>>> structs;
};

// Writes the tables as they are, without checking indices or lengths, so that the bad cases can
// pass through it to the parser.
Bytes write_dna(const DnaTables& tables) {
  Bytes out;
  auto put = [&](const void* p, std::size_t n) {
    const auto* b = static_cast<const std::byte*>(p);
    out.insert(out.end(), b, b + n);
  };
  auto put_i32 = [&](std::int32_t v) { put(&v, 4); };
  auto put_u16 = [&](std::uint16_t v) { put(&v, 2); };
  // Pads to a multiple of 4, counted from the start of the payload. The strings and the 2-byte
  // lengths can end anywhere, and the next tag has to start on such a boundary.
  auto align = [&] {
    while (out.size() % 4) out.push_back(std::byte{0});
  };
  // Two tags in one write: "SDNA" opens the payload and "NAME" opens the first table.
  put("SDNANAME", 8);
  put_i32(static_cast<std::int32_t>(tables.names.size()));
  // The extra byte is the terminating zero that separates one name from the next.
  for (const auto& n : tables.names) put(n.c_str(), n.size() + 1);
  align();
  put("TYPE", 4);
  put_i32(static_cast<std::int32_t>(tables.types.size()));
  for (const auto& t : tables.types) put(t.first.c_str(), t.first.size() + 1);
  align();
  put("TLEN", 4);
  // This table has no count of its own, since it holds one length for each type already listed.
  for (const auto& t : tables.types) put_u16(t.second);
  align();
  put("STRC", 4);
  put_i32(static_cast<std::int32_t>(tables.structs.size()));
  for (const auto& [type, fields] : tables.structs) {
    put_u16(type);
    put_u16(static_cast<std::uint16_t>(fields.size()));
    for (auto [ft, fn] : fields) {
      put_u16(ft);
      put_u16(fn);
    }
  }
  return out;
}

// types: 0 char, 1 int, 2 float, 3 Link (16 bytes), 4 Thing (52 bytes)
DnaTables good_tables() {
  // Thing adds up as count 0-3, co 4-15, callback 16-23, items 24-31, link 32-47 and tag 48-51,
  // which makes 52 bytes. Changing a field means changing that length and the offsets expected
  // below.
  return {{"*next", "*prev", "count", "co[3]", "(*callback)()", "**items", "link", "tag[4]"},
          {{"char", 1}, {"int", 4}, {"float", 4}, {"Link", 16}, {"Thing", 52}},
          {{3, {{3, 0}, {3, 1}}}, {4, {{1, 2}, {2, 3}, {0, 4}, {1, 5}, {3, 6}, {0, 7}}}}};
}

TEST(BlendSdnaParse, LaysOutFieldsAndSlots) {
  std::string error;
  auto sdna = blend::Sdna::parse(write_dna(good_tables()), error);
  ASSERT_NE(sdna, nullptr) << error;
  EXPECT_EQ(sdna->struct_size("Thing"), 52u);
  EXPECT_EQ(sdna->field_offset("Thing", "co"), 4u);
  EXPECT_EQ(sdna->field_offset("Thing", "callback"), 16u);
  EXPECT_EQ(sdna->field_offset("Thing", "items"), 24u);
  // link starts at 32 and prev is 8 bytes into it.
  EXPECT_EQ(sdna->field_offset("Thing", "link.prev"), 40u);
  EXPECT_EQ(sdna->field_offset("Thing", "tag"), 48u);
  auto co = sdna->field("Thing", "co");
  ASSERT_TRUE(co);
  EXPECT_EQ(co->array_len, 3u);
  // The size covers the whole array: 3 floats of 4 bytes.
  EXPECT_EQ(co->size, 12u);
  const auto& slots = sdna->pointer_slots(static_cast<std::size_t>(sdna->struct_index("Thing")));
  ASSERT_EQ(slots.size(), 4u);  // callback, items, link.next, link.prev
  EXPECT_EQ(slots[0].offset, 16u);
  // A function pointer takes up a slot like any other pointer, but it isn't an array of pointers.
  EXPECT_FALSE(slots[0].pointer_array);
  EXPECT_EQ(slots[1].offset, 24u);
  EXPECT_TRUE(slots[1].pointer_array);
  EXPECT_EQ(slots[2].offset, 32u);
  EXPECT_EQ(slots[3].offset, 40u);
}

struct BadDnaCase {
  std::string description;
  DnaTables tables;
  std::string message;
};
void PrintTo(const BadDnaCase& c, std::ostream* os) { *os << c.description; }

std::vector<BadDnaCase> bad_dna_cases() {
  std::vector<BadDnaCase> cases;
  // Each case starts again from the valid tables, so that it has a single defect and the refusal
  // can be put down to it.
  DnaTables s = good_tables();
  // Type 4 is Thing: its fields still add up to 52, which leaves 4 bytes that no field covers.
  s.types[4].second = 56;
  cases.push_back({"FieldsShortOfLength", s, "fields cover 52 bytes, its length is 56"});
  s = good_tables();
  // Now the fields run 4 bytes past the end of the struct.
  s.types[4].second = 48;
  cases.push_back({"FieldsPastLength", s, "Thing"});
  s = good_tables();
  // structs[1] is Thing and its first field is count. Type index 9 is past the five types.
  s.structs[1].second[0].first = 9;
  cases.push_back({"FieldTypeOutOfRange", s, "out of range"});
  s = good_tables();
  // There are eight names, so index 42 is out of range.
  s.structs[1].second[0].second = 42;
  cases.push_back({"FieldNameOutOfRange", s, "out of range"});
  s = good_tables();
  s.structs[0].first = 17;
  cases.push_back({"StructTypeOutOfRange", s, "out of range"});
  s = good_tables();
  // names[2] is the name that Thing's first field uses.
  s.names[2] = "count[]";
  cases.push_back({"EmptyArrayDimension", s, "malformed field name"});
  s = good_tables();
  s.names[2] = "[4]";
  cases.push_back({"NoFieldName", s, "malformed field name"});
  s = good_tables();
  s.names[2] = "count[99999999]";
  cases.push_back({"HugeArray", s, "malformed field name"});
  // A struct that holds itself by value.
  cases.push_back({"ContainsItself", {{"self", "n"}, {{"int", 4}, {"Loop", 0}}, {{1, {{1, 0}}}}}, "Loop"});
  return cases;
}

class SdnaParseBadTest : public testing::TestWithParam<BadDnaCase> {};

TEST_P(SdnaParseBadTest, Refused) {
  const BadDnaCase& c = GetParam();
  std::string error;
  EXPECT_EQ(blend::Sdna::parse(write_dna(c.tables), error), nullptr);
  // Matching part of the message shows that the parser refused the tables for the intended reason.
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Blend, SdnaParseBadTest, testing::ValuesIn(bad_dna_cases()),
                         [](const auto& info) { return info.param.description; });

TEST(BlendSdnaParse, EveryTruncationAndBadTagIsRefused) {
  Bytes dna = write_dna(good_tables());
  std::string error;
  // write_dna adds no padding after the last struct, so even the longest prefix cuts into the
  // final field's name index.
  for (std::size_t n = 0; n < dna.size(); ++n) {
    SCOPED_TRACE(n);
    Bytes cut(dna.begin(), dna.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(blend::Sdna::parse(cut, error), nullptr);
  }
  for (const char* tag : {"SDNA", "NAME", "TYPE", "TLEN", "STRC"}) {
    SCOPED_TRACE(tag);
    Bytes bad = dna;
    // Finds the first place where the tag's 4 bytes occur. None of the names or types in
    // good_tables contains a tag, so this is the tag itself.
    auto it = std::search(bad.begin(), bad.end(), reinterpret_cast<const std::byte*>(tag),
                          reinterpret_cast<const std::byte*>(tag) + 4);
    // Ends the test if the tag isn't there, because the next line writes through the iterator.
    ASSERT_NE(it, bad.end());
    *it = std::byte{'x'};
    EXPECT_EQ(blend::Sdna::parse(bad, error), nullptr);
    // The message has to name the tag that was expected, not the damaged bytes found in its place.
    EXPECT_NE(error.find(tag), std::string::npos) << error;
  }
}

}  // namespace
