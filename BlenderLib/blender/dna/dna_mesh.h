// Blender 2.80's Mesh record with its element arrays (MVert, MEdge, MPoly,
// MLoop, MLoopUV, MDeformVert, MDeformWeight) and the shape keys (Key,
// KeyBlock), 64-bit layout.
//
// Only the fields the module uses are declared; the rest of each record is
// padding named after its offset, so that every field sits where Blender
// puts it and every record and array element has Blender's size.
#pragma once

#include <cstddef>

#include "BlenderLib/blender/dna/dna_id.h"
#include "BlenderLib/blender/dna/dna_list.h"

// Legacy face and colour layers: the module only clears their pointers.
struct MFace;
struct MTFace;
struct TFace;
struct MCol;

struct MVert {
  float co[3];  // object space
  char pad_12[6];
  char flag;  // SELECT, ...
  char pad_19[1];
};
static_assert(offsetof(MVert, co) == 0);
static_assert(offsetof(MVert, flag) == 18);
static_assert(sizeof(MVert) == 20);

struct MEdge {
  int v1;
  int v2;
  char pad_8[2];
  short flag;  // SELECT, ...
};
static_assert(offsetof(MEdge, v1) == 0);
static_assert(offsetof(MEdge, v2) == 4);
static_assert(offsetof(MEdge, flag) == 10);
static_assert(sizeof(MEdge) == 12);

struct MPoly {
  int loopstart;  // first of the polygon's loops in Mesh.mloop
  int totloop;
  short mat_nr;
  char flag;  // ME_SMOOTH, ME_FACE_SEL
  char pad_11[1];
};
static_assert(offsetof(MPoly, loopstart) == 0);
static_assert(offsetof(MPoly, totloop) == 4);
static_assert(offsetof(MPoly, mat_nr) == 8);
static_assert(offsetof(MPoly, flag) == 10);
static_assert(sizeof(MPoly) == 12);

struct MLoop {
  int v;  // vertex index
  int e;  // edge index
};
static_assert(offsetof(MLoop, v) == 0);
static_assert(offsetof(MLoop, e) == 4);
static_assert(sizeof(MLoop) == 8);

struct MLoopUV {
  float uv[2];
  int flag;
};
static_assert(offsetof(MLoopUV, uv) == 0);
static_assert(offsetof(MLoopUV, flag) == 8);
static_assert(sizeof(MLoopUV) == 12);

struct MDeformWeight {
  int def_nr;  // deform group index
  float weight;
};
static_assert(offsetof(MDeformWeight, def_nr) == 0);
static_assert(offsetof(MDeformWeight, weight) == 4);
static_assert(sizeof(MDeformWeight) == 8);

struct MDeformVert {
  MDeformWeight* dw;  // totweight entries
  int totweight;
  char pad_12[4];
};
static_assert(offsetof(MDeformVert, dw) == 0);
static_assert(offsetof(MDeformVert, totweight) == 8);
static_assert(sizeof(MDeformVert) == 16);

struct KeyBlock {
  KeyBlock* next;
  KeyBlock* prev;
  char pad_16[16];
  int totelem;  // number of elements (vertices) in data
  char pad_36[4];
  void* data;  // three floats per vertex for a mesh key
  char pad_48[136];
};
static_assert(offsetof(KeyBlock, next) == 0);
static_assert(offsetof(KeyBlock, prev) == 8);
static_assert(offsetof(KeyBlock, totelem) == 32);
static_assert(offsetof(KeyBlock, data) == 40);
static_assert(sizeof(KeyBlock) == 184);

struct Key {
  ID id;
  char pad_152[8];
  KeyBlock* refkey;  // the basis
  char pad_168[32];
  int elemsize;  // bytes of one element of KeyBlock.data: 12 (three floats) for meshes and curves
  char pad_204[4];
  ListBase block;  // KeyBlock, the basis first
  char pad_224[32];
};
static_assert(offsetof(Key, id) == 0);
static_assert(offsetof(Key, refkey) == 160);
static_assert(offsetof(Key, elemsize) == 200);
static_assert(offsetof(Key, block) == 208);
static_assert(sizeof(Key) == 256);

struct Mesh {
  ID id;
  char pad_152[24];
  Key* key;
  char pad_184[16];
  MPoly* mpoly;
  MLoop* mloop;
  MLoopUV* mloopuv;
  char pad_224[8];
  MFace* mface;
  MTFace* mtface;
  TFace* tface;
  MVert* mvert;
  MEdge* medge;
  MDeformVert* dvert;
  MCol* mcol;
  Mesh* texcomesh;
  char pad_296[1048];
  int totvert;
  int totedge;
  int totface;
  int totselect;
  int totpoly;
  int totloop;
  char pad_1368[208];
};
static_assert(offsetof(Mesh, id) == 0);
static_assert(offsetof(Mesh, key) == 176);
static_assert(offsetof(Mesh, mpoly) == 200);
static_assert(offsetof(Mesh, mloop) == 208);
static_assert(offsetof(Mesh, mloopuv) == 216);
static_assert(offsetof(Mesh, mface) == 232);
static_assert(offsetof(Mesh, mtface) == 240);
static_assert(offsetof(Mesh, tface) == 248);
static_assert(offsetof(Mesh, mvert) == 256);
static_assert(offsetof(Mesh, medge) == 264);
static_assert(offsetof(Mesh, dvert) == 272);
static_assert(offsetof(Mesh, mcol) == 280);
static_assert(offsetof(Mesh, texcomesh) == 288);
static_assert(offsetof(Mesh, totvert) == 1344);
static_assert(offsetof(Mesh, totedge) == 1348);
static_assert(offsetof(Mesh, totface) == 1352);
static_assert(offsetof(Mesh, totselect) == 1356);
static_assert(offsetof(Mesh, totpoly) == 1360);
static_assert(offsetof(Mesh, totloop) == 1364);
static_assert(sizeof(Mesh) == 1576);
