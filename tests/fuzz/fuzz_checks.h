// What the fuzz harness checks after every call and at the end of an input:
// the caller's arrays (guard cells before and after them), the vertex
// positions (no non-finite value, no vertex moved that the edit may not
// move), the mesh arrays' guards, and the bytes of every host record outside
// the fields the module may write.
//
// The moved-vertex rule. The path tools move the vertices of the selected
// paths (every path vertex is a selected vertex) and, after a start that
// collected the rows beside the paths (source 0), the vertices of those
// rows. A row is walked one edge step from the row before it, starting at
// the path, and no block holds more rows than a path has vertices; so a row
// vertex lies within S edge steps of a selected vertex, S the number of
// selected vertices. The harness allows:
//   - selected vertices, always (paths, the weld's pairs);
//   - vertices within S steps of a selected one over the mesh's edges and
//     polygon sides, once a start with source 0 ran in the input;
//   - every vertex through the position writes (Lf3_oCo, Lf3_oCoSafe), whose
//     result the harness computes itself and checks exactly.
// Any other vertex, in MVert.co or in any shape key block, must keep its
// bytes; so must key entries past the mesh's vertex count.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_file.h"

namespace fuzz {

// Reports a broken property with the calls made so far, then aborts (the
// fuzzer takes it as a crash and keeps the input).
[[noreturn]] void fail(const char* what, const std::string& detail = {});

// The calls of the current input, for the report.
void trace_call(const std::string& call);
void trace_clear();
// Prints the calls of the current input (TARNIX_FUZZ_TRACE=1).
void trace_print();

// A caller array of n entries of T with guard cells on both sides, every
// byte kGuardFill until the module writes.
inline constexpr unsigned char kGuardFill = 0xA5;
inline constexpr std::size_t kGuardEntries = 4;

template <class T>
class GuardedArray {
 public:
  explicit GuardedArray(std::size_t n) : n_(n), bytes_((n + 2 * kGuardEntries) * sizeof(T) + alignof(T)) {
    std::memset(bytes_.data(), kGuardFill, bytes_.size());
  }
  T* data() { return reinterpret_cast<T*>(base() + kGuardEntries * sizeof(T)); }
  std::size_t size() const { return n_; }
  // Fails when a byte before the first entry or after the last one changed.
  void check(const char* what) const {
    const unsigned char* b = base();
    const std::size_t guard = kGuardEntries * sizeof(T);
    const std::size_t tail = guard + n_ * sizeof(T);
    for (std::size_t i = 0; i < guard; ++i) {
      if (b[i] != kGuardFill) fail("guard cell before a caller array written", what);
      if (b[tail + i] != kGuardFill) fail("guard cell after a caller array written", what);
    }
  }

 private:
  unsigned char* base() {
    auto p = reinterpret_cast<std::uintptr_t>(bytes_.data());
    return bytes_.data() + (alignof(T) - p % alignof(T)) % alignof(T);
  }
  const unsigned char* base() const { return const_cast<GuardedArray*>(this)->base(); }

  std::size_t n_;
  std::vector<unsigned char> bytes_;
};

// The positions of the mesh: MVert.co and every shape key block's data.
class PositionWatch {
 public:
  explicit PositionWatch(const FuzzFile& f);

  // After a call: every position finite, moved only where allowed.
  void check(const char* call) const;
  // Takes the current positions as the new reference.
  void rebase();
  // Rows beside the paths may be written from now on.
  void allow_rows() { rows_allowed_ = true; }

  // The position a write by the position rule (Lf3_oCoSafe with n) leaves
  // in every array, from the current ones: applied to a copy and compared
  // after the call.
  struct Expected {
    std::vector<std::vector<float>> arrays;
  };
  Expected expect_write(const th::Rec& ob, const float* co, int n) const;
  void check_expected(const Expected& e, const char* call) const;
  // The positions mv_Lf3 must read (object space), by the position rule.
  std::vector<float> expected_read(const th::Rec& ob) const;

  // The handle tool's step. It writes vertices only through the curve
  // drag's write-back (planeMode -1), and only the neighbouring path's:
  // selected vertices, never the rows beside the paths. snapshot() before
  // the step, check_step after it with whether the step may write.
  using Snapshot = std::vector<std::vector<float>>;
  Snapshot snapshot() const;
  void check_step(const Snapshot& before, bool may_write, const char* call) const;

 private:
  struct Array {
    th::Rec rec;
    std::size_t stride = 0;
    int count = 0;
    int key_block = -1;  // -1: MVert
  };
  std::vector<float> read(const Array& a) const;
  // The array index of the active key block of ob, or -1 (MVert.co).
  int active_key(const th::Rec& ob) const;

  const FuzzFile& f_;
  std::vector<Array> arrays_;
  std::vector<std::vector<float>> base_;
  std::vector<char> selected_;
  std::vector<char> near_;
  bool rows_allowed_ = false;
};

// Byte snapshots of the host records, compared at the end of the input.
class RecordWatch {
 public:
  explicit RecordWatch(const FuzzFile& f);
  // The ID property tree was edited on purpose: its records are not compared.
  void properties_edited() { properties_edited_ = true; }
  // An export of the standalone operations set an object's transform
  // (obmat, loc, size, rot): those fields of the objects may differ.
  void transforms_written() { transforms_written_ = true; }
  void check() const;

 private:
  struct Snap {
    th::Rec rec;
    std::vector<std::byte> bytes;
    std::vector<th::Field> writable;  // per record, or per element when elem_size is set
    std::size_t elem_size = 0;
    bool property = false;
    std::string what;
    bool transform = false;  // an Object: its transform fields once transforms_written
  };
  void add(const th::Rec& rec, std::string what, std::vector<th::Field> writable = {}, std::size_t elem = 0,
           bool property = false);
  void add_property_tree(const th::Rec& prop);

  std::vector<Snap> snaps_;
  bool properties_edited_ = false;
  bool transforms_written_ = false;
};

}  // namespace fuzz
