/*
 * Feeds window events to the library's step export one at a time and reports what each step
 * answered. Moves, presses and releases all end in send, which fills the scene's event record,
 * calls the step, takes the redraw tag and, if it was set, refreshes the overlays. A press or
 * release carries the position of the last move.
 */
#include "demo/modal_operator.h"

#include <cmath>
#include <cstdio>

#include "tests/host/host_layout.h"

namespace demo {

namespace {

namespace L = th::layout;

// A step that really wrote 77 would also print as "-".
std::string slot_text(int v) { return v == StepSlots::kUnwritten ? std::string("-") : std::to_string(v); }

std::string event_name(short type, short value) {
  const char* v = value == kPress ? " press" : value == kRelease ? " release" : "";
  switch (type) {
    case kLeftMouse: return std::string("left button") + v;
    case kWKey: return std::string("W") + v;
    default: return "event " + std::to_string(type) + v;
  }
}

}  // namespace

ModalOperator::ModalOperator(const LibraryApi& api, EditScene& scene, const OverlaySizes& sizes, DrawCallback redraw,
                             Overlays& r_overlays)
    : api_(api), scene_(scene), sizes_(sizes), redraw_(redraw), overlays_(r_overlays) {}

StepSlots ModalOperator::move(float px, float py) {
  // lround takes halves away from zero: 10.5 becomes 11.
  px_ = int(std::lround(px));
  py_ = int(std::lround(py));
  return send(kMouseMove, kNoValue, "mouse move to (" + std::to_string(px_) + ", " + std::to_string(py_) + ")");
}

StepSlots ModalOperator::press(short type) { return send(type, kPress, event_name(type, kPress)); }

StepSlots ModalOperator::release(short type) { return send(type, kRelease, event_name(type, kRelease)); }

StepSlots ModalOperator::send(short type, short value, const std::string& what) {
  // The event as Blender keeps it for the window: the mouse in window
  // pixels, the region's corner at winrct (xmin, ymin).
  const th::Rec& event = scene_.view.event;
  // With xmin 100 and px_ 40 the event's x is 140.
  const th::RectI winrct = scene_.view.region.get_rect(L::kARegion_winrct);
  event.set<short>(L::kwmEvent_type, type);
  event.set<short>(L::kwmEvent_val, value);
  event.set<int>(L::kwmEvent_x, winrct.xmin + px_);
  event.set<int>(L::kwmEvent_y, winrct.ymin + py_);

  // Fresh slots for each step, so that a value from the step before cannot pass for a new answer.
  StepSlots s;
  api_.handle_step(scene_.context(), 0, 0, 0, &s.dragging, &s.tangent_mode, &s.pass_through, &s.step_done,
                   &s.finished);
  ++steps_;
  // The view's redraw tag, taken as Blender takes it before it redraws.
  const th::Rec& region = scene_.view.region;
  s.redraw = (region.get<short>(L::kARegion_do_draw) & L::kRGN_DRAW) != 0;
  // Cleared after reading; a tag left standing would make the next step look as if it had asked
  // for a redraw too.
  region.set<short>(L::kARegion_do_draw, 0);
  std::printf("  ΔΔ拖乚 #%-2d %-26s dragging=%s tangentMode=%s passThrough=%s stepDone=%s finished=%s%s\n", steps_,
              what.c_str(), slot_text(s.dragging).c_str(), slot_text(s.tangent_mode).c_str(),
              slot_text(s.pass_through).c_str(), slot_text(s.step_done).c_str(), slot_text(s.finished).c_str(),
              s.redraw ? "  -> redraw" : "");
  if (s.redraw) redraw_(api_, sizes_, overlays_);
  return s;
}

}  // namespace demo
