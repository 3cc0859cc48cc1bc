// Conversion of records from a file's SDNA layout to the reference layout,
// field by field and matched by name, the way Blender brings the data of an
// older file into its own structs on load.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "tests/host/blend/blend_sdna.h"

namespace blend {

class LayoutConverter {
 public:
  enum class Match {
    same,       // identical struct: records are copied as they are
    different,  // present in both, laid out differently: records are converted
    absent,     // not in the reference: records are dropped
  };

  LayoutConverter(const Sdna& file, const Sdna& reference);

  Match match(std::size_t file_struct) const { return entries_[file_struct].match; }
  // The reference struct of the same name, -1 when absent.
  int reference_struct(std::size_t file_struct) const { return entries_[file_struct].reference; }

  // Converts one record of file_struct from src into dst (the reference
  // struct's size, zeroed by the caller). Fields the reference lacks are
  // dropped, fields the file lacks stay zero; pointers are copied unchanged
  // (they are old addresses, relinked afterwards).
  void convert(std::size_t file_struct, const std::byte* src, std::byte* dst) const;

  // Where a byte at offset (within one record of file_struct) ended up in the
  // converted record; empty when its field was dropped.
  std::optional<std::size_t> map_offset(std::size_t file_struct, std::size_t offset) const;

 private:
  enum class OpKind { copy, convert, nested };
  struct Op {
    OpKind kind = OpKind::copy;
    std::size_t src = 0, dst = 0;
    std::size_t bytes = 0;  // copy: bytes copied
    std::size_t count = 0;  // convert, nested: elements
    std::size_t src_elem = 0, dst_elem = 0;
    std::size_t file_struct = 0;      // nested
    char src_kind = 0, dst_kind = 0;  // convert: 'i' signed, 'u' unsigned, 'f' floating
    bool terminate = false;           // copy: a shortened char array gets its terminator back
  };
  struct Entry {
    Match match = Match::absent;
    int reference = -1;
    std::vector<Op> ops;           // different: one per matched field
    std::vector<int> op_of_field;  // file field -> op index, -1 when dropped
  };

  bool same(std::size_t file_struct, std::vector<int>& state) const;
  void plan(std::size_t file_struct);

  const Sdna& file_;
  const Sdna& ref_;
  std::vector<Entry> entries_;
};

}  // namespace blend
