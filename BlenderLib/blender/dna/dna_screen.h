// Blender 2.80's screen records: bScreen, ScrArea, ARegion with its View2D,
// the 3D view's RegionView3D and the node editor's SpaceNode, 64-bit layout.
//
// Only the fields the module uses are declared; the rest of each record is
// padding named after its offset, so that every field sits where Blender
// puts it and every record has Blender's size.
#pragma once

#include <cstddef>

#include "BlenderLib/blender/dna/dna_id.h"
#include "BlenderLib/blender/dna/dna_list.h"

struct bNodeTree;

struct bScreen {
  ID id;
  char pad_152[32];
  ListBase areabase;  // ScrArea
  char pad_200[80];
};
static_assert(offsetof(bScreen, id) == 0);
static_assert(offsetof(bScreen, areabase) == 184);
static_assert(sizeof(bScreen) == 280);

struct ScrArea {
  ScrArea* next;
  ScrArea* prev;
  char pad_16[56];
  char spacetype;  // SPACE_VIEW3D, SPACE_NODE, ...
  char pad_73[8];
  char do_refresh;
  char pad_82[22];
  ListBase spacedata;   // SpaceLink records, the active space first
  ListBase regionbase;  // ARegion
  char pad_136[48];
};
static_assert(offsetof(ScrArea, next) == 0);
static_assert(offsetof(ScrArea, prev) == 8);
static_assert(offsetof(ScrArea, spacetype) == 72);
static_assert(offsetof(ScrArea, do_refresh) == 81);
static_assert(offsetof(ScrArea, spacedata) == 104);
static_assert(offsetof(ScrArea, regionbase) == 120);
static_assert(sizeof(ScrArea) == 184);

struct View2D {
  char pad_0[16];
  rctf cur;   // the visible part of the view, in view coordinates
  char pad_32[32];
  rcti mask;  // the region's pixels the view maps onto
  char pad_80[88];
};
static_assert(offsetof(View2D, cur) == 16);
static_assert(offsetof(View2D, mask) == 64);
static_assert(sizeof(View2D) == 168);

struct ARegion {
  ARegion* next;
  ARegion* prev;
  View2D v2d;
  rcti winrct;   // the region in window coordinates
  rcti drawrct;  // the part to redraw; all zero means the whole region
  char pad_216[6];
  short regiontype;  // RGN_TYPE_WINDOW, ...
  char pad_224[4];
  short sizex;
  short sizey;
  short do_draw;  // RGN_DRAW, RGN_DRAWING, ...
  char pad_234[158];
  void* regiondata;  // RegionView3D in a 3D view's window region
  char pad_400[8];
};
static_assert(offsetof(ARegion, next) == 0);
static_assert(offsetof(ARegion, prev) == 8);
static_assert(offsetof(ARegion, v2d) == 16);
static_assert(offsetof(ARegion, winrct) == 184);
static_assert(offsetof(ARegion, drawrct) == 200);
static_assert(offsetof(ARegion, regiontype) == 222);
static_assert(offsetof(ARegion, sizex) == 228);
static_assert(offsetof(ARegion, sizey) == 230);
static_assert(offsetof(ARegion, do_draw) == 232);
static_assert(offsetof(ARegion, regiondata) == 392);
static_assert(sizeof(ARegion) == 408);

struct RegionView3D {
  float winmat[4][4];   // view to clip space
  float viewmat[4][4];  // world to view space
  char pad_128[64];
  float persmat[4][4];  // world to clip space
  char pad_256[624];
  char is_persp;
  char persp;  // RV3D_CAMOB, ...
  char pad_882[54];
};
static_assert(offsetof(RegionView3D, winmat) == 0);
static_assert(offsetof(RegionView3D, viewmat) == 64);
static_assert(offsetof(RegionView3D, persmat) == 192);
static_assert(offsetof(RegionView3D, is_persp) == 880);
static_assert(offsetof(RegionView3D, persp) == 881);
static_assert(sizeof(RegionView3D) == 936);

// An entry of ScrArea.spacedata when the space is a node editor.
struct SpaceNode {
  SpaceNode* next;
  SpaceNode* prev;
  char pad_16[16];
  char spacetype;
  char pad_33[239];
  bNodeTree* nodetree;
  char pad_280[8];
  char tree_idname[64];
  char pad_352[48];
};
static_assert(offsetof(SpaceNode, next) == 0);
static_assert(offsetof(SpaceNode, prev) == 8);
static_assert(offsetof(SpaceNode, spacetype) == 32);
static_assert(offsetof(SpaceNode, nodetree) == 272);
static_assert(offsetof(SpaceNode, tree_idname) == 288);
static_assert(sizeof(SpaceNode) == 400);
