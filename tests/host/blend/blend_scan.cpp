// Reading a .blend file's bytes: the header, the block headers, the SDNA,
// and the reference layout cache.
#include <fstream>
#include <map>

#include "tests/host/blend/blend_file_internal.h"

#ifndef TARNIX_BLEND_DATA_DIR
// Lets the file compile when the build does not define the data folder.
#define TARNIX_BLEND_DATA_DIR ""
#endif

namespace blend {

namespace {

// Seven magic bytes, the pointer size mark, the byte order mark and three version digits.
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kBlockHeaderSize = 24;  // code 4, length 4, old address 8, SDNA index 4, count 4

// For messages: stops at the first zero and shows unprintable bytes as '?', so O, B, 0, 0 becomes
// "OB".
std::string code_text(const char code[4]) {
  std::string out;
  for (int i = 0; i < 4 && code[i] != 0; ++i) {
    char c = code[i];
    out += (c >= 32 && c < 127) ? c : '?';
  }
  return out;
}

}  // namespace

bool scan_blocks(std::span<const std::byte> file, int& r_version, std::vector<RawBlock>& r_blocks,
                 std::string& r_error) {
  r_blocks.clear();
  // The size test also covers the fixed indices 7 to 11 read below.
  if (file.size() < kHeaderSize || std::memcmp(file.data(), "BLENDER", 7) != 0) {
    r_error = "not a .blend file (no BLENDER header)";
    return false;
  }
  char pointer_char = static_cast<char>(file[7]);
  char endian_char = static_cast<char>(file[8]);
  if (pointer_char == '_') return (r_error = "32-bit .blend files are not supported (pointer size 4)", false);
  if (pointer_char != '-') return (r_error = "bad pointer size mark in the header", false);
  if (endian_char == 'V') return (r_error = "big-endian .blend files are not supported", false);
  if (endian_char != 'v') return (r_error = "bad byte order mark in the header", false);
  int version = 0;
  for (std::size_t i = 9; i < 12; ++i) {
    char c = static_cast<char>(file[i]);
    if (c < '0' || c > '9') return (r_error = "bad version digits in the header", false);
    // The digits 2, 8, 0 build up as 2, 28, 280.
    version = version * 10 + (c - '0');
  }
  r_version = version;
  std::size_t pos = kHeaderSize;
  for (;;) {
    // pos never passes the end of the file, so the subtraction cannot wrap.
    if (file.size() - pos < kBlockHeaderSize) {
      r_error = "truncated file: block header at " + std::to_string(pos) + " is cut off (no ENDB block)";
      return false;
    }
    RawBlock b;
    const std::byte* h = file.data() + pos;
    // Copied field by field, as the header may be unaligned in the buffer. The integers are taken
    // in host order, which suits the little-endian files accepted above on a little-endian host.
    std::memcpy(b.code, h, 4);
    std::memcpy(&b.length, h + 4, 4);
    std::memcpy(&b.old_address, h + 8, 8);
    std::memcpy(&b.sdna_index, h + 16, 4);
    std::memcpy(&b.count, h + 20, 4);
    pos += kBlockHeaderSize;
    // An offset rather than a pointer, so the block list holds no address into the buffer.
    b.data_pos = pos;
    // Tested before the length and count, so those are not examined for the end block, which is
    // also not added to r_blocks.
    if (std::memcmp(b.code, "ENDB", 4) == 0) return true;
    // A negative length would become a huge value in the size_t casts below.
    if (b.length < 0 || b.count < 0 || b.sdna_index < 0) {
      r_error = "damaged block header at " + std::to_string(pos - kBlockHeaderSize) + " (" + code_text(b.code) +
                "): negative length, count or SDNA index";
      return false;
    }
    if (file.size() - pos < static_cast<std::size_t>(b.length)) {
      r_error = "truncated file: block " + code_text(b.code) + " at " + std::to_string(pos - kBlockHeaderSize) +
                " needs " + std::to_string(b.length) + " bytes, " + std::to_string(file.size() - pos) + " left";
      return false;
    }
    pos += static_cast<std::size_t>(b.length);
    r_blocks.push_back(b);
  }
}

std::shared_ptr<const Sdna> parse_file_sdna(std::span<const std::byte> file, const std::vector<RawBlock>& blocks,
                                            std::string& r_error) {
  for (const RawBlock& b : blocks) {
    if (std::memcmp(b.code, "DNA1", 4) == 0) {
      // scan_blocks has checked that this range lies in the file, so blocks must come from the
      // same bytes. The first DNA1 block is used.
      return Sdna::parse(file.subspan(b.data_pos, static_cast<std::size_t>(b.length)), r_error);
    }
  }
  r_error = "the file has no DNA1 (SDNA) block";
  return nullptr;
}

bool inflate_if_gzip(std::vector<std::byte>& bytes, std::size_t max_size, bool& r_was_gzip, std::string& r_error) {
  r_was_gzip = is_gzip(bytes);
  if (!r_was_gzip) return true;
  // A separate buffer is needed because bytes is the input; it is replaced only after the whole
  // decode succeeds.
  std::vector<std::byte> inflated;
  if (!gzip_decompress(bytes, max_size, inflated, r_error)) return false;
  bytes = std::move(inflated);
  return true;
}

bool read_blend_bytes(const std::string& path, std::size_t max_size, std::vector<std::byte>& r_bytes, bool& r_was_gzip,
                      std::string& r_error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return (r_error = "cannot open " + path, false);
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // tellg gives -1 on failure, which must be caught before the unsigned cast below turns it into a
  // huge size.
  if (size < 0) return (r_error = "cannot read " + path, false);
  // Limits the file as stored; the same limit applies again to the inflated data.
  if (static_cast<std::uint64_t>(size) > max_size) return (r_error = path + " is larger than the allowed size", false);
  r_bytes.resize(static_cast<std::size_t>(size));
  // An empty file skips the read and succeeds here; scan_blocks is what refuses it.
  if (size > 0 && !in.read(reinterpret_cast<char*>(r_bytes.data()), size))
    return (r_error = "cannot read " + path, false);
  if (!inflate_if_gzip(r_bytes, max_size, r_was_gzip, r_error)) {
    r_error = path + ": " + r_error;
    return false;
  }
  return true;
}

std::string default_data_dir() { return TARNIX_BLEND_DATA_DIR; }

std::string default_reference_path() { return default_data_dir() + "/lukebitts-blend_2_80.blend"; }

std::shared_ptr<const Sdna> load_reference_layout(const std::string& path, std::string& r_error) {
  // Tests run single-threaded; the cache only saves re-reading the file.
  static std::map<std::string, std::shared_ptr<const Sdna>> cache;
  auto it = cache.find(path);
  // A hit returns the shared layout without touching r_error or looking at the file again.
  if (it != cache.end()) return it->second;
  // Turns exceptions, such as a failed allocation, into the same null and message as other
  // failures.
  try {
    std::vector<std::byte> bytes;
    bool was_gzip = false;
    int version = 0;
    std::vector<RawBlock> blocks;
    std::string error;
    if (!read_blend_bytes(path, kMaxInflatedSize, bytes, was_gzip, error) ||
        !scan_blocks(bytes, version, blocks, error)) {
      r_error = "reference layout: " + error;
      return nullptr;
    }
    auto sdna = parse_file_sdna(bytes, blocks, error);
    if (!sdna) {
      r_error = "reference layout " + path + ": " + error;
      return nullptr;
    }
    // Only successes are stored, so a failed path is tried again on the next call.
    cache.emplace(path, sdna);
    return sdna;
  } catch (const std::exception& e) {
    r_error = std::string("reference layout: ") + e.what();
    return nullptr;
  }
}

// The search for the terminator stops at capacity, so a completely filled field gives all its
// bytes. The caller must make sure that capacity bytes from offset can be read.
std::string read_text(const void* record, std::size_t offset, std::size_t capacity) {
  const char* s = static_cast<const char*>(record) + offset;
  const void* end = std::memchr(s, 0, capacity);
  return std::string(s, end ? static_cast<std::size_t>(static_cast<const char*>(end) - s) : capacity);
}

}  // namespace blend
