// Damaged, truncated and unsupported files: each gives an error message,
// never a crash or a read outside the file; and the synthetic files that
// show pointers into blocks and pointer arrays relinked.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/host/blend/test_blend_data.h"

namespace {

using Bytes = std::vector<std::byte>;

// Offsets of the block headers of a plain file (the ENDB one last).
std::vector<std::size_t> block_header_offsets(const Bytes& file) {
  // Walks from header to header, starting after the 12-byte file header. Lengths are trusted as
  // they stand, so call it on a file whose block headers are still intact.
  std::vector<std::size_t> out;
  std::size_t pos = 12;
  while (pos + 24 <= file.size()) {
    out.push_back(pos);
    // Tested after the push, so the ENDB header is part of the result.
    if (std::memcmp(file.data() + pos, "ENDB", 4) == 0) break;
    std::int32_t length = 0;
    std::memcpy(&length, file.data() + pos + 4, 4);
    pos += 24 + static_cast<std::size_t>(length);
  }
  return out;
}

// Gives the first block with that code. Four bytes are compared, so a two-letter code has to be
// passed padded, as "OB\0\0". A missing block fails the test and returns 0.
std::size_t header_of(const Bytes& file, const char* code) {
  for (std::size_t pos : block_header_offsets(file)) {
    if (std::memcmp(file.data() + pos, code, 4) == 0) return pos;
  }
  ADD_FAILURE() << "no " << code << " block";
  return 0;
}

// Copies bytes, so the position need not be aligned. The callers name T explicitly because it
// decides how many bytes are overwritten.
template <typename T>
void poke(Bytes& file, std::size_t at, T value) {
  std::memcpy(file.data() + at, &value, sizeof(T));
}

struct DamageCase {
  // Also becomes the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  std::string description;
  std::function<void(Bytes&)> damage;
  std::string message;  // part of the error
};
// Found by GoogleTest through argument-dependent lookup; failures then show the description
// instead of a byte dump of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.description; }

// In the file header, byte 7 holds the pointer size, byte 8 the byte order, and the version digits
// follow. In a block header the length is at 4, the struct index at 16 and the count at 20, with
// the data starting at 24. Within the DNA1 data, 4 is the first letter of the NAME tag and 8 the
// name count. Each damage function finds its block before it changes anything.
std::vector<DamageCase> damage_cases() {
  return {
      {"Empty", [](Bytes& f) { f.clear(); }, "not a .blend file"},
      {"BadMagic", [](Bytes& f) { f[6] = std::byte{'X'}; }, "not a .blend file"},
      {"PointerSize4", [](Bytes& f) { f[7] = std::byte{'_'}; }, "32-bit"},
      {"BigEndian", [](Bytes& f) { f[8] = std::byte{'V'}; }, "big-endian"},
      {"VersionDigits", [](Bytes& f) { f[10] = std::byte{'x'}; }, "version digits"},
      {"HeaderOnly", [](Bytes& f) { f.resize(12); }, "truncated"},
      {"CutInBlockHeader", [](Bytes& f) { f.resize(12 + 10); }, "truncated"},
      {"CutInBlockData", [](Bytes& f) { f.resize(header_of(f, "OB\0\0") + 24 + 100); }, "truncated"},
      {"CutBeforeEnd", [](Bytes& f) { f.resize(header_of(f, "ENDB")); }, "no ENDB"},
      {"NegativeLength", [](Bytes& f) { poke<std::int32_t>(f, header_of(f, "GLOB") + 4, -5); }, "negative"},
      {"LengthPastEnd", [](Bytes& f) { poke<std::int32_t>(f, header_of(f, "GLOB") + 4, 0x7fffffff); }, "truncated"},
      {"StructIndexOutOfRange", [](Bytes& f) { poke<std::int32_t>(f, header_of(f, "OB\0\0") + 16, 50000); },
       "names struct 50000"},
      {"CountPastLength", [](Bytes& f) { poke<std::int32_t>(f, header_of(f, "OB\0\0") + 20, 2); }, "do not fit"},
      {"NoDna", [](Bytes& f) { f[header_of(f, "DNA1") + 3] = std::byte{'X'}; }, "no DNA1"},
      {"DnaTag", [](Bytes& f) { f[header_of(f, "DNA1") + 24 + 4] = std::byte{'X'}; }, "SDNA"},
      {"DnaNameCount", [](Bytes& f) { poke<std::int32_t>(f, header_of(f, "DNA1") + 24 + 8, 0x7fffffff); }, "SDNA"},
  };
}

class BlendDamagedFileTest : public testing::TestWithParam<DamageCase> {};

TEST_P(BlendDamagedFileTest, RefusedWithAMessage) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  // Read again for each case, so one case's damage cannot reach the next.
  Bytes file = blend_test::read_bytes(blend_test::data_path(blend_test::kReleaseFile));
  ASSERT_FALSE(file.empty());
  GetParam().damage(file);
  std::string error;
  auto bf = blend::BlendFile::open_bytes(std::move(file), "damaged.blend", {}, error);
  EXPECT_EQ(bf, nullptr);
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  // A search from the end limited to position 0 is a test for a prefix: the message has to open
  // with the name given to open_bytes.
  EXPECT_EQ(error.rfind("damaged.blend: ", 0), 0u) << error;
}

// The last argument names each test after its description, as in RefusedWithAMessage/BadMagic,
// instead of after a number.
INSTANTIATE_TEST_SUITE_P(Blend, BlendDamagedFileTest, testing::ValuesIn(damage_cases()),
                         [](const auto& info) { return info.param.description; });

// A small deterministic generator, so that a failing case can be replayed.
struct Lcg {
  std::uint64_t state;
  std::uint32_t next() {
    // Unsigned overflow wraps, which gives the reduction modulo 2^64 that the generator needs.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The low bits of such a generator repeat quickly, the lowest simply alternating. Taking the
    // top 31 bits keeps the callers' % 2 and % 3 usable.
    return static_cast<std::uint32_t>(state >> 33);
  }
};

// Random bytes changed in block headers (codes included) and in the SDNA: the file either
// loads (and every relinked pointer stays inside a block) or is refused.
TEST(BlendDamagedFile, RandomDamageNeverCrashes) {
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  const Bytes original = blend_test::read_bytes(blend_test::data_path(blend_test::kReleaseFile));
  std::vector<std::size_t> headers = block_header_offsets(original);
  std::size_t dna = header_of(original, "DNA1") + 24;
  std::int32_t dna_length = 0;
  // dna points at the block's data, so going back 20 bytes lands on the length field, 4 bytes into
  // the 24-byte header.
  std::memcpy(&dna_length, original.data() + dna - 20, 4);
  Lcg rng{20190729};
  int loaded = 0;
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    Bytes file = original;
    // Between one and three bytes are changed per round.
    for (int n = 1 + static_cast<int>(rng.next() % 3); n > 0; --n) {
      // Half of the changes hit one of the 24 bytes of some block header, the other half the SDNA.
      // Both stay inside the file, because a header is listed only when all its 24 bytes are
      // present.
      std::size_t at = rng.next() % 2 == 0 ? headers[rng.next() % headers.size()] + rng.next() % 24
                                           : dna + rng.next() % static_cast<std::uint32_t>(dna_length);
      file[at] = static_cast<std::byte>(rng.next());
    }
    std::string error;
    auto bf = blend::BlendFile::open_bytes(std::move(file), "random.blend", {}, error);
    if (!bf) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    ++loaded;
    for (const blend::Block& b : bf->blocks()) {
      // Without a struct there is no layout to tell where the pointers are.
      if (b.struct_index < 0) continue;
      auto si = static_cast<std::size_t>(b.struct_index);
      std::size_t rec = bf->layout().struct_at(si).size;
      for (int k = 0; k < b.count; ++k) {
        for (const auto& s : bf->layout().pointer_slots(si)) {
          // A block holds b.count records in a row, so the slot offset is moved on by the record
          // size for each one.
          void* p = blend::read_pointer(b.data, static_cast<std::size_t>(k) * rec + s.offset);
          ASSERT_TRUE(p == nullptr || bf->block_of(p) != nullptr);
        }
      }
    }
    // The result is ignored; the call only has to survive whatever the damaged data has led to.
    bf->context_select_area(1);
  }
  // If every round were refused, the pointer checks above would never have run.
  EXPECT_GT(loaded, 0);
}

TEST(BlendDamagedFile, CompressedFileCutOrChanged) {
  BLEND_SKIP_WITHOUT(blend_test::kAlphaFile);
  const Bytes gz = blend_test::read_bytes(blend_test::data_path(blend_test::kAlphaFile));
  ASSERT_FALSE(gz.empty());
  std::string error;
  // The cuts fall inside the 10-byte gzip header, soon after it, halfway through, and within the
  // 8-byte trailer, where only the last 4 bytes are missing.
  for (std::size_t cut : {std::size_t{5}, std::size_t{20}, gz.size() / 2, gz.size() - 4}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(blend::BlendFile::open_bytes(Bytes(gz.begin(), gz.begin() + static_cast<std::ptrdiff_t>(cut)),
                                           "cut.blend", {}, error),
              nullptr);
    EXPECT_TRUE(error.find("gzip") != std::string::npos || error.find("inflate") != std::string::npos) << error;
  }
  Lcg rng{37};
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    Bytes file = gz;
    // Changes positions 20 up to size - 9, which leaves the start and the 8-byte trailer alone.
    // The mask is 1 to 255 and never 0, so the byte is sure to differ.
    file[20 + rng.next() % (gz.size() - 28)] ^= static_cast<std::byte>(1 + rng.next() % 255);
    // A changed byte in the compressed data is caught by the decoder or the CRC.
    EXPECT_EQ(blend::BlendFile::open_bytes(std::move(file), "changed.blend", {}, error), nullptr);
  }
}

TEST(BlendDamagedFile, MissingFilesAndReference) {
  // This first check needs no data file, so it comes before the skip.
  std::string error;
  EXPECT_EQ(blend::BlendFile::open(blend_test::data_path("no-such-file.blend"), error), nullptr);
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
  blend::LoadOptions options;
  // The file itself is fine here; only the missing reference makes the load fail, and the message
  // has to say so.
  options.reference_path = blend_test::data_path("no-such-reference.blend");
  EXPECT_EQ(blend::BlendFile::open(blend_test::data_path(blend_test::kReleaseFile), options, error), nullptr);
  EXPECT_NE(error.find("reference layout"), std::string::npos) << error;
}

// ---- synthetic files in the release layout ----------------------------------------------

class BlendSyntheticFileTest : public testing::Test {
 protected:
  void SetUp() override {
    BLEND_SKIP_WITHOUT(blend_test::kReleaseFile);
    std::string error;
    sdna_ = blend::load_reference_layout(blend::default_reference_path(), error);
    ASSERT_NE(sdna_, nullptr) << error;
    Bytes file = blend_test::read_bytes(blend::default_reference_path());
    std::size_t dna = header_of(file, "DNA1");
    std::int32_t length = 0;
    std::memcpy(&length, file.data() + dna + 4, 4);
    // Skips the 24-byte block header and copies just the payload, which is the form build_blend is
    // given.
    dna1_.assign(file.begin() + static_cast<std::ptrdiff_t>(dna + 24),
                 file.begin() + static_cast<std::ptrdiff_t>(dna + 24 + static_cast<std::size_t>(length)));
  }
  // value() throws for a misspelt field, which fails the test instead of writing to a wrong
  // offset.
  std::size_t off(const char* s, const char* f) const { return sdna_->field_offset(s, f).value(); }
  // The bytes start as zero, so pointers that a test does not set are null.
  Bytes record(const char* s) const { return Bytes(sdna_->struct_size(s).value()); }
  int index(const char* s) const { return sdna_->struct_index(s); }

  std::shared_ptr<const blend::Sdna> sdna_;
  Bytes dna1_;
};

TEST_F(BlendSyntheticFileTest, PointersIntoBlocksAndPointerArrays) {
  constexpr std::uint64_t kMesh = 0x1000, kVerts = 0x3000, kMats = 0x4000, kMat = 0x5000;
  Bytes me = record("Mesh");
  std::memcpy(me.data() + off("Mesh", "id.name"), "MEgrid", 7);
  // Points 20 bytes into a block of three 20-byte vertices; the loaded pointer has to keep that
  // distance from the block's new start.
  blend_test::put_field<std::uint64_t>(me, off("Mesh", "mvert"), kVerts + 20);  // the second vertex
  blend_test::put_field<std::uint64_t>(me, off("Mesh", "mat"), kMats);
  // No block covers this address, so it has to come out as null and not as the stale value.
  blend_test::put_field<std::uint64_t>(me, off("Mesh", "texcomesh"), 0xbad0000);
  blend_test::put_field<std::int32_t>(me, off("Mesh", "totvert"), 3);
  Bytes verts(3 * 20);
  blend_test::put_field<float>(verts, 20, 7.5f);
  // Material ** : one known address, one unknown, one pointing into the mesh.
  Bytes mats(3 * 8);
  // mat is declared with two '*', so its target is an array whose elements are old addresses
  // themselves and need relinking one by one.
  blend_test::put_field<std::uint64_t>(mats, 0, kMat);
  blend_test::put_field<std::uint64_t>(mats, 8, 0x77770000);
  blend_test::put_field<std::uint64_t>(mats, 16, kMesh + 8);
  Bytes ma = record("Material");
  std::memcpy(ma.data() + off("Material", "id.name"), "MAred", 6);
  auto bytes = blend_test::build_blend(dna1_, {{"ME", kMesh, index("Mesh"), 1, me},
                                               {"DATA", kVerts, index("MVert"), 3, verts},
                                               {"DATA", kMats, 0, 1, mats},
                                               {"MA", kMat, index("Material"), 1, ma}});
  std::string error;
  auto bf = blend::BlendFile::open_bytes(bytes, "synthetic", {}, error);
  ASSERT_NE(bf, nullptr) << error;
  auto* mesh = static_cast<std::byte*>(bf->find_id("MEgrid"));
  void* mat = bf->find_id("MAred");
  ASSERT_TRUE(mesh && mat);
  auto* mvert = static_cast<std::byte*>(blend::read_pointer(mesh, off("Mesh", "mvert")));
  ASSERT_NE(mvert, nullptr);
  // blocks() is in file order, so index 1 is the vertex block and index 2 the pointer array.
  EXPECT_EQ(mvert, bf->blocks()[1].data + 20);
  EXPECT_EQ(blend::read_field<float>(mvert, 0), 7.5f);
  EXPECT_EQ(blend::read_pointer(mesh, off("Mesh", "texcomesh")), nullptr);
  void* arr = blend::read_pointer(mesh, off("Mesh", "mat"));
  ASSERT_EQ(arr, bf->blocks()[2].data);
  EXPECT_EQ(blend::read_pointer(arr, 0), mat);
  EXPECT_EQ(blend::read_pointer(arr, 8), nullptr);
  // An element may also point inside a record: 8 bytes into the old mesh becomes 8 bytes into the
  // loaded one.
  EXPECT_EQ(blend::read_pointer(arr, 16), mesh + 8);
  // No window manager: no context, and saying why.
  EXPECT_EQ(bf->context(), nullptr);
  EXPECT_FALSE(bf->context_error().empty());
  EXPECT_FALSE(bf->context_select_area(1));
  // Main still lists the IDs.
  EXPECT_EQ(blend::read_pointer(bf->main(), blend::main_layout::kMain_meshes), mesh);
  EXPECT_EQ(blend::read_pointer(bf->main(), blend::main_layout::kMain_materials), mat);
}

// Two pointer-array fields naming the same array relink it once, not twice.
TEST_F(BlendSyntheticFileTest, SharedPointerArrayRelinkedOnce) {
  constexpr std::uint64_t kA = 0x1000, kB = 0x2000, kMats = 0x4000, kMat = 0x5000;
  Bytes a = record("Mesh"), b = record("Mesh");
  std::memcpy(a.data() + off("Mesh", "id.name"), "MEa", 4);
  std::memcpy(b.data() + off("Mesh", "id.name"), "MEb", 4);
  blend_test::put_field<std::uint64_t>(a, off("Mesh", "mat"), kMats);
  // Both meshes name kMats, so the array is reached twice while loading.
  blend_test::put_field<std::uint64_t>(b, off("Mesh", "mat"), kMats);
  Bytes mats(8);
  blend_test::put_field<std::uint64_t>(mats, 0, kMat);
  Bytes ma = record("Material");
  std::memcpy(ma.data() + off("Material", "id.name"), "MAx", 4);
  auto bytes = blend_test::build_blend(dna1_, {{"ME", kA, index("Mesh"), 1, a},
                                               {"ME", kB, index("Mesh"), 1, b},
                                               {"DATA", kMats, 0, 1, mats},
                                               {"MA", kMat, index("Material"), 1, ma}});
  std::string error;
  auto bf = blend::BlendFile::open_bytes(bytes, "synthetic", {}, error);
  ASSERT_NE(bf, nullptr) << error;
  void* arr = blend::read_pointer(bf->find_id("MEb"), off("Mesh", "mat"));
  ASSERT_NE(arr, nullptr);
  // A second relinking would take the element's new address for an old one and lose the material,
  // so finding it here shows that the array was handled once.
  EXPECT_EQ(blend::read_pointer(arr, 0), bf->find_id("MAx"));
}

}  // namespace
