// 卍Bool2: a named set of flags over a sparse range of int indices (the
// selected vertices of a mesh, the vertices a walk has visited, the flags of
// curve nodes).
//
// Built once from a list of indices, it answers by a pointer to a read-only
// byte (1 present, 0 absent). The indices are grouped into segments in
// increasing order: a segment holds one byte for every index from its
// lowest to its highest index, both present; a run of 20 or more missing
// indices ends a segment, so a gap costs at most 19 bytes. The name is only
// printed in the diagnostics.
//
// Core library: uses nothing of BlenderLib or the tools.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

struct 卍Bool2 {
  char* name = nullptr;                  // heap copy owned by the array; NULL when unnamed
  std::vector<std::uint8_t*> maps;       // one heap block per segment, a byte per index
  std::vector<int> sizes;                // bytes in use per segment: highest - lowest + 1
  std::vector<int> capacities;           // bytes allocated per segment; 0: the map is not owned
  std::vector<std::vector<int>> ranges;  // per segment [lowest index, highest index]
  int isize = 0;                         // the index count the array was sized for
  int size一 = -1;                       // isize - 1, the last valid index; -1 before any count
  int min = -1;                          // smallest index in the set; -1 until built
  int max = -1;                          // largest index in the set; -1 until built
  int ready = 0;                         // 1 after a build

  卍Bool2() = default;
  explicit 卍Bool2(const char* array_name);
  // A copy is deep and named after its source with "copy" appended; an
  // assigned array becomes such a copy of its source.
  卍Bool2(const 卍Bool2& source);
  卍Bool2& operator=(const 卍Bool2& source);
  // A move takes everything over and leaves the source unbuilt and unnamed.
  卍Bool2(卍Bool2&& source) noexcept;
  卍Bool2& operator=(卍Bool2&& source) noexcept;
  ~卍Bool2();
};

// The row every new range starts from until a build fills it: (-1).
extern std::vector<int> minus_one_row;
// The zero byte handed out for every index outside the set.
extern const std::uint8_t bool2_false_byte;

// Replaces the content of a with the set of indices (any order, duplicates
// allowed). count > 0 sets isize to count and size一 to count - 1; otherwise
// both keep their values. An empty list leaves a exactly as it was. Byte
// maps large enough are reused.
void bool2_build_from_vector(卍Bool2& a, const std::vector<int>& indices, const int& count);
void bool2_build_from_deque(卍Bool2& a, const std::deque<int>& indices, const int& count);

// The flag of index i: a pointer to 1 or 0, valid until the next build or
// the array's end; callers only read through it. An unbuilt array and a
// bad index are reported on the console; a bad index reads as 0.
const std::uint8_t* bool2_at(const 卍Bool2& a, const int& i);

// r_copy := a deep copy of source named source's name + "copy"; what r_copy
// held before is freed. Each copied map is exactly as large as its segment.
void bool2_copy(const 卍Bool2& source, 卍Bool2& r_copy);
// Frees the owned maps and the name, empties the four vectors, ready := 0.
// The array stays usable (unbuilt, unnamed); destroying it again is harmless.
void bool2_destroy(卍Bool2& a);
