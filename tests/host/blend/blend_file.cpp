// Loading: blocks into memory in the reference layout, the old-address map,
// pointer relinking, and the address lookups.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "tests/host/blend/blend_convert.h"
#include "tests/host/blend/blend_file_internal.h"

namespace blend {

namespace {

// Cuts zeros from the end only, so "OB" followed by two zero bytes becomes "OB", while four zeros
// give an empty string.
std::string block_code(const char code[4]) {
  std::size_t n = 4;
  while (n > 0 && code[n - 1] == 0) --n;
  return std::string(code, n);
}

bool is_id_code(const std::string& code) {
  return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

// Rounds up to a multiple of 16, with 16 as the floor: 0 and 16 give 16, 17 gives 32. Because of
// the floor even an empty block owns memory at an address no other block shares, which block_of
// relies on.
std::size_t padded(std::size_t size) { return std::max<std::size_t>(16, (size + 15) & ~std::size_t{15}); }

}  // namespace

// One load, driven by run(): scan the headers, settle on the two layouts, copy or convert each
// block into its own storage, index the blocks by old and new address, then rewrite the pointers.
// The results go into bf; the raw headers, the converter and the relink flags live only as long as
// the loader.
struct BlendFile::Loader {
  BlendFile& bf;
  std::string name;
  std::vector<RawBlock> raw;
  // Keeps references to both Sdna objects, so bf must hold on to them while the converter is in
  // use.
  std::optional<LayoutConverter> converter;  // empty when the file's SDNA equals the reference
  std::vector<char> array_relinked;          // pointer arrays already relinked, by block
  std::size_t total_size = 0;                // memory of the blocks laid out so far

  // Conversion changes record sizes a little; far more means a damaged SDNA.
  std::size_t memory_limit() const { return std::max<std::size_t>(std::size_t{64} << 20, bf.file_.size() * 8); }

  // Returns false so that a caller can set the message and leave in one statement.
  bool fail(std::string& r_error, const std::string& message) {
    r_error = name + ": " + message;
    return false;
  }

  bool run(const LoadOptions& options, std::string& r_error) {
    std::string error;
    if (!scan_blocks(bf.file_, bf.version_, raw, error)) return fail(r_error, error);
    bf.file_sdna_ = parse_file_sdna(bf.file_, raw, error);
    if (!bf.file_sdna_) return fail(r_error, error);
    bf.layout_ = options.reference;
    if (!bf.layout_) {
      bf.layout_ = load_reference_layout(
          options.reference_path.empty() ? default_reference_path() : options.reference_path, error);
      if (!bf.layout_) return fail(r_error, error);
    }
    std::span<const std::byte> a = bf.file_sdna_->raw(), b = bf.layout_->raw();
    // Byte-identical SDNA means struct indices agree too, so a file index can then serve directly
    // as a reference index and no converter is needed.
    if (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin())) {
      // The file's own parsed SDNA may be freed here, so span a must not be read afterwards.
      bf.file_sdna_ = bf.layout_;
    } else {
      converter.emplace(*bf.file_sdna_, *bf.layout_);
    }
    if (!lay_out_blocks(r_error)) return false;
    // Relinking looks addresses up in the tables built here, so they must come first. It must also
    // run only once, since it replaces the old addresses by new ones that a second pass would fail
    // to find.
    index_addresses();
    relink();
    read_globals();
    return bf.build_main(r_error);
  }

  Block::Kind kind_of(std::size_t file_struct) const {
    if (file_struct == 0) return Block::Kind::raw;  // untyped data is written with struct 0
    if (!converter) return Block::Kind::same;
    switch (converter->match(file_struct)) {
      case LayoutConverter::Match::same:
        return Block::Kind::same;
      case LayoutConverter::Match::different:
        return Block::Kind::converted;
      case LayoutConverter::Match::absent:
        break;
    }
    return Block::Kind::dropped;
  }

  bool lay_out_blocks(std::string& r_error) {
    const Sdna& fs = *bf.file_sdna_;
    const Sdna& ref = *bf.layout_;
    bf.blocks_.reserve(raw.size());
    for (const RawBlock& r : raw) {
      Block blk;
      blk.code = block_code(r.code);
      blk.old_address = r.old_address;
      blk.sdna_index = r.sdna_index;
      blk.count = r.count;
      blk.file_bytes = std::span<const std::byte>(bf.file_).subspan(r.data_pos, static_cast<std::size_t>(r.length));
      // A negative index turns into a huge unsigned value, so the single bound check below refuses
      // it as well.
      auto si = static_cast<std::size_t>(r.sdna_index);
      if (si >= fs.struct_count()) {
        return fail(r_error, "block " + blk.code + " names struct " + std::to_string(si) + ", the SDNA has " +
                                 std::to_string(fs.struct_count()));
      }
      blk.struct_name = fs.struct_at(si).name;
      blk.kind = kind_of(si);
      // Widened to 64 bits before multiplying. A count of -1 with 8-byte records becomes 2^64 - 8
      // and fails the size check.
      std::uint64_t file_size = static_cast<std::uint64_t>(r.count) * fs.struct_at(si).size;
      if (blk.kind != Block::Kind::raw && file_size > blk.file_bytes.size()) {
        return fail(r_error, "block " + blk.code + ": " + std::to_string(r.count) + " " + blk.struct_name + " of " +
                                 std::to_string(fs.struct_at(si).size) + " bytes do not fit in its " +
                                 std::to_string(r.length) + " bytes");
      }
      // Raw and dropped blocks keep -1, which is how relink() knows they have no typed records to
      // walk.
      if (blk.kind != Block::Kind::raw && blk.kind != Block::Kind::dropped) {
        blk.struct_index = converter ? converter->reference_struct(si) : static_cast<int>(si);
      }
      // Still listed, but with null data and no storage. The address tables leave it out, so
      // pointers into it become null.
      if (blk.kind == Block::Kind::dropped) {
        bf.blocks_.push_back(std::move(blk));
        continue;
      }
      std::size_t ref_size = blk.struct_index >= 0 ? ref.struct_at(static_cast<std::size_t>(blk.struct_index)).size : 0;
      // Records of size zero pass the size check above with any count, yet would each take a full
      // reference record in memory.
      if (blk.kind == Block::Kind::converted && r.count > 0 && fs.struct_at(si).size == 0) {
        return fail(r_error, "block " + blk.code + " holds records of the empty struct " + blk.struct_name);
      }
      // Three records that grow from 100 to 104 bytes need 312. The other kinds keep their stored
      // length, including bytes beyond the last counted record.
      blk.size =
          blk.kind == Block::Kind::converted ? static_cast<std::size_t>(r.count) * ref_size : blk.file_bytes.size();
      // A damaged SDNA could make small records grow without bound on conversion.
      total_size += padded(blk.size);
      if (total_size > memory_limit()) {
        return fail(r_error, "the blocks would need more than " + std::to_string(memory_limit()) + " bytes in memory");
      }
      // The storage starts zeroed, as convert() expects, so fields the file lacks read as zero.
      // Holding it by unique_ptr keeps the data address fixed while the vector grows.
      bf.storage_.push_back(std::make_unique<Storage>(padded(blk.size)));
      blk.data = bf.storage_.back()->p;
      if (blk.kind == Block::Kind::converted) {
        std::size_t file_struct_size = fs.struct_at(si).size;
        for (std::size_t k = 0; k < static_cast<std::size_t>(r.count); ++k) {
          converter->convert(si, blk.file_bytes.data() + k * file_struct_size, blk.data + k * ref_size);
        }
      } else if (!blk.file_bytes.empty()) {
        std::memcpy(blk.data, blk.file_bytes.data(), blk.file_bytes.size());
      }
      if (is_id_code(blk.code) && blk.struct_index >= 0 && blk.count >= 1) {
        const SdnaStruct& st = ref.struct_at(static_cast<std::size_t>(blk.struct_index));
        // The ID must be embedded by value as the first field, so that a pointer to the record is
        // also a pointer to its ID.
        blk.is_id =
            !st.fields.empty() && st.fields[0].type == "ID" && st.fields[0].base == "id" && !st.fields[0].is_pointer();
      }
      bf.blocks_.push_back(std::move(blk));
    }
    return true;
  }

  void index_addresses() {
    for (std::size_t i = 0; i < bf.blocks_.size(); ++i) {
      const Block& b = bf.blocks_[i];
      if (b.data == nullptr) continue;
      // Entered before the old address is tested, so that a block without one can still be found
      // by its memory.
      bf.by_memory_.push_back(i);
      if (b.old_address == 0) continue;
      // A damaged address near the top must not wrap its range around.
      std::uint64_t end =
          b.old_address > UINT64_MAX - b.file_bytes.size() ? UINT64_MAX : b.old_address + b.file_bytes.size();
      // The range spans the stored bytes, not the converted size, because old pointers refer to
      // the file's layout. The last member is filled in after sorting.
      bf.old_ranges_.push_back({b.old_address, end, i, 0});
    }
    // Stable, so blocks with equal starts stay in file order; block_by_old_address depends on that
    // to prefer the first.
    std::stable_sort(bf.old_ranges_.begin(), bf.old_ranges_.end(),
                     [](const OldRange& x, const OldRange& y) { return x.start < y.start; });
    std::uint64_t max_end = 0;
    // The running maximum tells a backward search when to stop. For [100,500), [200,250) and
    // [300,310) it is 500 throughout, so a search for 400 continues past the two short ranges to
    // the first.
    for (OldRange& r : bf.old_ranges_) {
      max_end = std::max(max_end, r.end);
      r.max_end = max_end;
    }
    std::sort(bf.by_memory_.begin(), bf.by_memory_.end(),
              [&](std::size_t x, std::size_t y) { return bf.blocks_[x].data < bf.blocks_[y].data; });
    array_relinked.assign(bf.blocks_.size(), 0);
  }

  // The new address of an old one: the same place in the block the file had
  // there (for a converted block, the same field of the same record).
  std::byte* relocate(std::uint64_t old) const {
    const Block* b = bf.block_by_old_address(old);
    if (b == nullptr) return nullptr;
    std::uint64_t offset = old - b->old_address;
    if (b->kind != Block::Kind::converted)
      return offset < std::max<std::size_t>(b->size, 1) ? b->data + offset : nullptr;
    std::size_t file_struct_size = bf.file_sdna_->struct_at(static_cast<std::size_t>(b->sdna_index)).size;
    // Keeps the division below from dividing by zero.
    if (file_struct_size == 0) return b->data;
    // With 100-byte file records and 104-byte reference records, offset 250 is byte 50 of record
    // 2. If that field moved to byte 54, the result is 2 * 104 + 54 = 262.
    std::uint64_t record = offset / file_struct_size;
    // Stored bytes after the last counted record have no converted counterpart.
    if (record >= static_cast<std::uint64_t>(b->count)) return nullptr;
    auto inner = converter->map_offset(static_cast<std::size_t>(b->sdna_index), offset % file_struct_size);
    if (!inner) return nullptr;
    std::size_t ref_size = bf.layout_->struct_at(static_cast<std::size_t>(b->struct_index)).size;
    return b->data + record * ref_size + *inner;
  }

  // Overwrites the 8-byte old address in place with the new pointer, or with null when nothing is
  // found.
  void relink_slot(std::byte* at, bool pointer_array) {
    std::uint64_t old = 0;
    std::memcpy(&old, at, sizeof old);
    std::byte* target = relocate(old);
    std::memcpy(at, &target, sizeof target);
    if (!pointer_array || target == nullptr) return;
    // The pointer array itself is untyped data: relink its elements, once.
    const Block* arr = bf.block_of(target);
    auto index = static_cast<std::size_t>(arr - bf.blocks_.data());
    // Typed blocks are handled by relink() itself. Several slots may share one array, and a second
    // pass would take its new pointers for old addresses and null them.
    if (arr->kind != Block::Kind::raw || array_relinked[index]) return;
    array_relinked[index] = 1;
    // Starts at the block's beginning even if the target lies further in. A tail shorter than a
    // pointer is left alone: 20 bytes hold slots at 0 and 8. Passing false stops the recursion
    // after one level.
    for (std::size_t off = 0; off + kPointerSize <= arr->size; off += kPointerSize) relink_slot(arr->data + off, false);
  }

  void relink() {
    for (Block& b : bf.blocks_) {
      if (b.struct_index < 0) continue;
      auto si = static_cast<std::size_t>(b.struct_index);
      // Records are already in the reference layout here, so both the stride and the slot offsets
      // come from it.
      std::size_t ref_size = bf.layout_->struct_at(si).size;
      const auto& slots = bf.layout_->pointer_slots(si);
      for (std::size_t k = 0; k < static_cast<std::size_t>(b.count); ++k) {
        for (const SdnaPointerSlot& s : slots) relink_slot(b.data + k * ref_size + s.offset, s.pointer_array);
      }
    }
  }

  void read_globals() {
    const Block* glob = bf.first_block("GLOB");
    auto off = bf.layout_->field_offset("FileGlobal", "subversion");
    // When any of these conditions fails, the subversion stays at -1.
    if (glob && glob->struct_index >= 0 && off && *off + 2 <= glob->size) {
      bf.subversion_ = read_field<std::int16_t>(glob->data, *off);
    }
  }
};

std::unique_ptr<BlendFile> BlendFile::open_bytes(std::vector<std::byte> bytes, const std::string& name,
                                                 const LoadOptions& options, std::string& r_error) {
  try {
    std::unique_ptr<BlendFile> bf(new BlendFile());
    if (bytes.size() > options.max_size) {
      r_error = name + ": larger than the allowed size";
      return nullptr;
    }
    std::string error;
    if (!inflate_if_gzip(bytes, options.max_size, bf->was_gzip_, error)) {
      r_error = name + ": " + error;
      return nullptr;
    }
    // Must precede the loader, whose blocks keep spans into this buffer; it may not be resized
    // afterwards.
    bf->file_ = std::move(bytes);
    bf->file_path_ = name;
    Loader loader{*bf, name, {}, {}, {}, 0};
    if (!loader.run(options, r_error)) return nullptr;
    return bf;
  } catch (const std::exception& e) {
    r_error = name + ": " + e.what();
    return nullptr;
  }
}

std::unique_ptr<BlendFile> BlendFile::open(const std::string& path, const LoadOptions& options, std::string& r_error) {
  try {
    std::vector<std::byte> bytes;
    bool was_gzip = false;
    std::string error;
    if (!read_blend_bytes(path, options.max_size, bytes, was_gzip, error)) {
      r_error = error;
      return nullptr;
    }
    auto bf = open_bytes(std::move(bytes), path, options, r_error);
    // The bytes were already inflated when open_bytes saw them, so the flag from reading the file
    // replaces the one it set.
    if (bf) bf->was_gzip_ = was_gzip;
    return bf;
  } catch (const std::exception& e) {
    r_error = path + ": " + e.what();
    return nullptr;
  }
}

std::unique_ptr<BlendFile> BlendFile::open(const std::string& path, std::string& r_error) {
  return open(path, LoadOptions{}, r_error);
}

// Defined here because destroying storage_ needs the complete Storage type, which the public
// header only declares.
BlendFile::~BlendFile() = default;

const Block* BlendFile::block_by_old_address(std::uint64_t address) const {
  if (address == 0) return nullptr;
  auto it = std::upper_bound(old_ranges_.begin(), old_ranges_.end(), address,
                             [](std::uint64_t a, const OldRange& r) { return a < r.start; });
  // Walk back over the ranges starting at or before address, as far as one
  // of them can still reach it; the nearest start wins, the first in file
  // order among equal starts.
  const OldRange* hit = nullptr;
  while (it != old_ranges_.begin()) {
    --it;
    if (hit != nullptr && it->start != hit->start) break;
    // No earlier range reaches the address once max_end is at or below it. A range starting
    // exactly there is still tested, since an empty block has end equal to start.
    if (hit == nullptr && it->max_end <= address && it->start != address) break;
    bool inside = address < it->end || (it->start == it->end && address == it->start);
    // Does not stop at the first hit: an earlier range with the same start replaces it, so the
    // first in file order wins.
    if (inside) hit = &*it;
  }
  return hit ? &blocks_[hit->block] : nullptr;
}

const Block* BlendFile::block_of(const void* addr) const {
  auto p = static_cast<const std::byte*>(addr);
  auto it = std::upper_bound(by_memory_.begin(), by_memory_.end(), p,
                             [&](const std::byte* a, std::size_t i) { return a < blocks_[i].data; });
  if (it == by_memory_.begin()) return nullptr;
  const Block& b = blocks_[*(it - 1)];
  // Padding after the used bytes does not count as part of the block, while an empty block still
  // matches its own start address.
  return p < b.data + std::max<std::size_t>(b.size, 1) ? &b : nullptr;
}

// May return a dropped block, so callers must check struct_index or data before reading records.
const Block* BlendFile::first_block(std::string_view code) const {
  for (const Block& b : blocks_) {
    if (b.code == code) return &b;
  }
  return nullptr;
}

}  // namespace blend
