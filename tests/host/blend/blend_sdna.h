// The structure description (SDNA) that every .blend file carries in its
// DNA1 block: type names and lengths, field names, and the field lists of
// all structs. Offsets are the running sum of field sizes (the format has no
// implicit padding); pointers are 8 bytes (only 64-bit files are read).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace blend {

constexpr std::size_t kPointerSize = 8;

struct SdnaField {
  std::string type;       // "float", "ListBase", "Object"
  std::string name;       // as stored: "obmat[4][4]", "*next", "**mat", "(*func)()"
  std::string base;       // the bare name: "obmat", "next", "mat", "func"
  int pointer_depth = 0;  // number of '*' (a function pointer counts as 1)
  bool function_pointer = false;
  std::size_t array_len = 1;  // product of the array dimensions
  std::size_t elem_size = 0;  // one array element: 8 for pointers, else the type length
  std::size_t offset = 0;     // from the start of the struct
  std::size_t size = 0;       // elem_size * array_len
  int type_index = -1;
  int struct_index = -1;  // the nested struct for a non-pointer struct field, else -1

  bool is_pointer() const { return pointer_depth > 0; }
  std::string declaration() const { return type + " " + name; }
};

struct SdnaStruct {
  std::string name;
  std::size_t size = 0;
  std::vector<SdnaField> fields;
};

// A pointer inside a struct, nested structs and arrays flattened.
struct SdnaPointerSlot {
  std::size_t offset = 0;
  bool pointer_array = false;  // a '**' field: its target is an array of pointers
};

class Sdna {
 public:
  // Parses the payload of a DNA1 block. Null with a message in r_error when
  // the description is damaged (bad tags, indices or lengths, a struct whose
  // fields do not add up to its length, a struct that contains itself).
  static std::shared_ptr<const Sdna> parse(std::span<const std::byte> dna1, std::string& r_error);

  std::size_t struct_count() const { return structs_.size(); }
  const SdnaStruct& struct_at(std::size_t index) const { return structs_[index]; }
  // -1 when the file has no struct of that name.
  int struct_index(std::string_view name) const;
  std::optional<std::size_t> struct_size(std::string_view name) const;

  // A field by bare name, or a dotted path through nested structs
  // ("id.name", "data.pointer"); the offset is from the start of the outer struct.
  std::optional<SdnaField> field(std::string_view struct_name, std::string_view path) const;
  std::optional<std::size_t> field_offset(std::string_view struct_name, std::string_view path) const;
  // "float obmat[4][4]", or empty when there is no such field.
  std::string field_declaration(std::string_view struct_name, std::string_view path) const;

  // Every pointer of the struct, in offset order.
  const std::vector<SdnaPointerSlot>& pointer_slots(std::size_t struct_index) const { return slots_[struct_index]; }

  std::size_t type_count() const { return type_names_.size(); }
  const std::string& type_name(std::size_t index) const { return type_names_[index]; }
  std::size_t type_length(std::size_t index) const { return type_lengths_[index]; }

  // The DNA1 payload as read; two files with equal payloads share every layout.
  std::span<const std::byte> raw() const { return raw_; }

 private:
  bool build(std::string& r_error);
  bool collect_slots(std::size_t index, std::vector<int>& state, std::string& r_error);

  std::vector<std::byte> raw_;
  std::vector<std::string> names_;
  std::vector<std::string> type_names_;
  std::vector<std::size_t> type_lengths_;
  std::vector<SdnaStruct> structs_;
  std::vector<std::vector<SdnaPointerSlot>> slots_;
  std::unordered_map<std::string, int> struct_by_name_;
};

}  // namespace blend
