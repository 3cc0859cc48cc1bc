// Small helpers over the standard containers the module keeps its data in.
//
// Conventions shared by every helper here:
// - counts and indices are int, passed as const int& where the callers hold
//   them in variables; the container comes after the values, outputs last;
// - a vector sized for a known count first reserves 1.2 times that count
//   (computed once in double, truncated), so that the few appends that
//   usually follow do not reallocate; a capacity is only ever raised;
// - removal from an unordered list moves the last element into the hole;
// - the map wrappers return true when the key was new.
// The helpers are generic over the element type; the record types of the
// host data code are instantiated there, not here.
//
// Core library: uses nothing of BlenderLib or the tools.
#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/plat_console.h"

// ---- Sizing -----------------------------------------------------------------

// The capacity a vector gets when it is sized for n elements.
inline int container_reserve_count(const int& n) {
  return static_cast<int>(static_cast<double>(n) * 1.2);
}

// Resizes v to n elements (new ones value-initialised), reserving 1.2 n
// first when the capacity is short of it.
template <class T>
void resize_reserve(const int& n, std::vector<T>& v) {
  assert(n >= 0 && "resize_reserve: negative count; check the caller's size arithmetic");
  const int m = container_reserve_count(n);
  if (v.capacity() < static_cast<std::size_t>(m)) v.reserve(static_cast<std::size_t>(m));
  v.resize(static_cast<std::size_t>(n));
}

// A table of rows by cols (existing cells keep their values).
template <class T>
void resize_reserve_table(const int& rows, const int& cols, std::vector<std::vector<T>>& table) {
  resize_reserve(rows, table);
  for (std::vector<T>& row : table) row.resize(static_cast<std::size_t>(cols));
}

// Resizes table to n rows with copies of proto; existing rows keep their
// content. An empty proto that has capacity instead gives empty new rows
// that each have proto's capacity reserved (a vector copy only gets the
// capacity of its size, hence the detour through a full proto); proto is
// left empty with its capacity.
template <class T>
void resize_rows_with_prototype(const int& n, std::vector<T>& proto, std::vector<std::vector<T>>& table) {
  if (proto.empty() && proto.capacity() > 0) {
    const std::size_t old = table.size();
    proto.resize(proto.capacity());
    table.resize(static_cast<std::size_t>(n), proto);
    proto.clear();
    for (std::size_t i = old; i < table.size(); ++i) table[i].clear();
    return;
  }
  table.resize(static_cast<std::size_t>(n), proto);
}

template <class T>
void clear_resize(const int& n, std::vector<T>& v) {
  v.clear();
  resize_reserve(n, v);
}

template <class T>
void clear_resize_rows_with_prototype(const int& n, std::vector<T>& proto, std::vector<std::vector<T>>& table) {
  table.clear();
  resize_rows_with_prototype(n, proto, table);
}

// Empties v and makes room for 1.2 n elements.
template <class T>
void clear_reserve(const int& n, std::vector<T>& v) {
  if (!v.empty()) v.clear();
  const int m = container_reserve_count(n);
  if (m > 0) v.reserve(static_cast<std::size_t>(m));
}

template <class T>
void push_empty_row(std::vector<std::vector<T>>& rows) {
  rows.emplace_back();
}

template <class T>
void push_empty_inner_deque(std::deque<std::deque<T>>& runs) {
  runs.emplace_back();
}

// ---- Search -----------------------------------------------------------------

inline int count_nested_ints(const std::vector<std::vector<int>>& rows) {
  std::size_t total = 0;
  for (const std::vector<int>& row : rows) total += row.size();
  return static_cast<int>(total);
}

inline bool int_equals(const int& a, const int& b) { return a == b; }

// Records of two fields (first, second), equal when both fields are.
template <class P>
bool pair_equals(const P& a, const P& b) {
  return a.first == b.first && a.second == b.second;
}

template <class T>
bool vector_contains(const T& value, const std::vector<T>& v) {
  for (const T& e : v) {
    if (e == value) return true;
  }
  return false;
}

template <class A, class B>
bool vector_contains(const std::pair<A, B>& value, const std::vector<std::pair<A, B>>& v) {
  for (const std::pair<A, B>& e : v) {
    if (pair_equals(e, value)) return true;
  }
  return false;
}

inline bool vector_contains_eq(const int& value, const std::vector<int>& v) {
  for (const int& e : v) {
    if (int_equals(e, value)) return true;
  }
  return false;
}

// NUL-terminated texts equal byte for byte.
inline bool cstr_equal(const char* a, const char* b) {
  while (*a == *b) {
    if (*a == '\0') return true;
    ++a;
    ++b;
  }
  return false;
}

// ---- Hash-map wrappers ------------------------------------------------------
// Generic over the map type so that the maps of the host data code, with
// whatever hashers they use, go through the same wrappers.

// int -> int: inserts (key, value) when the key is new; an old value stays.
template <class Map>
bool insert_int_pair_if_absent(int key, int value, Map& map) {
  return map.try_emplace(key, value).second;
}

// int -> hash map: a new key gets an empty inner map.
template <class Map>
bool insert_key_with_empty_map_if_absent(const int& key, Map& map) {
  return map.try_emplace(key).second;
}

// int -> int vector: a new key gets a copy of value, or, when value is empty
// but has capacity, an empty vector with that capacity reserved. r_it gets
// the new or the existing element.
template <class Map>
bool insert_key_with_vector_or_find(const int& key, const typename Map::mapped_type& value, Map& map,
                                    typename Map::iterator& r_it) {
  r_it = map.find(key);
  if (r_it != map.end()) return false;
  if (value.empty() && value.capacity() > 0) {
    r_it = map.try_emplace(key).first;
    r_it->second.reserve(value.capacity());
  } else {
    r_it = map.try_emplace(key, value).first;
  }
  return true;
}

// int -> int: a new key gets 0; r_it gets the new or the existing element.
template <class Map>
bool insert_key_zero_or_find(const int& key, Map& map, typename Map::iterator& r_it) {
  auto [it, inserted] = map.try_emplace(key, 0);
  r_it = it;
  return inserted;
}

// pointer -> pointer.
template <class Map>
bool insert_pointer_pair_if_absent(const typename Map::key_type& key, const typename Map::mapped_type& value,
                                   Map& map) {
  return map.try_emplace(key, value).second;
}

// 64-bit key -> vector: a new key gets an empty vector.
template <class Map>
bool insert_key_with_empty_vector_if_absent(const typename Map::key_type& key, Map& map) {
  return map.try_emplace(key).second;
}

// pointer -> vector: a new key gets an empty vector; r_it gets the new or the
// existing element.
template <class Map>
bool insert_key_with_empty_vector_or_find(const typename Map::key_type& key, Map& map,
                                          typename Map::iterator& r_it) {
  auto [it, inserted] = map.try_emplace(key);
  r_it = it;
  return inserted;
}

// text -> pointer.
template <class Map>
bool insert_string_pointer_pair_if_absent(std::string key, const typename Map::mapped_type& value, Map& map) {
  return map.try_emplace(std::move(key), value).second;
}

// r_it gets the element of key, or the end.
template <class Map>
bool find_int_key(const int& key, Map& map, typename Map::iterator& r_it) {
  r_it = map.find(key);
  return r_it != map.end();
}

template <class Map>
bool contains_key(const typename Map::key_type& key, const Map& map) {
  return map.find(key) != map.end();
}

template <class Map>
bool map_erase_if_present(const typename Map::key_type& key, Map& map) {
  return map.erase(key) > 0;
}

// ---- Removal ----------------------------------------------------------------

// Four-float records x, y, z, w (points, directions and colours): the w of a
// slot belongs to the slot, so removal moves only x, y and z into a hole.
template <class T>
concept container_xyzw_record =
    std::same_as<decltype(T::x), float> && std::same_as<decltype(T::y), float> &&
    std::same_as<decltype(T::z), float> && std::same_as<decltype(T::w), float> && sizeof(T) == 4 * sizeof(float);

// Whether erase_unordered keeps the hole's w; specialise to override.
template <class T>
struct erase_unordered_keeps_hole_w : std::bool_constant<container_xyzw_record<T>> {};

// Removes element i: the last element moves into the hole, then the size
// drops by one. An empty vector is left alone; an index outside a
// non-empty vector is reported and nothing is removed.
template <class T>
void erase_unordered(const int& i, std::vector<T>& v) {
  if (v.empty()) return;
  const int size = static_cast<int>(v.size());
  if (i < 0 || i >= size) {
    plat_printf("★★★erase_unordered: index %d outside a vector of %d, nothing erased\n", i, size);
    return;
  }
  if (i < size - 1) {
    T& hole = v[static_cast<std::size_t>(i)];
    T& last = v.back();
    if constexpr (erase_unordered_keeps_hole_w<T>::value) {
      hole.x = last.x;
      hole.y = last.y;
      hole.z = last.z;
    } else {
      hole = std::move(last);
    }
  }
  v.pop_back();
}

// Removes the first element equal to value as erase_unordered does; stores
// its index through r_index when given. 1 when found, else 0 and nothing
// changes.
template <class T>
int vector_swap_remove(const T& value, std::vector<T>& v, int* r_index) {
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!(v[i] == value)) continue;
    if (r_index != nullptr) *r_index = static_cast<int>(i);
    if (i + 1 < v.size()) v[i] = std::move(v.back());
    v.pop_back();
    return 1;
  }
  return 0;
}

// ---- Copy and append --------------------------------------------------------

inline bool vector_push_unique_int(int value, std::vector<int>& v) {
  if (vector_contains(value, v)) return false;
  v.push_back(value);
  return true;
}

template <class T>
void vector_push(const T& value, std::vector<T>& v) {
  v.push_back(value);
}

// Appends a, then b, at the end of out. When out is a or b itself, out is
// replaced by a followed by b.
inline void concat_int_vectors(const std::vector<int>& a, const std::vector<int>& b, std::vector<int>& out) {
  if (&out == &a || &out == &b) {
    std::vector<int> joined;
    joined.reserve(a.size() + b.size());
    joined.insert(joined.end(), a.begin(), a.end());
    joined.insert(joined.end(), b.begin(), b.end());
    out = std::move(joined);
    return;
  }
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
}

inline void append_ints_to_deque(const std::vector<int>& v, std::deque<int>& d) {
  d.insert(d.end(), v.begin(), v.end());
}

// out := v[from] onwards. A start outside 0..size(v) is reported and gives
// an empty out.
inline void copy_tail_from_index(const int& from, const std::vector<int>& v, std::vector<int>& out) {
  assert(&v != &out && "copy_tail_from_index: out must be another vector than v");
  const int size = static_cast<int>(v.size());
  if (from < 0 || from > size) {
    plat_printf("★★★copy_tail_from_index: start %d outside a vector of %d, out emptied\n", from, size);
    out.clear();
    return;
  }
  resize_reserve(size - from, out);
  for (int k = from; k < size; ++k) out[static_cast<std::size_t>(k - from)] = v[static_cast<std::size_t>(k)];
}

// out := v[from] to v[to] inclusive; to = from - 1 gives an empty out. A
// range outside the vector is reported and gives an empty out.
inline void copy_index_range(const int& from, const int& to, const std::vector<int>& v, std::vector<int>& out) {
  assert(&v != &out && "copy_index_range: out must be another vector than v");
  const int size = static_cast<int>(v.size());
  if (from < 0 || to >= size || to < from - 1) {
    plat_printf("★★★copy_index_range: range %d..%d outside a vector of %d, out emptied\n", from, to, size);
    out.clear();
    return;
  }
  resize_reserve(to - from + 1, out);
  for (int k = from; k <= to; ++k) out[static_cast<std::size_t>(k - from)] = v[static_cast<std::size_t>(k)];
}
