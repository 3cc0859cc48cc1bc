// Blender 2.80's Scene, ViewLayer and Base records, 64-bit layout.
//
// Only the fields the module uses are declared; the rest of each record is
// padding named after its offset, so that every field sits where Blender
// puts it and every record has Blender's size.
#pragma once

#include <cstddef>

#include "BlenderLib/blender/dna/dna_id.h"
#include "BlenderLib/blender/dna/dna_list.h"

struct Object;

struct Scene {
  ID id;
  char pad_152[32];
  ListBase base;  // Base: the legacy base list of files from before 2.80
  char pad_200[5000];
  ListBase view_layers;  // ViewLayer
  char pad_5216[1176];
};
static_assert(offsetof(Scene, id) == 0);
static_assert(offsetof(Scene, base) == 184);
static_assert(offsetof(Scene, view_layers) == 5200);
static_assert(sizeof(Scene) == 6392);

struct ViewLayer {
  ViewLayer* next;
  ViewLayer* prev;
  char name[64];
  short flag;  // VIEW_LAYER_RENDER, ...
  char pad_82[6];
  ListBase object_bases;  // Base
  char pad_104[160];
};
static_assert(offsetof(ViewLayer, next) == 0);
static_assert(offsetof(ViewLayer, prev) == 8);
static_assert(offsetof(ViewLayer, name) == 16);
static_assert(offsetof(ViewLayer, flag) == 80);
static_assert(offsetof(ViewLayer, object_bases) == 88);
static_assert(sizeof(ViewLayer) == 264);

struct Base {
  Base* next;
  Base* prev;
  char pad_16[2];
  short flag;  // BASE_SELECTED, ...
  char pad_20[12];
  Object* object;
  char pad_40[24];
};
static_assert(offsetof(Base, next) == 0);
static_assert(offsetof(Base, prev) == 8);
static_assert(offsetof(Base, flag) == 18);
static_assert(offsetof(Base, object) == 32);
static_assert(sizeof(Base) == 64);
