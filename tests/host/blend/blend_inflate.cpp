/*
 * Turns compressed bytes back into plain ones, either raw DEFLATE or gzip members wrapped around
 * it. gzip_decompress loops over the members: gzip_header finds where the compressed data starts,
 * inflate_raw runs an Inflater over it, and the trailer is then checked against the bytes just
 * produced. The Inflater decodes block after block with one BitInput and one output vector, so a
 * match may reach back into an earlier block. Errors travel as a false return with a message in
 * the caller's string, and output written before the failure stays in place.
 */
#include "tests/host/blend/blend_inflate.h"

#include <array>
#include <cstring>

namespace blend {

namespace {

// ---- bit input --------------------------------------------------------------------

// DEFLATE packs bits from the least significant end of each byte. Running
// out of input sets `overrun` and yields zero bits; callers check the flag
// before trusting what they decoded.
struct BitInput {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  // Next byte to load. It can run ahead of the decoding, since buffered bytes already count as
  // read; consumed() corrects for that.
  std::size_t pos = 0;
  // The next bit of the stream is bit 0. Bits at count and above stay zero, so ensure() can OR new
  // bytes in.
  std::uint64_t buf = 0;
  int count = 0;
  bool overrun = false;

  // Loads bytes until k bits are buffered or the input ends.
  bool ensure(int k) {
    while (count < k && pos < size) {
      buf |= std::uint64_t{data[pos++]} << count;
      count += 8;
    }
    return count >= k;
  }
  std::uint32_t get(int k) {
    if (k == 0) return 0;
    if (!ensure(k)) {
      overrun = true;
      buf = 0;
      count = 0;
      return 0;
    }
    // With 10110 buffered, get(3) returns the low bits 110 (6) and leaves 10.
    auto v = static_cast<std::uint32_t>(buf & ((std::uint64_t{1} << k) - 1));
    buf >>= k;
    count -= k;
    return v;
  }
  void drop(int k) {
    buf >>= k;
    count -= k;
  }
  // Bytes are loaded whole, so count & 7 is what remains of a partly read byte: with 13 bits
  // buffered, 5 are dropped and one whole byte stays.
  void align_to_byte() { drop(count & 7); }
  // Whole input bytes used so far (buffered, unused whole bytes given back).
  std::size_t consumed() const { return pos - static_cast<std::size_t>(count / 8); }
};

// ---- canonical Huffman codes ------------------------------------------------------

constexpr int kMaxCodeBits = 15;
// Codes up to this length decode with one table look-up; longer ones bit by bit.
constexpr int kFastBits = 9;

struct Huffman {
  // Number of codes of each length; with symbols, this is all the bit-by-bit decoder needs.
  std::array<std::uint16_t, kMaxCodeBits + 1> counts{};
  std::vector<std::uint16_t> symbols;  // ordered by (code length, symbol)
  struct Fast {
    std::uint16_t symbol = 0;
    std::uint8_t length = 0;  // 0: not in the table
  };
  std::array<Fast, std::size_t{1} << kFastBits> fast{};
};

// Builds the code from per-symbol bit lengths (0 = unused). An
// over-subscribed set is refused; an incomplete one is accepted and fails
// only if an unused code turns up in the data.
bool huffman_build(const std::uint8_t* lengths, int n, Huffman& r_code) {
  r_code = Huffman{};
  for (int s = 0; s < n; ++s) r_code.counts[lengths[s]]++;
  // Unused symbols have no code, and the first-code loop below would otherwise add them in through
  // counts[len - 1].
  r_code.counts[0] = 0;
  // Codes still free at the current length; each extra bit doubles them. Lengths 1, 2, 2 give 1,
  // then 0, a complete set, while three codes of length 1 give -1 and are refused.
  int left = 1;
  for (int len = 1; len <= kMaxCodeBits; ++len) {
    left = (left << 1) - r_code.counts[len];
    if (left < 0) return false;
  }
  // One slot more than the lengths need, because offsets[len + 1] is written for length 15 too and
  // then holds the total.
  std::array<int, kMaxCodeBits + 2> offsets{};
  for (int len = 1; len <= kMaxCodeBits; ++len) offsets[len + 1] = offsets[len] + r_code.counts[len];
  r_code.symbols.assign(static_cast<std::size_t>(offsets[kMaxCodeBits + 1]), 0);
  // Going through the symbols in rising order keeps them sorted within each length, which the
  // canonical numbering relies on.
  for (int s = 0; s < n; ++s) {
    if (lengths[s] != 0)
      r_code.symbols[static_cast<std::size_t>(offsets[lengths[s]]++)] = static_cast<std::uint16_t>(s);
  }
  // Table of the short codes, indexed by their bits as they arrive (reversed).
  std::array<int, kMaxCodeBits + 1> next_code{};
  // First code of each length, by the canonical rule. Lengths 1, 2, 2 start at 0 for one bit and
  // at 10 for two, giving the codes 0, 10 and 11.
  int code = 0;
  for (int len = 1; len <= kMaxCodeBits; ++len) {
    code = (code + r_code.counts[len - 1]) << 1;
    next_code[len] = code;
  }
  for (int s = 0; s < n; ++s) {
    int len = lengths[s];
    if (len == 0) continue;
    int c = next_code[len]++;
    if (len > kFastBits) continue;
    // Codes arrive highest bit first but fill the buffer from its low end, so the index is the
    // mirrored code. Code 110 becomes 011, and stepping by 8 fills entries 3, 11, 19 and so on,
    // one for every value of the six bits behind it.
    int reversed = 0;
    for (int i = 0; i < len; ++i) reversed |= ((c >> i) & 1) << (len - 1 - i);
    for (int fill = reversed; fill < (1 << kFastBits); fill += 1 << len) {
      r_code.fast[static_cast<std::size_t>(fill)] = {static_cast<std::uint16_t>(s), static_cast<std::uint8_t>(len)};
    }
  }
  return true;
}

// The next symbol, or -1 for a code that is not in the set.
int huffman_decode(BitInput& in, const Huffman& h) {
  // Near the end of the input fewer than 9 bits may be left although a shorter code is still
  // complete. ensure() does not set overrun, so the loop below can decode that code.
  if (in.ensure(kFastBits)) {
    const Huffman::Fast& f = h.fast[in.buf & ((1u << kFastBits) - 1)];
    if (f.length != 0) {
      in.drop(f.length);
      return f.symbol;
    }
  }
  // first is the lowest code of the current length and index the position of its symbol. With
  // lengths 1, 2, 2 and bits 1, 1: code 1 is not below the one-bit count, so index becomes 1 and
  // first 2; then code 3 gives symbols[1 + 3 - 2], symbol 2.
  int code = 0, first = 0, index = 0;
  for (int len = 1; len <= kMaxCodeBits; ++len) {
    code |= static_cast<int>(in.get(1));
    if (in.overrun) return -1;
    int count = h.counts[len];
    if (code - first < count) return h.symbols[static_cast<std::size_t>(index + code - first)];
    index += count;
    first = (first + count) << 1;
    code <<= 1;
  }
  return -1;
}

// ---- blocks -----------------------------------------------------------------------

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
// Extra bits are added to the base: symbol 265 is entry 8, base 11 with one extra bit, so length
// 11 or 12.
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                     33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// inflate_raw initialises this by position, so the order of the fields matters.
struct Inflater {
  BitInput in;
  std::vector<std::byte>& out;
  std::size_t out_start;  // history before this stream is not reachable
  std::size_t max_output;
  std::string& error;

  bool fail(const char* message) {
    error = message;
    return false;
  }
  // The limit counts only what this stream has added, not what out held before.
  bool room_for(std::size_t n) {
    if (out.size() - out_start + n > max_output) return fail("inflate: output larger than the allowed size");
    return true;
  }

  bool stored_block() {
    in.align_to_byte();
    // At most one whole byte is still buffered after the alignment, so each 16-bit read loads
    // exactly what it needs and the buffer ends up empty.
    std::uint32_t len = in.get(16);
    std::uint32_t nlen = in.get(16);
    if (in.overrun) return fail("inflate: truncated stored block header");
    if ((len ^ 0xFFFFu) != nlen) return fail("inflate: stored block length check failed");
    // Byte-aligned with an empty bit buffer: copy straight from the input.
    if (in.size - in.pos < len) return fail("inflate: truncated stored block");
    if (!room_for(len)) return false;
    const auto* src = reinterpret_cast<const std::byte*>(in.data + in.pos);
    out.insert(out.end(), src, src + len);
    in.pos += len;
    return true;
  }

  bool codes(const Huffman& lit, const Huffman& dist) {
    for (;;) {
      // Literals and lengths share one alphabet: below 256 is a byte, 256 ends the block, and
      // above that a length is followed by its extra bits, a distance symbol and that symbol's
      // extra bits, in this order.
      int sym = huffman_decode(in, lit);
      if (sym < 0) return fail(in.overrun ? "inflate: truncated data" : "inflate: invalid literal/length code");
      if (sym < 256) {
        if (!room_for(1)) return false;
        out.push_back(static_cast<std::byte>(sym));
        continue;
      }
      if (sym == 256) return true;
      sym -= 257;
      if (sym >= static_cast<int>(kLengthBase.size())) return fail("inflate: invalid length symbol");
      std::size_t length =
          kLengthBase[static_cast<std::size_t>(sym)] + in.get(kLengthExtra[static_cast<std::size_t>(sym)]);
      int dsym = huffman_decode(in, dist);
      if (dsym < 0 || dsym >= static_cast<int>(kDistBase.size())) {
        return fail(in.overrun ? "inflate: truncated data" : "inflate: invalid distance code");
      }
      std::size_t distance =
          kDistBase[static_cast<std::size_t>(dsym)] + in.get(kDistExtra[static_cast<std::size_t>(dsym)]);
      // get() returns zero once the input has run out, so the distance must not be used before
      // this check.
      if (in.overrun) return fail("inflate: truncated data");
      if (distance > out.size() - out_start) return fail("inflate: distance before the start of the data");
      if (!room_for(length)) return false;
      // Byte by byte: the source may overlap the bytes being written.
      std::size_t from = out.size() - distance;
      // Indexing stays valid when push_back reallocates. After the bytes a, b, distance 2 and
      // length 5 append a, b, a, b, a.
      for (std::size_t i = 0; i < length; ++i) out.push_back(out[from + i]);
    }
  }

  bool fixed_block() {
    std::array<std::uint8_t, 288> lengths{};
    // These lengths form a complete code. Symbols 286 and 287 take part in it, but codes() refuses
    // them as lengths.
    for (int s = 0; s < 288; ++s) lengths[static_cast<std::size_t>(s)] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    std::array<std::uint8_t, 30> dlengths{};
    // Thirty of the 32 five-bit codes are used; the other two decode to -1.
    dlengths.fill(5);
    Huffman lit, dist;
    huffman_build(lengths.data(), 288, lit);
    huffman_build(dlengths.data(), 30, dist);
    return codes(lit, dist);
  }

  bool dynamic_block() {
    int nlit = static_cast<int>(in.get(5)) + 257;
    int ndist = static_cast<int>(in.get(5)) + 1;
    int ncode = static_cast<int>(in.get(4)) + 4;
    if (in.overrun) return fail("inflate: truncated block header");
    if (nlit > 286 || ndist > 30) return fail("inflate: too many length or distance codes");
    static constexpr std::array<std::uint8_t, 19> kOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                            11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<std::uint8_t, 19> clen{};
    // Lengths not sent stay zero, meaning unused. kOrder puts the ones at its end last so that
    // they can be left out.
    for (int i = 0; i < ncode; ++i) clen[kOrder[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(in.get(3));
    if (in.overrun) return fail("inflate: truncated block header");
    Huffman lencode;
    if (!huffman_build(clen.data(), 19, lencode)) return fail("inflate: invalid code length code");
    // Both alphabets share one array because a repeat may run from the literal/length part into
    // the distance part.
    std::array<std::uint8_t, 286 + 30> lengths{};
    int n = 0;
    while (n < nlit + ndist) {
      int sym = huffman_decode(in, lencode);
      if (sym < 0) return fail(in.overrun ? "inflate: truncated block header" : "inflate: invalid code length");
      if (sym < 16) {
        lengths[static_cast<std::size_t>(n++)] = static_cast<std::uint8_t>(sym);
        continue;
      }
      std::uint8_t value = 0;
      int repeat = 0;
      // 16 repeats the previous length 3 to 6 times; 17 and 18 write 3 to 10 and 11 to 138 zeros,
      // so value keeps its 0 for them.
      if (sym == 16) {
        if (n == 0) return fail("inflate: length repeat with no previous length");
        value = lengths[static_cast<std::size_t>(n - 1)];
        repeat = 3 + static_cast<int>(in.get(2));
      } else if (sym == 17) {
        repeat = 3 + static_cast<int>(in.get(3));
      } else {
        repeat = 11 + static_cast<int>(in.get(7));
      }
      if (in.overrun) return fail("inflate: truncated block header");
      // Checked before writing; nlit + ndist is at most 316, the size of the array.
      if (n + repeat > nlit + ndist) return fail("inflate: code lengths run past their count");
      while (repeat-- > 0) lengths[static_cast<std::size_t>(n++)] = value;
    }
    // Without a code for symbol 256, codes() could not reach the end of the block.
    if (lengths[256] == 0) return fail("inflate: no end-of-block code");
    Huffman lit, dist;
    if (!huffman_build(lengths.data(), nlit, lit)) return fail("inflate: invalid literal/length code lengths");
    // Distance lengths start right behind the nlit literal/length ones. If they are all zero the
    // build still succeeds, and a block of literals alone decodes.
    if (!huffman_build(lengths.data() + nlit, ndist, dist)) return fail("inflate: invalid distance code lengths");
    return codes(lit, dist);
  }

  bool run() {
    for (;;) {
      std::uint32_t last = in.get(1);
      std::uint32_t type = in.get(2);
      // Exhausted input reads as zeros, which would pass for a stored block.
      if (in.overrun) return fail("inflate: truncated data");
      bool ok = type == 0   ? stored_block()
                : type == 1 ? fixed_block()
                : type == 2 ? dynamic_block()
                            : fail("inflate: invalid block type");
      if (!ok) return false;
      if (last) return true;
    }
  }
};

// Lowest byte first: 78 56 34 12 gives 0x12345678.
std::uint32_t read_le32(const std::byte* p) {
  return std::to_integer<std::uint32_t>(p[0]) | std::to_integer<std::uint32_t>(p[1]) << 8 |
         std::to_integer<std::uint32_t>(p[2]) << 16 | std::to_integer<std::uint32_t>(p[3]) << 24;
}

// Skips one gzip member header; r_pos is the start of its DEFLATE data.
bool gzip_header(std::span<const std::byte> in, std::size_t start, std::size_t& r_pos, std::string& r_error) {
  auto byte_at = [&](std::size_t i) { return std::to_integer<unsigned>(in[i]); };
  // start must not exceed in.size(), or the unsigned difference wraps. The comma expression stores
  // the message and yields false.
  if (in.size() - start < 10) return (r_error = "gzip: truncated header", false);
  if (byte_at(start) != 0x1f || byte_at(start + 1) != 0x8b) return (r_error = "gzip: bad magic", false);
  if (byte_at(start + 2) != 8) return (r_error = "gzip: unknown compression method", false);
  unsigned flags = byte_at(start + 3);
  if (flags & 0xE0) return (r_error = "gzip: reserved header flags set", false);
  // Ten bytes are fixed; the optional parts follow in the order tested below, each moving pos for
  // the next.
  std::size_t pos = start + 10;
  if (flags & 0x04) {  // extra field
    if (in.size() - pos < 2) return (r_error = "gzip: truncated header", false);
    std::size_t xlen = byte_at(pos) | byte_at(pos + 1) << 8;
    pos += 2;
    if (in.size() - pos < xlen) return (r_error = "gzip: truncated header", false);
    pos += xlen;
  }
  for (unsigned text_flag : {0x08u, 0x10u}) {  // file name, comment: zero-terminated
    if (!(flags & text_flag)) continue;
    while (pos < in.size() && byte_at(pos) != 0) ++pos;
    if (pos == in.size()) return (r_error = "gzip: truncated header", false);
    ++pos;
  }
  if (flags & 0x02) {  // header CRC
    // The header CRC is stepped over, not compared.
    if (in.size() - pos < 2) return (r_error = "gzip: truncated header", false);
    pos += 2;
  }
  r_pos = pos;
  return true;
}

}  // namespace

std::uint32_t crc32(std::span<const std::byte> data, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // Advances the CRC by one bit, so each entry holds the effect of a whole byte.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Undoes the final inversion of an earlier call, so data can be fed in pieces; empty data
  // returns crc unchanged.
  crc = ~crc;
  for (std::byte b : data) crc = table[(crc ^ std::to_integer<std::uint32_t>(b)) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool is_gzip(std::span<const std::byte> data) {
  return data.size() >= 2 && data[0] == std::byte{0x1f} && data[1] == std::byte{0x8b};
}

bool inflate_raw(std::span<const std::byte> in, std::size_t max_output, std::vector<std::byte>& r_out,
                 std::size_t& r_consumed, std::string& r_error) {
  Inflater inflater{
      {reinterpret_cast<const std::uint8_t*>(in.data()), in.size()}, r_out, r_out.size(), max_output, r_error};
  bool ok = inflater.run();
  // Set on failure too.
  r_consumed = inflater.in.consumed();
  return ok;
}

bool gzip_decompress(std::span<const std::byte> in, std::size_t max_output, std::vector<std::byte>& r_out,
                     std::string& r_error) {
  r_out.clear();
  std::size_t pos = 0;
  do {
    std::size_t data_pos = 0;
    if (!gzip_header(in, pos, data_pos, r_error)) return false;
    std::size_t member_start = r_out.size();
    std::size_t used = 0;
    // All members share one limit, so each gets what the earlier ones left over.
    if (!inflate_raw(in.subspan(data_pos), max_output - member_start, r_out, used, r_error)) return false;
    pos = data_pos + used;
    if (in.size() - pos < 8) return (r_error = "gzip: truncated trailer", false);
    std::span<const std::byte> member(r_out.data() + member_start, r_out.size() - member_start);
    if (read_le32(in.data() + pos) != crc32(member)) return (r_error = "gzip: CRC-32 mismatch", false);
    // The trailer holds the length modulo 2^32, hence the cast.
    if (read_le32(in.data() + pos + 4) != static_cast<std::uint32_t>(member.size())) {
      return (r_error = "gzip: length mismatch", false);
    }
    pos += 8;
  } while (is_gzip(in.subspan(pos)));
  return true;
}

}  // namespace blend
