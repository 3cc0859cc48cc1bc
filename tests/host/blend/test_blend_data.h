// Where the tests find the shared .blend files, and the skip when they are absent.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "tests/host/blend/blend_file.h"

namespace blend_test {

constexpr const char* kReleaseFile = "lukebitts-blend_2_80.blend";
constexpr const char* kBetaFile = "godot-exporter_shapekey_with_pose.blend";
constexpr const char* kAlphaFile = "bst_AllTypes_Armature.blend";

inline std::string data_path(const char* file) { return blend::default_data_dir() + "/" + file; }

inline bool data_present(const char* file) {
  return static_cast<bool>(std::ifstream(data_path(file), std::ios::binary));
}

// The file's bytes as stored (empty when it cannot be read).
inline std::vector<std::byte> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::byte> out(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) out[i] = static_cast<std::byte>(chars[i]);
  return out;
}

// A .blend file made in the test: the header, the given blocks, a DNA1 block
// with the given SDNA payload (at old address 0, so no pointer can reach it),
// and ENDB.
struct SynthBlock {
  std::string code;  // up to 4 characters, zero-filled
  std::uint64_t old_address = 0;
  int sdna_index = 0;
  int count = 1;
  std::vector<std::byte> data;
};

inline void append_block(std::vector<std::byte>& out, const SynthBlock& b) {
  char code[4] = {};
  std::memcpy(code, b.code.data(), std::min<std::size_t>(4, b.code.size()));
  auto length = static_cast<std::int32_t>(b.data.size());
  auto put = [&](const void* p, std::size_t n) {
    const auto* bytes = static_cast<const std::byte*>(p);
    out.insert(out.end(), bytes, bytes + n);
  };
  put(code, 4);
  put(&length, 4);
  put(&b.old_address, 8);
  put(&b.sdna_index, 4);
  put(&b.count, 4);
  out.insert(out.end(), b.data.begin(), b.data.end());
}

inline std::vector<std::byte> build_blend(std::span<const std::byte> dna1, const std::vector<SynthBlock>& blocks) {
  std::vector<std::byte> out;
  for (char c : std::string("BLENDER-v280")) out.push_back(static_cast<std::byte>(c));
  for (const SynthBlock& b : blocks) append_block(out, b);
  append_block(out, {"DNA1", 0, 0, 1, std::vector<std::byte>(dna1.begin(), dna1.end())});
  append_block(out, {"ENDB", 0, 0, 0, {}});
  return out;
}

template <typename T>
void put_field(std::vector<std::byte>& record, std::size_t offset, const T& value) {
  std::memcpy(record.data() + offset, &value, sizeof(T));
}

}  // namespace blend_test

// Skips the current test when a data file (or the reference file) is missing.
#define BLEND_SKIP_WITHOUT(file)                                                                       \
  do {                                                                                                 \
    if (!blend_test::data_present(file) || !blend_test::data_present(blend_test::kReleaseFile)) {      \
      GTEST_SKIP() << "the shared .blend test files are not present in " << blend::default_data_dir(); \
    }                                                                                                  \
  } while (0)
