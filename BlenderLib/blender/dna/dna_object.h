// Blender 2.80's Object record, 64-bit layout.
//
// Only the fields the module uses are declared; the rest of the record is
// padding named after its offset, so that every field sits where Blender
// puts it and the record has Blender's size.
#pragma once

#include <cstddef>

#include "BlenderLib/blender/dna/dna_id.h"

struct Object {
  ID id;
  char pad_152[32];
  short type;  // OB_MESH, OB_CURVE, ...
  char pad_186[78];
  Object* parent;
  char pad_272[64];
  void* data;  // Mesh, Curve, ... by type
  char pad_344[168];
  int mode;
  char pad_516[28];
  float loc[3];
  char pad_556[12];
  float size[3];
  char pad_580[24];
  float rot[3];  // Euler angles, radians
  char pad_616[12];
  float quat[4];
  char pad_644[48];
  float obmat[4][4];  // object to world; row 3 holds the translation
  char pad_756[128];
  float imat[4][4];
  char pad_948[68];
  short flag;  // SELECT, ...
  char pad_1018[64];
  char restrictflag;  // OB_RESTRICT_VIEWPORT, OB_RESTRICT_SELECT, ...
  char pad_1083[1];
  short shapenr;  // active shape key, 1-based
  char pad_1086[330];
};
static_assert(offsetof(Object, id) == 0);
static_assert(offsetof(Object, type) == 184);
static_assert(offsetof(Object, parent) == 264);
static_assert(offsetof(Object, data) == 336);
static_assert(offsetof(Object, mode) == 512);
static_assert(offsetof(Object, loc) == 544);
static_assert(offsetof(Object, size) == 568);
static_assert(offsetof(Object, rot) == 604);
static_assert(offsetof(Object, quat) == 628);
static_assert(offsetof(Object, obmat) == 692);
static_assert(offsetof(Object, imat) == 884);
static_assert(offsetof(Object, flag) == 1016);
static_assert(offsetof(Object, restrictflag) == 1082);
static_assert(offsetof(Object, shapenr) == 1084);
static_assert(sizeof(Object) == 1416);
