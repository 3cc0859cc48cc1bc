/*
 * Copies a vector's Object addresses into one malloc block that outlives the vector, and describes
 * that block by three pointers.
 */
#include "BlenderLib/object/object_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

ObjectList object_list_from(const std::vector<Object*>& objects, std::size_t capacity) {
  ObjectList list{nullptr, nullptr, nullptr};
  if (objects.empty()) return list;
  capacity = std::max(capacity, objects.size());
  auto* storage = static_cast<Object**>(std::malloc(capacity * sizeof(Object*)));
  if (storage == nullptr) return list;
  std::memcpy(storage, objects.data(), objects.size() * sizeof(Object*));
  list.first = storage;
  list.last = storage + objects.size();
  // Three objects with capacity 8 give last = storage + 3 and end = storage + 8.
  list.end = storage + capacity;
  return list;
}
