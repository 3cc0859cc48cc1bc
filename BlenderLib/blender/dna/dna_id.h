// Blender 2.80's data-block head ID, the Library record and ID properties
// (IDProperty with its data part IDPropertyData), 64-bit layout.
//
// Only the fields the module uses are declared; the rest of each record is
// padding named after its offset, so that every field sits where Blender
// puts it and every record has Blender's size.
#pragma once

#include <cstddef>

#include "BlenderLib/blender/dna/dna_constants.h"
#include "BlenderLib/blender/dna/dna_list.h"

struct IDProperty;
struct Library;

// Head of every data-block; data-blocks of one type are linked through
// next and prev in their Main list.
struct ID {
  void* next;
  void* prev;
  char pad_16[8];
  Library* lib;
  char name[MAX_ID_NAME];  // two-letter type code, then the name
  short flag;
  int tag;
  int us;
  char pad_108[12];
  IDProperty* properties;
  char pad_128[24];
};
static_assert(offsetof(ID, next) == 0);
static_assert(offsetof(ID, prev) == 8);
static_assert(offsetof(ID, lib) == 24);
static_assert(offsetof(ID, name) == 32);
static_assert(offsetof(ID, flag) == 98);
static_assert(offsetof(ID, tag) == 100);
static_assert(offsetof(ID, us) == 104);
static_assert(offsetof(ID, properties) == 120);
static_assert(sizeof(ID) == 152);

struct Library {
  ID id;
  char pad_152[1032];
  char filepath[1024];
  char pad_2208[24];
};
static_assert(offsetof(Library, id) == 0);
static_assert(offsetof(Library, filepath) == 1184);
static_assert(sizeof(Library) == 2232);

// The value part of an IDProperty: a pointer (strings, arrays), a list of
// children (groups) or an int.
struct IDPropertyData {
  void* pointer;
  ListBase group;
  int val;
  char pad_28[4];
};
static_assert(offsetof(IDPropertyData, pointer) == 0);
static_assert(offsetof(IDPropertyData, group) == 8);
static_assert(offsetof(IDPropertyData, val) == 24);
static_assert(sizeof(IDPropertyData) == 32);

struct IDProperty {
  IDProperty* next;
  IDProperty* prev;
  char type;  // IDP_STRING, IDP_INT, IDP_GROUP, ...
  char subtype;
  short flag;
  char name[MAX_IDPROP_NAME];
  char pad_84[4];
  IDPropertyData data;
  int len;
  int totallen;
};
static_assert(offsetof(IDProperty, next) == 0);
static_assert(offsetof(IDProperty, prev) == 8);
static_assert(offsetof(IDProperty, type) == 16);
static_assert(offsetof(IDProperty, subtype) == 17);
static_assert(offsetof(IDProperty, flag) == 18);
static_assert(offsetof(IDProperty, name) == 20);
static_assert(offsetof(IDProperty, data) == 88);
static_assert(offsetof(IDProperty, data.pointer) == 88);
static_assert(offsetof(IDProperty, data.group) == 96);
static_assert(offsetof(IDProperty, data.val) == 112);
static_assert(offsetof(IDProperty, len) == 120);
static_assert(offsetof(IDProperty, totallen) == 124);
static_assert(sizeof(IDProperty) == 128);
