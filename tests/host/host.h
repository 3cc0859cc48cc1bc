// The test host: lays out Blender 2.80 records in memory, byte by byte, at
// the offsets of its own table (host_layout.h), the way Blender would hand
// them to the module. It never includes the module's record headers.
//
// Every record lives until its Host is destroyed. Records start zeroed (as
// Blender's calloc'ed records do) unless a fill byte is given, which lets a
// test check that bytes outside the written fields stay untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/host/host_layout.h"

namespace th {

// One host record: an address and a size, with typed access at offsets.
struct Rec {
  std::byte* p = nullptr;
  std::size_t size = 0;

  explicit operator bool() const { return p != nullptr; }
  void* addr() const { return p; }
  template <typename T>
  T* as() const {
    return reinterpret_cast<T*>(p);
  }

  template <typename T>
  void set(std::size_t offset, const T& value) const {
    check(offset, sizeof(T));
    std::memcpy(p + offset, &value, sizeof(T));
  }
  template <typename T>
  T get(std::size_t offset) const {
    check(offset, sizeof(T));
    T value;
    std::memcpy(&value, p + offset, sizeof(T));
    return value;
  }
  void set_ptr(std::size_t offset, const void* target) const { set<const void*>(offset, target); }
  void set_ptr(std::size_t offset, const Rec& target) const { set_ptr(offset, target.p); }
  void* get_ptr(std::size_t offset) const { return get<void*>(offset); }
  // Writes text and its terminator into a char[capacity] field.
  void set_text(std::size_t offset, std::size_t capacity, const std::string& text) const;
  std::string get_text(std::size_t offset, std::size_t capacity) const;
  // True when every byte of [offset, offset + count) holds value.
  bool bytes_are(std::size_t offset, std::size_t count, std::byte value) const;

 private:
  void check(std::size_t offset, std::size_t width) const;
};

class Host {
 public:
  Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // A zeroed (or filled) record of the given size, 16-byte aligned.
  Rec alloc(std::size_t size, std::byte fill = std::byte{0});

  // An ID data-block of the given record size: the name is the two-letter
  // code followed by the name ("OB" + "Cube").
  Rec make_id(std::size_t size, const std::string& code, const std::string& name);

  // Appends elem to the ListBase at list_offset of owner (next/prev linked).
  static void list_append(const Rec& owner, std::size_t list_offset, const Rec& elem);

 private:
  struct Block {
    std::unique_ptr<std::byte[]> storage;
  };
  std::vector<Block> blocks_;
};

}  // namespace th
