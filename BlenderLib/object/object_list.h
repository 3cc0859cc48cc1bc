// The list of Object addresses that two exports hand back by value: three
// addresses {first element, one past the last, one past the end of the
// storage}, 24 bytes, returned through the caller's result slot on both
// 64-bit ABIs. The storage comes from the C runtime heap and is the
// caller's: the module never frees it.
#pragma once

#include <cstddef>
#include <vector>

struct Object;

struct ObjectList {
  Object** first;
  Object** last;
  Object** end;
};
static_assert(sizeof(ObjectList) == 24);
static_assert(offsetof(ObjectList, first) == 0);
static_assert(offsetof(ObjectList, last) == 8);
static_assert(offsetof(ObjectList, end) == 16);

// A list of objects copied into new storage of max(capacity, objects.size())
// elements. An empty list gets no storage: all three addresses NULL. Should
// the heap refuse, the list is empty as well.
ObjectList object_list_from(const std::vector<Object*>& objects, std::size_t capacity);
