/*
 * Lists the names a library file exports and the libraries it needs by parsing its bytes, without
 * loading it. The whole file is read into Bytes, its first bytes choose the ELF or the PE reader,
 * and both fill the same table. Offsets come from the file itself, so reads go through Bytes,
 * which answers zero or an empty string outside the data. A reader that gives up early leaves its
 * reason in error and does not set ok.
 */
#include "export_table.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

struct Bytes {
  std::vector<unsigned char> data;

  bool has(std::uint64_t offset, std::uint64_t count) const {
    // Subtracting after the first test avoids offset + count, which could wrap around. With 100
    // bytes, offset 96 and count 8 fail because only 4 remain.
    return offset <= data.size() && count <= data.size() - offset;
  }
  template <typename T>
  T at(std::uint64_t offset) const {
    T value{};
    // memcpy allows unaligned offsets. The bytes are taken in the host's order, so the
    // little-endian fields need a little-endian machine.
    if (has(offset, sizeof(T))) std::memcpy(&value, data.data() + offset, sizeof(T));
    return value;
  }
  std::string text(std::uint64_t offset) const {
    std::string s;
    while (offset < data.size() && data[offset] != 0) s.push_back(static_cast<char>(data[offset++]));
    return s;
  }
};

// ELF64: the dynamic symbol table's defined, global, default-visible
// functions are what dlsym finds.
void read_elf(const Bytes& f, LibraryFileTable& t) {
  t.format = "ELF64";
  if (f.at<unsigned char>(4) != 2 || f.at<unsigned char>(5) != 1) {
    t.error = "not a 64-bit little-endian ELF file";
    return;
  }
  auto shoff = f.at<std::uint64_t>(0x28);
  auto shentsize = f.at<std::uint16_t>(0x3A);
  auto shnum = f.at<std::uint16_t>(0x3C);
  // Entries may be longer than the 64 bytes used here, so shentsize is the stride; widening it
  // first keeps the product in 64 bits.
  if (shentsize < 64 || !f.has(shoff, std::uint64_t{shentsize} * shnum)) {
    t.error = "bad section headers";
    return;
  }
  auto section = [&](unsigned i) { return shoff + std::uint64_t{shentsize} * i; };
  for (unsigned i = 0; i < shnum; ++i) {
    std::uint64_t sh = section(i);
    std::uint32_t type = f.at<std::uint32_t>(sh + 4);
    if (type == 11) {  // SHT_DYNSYM
      std::uint64_t off = f.at<std::uint64_t>(sh + 0x18);
      std::uint64_t size = f.at<std::uint64_t>(sh + 0x20);
      std::uint32_t link = f.at<std::uint32_t>(sh + 0x28);
      std::uint64_t entsize = f.at<std::uint64_t>(sh + 0x38);
      // link is the index of the string table's section, and names are offsets from that section's
      // start.
      std::uint64_t strtab = f.at<std::uint64_t>(section(link) + 0x18);
      if (entsize < 24 || !f.has(off, size)) {
        t.error = "bad dynamic symbol table";
        return;
      }
      // Entry 0 is the reserved null symbol, so the walk starts at the second. With off 0x200,
      // entsize 24 and size 72 it reads 0x218 and 0x230.
      for (std::uint64_t s = off + entsize; s + entsize <= off + size; s += entsize) {
        std::uint32_t name = f.at<std::uint32_t>(s);
        unsigned char info = f.at<unsigned char>(s + 4);
        unsigned char other = f.at<unsigned char>(s + 5);
        std::uint16_t shndx = f.at<std::uint16_t>(s + 6);
        unsigned bind = info >> 4, kind = info & 0xF;
        // Section index 0 marks a symbol defined elsewhere. Weak symbols (bind 2) pass as well as
        // global ones: info 0x12 splits into bind 1 and kind 2, a global function.
        if (shndx != 0 && (bind == 1 || bind == 2) && kind == 2 && (other & 3) == 0) {
          t.exports.push_back(f.text(strtab + name));
        }
      }
    } else if (type == 6) {  // SHT_DYNAMIC: needed libraries
      std::uint64_t off = f.at<std::uint64_t>(sh + 0x18);
      std::uint64_t size = f.at<std::uint64_t>(sh + 0x20);
      std::uint32_t link = f.at<std::uint32_t>(sh + 0x28);
      std::uint64_t strtab = f.at<std::uint64_t>(section(link) + 0x18);
      for (std::uint64_t d = off; d + 16 <= off + size; d += 16) {
        auto tag = f.at<std::int64_t>(d);
        // Tag 0 ends the list; a read past the end of the file also yields 0 and stops here.
        if (tag == 0) break;
        if (tag == 1) t.imports.push_back(f.text(strtab + f.at<std::uint64_t>(d + 8)));  // DT_NEEDED
      }
    }
  }
  t.ok = t.error.empty();
}

// PE32+: the export directory's name table; the import directory's DLLs.
void read_pe(const Bytes& f, LibraryFileTable& t) {
  t.format = "PE32+";
  auto pe = f.at<std::uint32_t>(0x3C);
  if (f.at<std::uint32_t>(pe) != 0x00004550) {
    t.error = "no PE signature";
    return;
  }
  std::uint64_t coff = pe + 4;
  auto sections = f.at<std::uint16_t>(coff + 2);
  auto optional_size = f.at<std::uint16_t>(coff + 16);
  std::uint64_t opt = coff + 20;
  if (f.at<std::uint16_t>(opt) != 0x20B) {
    t.error = "not a PE32+ image";
    return;
  }
  std::uint64_t section_table = opt + optional_size;
  // Directories hold addresses relative to the loaded image, which the section table maps to file
  // offsets: with vaddr 0x1000 and raw 0x400, rva 0x1010 becomes 0x410. An address in no section
  // gives ~0, for which text returns an empty string.
  auto to_file = [&](std::uint32_t rva) -> std::uint64_t {
    for (unsigned i = 0; i < sections; ++i) {
      std::uint64_t s = section_table + 40ull * i;
      auto vsize = f.at<std::uint32_t>(s + 8), vaddr = f.at<std::uint32_t>(s + 12);
      auto raw = f.at<std::uint32_t>(s + 20), rawsize = f.at<std::uint32_t>(s + 16);
      std::uint32_t extent = vsize > rawsize ? vsize : rawsize;
      if (rva >= vaddr && rva < vaddr + extent) return std::uint64_t{raw} + (rva - vaddr);
    }
    return ~0ull;
  };
  std::uint32_t export_rva = f.at<std::uint32_t>(opt + 112);
  if (export_rva != 0) {
    std::uint64_t dir = to_file(export_rva);
    // This counts names, not functions, so exports that have only an ordinal are not listed.
    auto count = f.at<std::uint32_t>(dir + 24);
    std::uint64_t names = to_file(f.at<std::uint32_t>(dir + 32));
    for (std::uint32_t i = 0; i < count && names != ~0ull; ++i) {
      t.exports.push_back(f.text(to_file(f.at<std::uint32_t>(names + 4ull * i))));
    }
  }
  std::uint32_t import_rva = f.at<std::uint32_t>(opt + 120);
  if (import_rva != 0) {
    // Import descriptors are 20 bytes each and end with one whose name is 0; the bounds test also
    // ends the walk when to_file found no section.
    for (std::uint64_t d = to_file(import_rva); f.has(d, 20); d += 20) {
      std::uint32_t name = f.at<std::uint32_t>(d + 12);
      if (name == 0) break;
      t.imports.push_back(f.text(to_file(name)));
    }
  }
  t.ok = true;
}

}  // namespace

LibraryFileTable read_library_file_table(const std::string& path) {
  LibraryFileTable t;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    t.error = "cannot open " + path;
    return t;
  }
  Bytes f{std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {})};
  // Size is tested before content, so an empty file falls through to the last branch. The literal
  // is split because E would otherwise be read as part of the hex escape.
  if (f.has(0, 4) && std::memcmp(f.data.data(), "\x7f" "ELF", 4) == 0) {
    read_elf(f, t);
  } else if (f.has(0, 2) && f.data[0] == 'M' && f.data[1] == 'Z') {
    read_pe(f, t);
  } else {
    t.error = "neither ELF nor PE: " + path;
  }
  return t;
}
