// Blender 2.80's bContext (with its window-manager and data parts), and the
// window and event records the module reads from it, 64-bit layout.
//
// Only the fields the module uses are declared. bContext and wmEvent are
// never saved to a file: their records here cover the used fields only.
#pragma once

#include <cstddef>

#include "BlenderLib/blender/dna/dna_list.h"

struct ARegion;
struct Main;
struct Scene;
struct ScrArea;
struct bScreen;

struct wmEvent {
  wmEvent* next;
  wmEvent* prev;
  short type;  // LEFTMOUSE, ESCKEY, ...
  short val;   // KM_PRESS, KM_RELEASE
  int x;       // window coordinates
  int y;
  char pad_28[4];
};
static_assert(offsetof(wmEvent, next) == 0);
static_assert(offsetof(wmEvent, prev) == 8);
static_assert(offsetof(wmEvent, type) == 16);
static_assert(offsetof(wmEvent, val) == 18);
static_assert(offsetof(wmEvent, x) == 20);
static_assert(offsetof(wmEvent, y) == 24);
static_assert(sizeof(wmEvent) == 32);

struct wmWindow {
  wmWindow* next;
  wmWindow* prev;
  char pad_16[40];
  char view_layer_name[64];
  char pad_120[96];
  wmEvent* eventstate;  // the current state of mouse and keys
  char pad_224[112];
};
static_assert(offsetof(wmWindow, next) == 0);
static_assert(offsetof(wmWindow, prev) == 8);
static_assert(offsetof(wmWindow, view_layer_name) == 56);
static_assert(offsetof(wmWindow, eventstate) == 216);
static_assert(sizeof(wmWindow) == 336);

struct bContext {
  char pad_0[8];
  struct Wm {
    char pad_8[8];
    wmWindow* window;
    char pad_24[8];
    bScreen* screen;
    ScrArea* area;
    ARegion* region;
    char pad_56[32];
  } wm;
  struct Data {
    Main* main;
    Scene* scene;
  } data;
};
static_assert(offsetof(bContext, wm) == 8);
static_assert(offsetof(bContext, wm.window) == 16);
static_assert(offsetof(bContext, wm.screen) == 32);
static_assert(offsetof(bContext, wm.area) == 40);
static_assert(offsetof(bContext, wm.region) == 48);
static_assert(offsetof(bContext, data) == 88);
static_assert(offsetof(bContext, data.main) == 88);
static_assert(offsetof(bContext, data.scene) == 96);
static_assert(sizeof(bContext) == 104);
