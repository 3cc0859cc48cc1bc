// The test host's side of the handle tool, as Blender and the add-on drive
// it: one wmEvent record at the window's eventstate, rewritten in place
// before each step (type, val, and the mouse in window pixels from a region
// position and the region's winrct); the step export called as the modal
// operator calls it, with its five result slots filled with a sentinel
// first, so that a test sees which ones the step wrote; the 3D view's
// redraw tag read and reset; and the redraw between two events as the
// add-on's draw callback makes it: the sizing exports first, then the
// projection exports into caller arrays of the reported sizes, each with
// guard cells after it.
//
// Calls the module's exports by their names, declared as the script side
// declares them (plain addresses, ints, the caller formats of
// demo/caller_formats.h); never the module's headers.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "demo/caller_formats.h"
#include "tests/host/host.h"

namespace th {

// Blender 2.80's event type of a mouse move, and the value of an event
// without press or release.
inline constexpr short kMOUSEMOVE = 0x0004;
inline constexpr short kKM_NOTHING = 0;

// The step's result slots in the export's order.
enum class Slot { dragging, tangent_mode, pass_through, step_done, finished };
inline constexpr int kSlotCount = 5;
// What each slot holds before the call: no step writes it.
inline constexpr int kSlotUnwritten = 77;

// The slots after one step.
struct StepSlots {
  int value[kSlotCount] = {kSlotUnwritten, kSlotUnwritten, kSlotUnwritten, kSlotUnwritten, kSlotUnwritten};

  bool written(Slot s) const { return value[static_cast<int>(s)] != kSlotUnwritten; }
  int operator[](Slot s) const { return value[static_cast<int>(s)]; }
  // "dragging=1 tangentMode=0 passThrough=0 stepDone=- finished=-" (- not
  // written), for failure messages and the comparison of whole results.
  std::string text() const;
};

// What a step must leave in the slots: a value, or kSlotUnwritten.
StepSlots slots(int dragging, int tangent_mode, int pass_through, int step_done, int finished);

// A caller array of n entries followed by guard cells that the module must
// not write.
template <class T>
class CallerArray {
 public:
  static constexpr unsigned char kGuard = 0xA5;
  static constexpr std::size_t kGuardCells = 4;

  explicit CallerArray(std::size_t n = 0) { resize(n); }
  void resize(std::size_t n) {
    n_ = n;
    cells_.assign(n + kGuardCells, T{});
    std::memset(static_cast<void*>(cells_.data()), kGuard, cells_.size() * sizeof(T));
  }
  T* data() { return cells_.data(); }
  const T& operator[](std::size_t i) const { return cells_[i]; }
  std::size_t size() const { return n_; }
  bool guards_intact() const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(cells_.data() + n_);
    for (std::size_t i = 0; i < kGuardCells * sizeof(T); ++i) {
      if (bytes[i] != kGuard) return false;
    }
    return true;
  }

 private:
  std::size_t n_ = 0;
  std::vector<T> cells_;
};

// What one redraw handed over, in the arrays the sizing exports asked for.
struct Redraw {
  using Point = demo::RegionPoint2;
  using Slot4 = demo::RegionSlot4;
  struct Segment {
    Point p[2];
  };
  struct Polyline {
    Point p[4];
  };
  struct Face {
    Slot4 s[5];
  };
  struct Shape4 {
    Slot4 s[4];
  };
  struct Entry3 {
    Slot4 s[3];
  };

  // 下上圆画
  int arc_handle_count[4] = {};
  CallerArray<Point> arc_handles[4];
  int arc_segment_count[4] = {};
  CallerArray<Segment> arc_segments[4];
  // 下上曲线画
  int curve_handle_count[4] = {};
  CallerArray<Point> curve_handles[4];
  int curve_polyline_count[4] = {};
  CallerArray<Polyline> curve_polylines[4];
  // 下上点厶画: the coloured points of 画点G as screen triangles
  int row_count = 0;
  CallerArray<demo::TriangleOut> rows;
  // 下上画bl: the shared sets, of which the tools use the faces
  int face_count = 0;
  CallerArray<Face> faces;
  // 下上一一画db: the tangent-handle segments
  int handle_segment_count = 0;
  CallerArray<Entry3> handle_segments;

  bool guards_intact() const;
};

class EventDriver {
 public:
  // ctx: the context handed to the step; window: the window whose event
  // state the step reads (an event record is made when it has none);
  // region: the 3D view's window region whose winrct places region pixels
  // in the window.
  EventDriver(Host& host, const Rec& ctx, const Rec& window, const Rec& region);

  // The event record as the host rewrites it: type, val and the mouse at
  // region pixel (px, py).
  void set_event(short type, short val, int px, int py);
  // The same at the mouse position the record holds.
  void set_event(short type, short val);
  const Rec& event() const { return event_; }
  int mouse_x() const { return px_; }
  int mouse_y() const { return py_; }

  // One call of the step with the event as it stands.
  StepSlots step(int auto_axis = 0, int plane_mode = 0);
  // The autoAxis and planeMode the operator passes with the events below
  // (0 and 0 until set).
  void set_tool_args(int auto_axis, int plane_mode) {
    auto_axis_ = auto_axis;
    plane_mode_ = plane_mode;
  }
  // An event, then the step.
  StepSlots move(int px, int py);
  StepSlots press(short type);
  StepSlots release(short type);

  // Whether the 3D view's region was tagged for redraw (RGN_DRAW) since the
  // last call; its do_draw is reset to 0.
  bool take_redraw_tag();

  // The sizing exports the script side calls when a tool starts: the shared
  // sets and the arc records, or the curve records and the debug lists.
  void size_arc_tool();
  void size_curve_tool();
  // The draw callback: every projection export the two tools draw with, into
  // arrays of the sizes reported last.
  void redraw();
  const Redraw& drawn() const { return drawn_; }

 private:
  struct Sizes {
    int rows = 5, faces = 10, curve_handles = 300, curve_polylines = 1000, arc_handles = 1, arc_segments = 200;
    int debug_segments = 30;
  };

  Host& host_;
  Rec ctx_, window_, region_, event_;
  int px_ = 0, py_ = 0;
  int auto_axis_ = 0, plane_mode_ = 0;
  Sizes sizes_;
  Redraw drawn_;
};

}  // namespace th
