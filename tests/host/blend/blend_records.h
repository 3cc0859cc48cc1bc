// A real .blend file opened for a test, with its records' fields located
// through the file's own layout (never the module's record headers): the
// helper the real-file tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/host/blend/test_blend_data.h"

namespace blend_test {

class RecordFields {
 protected:
  // Opens a file of the shared data (fails the test when it cannot be read).
  void open(const char* file) {
    std::string error;
    bf_ = blend::BlendFile::open(data_path(file), error);
    ASSERT_NE(bf_, nullptr) << error;
  }
  std::size_t off(const char* record, const char* field) const {
    auto o = bf_->layout().field_offset(record, field);
    EXPECT_TRUE(o) << record << "." << field;
    return o.value_or(0);
  }
  std::size_t size(const char* record) const { return bf_->layout().struct_size(record).value_or(0); }
  void* get(const void* rec, const char* record, const char* field) const {
    return blend::read_pointer(rec, off(record, field));
  }
  // Element index of an array field of T (0 for a plain field).
  template <typename T>
  T value(const void* rec, const char* record, const char* field, std::size_t index = 0) const {
    return blend::read_field<T>(static_cast<const std::byte*>(rec) + index * sizeof(T), off(record, field));
  }
  void set(void* rec, const char* record, const char* field, const void* pointer) const {
    std::memcpy(static_cast<std::byte*>(rec) + off(record, field), &pointer, sizeof pointer);
  }
  // A char[64] field: its text, or text written with zeros behind it.
  std::string name64(const void* rec, const char* record, const char* field) const {
    return blend::read_text(rec, off(record, field), 64);
  }
  void set_name64(void* rec, const char* record, const char* field, const std::string& text) const {
    char* name = static_cast<char*>(rec) + off(record, field);
    std::memset(name, 0, 64);
    std::memcpy(name, text.c_str(), text.size());
  }
  // The records of a ListBase field, in list order.
  std::vector<void*> list(const void* rec, const char* record, const char* field) const {
    std::vector<void*> out;
    for (void* p = get(rec, record, field); p != nullptr; p = blend::read_pointer(p, 0)) out.push_back(p);
    return out;
  }
  // Element i of an array of records.
  void* element(void* array, const char* record, int i) const {
    return static_cast<std::byte*>(array) + static_cast<std::size_t>(i) * size(record);
  }

  std::unique_ptr<blend::BlendFile> bf_;
};

}  // namespace blend_test
