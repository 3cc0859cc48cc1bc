// Blender 2.80's list head and list link, and its integer and float
// rectangles (64-bit layout).
//
// Every host list is a ListBase {first, last}; every list element begins
// with {next, prev}, which is what Link declares. Only the fields the module
// uses are declared.
#pragma once

#include <cstddef>

struct ListBase {
  void* first;
  void* last;
};
static_assert(offsetof(ListBase, first) == 0);
static_assert(offsetof(ListBase, last) == 8);
static_assert(sizeof(ListBase) == 16);

struct Link {
  Link* next;
  Link* prev;
};
static_assert(offsetof(Link, next) == 0);
static_assert(offsetof(Link, prev) == 8);
static_assert(sizeof(Link) == 16);

struct rcti {
  int xmin;
  int xmax;
  int ymin;
  int ymax;
};
static_assert(offsetof(rcti, xmin) == 0);
static_assert(offsetof(rcti, xmax) == 4);
static_assert(offsetof(rcti, ymin) == 8);
static_assert(offsetof(rcti, ymax) == 12);
static_assert(sizeof(rcti) == 16);

struct rctf {
  float xmin;
  float xmax;
  float ymin;
  float ymax;
};
static_assert(offsetof(rctf, xmin) == 0);
static_assert(offsetof(rctf, xmax) == 4);
static_assert(offsetof(rctf, ymin) == 8);
static_assert(offsetof(rctf, ymax) == 12);
static_assert(sizeof(rctf) == 16);
