// Blender 2.80's Curve record with its Nurb splines and their BPoint
// control points, 64-bit layout.
//
// Only the fields the module uses are declared; the rest of each record is
// padding named after its offset, so that every field sits where Blender
// puts it and every record and array element has Blender's size.
#pragma once

#include <cstddef>

#include "BlenderLib/blender/dna/dna_id.h"
#include "BlenderLib/blender/dna/dna_list.h"

struct Key;

struct BPoint {
  float vec[4];  // x, y, z in object space, then the weight
  char pad_16[8];
  short f1;  // SELECT
  char pad_26[10];
};
static_assert(offsetof(BPoint, vec) == 0);
static_assert(offsetof(BPoint, f1) == 24);
static_assert(sizeof(BPoint) == 36);

struct Nurb {
  Nurb* next;
  Nurb* prev;
  short type;  // CU_BEZIER, ...
  char pad_18[6];
  int pntsu;  // points along u
  int pntsv;  // points along v
  char pad_32[32];
  BPoint* bp;  // pntsu * pntsv points
  char pad_72[16];
};
static_assert(offsetof(Nurb, next) == 0);
static_assert(offsetof(Nurb, prev) == 8);
static_assert(offsetof(Nurb, type) == 16);
static_assert(offsetof(Nurb, pntsu) == 24);
static_assert(offsetof(Nurb, pntsv) == 28);
static_assert(offsetof(Nurb, bp) == 64);
static_assert(sizeof(Nurb) == 88);

struct Curve {
  ID id;
  char pad_152[16];
  ListBase nurb;  // Nurb
  char pad_184[40];
  Key* key;
  char pad_232[344];
};
static_assert(offsetof(Curve, id) == 0);
static_assert(offsetof(Curve, nurb) == 168);
static_assert(offsetof(Curve, key) == 224);
static_assert(sizeof(Curve) == 576);
