// Shared by the reader's sources: block storage and the file scan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "tests/host/blend/blend_file.h"

namespace blend {

// One block's memory: 16-byte aligned and zeroed.
struct BlendFile::Storage {
  std::byte* p = nullptr;
  explicit Storage(std::size_t size) : p(static_cast<std::byte*>(::operator new[](size, std::align_val_t{16}))) {
    std::memset(p, 0, size);
  }
  ~Storage() { ::operator delete[](p, std::align_val_t{16}); }
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;
};

// A block header as stored (64-bit form: code, length, old address, SDNA
// index, count) and where its data starts in the file.
struct RawBlock {
  char code[4] = {};
  std::int32_t length = 0;
  std::uint64_t old_address = 0;
  std::int32_t sdna_index = 0;
  std::int32_t count = 0;
  std::size_t data_pos = 0;
};

// Checks the 12-byte header and walks the block headers up to ENDB (which is
// not included). Every block's data must lie inside the file.
bool scan_blocks(std::span<const std::byte> file, int& r_version, std::vector<RawBlock>& r_blocks,
                 std::string& r_error);

// The payload of the first DNA1 block, parsed.
std::shared_ptr<const Sdna> parse_file_sdna(std::span<const std::byte> file, const std::vector<RawBlock>& blocks,
                                            std::string& r_error);

// Reads a whole file, inflating it when it is gzip-compressed.
bool read_blend_bytes(const std::string& path, std::size_t max_size, std::vector<std::byte>& r_bytes, bool& r_was_gzip,
                      std::string& r_error);
bool inflate_if_gzip(std::vector<std::byte>& bytes, std::size_t max_size, bool& r_was_gzip, std::string& r_error);

}  // namespace blend
