/*
 * Turns the payload of a DNA1 block into struct layouts that can be queried by name. The payload
 * is copied first, then read front to back (names, types, lengths, struct declarations). A second
 * pass places the fields, and a third walks nested structs to list where their pointers lie. Each
 * pass indexes tables that the one before has filled and checked, so their order is fixed. The
 * first failure stops the parse with a message and no object is handed out; the lookups afterwards
 * only read the finished tables.
 */
#include "tests/host/blend/blend_sdna.h"

#include <algorithm>
#include <cstring>

namespace blend {

namespace {

// Largest product of array dimensions accepted for one field.
constexpr std::size_t kMaxArrayLen = std::size_t{1} << 24;

// Sequential reads from the DNA1 payload; every read checks the bounds.
struct DnaInput {
  std::span<const std::byte> data;
  // Stays at or below data.size(), so the unsigned data.size() - pos in the checks cannot wrap
  // around.
  std::size_t pos = 0;

  // The array type takes a four-letter literal with its terminator; only the four letters are
  // compared, and pos stays put on a mismatch.
  bool tag(const char (&expected)[5]) {
    if (data.size() - pos < 4 || std::memcmp(data.data() + pos, expected, 4) != 0) return false;
    pos += 4;
    return true;
  }
  bool i32(std::int32_t& r_value) {
    if (data.size() - pos < 4) return false;
    std::memcpy(&r_value, data.data() + pos, 4);
    pos += 4;
    return true;
  }
  bool u16(std::uint16_t& r_value) {
    if (data.size() - pos < 2) return false;
    std::memcpy(&r_value, data.data() + pos, 2);
    pos += 2;
    return true;
  }
  bool strings(std::int32_t count, std::vector<std::string>& r_out) {
    // Each string takes at least its terminator, which bounds a sane count.
    if (count < 0 || static_cast<std::size_t>(count) > data.size() - pos) return false;
    // The check above caps count at the bytes left, so a damaged count cannot ask for gigabytes
    // here.
    r_out.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
      const auto* start = reinterpret_cast<const char*>(data.data() + pos);
      const void* end = std::memchr(start, 0, data.size() - pos);
      // The search ends at the payload's end, so a last string without its terminator is refused
      // rather than read past.
      if (end == nullptr) return false;
      std::size_t len = static_cast<std::size_t>(static_cast<const char*>(end) - start);
      r_out.emplace_back(start, len);
      pos += len + 1;
    }
    return true;
  }
  // Rounds up relative to the payload start: 13 becomes 16, and 16 stays. The clamp to data.size()
  // matters when the payload ends inside the padding.
  void align4() { pos = std::min(data.size(), (pos + 3) & ~std::size_t{3}); }
};

bool is_ident_char(char c, bool first) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (!first && c >= '0' && c <= '9');
}

// Splits a stored field name into its bare name, pointer depth and array size.
bool decode_name(const std::string& name, SdnaField& r_field) {
  std::size_t i = 0;
  if (name.compare(0, 2, "(*") == 0) {
    r_field.function_pointer = true;
    // A nonzero depth makes is_pointer() true, so the field is laid out with pointer size and not
    // with its type's length.
    r_field.pointer_depth = 1;
    i = 2;
  } else {
    while (i < name.size() && name[i] == '*') ++i;
    r_field.pointer_depth = static_cast<int>(i);
  }
  std::size_t start = i;
  if (i >= name.size() || !is_ident_char(name[i], true)) return false;
  while (i < name.size() && is_ident_char(name[i], false)) ++i;
  r_field.base = name.substr(start, i - start);
  std::size_t len = 1;
  // One round per dimension: "obmat[4][4]" takes len from 1 to 4 to 16. A name without brackets
  // keeps 1.
  for (std::size_t open = name.find('[', i); open != std::string::npos; open = name.find('[', open + 1)) {
    std::size_t dim = 0, j = open + 1;
    if (j >= name.size() || name[j] < '0' || name[j] > '9') return false;
    for (; j < name.size() && name[j] >= '0' && name[j] <= '9'; ++j) {
      dim = dim * 10 + static_cast<std::size_t>(name[j] - '0');
      // Checked after each digit, so a long run of digits is refused before dim can overflow.
      if (dim > kMaxArrayLen) return false;
    }
    if (j >= name.size() || name[j] != ']' || dim == 0) return false;
    len *= dim;
    // Both factors are at most 2^24 here, so the product stays within 2^48 before it is compared.
    if (len > kMaxArrayLen) return false;
  }
  r_field.array_len = len;
  return true;
}

}  // namespace

std::shared_ptr<const Sdna> Sdna::parse(std::span<const std::byte> dna1, std::string& r_error) {
  auto sdna = std::make_shared<Sdna>();
  // build() reads from this copy and raw() hands it out later, so the caller's buffer need not
  // outlive the call.
  sdna->raw_.assign(dna1.begin(), dna1.end());
  if (!sdna->build(r_error)) return nullptr;
  return sdna;
}

bool Sdna::build(std::string& r_error) {
  DnaInput in{raw_};
  auto fail = [&](const std::string& message) {
    r_error = "SDNA: " + message;
    return false;
  };
  std::int32_t count = 0;
  if (!in.tag("SDNA") || !in.tag("NAME")) return fail("missing SDNA/NAME tags");
  if (!in.i32(count) || !in.strings(count, names_)) return fail("damaged name table");
  in.align4();
  if (!in.tag("TYPE")) return fail("missing TYPE tag");
  if (!in.i32(count) || !in.strings(count, type_names_)) return fail("damaged type table");
  in.align4();
  if (!in.tag("TLEN")) return fail("missing TLEN tag");
  type_lengths_.resize(type_names_.size());
  // The TLEN section has no count of its own; it holds one 16-bit length per type, in the order of
  // the type table.
  for (std::size_t& len : type_lengths_) {
    std::uint16_t v = 0;
    if (!in.u16(v)) return fail("truncated type lengths");
    len = v;
  }
  in.align4();
  if (!in.tag("STRC")) return fail("missing STRC tag");
  // A struct entry takes at least 4 bytes (type and field count), which bounds count before the
  // tables below are sized by it.
  if (!in.i32(count) || count < 0 || static_cast<std::size_t>(count) > (raw_.size() - in.pos) / 4) {
    return fail("damaged struct table");
  }
  // Maps a type index to its struct; -1 remains for basic types such as float.
  std::vector<int> struct_of_type(type_names_.size(), -1);
  std::vector<std::vector<std::pair<std::uint16_t, std::uint16_t>>> decls(static_cast<std::size_t>(count));
  structs_.resize(static_cast<std::size_t>(count));
  for (std::size_t s = 0; s < structs_.size(); ++s) {
    std::uint16_t type = 0, nfields = 0;
    if (!in.u16(type) || !in.u16(nfields)) return fail("truncated struct table");
    if (type >= type_names_.size()) return fail("struct type index out of range");
    structs_[s].name = type_names_[type];
    structs_[s].size = type_lengths_[type];
    // When a type is declared twice the first struct wins, and emplace below keeps the first for a
    // repeated name as well.
    if (struct_of_type[type] < 0) struct_of_type[type] = static_cast<int>(s);
    struct_by_name_.emplace(structs_[s].name, static_cast<int>(s));
    for (std::uint16_t f = 0; f < nfields; ++f) {
      std::uint16_t ftype = 0, fname = 0;
      if (!in.u16(ftype) || !in.u16(fname)) return fail("truncated struct table");
      // The layout loop uses these indices unchecked, so they have to be verified here.
      if (ftype >= type_names_.size() || fname >= names_.size())
        return fail("field index out of range in " + structs_[s].name);
      decls[s].emplace_back(ftype, fname);
    }
  }
  // Field sizes need every struct's type known, so they are laid out after.
  for (std::size_t s = 0; s < structs_.size(); ++s) {
    SdnaStruct& st = structs_[s];
    std::size_t offset = 0;
    for (auto [ftype, fname] : decls[s]) {
      SdnaField f;
      f.type = type_names_[ftype];
      f.name = names_[fname];
      f.type_index = ftype;
      if (!decode_name(f.name, f)) return fail("malformed field name '" + f.name + "' in " + st.name);
      f.elem_size = f.is_pointer() ? kPointerSize : type_lengths_[ftype];
      // Pointers keep -1, which stops dotted paths and the nested walk from going through them.
      if (!f.is_pointer()) f.struct_index = struct_of_type[ftype];
      f.size = f.elem_size * f.array_len;
      f.offset = offset;
      offset += f.size;
      // An overlong field is not stored, and the offset now differs from st.size, so the check
      // after the loop reports it.
      if (offset > st.size) break;
      st.fields.push_back(std::move(f));
    }
    if (offset != st.size) {
      return fail("struct " + st.name + ": fields cover " + std::to_string(offset) + " bytes, its length is " +
                  std::to_string(st.size));
    }
  }
  slots_.resize(structs_.size());
  std::vector<int> state(structs_.size(), 0);
  for (std::size_t s = 0; s < structs_.size(); ++s) {
    if (!collect_slots(s, state, r_error)) return false;
  }
  return true;
}

// Depth-first over nested structs; state 1 marks a struct in progress, so a
// struct that contains itself by value is caught instead of recursing forever.
bool Sdna::collect_slots(std::size_t index, std::vector<int>& state, std::string& r_error) {
  // Finished structs are reused, so one nested in many others is flattened a single time.
  if (state[index] == 2) return true;
  // The length check does not catch this: a struct whose only field is itself adds up to its own
  // length.
  if (state[index] == 1) {
    r_error = "SDNA: struct " + structs_[index].name + " contains itself";
    return false;
  }
  state[index] = 1;
  std::vector<SdnaPointerSlot> slots;
  for (const SdnaField& f : structs_[index].fields) {
    if (f.is_pointer()) {
      for (std::size_t i = 0; i < f.array_len; ++i) {
        slots.push_back({f.offset + i * kPointerSize, f.pointer_depth >= 2 && !f.function_pointer});
      }
    } else if (f.struct_index >= 0) {
      auto nested = static_cast<std::size_t>(f.struct_index);
      if (!collect_slots(nested, state, r_error)) return false;
      // Repeats the nested slots per element: a 16-byte struct with a pointer at 8, as an array of
      // 2 at offset 32, gives slots at 40 and 56. The recursive call above must have filled
      // slots_[nested] by now.
      for (std::size_t i = 0; i < f.array_len; ++i) {
        for (const SdnaPointerSlot& s : slots_[nested])
          slots.push_back({f.offset + i * f.elem_size + s.offset, s.pointer_array});
      }
    }
  }
  slots_[index] = std::move(slots);
  state[index] = 2;
  return true;
}

int Sdna::struct_index(std::string_view name) const {
  auto it = struct_by_name_.find(std::string(name));
  return it == struct_by_name_.end() ? -1 : it->second;
}

std::optional<std::size_t> Sdna::struct_size(std::string_view name) const {
  int s = struct_index(name);
  if (s < 0) return std::nullopt;
  return structs_[static_cast<std::size_t>(s)].size;
}

// Resolves one path part per round: "r.xsch" finds r, adds its offset, then looks for xsch in r's
// struct. Array indices are not understood; a path through an array of structs lands in its first
// element.
std::optional<SdnaField> Sdna::field(std::string_view struct_name, std::string_view path) const {
  int s = struct_index(struct_name);
  std::size_t base_offset = 0;
  while (s >= 0) {
    std::size_t dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    const SdnaField* hit = nullptr;
    for (const SdnaField& f : structs_[static_cast<std::size_t>(s)].fields) {
      if (f.base == part) {
        hit = &f;
        break;
      }
    }
    if (hit == nullptr) return std::nullopt;
    if (dot == std::string_view::npos) {
      // A copy, so that moving the offset to the outer struct leaves the stored layout alone.
      SdnaField out = *hit;
      out.offset += base_offset;
      return out;
    }
    base_offset += hit->offset;
    s = hit->struct_index;  // -1 for pointers and basic types: no path through them
    path.remove_prefix(dot + 1);
  }
  return std::nullopt;
}

std::optional<std::size_t> Sdna::field_offset(std::string_view struct_name, std::string_view path) const {
  auto f = field(struct_name, path);
  if (!f) return std::nullopt;
  return f->offset;
}

std::string Sdna::field_declaration(std::string_view struct_name, std::string_view path) const {
  auto f = field(struct_name, path);
  return f ? f->declaration() : std::string();
}

}  // namespace blend
