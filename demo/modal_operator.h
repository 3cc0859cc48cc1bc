// The add-on's modal operator as it drives the handle tool between a tool's
// start and its apply: for every window event Blender writes the event
// into the window's event record (type, value, the mouse in window pixels),
// the operator calls ΔΔ拖乚 with five result slots, and when the step tagged
// the 3D view for redraw the draw callback hands the overlays over again.
// Every step is printed: the event, the slots the step wrote ("-" for a
// slot it left alone) and whether it asked for a redraw.
#pragma once

#include <string>

#include "demo/edit_scene.h"
#include "demo/library_api.h"
#include "demo/overlays.h"

namespace demo {

// Blender 2.80's event types and values the operator sends.
inline constexpr short kMouseMove = 0x0004;
inline constexpr short kLeftMouse = 1;
inline constexpr short kWKey = 0x77;
inline constexpr short kNoValue = 0;
inline constexpr short kPress = 1;
inline constexpr short kRelease = 2;

// The result slots of one step, in the export's order; kUnwritten where the
// step did not write one.
struct StepSlots {
  static constexpr int kUnwritten = 77;
  int dragging = kUnwritten;
  int tangent_mode = kUnwritten;
  int pass_through = kUnwritten;
  int step_done = kUnwritten;
  int finished = kUnwritten;
  bool redraw = false;  // the step tagged the 3D view for redraw
};

class ModalOperator {
 public:
  // redraw: the draw callback, called after every step that tagged the
  // view, with the latest overlays in r_overlays.
  using DrawCallback = void (*)(const LibraryApi& api, const OverlaySizes& sizes, Overlays& r_overlays);
  ModalOperator(const LibraryApi& api, EditScene& scene, const OverlaySizes& sizes, DrawCallback redraw,
                Overlays& r_overlays);

  // The mouse moved to region pixel (px, py) (rounded, as events carry
  // whole pixels).
  StepSlots move(float px, float py);
  // A key or button pressed or released where the mouse is.
  StepSlots press(short type);
  StepSlots release(short type);

  int mouse_x() const { return px_; }
  int mouse_y() const { return py_; }
  int steps() const { return steps_; }

 private:
  StepSlots send(short type, short value, const std::string& what);

  const LibraryApi& api_;
  EditScene& scene_;
  const OverlaySizes& sizes_;
  DrawCallback redraw_;
  Overlays& overlays_;
  int px_ = 0;
  int py_ = 0;
  int steps_ = 0;
};

}  // namespace demo
