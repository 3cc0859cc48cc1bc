// A small DEFLATE (RFC 1951) and gzip (RFC 1952) decoder for reading
// compressed .blend files in the tests, without a zlib dependency.
//
// Every read is bounds-checked: a damaged or truncated stream gives false and
// a message, never a read past the input or unbounded output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace blend {

// Output larger than this is refused (a corrupt length must not exhaust memory).
constexpr std::size_t kMaxInflatedSize = std::size_t{1} << 30;

// CRC-32 as used by gzip (reflected polynomial 0xEDB88320); crc continues a
// previous value.
std::uint32_t crc32(std::span<const std::byte> data, std::uint32_t crc = 0);

// True when data starts with the gzip magic bytes 1f 8b.
bool is_gzip(std::span<const std::byte> data);

// Decodes one raw DEFLATE stream from in, appending to r_out (earlier bytes
// of r_out are not used as history). r_consumed is the number of input bytes
// used, rounded up to a whole byte.
bool inflate_raw(std::span<const std::byte> in, std::size_t max_output, std::vector<std::byte>& r_out,
                 std::size_t& r_consumed, std::string& r_error);

// Decodes a gzip file (one or more members, each checked against its CRC-32
// and length) into r_out. Bytes after the last member that do not start a new
// member are ignored, as gzip itself does.
bool gzip_decompress(std::span<const std::byte> in, std::size_t max_output, std::vector<std::byte>& r_out,
                     std::string& r_error);

}  // namespace blend
