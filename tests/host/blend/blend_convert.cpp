/*
 * Converts struct data from the layout one Sdna describes (the file's) to the layout of another
 * (the reference). The constructor pairs structs by name, finds out which pairs are identical and
 * plans a list of ops for those that differ. After that convert only replays the plan: a plain
 * memcpy for identical structs, otherwise ops that copy, convert numbers or descend into nested
 * structs. map_offset follows the same plan to tell where a byte offset in a file struct ends up
 * in the reference struct.
 */
#include "tests/host/blend/blend_convert.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace blend {

namespace {

// 'i' signed integer, 'u' unsigned integer, 'f' floating point, 0 for
// anything that is not a plain number (structs, void, unknown names).
char number_kind(std::string_view type, std::size_t length) {
  static constexpr std::string_view kSigned[] = {"char",    "short",  "int",     "long",
                                                 "int64_t", "int8_t", "int16_t", "int32_t"};
  static constexpr std::string_view kUnsigned[] = {"uchar",    "ushort",  "uint",     "ulong",
                                                   "uint64_t", "uint8_t", "uint16_t", "uint32_t"};
  char kind = 0;
  if (type == "float" || type == "double") kind = 'f';
  for (std::string_view t : kSigned) kind = type == t ? 'i' : kind;
  for (std::string_view t : kUnsigned) kind = type == t ? 'u' : kind;
  // The length comes from the struct description, not from the name, so a type such as "long" is
  // read at the width its file gives it; a width the loaders cannot handle makes the type no
  // number.
  if (kind == 'f' && length != 4 && length != 8) return 0;
  if (length != 1 && length != 2 && length != 4 && length != 8) return 0;
  return kind;
}

template <typename T>
T load(const std::byte* p) {
  // memcpy reads the value whatever the alignment of p, which a cast pointer would not allow.
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}
template <typename T>
void store(std::byte* p, T v) {
  std::memcpy(p, &v, sizeof(T));
}

// One number, widened: integers as 64-bit, floats as double.
struct Number {
  // Tells which of the two values below is set: f when true, i when false.
  bool floating = false;
  std::int64_t i = 0;
  double f = 0.0;
};

Number load_number(const std::byte* p, char kind, std::size_t size) {
  Number n;
  if (kind == 'f') {
    n.floating = true;
    n.f = size == 4 ? static_cast<double>(load<float>(p)) : load<double>(p);
    return n;
  }
  bool is_signed = kind == 'i';
  switch (size) {
    case 1:
      n.i = is_signed ? load<std::int8_t>(p) : load<std::uint8_t>(p);
      break;
    case 2:
      n.i = is_signed ? load<std::int16_t>(p) : load<std::uint16_t>(p);
      break;
    case 4:
      n.i = is_signed ? load<std::int32_t>(p) : static_cast<std::int64_t>(load<std::uint32_t>(p));
      break;
    default:
      // Eight bytes are taken as they are for both signs; an 8-byte integer target gets the same
      // bits back.
      n.i = load<std::int64_t>(p);
      break;
  }
  return n;
}

void store_number(std::byte* p, char kind, std::size_t size, const Number& n) {
  if (kind == 'f') {
    double v = n.floating ? n.f : static_cast<double>(n.i);
    if (size == 4)
      store(p, static_cast<float>(v));
    else
      store(p, v);
    return;
  }
  // A float outside the integer's range would be undefined to cast: clamp it first.
  std::int64_t v = n.i;
  if (n.floating) {
    // NaN compares unequal to itself and becomes 0. The limit 9.2e18 lies just inside the 64-bit
    // range, which ends near 9.22e18.
    double f = n.f != n.f ? 0.0 : std::clamp(n.f, -9.2e18, 9.2e18);
    v = static_cast<std::int64_t>(f);
  }
  // Only the low bytes are kept, so signed and unsigned targets share one path: -1 stored in two
  // bytes is 0xFFFF, which reads back as -1 if signed, and 300 stored in one byte leaves 44.
  switch (size) {
    case 1:
      store(p, static_cast<std::uint8_t>(v));
      break;
    case 2:
      store(p, static_cast<std::uint16_t>(v));
      break;
    case 4:
      store(p, static_cast<std::uint32_t>(v));
      break;
    default:
      store(p, v);
      break;
  }
}

}  // namespace

// The order of the passes matters: same() needs the reference indices of nested structs, and
// plan() needs the final match of each nested struct to choose between a block copy and a nested
// op.
LayoutConverter::LayoutConverter(const Sdna& file, const Sdna& reference) : file_(file), ref_(reference) {
  entries_.resize(file_.struct_count());
  for (std::size_t s = 0; s < entries_.size(); ++s) entries_[s].reference = ref_.struct_index(file_.struct_at(s).name);
  // Shared by all the calls below, so a struct nested in several others is compared once.
  std::vector<int> state(entries_.size(), 0);
  for (std::size_t s = 0; s < entries_.size(); ++s) {
    if (entries_[s].reference < 0) continue;
    entries_[s].match = same(s, state) ? Match::same : Match::different;
  }
  for (std::size_t s = 0; s < entries_.size(); ++s) {
    if (entries_[s].match == Match::different) plan(s);
  }
}

// Same name, size and field list (types and stored names), and every nested
// struct the same too. state: 0 unknown, 1 in progress, 2 same, 3 different.
bool LayoutConverter::same(std::size_t s, std::vector<int>& state) const {
  if (state[s] >= 2) return state[s] == 2;
  if (state[s] == 1) return true;  // cannot happen in a checked SDNA; assume equal to stop
  if (entries_[s].reference < 0) return false;
  state[s] = 1;
  const SdnaStruct& a = file_.struct_at(s);
  const SdnaStruct& b = ref_.struct_at(static_cast<std::size_t>(entries_[s].reference));
  // The loop stops at the first difference, and the sizes are checked first so that b.fields[i]
  // exists for each i.
  bool equal = a.size == b.size && a.fields.size() == b.fields.size();
  for (std::size_t i = 0; equal && i < a.fields.size(); ++i) {
    const SdnaField& fa = a.fields[i];
    const SdnaField& fb = b.fields[i];
    equal = fa.type == fb.type && fa.name == fb.name;
    if (equal && fa.struct_index >= 0) equal = same(static_cast<std::size_t>(fa.struct_index), state);
  }
  state[s] = equal ? 2 : 3;
  return equal;
}

// Walks the reference's fields and looks for the file field with the same base name, pointer depth
// and function pointer flag; the position in the struct plays no part. A field given up with
// continue gets no op: convert leaves its target bytes alone and map_offset finds no place for it.
void LayoutConverter::plan(std::size_t s) {
  Entry& e = entries_[s];
  const SdnaStruct& fs = file_.struct_at(s);
  const SdnaStruct& rs = ref_.struct_at(static_cast<std::size_t>(e.reference));
  e.op_of_field.assign(fs.fields.size(), -1);
  for (const SdnaField& rf : rs.fields) {
    std::size_t fi = 0;
    while (fi < fs.fields.size() &&
           !(fs.fields[fi].base == rf.base && fs.fields[fi].pointer_depth == rf.pointer_depth &&
             fs.fields[fi].function_pointer == rf.function_pointer)) {
      ++fi;
    }
    // A file field feeds one reference field at most, which keeps op_of_field a single index.
    if (fi == fs.fields.size() || e.op_of_field[fi] >= 0) continue;
    const SdnaField& ff = fs.fields[fi];
    // The shorter array sets the count: four elements into three drop the last, three into four
    // leave the fourth target element unwritten.
    std::size_t count = std::min(ff.array_len, rf.array_len);
    Op op;
    op.src = ff.offset;
    op.dst = rf.offset;
    op.count = count;
    op.src_elem = ff.elem_size;
    op.dst_elem = rf.elem_size;
    if (rf.is_pointer()) {
      // Pointers keep their old address; the pointee type must agree (or be void).
      if (ff.type != rf.type && ff.type != "void" && rf.type != "void") continue;
      op.bytes = count * kPointerSize;
    } else if (rf.struct_index >= 0 || ff.struct_index >= 0) {
      // A struct is matched only with a struct of the same type name, never with a plain number.
      if (ff.type != rf.type || ff.struct_index < 0 || rf.struct_index < 0) continue;
      auto nested = static_cast<std::size_t>(ff.struct_index);
      // Identical structs have equal sizes, so a whole array of them can be copied as one block.
      if (entries_[nested].match == Match::same) {
        op.bytes = count * ff.elem_size;
      } else {
        op.kind = OpKind::nested;
        // Only the index is stored, so the nested struct may be planned later than this one.
        op.file_struct = nested;
      }
    } else if (ff.type == rf.type) {
      op.bytes = count * ff.elem_size;
      // Text cut short would lose its end: char[32] into char[24] copies 24 bytes, and convert
      // then sets byte 23 to zero.
      op.terminate = rf.type == "char" && rf.array_len < ff.array_len;
    } else {
      op.src_kind = number_kind(ff.type, ff.elem_size);
      op.dst_kind = number_kind(rf.type, rf.elem_size);
      if (op.src_kind == 0 || op.dst_kind == 0) continue;
      op.kind = OpKind::convert;
    }
    e.op_of_field[fi] = static_cast<int>(e.ops.size());
    e.ops.push_back(op);
  }
}

// dst is not cleared here: when the layouts differ, bytes that no op covers keep what the caller
// put there. src must hold a whole file struct and dst a whole reference struct.
void LayoutConverter::convert(std::size_t s, const std::byte* src, std::byte* dst) const {
  const Entry& e = entries_[s];
  if (e.match == Match::same) {
    std::memcpy(dst, src, file_.struct_at(s).size);
    return;
  }
  for (const Op& op : e.ops) {
    switch (op.kind) {
      case OpKind::copy:
        std::memcpy(dst + op.dst, src + op.src, op.bytes);
        if (op.terminate && op.bytes > 0) dst[op.dst + op.bytes - 1] = std::byte{0};
        break;
      case OpKind::convert:
        for (std::size_t i = 0; i < op.count; ++i) {
          Number n = load_number(src + op.src + i * op.src_elem, op.src_kind, op.src_elem);
          store_number(dst + op.dst + i * op.dst_elem, op.dst_kind, op.dst_elem, n);
        }
        break;
      case OpKind::nested:
        for (std::size_t i = 0; i < op.count; ++i) {
          // The two strides differ when the nested struct changed size, so each element is
          // converted by itself.
          convert(op.file_struct, src + op.src + i * op.src_elem, dst + op.dst + i * op.dst_elem);
        }
        break;
    }
  }
}

// Gives nothing for an offset whose data is not carried over: in padding, in a field without an
// op, or in array elements past the shared count.
std::optional<std::size_t> LayoutConverter::map_offset(std::size_t s, std::size_t offset) const {
  const Entry& e = entries_[s];
  if (e.match == Match::same) return offset;
  if (e.match == Match::absent) return std::nullopt;
  const SdnaStruct& fs = file_.struct_at(s);
  // Fields are in offset order: the last one starting at or before offset holds it.
  auto it = std::upper_bound(fs.fields.begin(), fs.fields.end(), offset,
                             [](std::size_t off, const SdnaField& f) { return off < f.offset; });
  // The offset lies before the first field, or the struct has no fields; stepping back one would
  // leave the list.
  if (it == fs.fields.begin()) return std::nullopt;
  std::size_t fi = static_cast<std::size_t>(it - fs.fields.begin()) - 1;
  if (offset >= fs.fields[fi].offset + fs.fields[fi].size || e.op_of_field[fi] < 0) return std::nullopt;
  const Op& op = e.ops[static_cast<std::size_t>(e.op_of_field[fi])];
  std::size_t rel = offset - op.src;
  switch (op.kind) {
    case OpKind::copy:
      if (rel < op.bytes) return op.dst + rel;
      return std::nullopt;
    case OpKind::convert:
      // Only the start of an element has a counterpart, as the bytes inside a converted number do
      // not correspond. With 2-byte elements widened to 4, a relative offset of 6 is element 3 and
      // maps to op.dst + 12, while 7 maps to nothing.
      if (rel / op.src_elem < op.count && rel % op.src_elem == 0) return op.dst + rel / op.src_elem * op.dst_elem;
      return std::nullopt;
    case OpKind::nested: {
      // Splits the offset into an element index and a rest inside that element, which the nested
      // struct's own plan maps.
      std::size_t i = rel / op.src_elem;
      if (i >= op.count) return std::nullopt;
      auto inner = map_offset(op.file_struct, rel % op.src_elem);
      if (!inner) return std::nullopt;
      return op.dst + i * op.dst_elem + *inner;
    }
  }
  return std::nullopt;
}

}  // namespace blend
