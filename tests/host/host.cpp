#include "tests/host/host.h"

#include <cstdlib>
#include <stdexcept>

namespace th {

void Rec::check(std::size_t offset, std::size_t width) const {
  if (p == nullptr || offset + width > size) {
    throw std::out_of_range("test host: field outside its record");
  }
}

void Rec::set_text(std::size_t offset, std::size_t capacity, const std::string& text) const {
  if (text.size() + 1 > capacity) throw std::length_error("test host: text longer than its field");
  check(offset, capacity);
  std::memcpy(p + offset, text.c_str(), text.size() + 1);
}

std::string Rec::get_text(std::size_t offset, std::size_t capacity) const {
  check(offset, capacity);
  const char* s = reinterpret_cast<const char*>(p + offset);
  return std::string(s, strnlen(s, capacity));
}

bool Rec::bytes_are(std::size_t offset, std::size_t count, std::byte value) const {
  check(offset, count);
  for (std::size_t i = 0; i < count; ++i) {
    if (p[offset + i] != value) return false;
  }
  return true;
}

Rec Host::alloc(std::size_t size, std::byte fill) {
  // Over-allocate so that the record can start on a 16-byte boundary.
  Block block{std::make_unique<std::byte[]>(size + 16)};
  auto base = reinterpret_cast<std::uintptr_t>(block.storage.get());
  auto* start = reinterpret_cast<std::byte*>((base + 15) & ~static_cast<std::uintptr_t>(15));
  std::memset(start, static_cast<int>(fill), size);
  blocks_.push_back(std::move(block));
  return Rec{start, size};
}

Rec Host::make_id(std::size_t size, const std::string& code, const std::string& name) {
  Rec id = alloc(size);
  id.set_text(layout::kID_name, layout::kID_name_size, code + name);
  return id;
}

void Host::list_append(const Rec& owner, std::size_t list_offset, const Rec& elem) {
  void* last = owner.get_ptr(list_offset + layout::kListBase_last);
  elem.set_ptr(layout::kLink_next, nullptr);
  elem.set_ptr(layout::kLink_prev, last);
  if (last != nullptr) {
    std::memcpy(static_cast<std::byte*>(last) + layout::kLink_next, &elem.p, sizeof(void*));
  } else {
    owner.set_ptr(list_offset + layout::kListBase_first, elem);
  }
  owner.set_ptr(list_offset + layout::kListBase_last, elem);
}

}  // namespace th
