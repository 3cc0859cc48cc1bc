// One fuzz input's sequence of export calls on its file: the input picks
// each export and its arguments (valid and invalid values alike); every call
// is followed by the checks of fuzz_checks.h that apply to it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_checks.h"
#include "tests/fuzz/fuzz_exports.h"
#include "tests/fuzz/fuzz_curve.h"
#include "tests/fuzz/fuzz_file.h"
#include "tests/fuzz/fuzz_nodes.h"

namespace fuzz {

// The entries the script side allocates for each list it receives: what the
// sizing export of that list reported last (before any sizing, what it
// reports), updated from the sizing calls' own outputs.
struct CallerSizes {
  int points = 300, rows = 5, segments = 10, polylines = 1000, triangles = 10, quads = 10, faces = 10;
  int curve_handles = 300, curve_polylines = 1000;
  int arc_handles = 1, arc_segments = 200;
  int markers = 50, debug_segments = 30, debug_polylines = 30;
  int ticks = 100;
  int hints = 100;  // no sizing export reports it
};

class Session {
 public:
  Session(FuzzedDataProvider& in, FuzzFile& f, PositionWatch& positions, RecordWatch& records)
      : in_(in), f_(f), positions_(positions), records_(records) {}

  void run(int max_calls);

 private:
  // [fuzz_session.cpp] the path tools, sizing, hand-over, copy-out, clearing
  void call(int op);
  void tool_start(int tool);
  void tool_apply(int tool);
  void weld();
  void sizing(int which);
  void hand_over(int which);
  void copy_out(int which);
  void clear(int which);

  // [fuzz_session_host.cpp] mesh, context, view, property and object exports
  void mesh_counts();
  void mesh_read();
  void mesh_write();
  void mesh_faces(int which);
  void mesh_uv_and_weights(int which);
  void context_calls(int which);
  void view_calls(int which);
  void core_math(int which);
  void property_calls(int which);
  void object_calls(int which);

  // [fuzz_session_handle.cpp] the handle tool's step on event streams
  void event_stream();
  // One step with its checks; result: the five slots as the step left them.
  std::array<int, 5> handle_step(void* c, const std::string& event);
  // counts[stride * k]: how many of handles[k] the hand-over wrote.
  void remember_drawn_handles(const int* counts, int stride, std::vector<GuardedArray<RegionPoint2>>& handles);
  // The centres of the first count screen triangles of 画点G's rows (the
  // hover marker, the tangent handles) the hand-over wrote.
  void remember_drawn_rows(const TriangleOut* rows, int count, std::size_t entries);
  // [fuzz_session_standalone.cpp] origin to selection, the rectangle and
  // the merged counts on the mesh objects; the respacing and origin on the
  // curve object; subtrees and the world matrix of the objects
  void standalone_mesh(int which);
  void standalone_curve(int which);
  void standalone_object(int which);
  void origin_of_mesh_object(const th::Rec& ob);

  // Argument helpers.
  int pick_int(const int* table, int n);
  int any_flag();
  void* ctx();  // one of the three contexts
  th::Rec& object();
  void after(const std::string& call);  // traces and checks the positions
  // Notes the world extent of the mesh as it is now through obmat (16
  // floats): once one past kToolRecordRange was noted, the tools' records
  // are no longer checked.
  void note_tool_extent(const float* obmat);

  FuzzedDataProvider& in_;
  FuzzFile& f_;
  PositionWatch& positions_;
  RecordWatch& records_;
  CallerSizes sizes_;
  // Where the last redraw drew the arc and curve handles (region pixels):
  // the event streams aim at them.
  std::vector<RegionPoint2> drawn_handles_;
  // Where the last hand-over of the coloured rows drew them: the tangent
  // drags aim at them.
  std::vector<RegionPoint2> drawn_rows_;
  // Every start and every step of this input so far read the mesh within
  // kToolRecordRange in world space (fuzz_session_handle.cpp).
  bool tool_extent_in_range_ = true;
  NodeFuzz nodes_{in_, f_};  // the node-tree hooks and the dumps
  CurveWatch curves_{f_};
};

}  // namespace fuzz
