// Byte snapshots of several host records, to check after a call that no
// byte changed outside the fields the call may write (of a record as a
// whole, or of every element of an array).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/host/host.h"

namespace th {

class RecordWatch {
 public:
  // rec (nothing for an empty Rec), with the fields that may change; for an
  // array of elem_size-byte elements the fields are those of each element.
  void add(const Rec& rec, std::string what, std::vector<Field> writable = {}, std::size_t elem_size = 0) {
    if (!rec) return;
    snaps_.push_back({rec, rec.snapshot(), std::move(writable), elem_size, std::move(what)});
  }
  // The first changed byte outside the writable fields, as "what byte i";
  // empty when there is none.
  std::string first_change() const {
    for (const Snap& s : snaps_) {
      const std::vector<std::byte> now = s.rec.snapshot();
      for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] == s.bytes[i]) continue;
        const std::size_t at = s.elem_size != 0 ? i % s.elem_size : i;
        bool writable = false;
        for (const Field& f : s.writable) writable = writable || (at >= f.offset && at < f.offset + f.width);
        if (!writable) return s.what + " byte " + std::to_string(i);
      }
    }
    return {};
  }

 private:
  struct Snap {
    Rec rec;
    std::vector<std::byte> bytes;
    std::vector<Field> writable;
    std::size_t elem_size;
    std::string what;
  };
  std::vector<Snap> snaps_;
};

}  // namespace th
