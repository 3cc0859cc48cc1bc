// The exports the demonstration calls, found in the loaded library by their
// exact UTF-8 names, with the signatures the script side declares for them.
// Host records are passed as plain addresses.
#pragma once

#include <string>
#include <vector>

#include "demo/caller_formats.h"
#include "platform/plat_loader.h"

namespace demo {

using diff_main_fn = int (*)(void* ctx);
using size_shared_fn = void (*)(int*, int*, int*, int*, int*, int*, int*);
using size_arcs_fn = void (*)(int* handle_count, int* segment_count, int* handle_row_count);
using arc_start_fn = int (*)(void* ctx, void* ob, int source, int plane_mode, int auto_axis, int chinese_hints);
using handover_arcs_fn = void (*)(int*, RegionPoint2*, float*, int*, RegionPoint2 (*)[2], float*,  //
                                  int*, RegionPoint2*, float*, int*, RegionPoint2 (*)[2], float*,  //
                                  int*, RegionPoint2*, float*, int*, RegionPoint2 (*)[2], float*,  //
                                  int*, RegionPoint2*, float*, int*, RegionPoint2 (*)[2], float*);
using handover_shared_fn = void (*)(int*, RegionPoint2*, float*, int*, RegionPoint2 (*)[2], float*, int*,
                                    RegionPoint2 (*)[4], float*, int*, RegionSlot4 (*)[4], int*,
                                    RegionSlot4 (*)[5], int*, RegionSlot4 (*)[5]);
using handover_rows_fn = void (*)(int* count, TriangleOut* out);
using handover_texts_fn = void (*)(int* count, LabelOut* labels, TextSlot* texts, int already_2d);
using arc_apply_fn = void (*)(void* unused, void* ob, int flag, int block);
using size_curves_fn = void (*)(int*, int*, int*, int*, int*, int*, int*);
using curve_start_fn = int (*)(void* ctx, void* ob, int source, int plane_mode, int auto_axis, int chinese_hints);
using handover_curves_fn = void (*)(int*, RegionPoint2*, float*, int*, RegionPoint2*, float*,  //
                                    int*, RegionPoint2*, float*, int*, RegionPoint2*, float*,  //
                                    int*, RegionPoint2 (*)[2], float*,                          //
                                    int*, RegionPoint2 (*)[4], float*, int*, RegionPoint2 (*)[4], float*,  //
                                    int*, RegionPoint2 (*)[4], float*, int*, RegionPoint2 (*)[4], float*,  //
                                    int*, RegionSlot4 (*)[5]);
using curve_apply_fn = void (*)(void* unused, void* ob, int flag, int block);
using size_debug_fn = void (*)(int* markers, int* polylines, int* segments);
using handover_db_segments_fn = void (*)(int* count, RegionSlot4 (*entries)[3]);
using handle_step_fn = void (*)(void* ctx, int ignored, int auto_axis, int plane_mode, int* dragging,
                                int* tangent_mode, int* pass_through, int* step_done, int* finished);

struct LibraryApi {
  diff_main_fn diff_main = nullptr;          // iDiffMain
  size_shared_fn size_shared = nullptr;      // Δ定义画数
  size_arcs_fn size_arcs = nullptr;          // Δ定义画圆数
  arc_start_fn arc_start = nullptr;          // iΔΔ画弧多条
  handover_arcs_fn handover_arcs = nullptr;  // 下上圆画
  handover_shared_fn handover_shared = nullptr;  // 下上画bl
  handover_rows_fn handover_rows = nullptr;  // 下上点厶画
  handover_texts_fn handover_texts = nullptr;  // 下上字画
  arc_apply_fn arc_apply = nullptr;          // Δ应用圆弧1块 (optional)
  // The curve edit (optional, all four or it is left out).
  size_curves_fn size_curves = nullptr;          // 定义曲线画数
  curve_start_fn curve_start = nullptr;          // iΔΔ画曲线多条
  handover_curves_fn handover_curves = nullptr;  // 下上曲线画
  curve_apply_fn curve_apply = nullptr;          // Δ应用曲线1块
  // The interactive edit between start and apply (optional, all three or
  // the edits go straight from the start to the apply).
  handle_step_fn handle_step = nullptr;                    // ΔΔ拖乚
  size_debug_fn size_debug = nullptr;                      // Δ定义画数db: the tangent segments' list
  handover_db_segments_fn handover_db_segments = nullptr;  // 下上一一画db: the tangent segments

  bool has_curve_tool() const {
    return size_curves != nullptr && curve_start != nullptr && handover_curves != nullptr && curve_apply != nullptr;
  }
  bool has_handle_tool() const {
    return handle_step != nullptr && size_debug != nullptr && handover_db_segments != nullptr;
  }
};

struct ApiLookup {
  std::string name;  // UTF-8
  bool found;
  bool required;
};

// Looks every export up by name; r_lookups lists each with its outcome.
// Result: true when every required export was found.
bool find_library_api(plat_library* library, LibraryApi& r_api, std::vector<ApiLookup>& r_lookups);

}  // namespace demo
