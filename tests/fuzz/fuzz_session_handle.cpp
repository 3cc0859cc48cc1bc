// The handle tool's step in the call sequence: streams of window events
// (moves, presses and releases of the keys the step decodes, W among them,
// and any other event) at pixels on, near and away from the handles and the
// coloured rows (the marker, the tangent handles) the last redraw drew,
// in and out of the region, in any of the three contexts, with redraws
// between them as the draw callback makes them. After every step the path
// tools' records hold finite floats while every start and step of the
// input read the mesh within kToolRecordRange (as it was then: an apply
// through another object's matrix or onto a wide circle may carry it
// past that range),
// and the first event after a middle press that the step answers with a
// hover test finds a handle drawn under the cursor: no event sequence
// leaves the drawn handles unhoverable.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "tests/fuzz/fuzz_session.h"
#include "tests/fuzz/fuzz_tool_records.h"
#include "tests/host/event_driver.h"

namespace fuzz {

namespace L = th::layout;

namespace {

constexpr short kTypes[] = {th::kMOUSEMOVE, L::kLEFTMOUSE, L::kMIDDLEMOUSE, L::kRIGHTMOUSE, L::kWKEY, L::kESCKEY};
constexpr short kVals[] = {th::kKM_NOTHING, L::kKM_PRESS, L::kKM_RELEASE};
constexpr int kPlaneModes[] = {0, -1, 1, 2, -2, 255, INT_MIN};

// The slots a step may leave: the sentinel (not written), 0 or 1.
void check_slots(const GuardedArray<int>& slots, const std::string& call) {
  slots.check("ΔΔ拖乚 slots");
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const int v = const_cast<GuardedArray<int>&>(slots).data()[i];
    if (v != th::kSlotUnwritten && v != 0 && v != 1) fail("a result slot of the step holds neither 0 nor 1", call);
  }
}

// Events the step may answer before its hover test (W, ESC, the right and
// the middle button): after a middle press only the others must hover.
bool decoded_first(short type) {
  return type == L::kWKEY || type == L::kESCKEY || type == L::kRIGHTMOUSE || type == L::kMIDDLEMOUSE;
}

}  // namespace

void Session::remember_drawn_handles(const int* counts, int stride, std::vector<GuardedArray<RegionPoint2>>& handles) {
  drawn_handles_.clear();
  for (std::size_t k = 0; k < handles.size(); ++k) {
    const int n = std::min<int>(counts[stride * int(k)], int(handles[k].size()));
    for (int i = 0; i < n; ++i) drawn_handles_.push_back(handles[k].data()[i]);
  }
}

void Session::remember_drawn_rows(const TriangleOut* rows, int count, std::size_t entries) {
  drawn_rows_.clear();
  for (std::size_t i = 0; i < entries && int(i) < count; ++i) {
    const TriangleOut& t = rows[i];
    const float half = (t.corners[1].x - t.corners[0].x) / 2;
    drawn_rows_.push_back({t.corners[2].x, t.corners[2].y - half});
  }
}

void Session::note_tool_extent(const float* obmat) {
  if (!(world_extent(f_, obmat) <= kToolRecordRange)) tool_extent_in_range_ = false;
}

std::array<int, 5> Session::handle_step(void* c, const std::string& event) {
  GuardedArray<int> slots(5);
  int* s = slots.data();
  for (int i = 0; i < 5; ++i) s[i] = th::kSlotUnwritten;
  const int auto_axis = any_flag();
  const int plane = pick_int(kPlaneModes, 7);
  const PositionWatch::Snapshot before = positions_.snapshot();
  // A step may read the path vertices as they are now.
  note_tool_extent(tool_matrix());
  ΔΔ拖乚(c, in_.ConsumeIntegral<int>(), auto_axis, plane, &s[0], &s[1], &s[2], &s[3], &s[4]);
  const std::string call = "ΔΔ拖乚(" + event + ", autoAxis " + std::to_string(auto_axis) + ", planeMode " +
                           std::to_string(plane) + ")";
  after(call);
  positions_.check_step(before, plane == -1, call.c_str());
  check_slots(slots, call);
  if (tool_extent_in_range_) check_tool_records_finite(call);
  return {s[0], s[1], s[2], s[3], s[4]};
}

void Session::event_stream() {
  const int ci = in_.ConsumeIntegralInRange(0, 2);
  ContextRec& c = f_.contexts[ci];
  void* ev = c.window ? c.window.get_ptr(L::kwmWindow_eventstate) : nullptr;
  const th::Rec event = ev != nullptr ? th::Rec{static_cast<std::byte*>(ev), L::kwmEventSize} : th::Rec{};
  const std::vector<std::byte> original = event ? event.snapshot() : std::vector<std::byte>{};
  // Pixels are region pixels of the file's 3D view.
  th::EventDriver driver(f_.host, c.ctx, event ? c.window : f_.view.window, f_.view.region);
  const int events = in_.ConsumeIntegralInRange(1, 16);
  // The last step of this stream was a middle press the step passed on.
  bool after_middle_press = false;
  for (int e = 0; e < events && in_.remaining_bytes() > 0; ++e) {
    const int t = in_.ConsumeIntegralInRange(0, 6);
    const short type = t < 6 ? kTypes[t] : in_.ConsumeIntegral<short>();
    const int v = in_.ConsumeIntegralInRange(0, 3);
    const short val = v < 3 ? kVals[v] : in_.ConsumeIntegral<short>();
    int px = driver.mouse_x(), py = driver.mouse_y();
    const int where = in_.ConsumeIntegralInRange(0, 4);
    switch (where) {
      case 0:    // on or near a drawn handle
      case 4: {  // on or near a drawn coloured row: the marker, a tangent handle
        const std::vector<RegionPoint2>& drawn = where == 0 ? drawn_handles_ : drawn_rows_;
        if (drawn.empty()) break;
        const RegionPoint2& h = drawn[in_.ConsumeIntegralInRange<std::size_t>(0, drawn.size() - 1)];
        if (!std::isfinite(h.x) || !std::isfinite(h.y) || std::fabs(h.x) > 1e6f || std::fabs(h.y) > 1e6f) break;
        px = int(std::lround(h.x)) + in_.ConsumeIntegralInRange(-5, 5);
        py = int(std::lround(h.y)) + in_.ConsumeIntegralInRange(-5, 5);
        break;
      }
      case 1:  // a step away
        px += in_.ConsumeIntegralInRange(-12, 12);
        py += in_.ConsumeIntegralInRange(-12, 12);
        break;
      case 2:  // anywhere, in and out of the region
        px = in_.ConsumeIntegralInRange(-300, 900);
        py = in_.ConsumeIntegralInRange(-300, 900);
        break;
      default:  // where it is
        break;
    }
    if (event) driver.set_event(type, val, px, py);
    const std::vector<std::byte> written = event ? event.snapshot() : std::vector<std::byte>{};
    const std::string what = "event " + std::to_string(type) + "/" + std::to_string(val) + " at " +
                             std::to_string(px) + ", " + std::to_string(py) + " in context " + std::to_string(ci);
    const bool hover_due = after_middle_press && event && !decoded_first(type) &&
                           handle_drawn_under(f_.view.region.addr(), px, py);
    const std::array<int, 5> slots = handle_step(c.ctx.addr(), what);
    if (event && !event.unchanged_except(written)) fail("the step wrote into the window's event", what);
    if (hover_due && !handle_hovered()) fail("after a middle press a handle drawn under the cursor is not hovered", what);
    after_middle_press = event && type == L::kMIDDLEMOUSE && val == L::kKM_PRESS && slots[2] == 1;
    // Now and then the redraw of the draw callback.
    if (in_.ConsumeIntegralInRange(0, 3) == 0) hand_over(in_.ConsumeBool() ? 2 : 1);
    if (in_.ConsumeIntegralInRange(0, 7) == 0) hand_over(3);
  }
  // The host's event record as it was: the record checks compare it at the
  // end of the input.
  if (event) std::memcpy(event.p, original.data(), original.size());
}

}  // namespace fuzz
