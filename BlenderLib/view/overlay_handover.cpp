// Reads ARegion.sizex, .sizey and RegionView3D.persmat of the cached 3D
// view, and for the node ticks bContext.wm.region with its embedded View2D
// (cur, mask); writes no host record.
#include "BlenderLib/view/overlay_handover.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "BlenderLib/view/node_view.h"
#include "KestoLib/画画/draw_append.h"
#include "KestoLib/画画/overlay_sets.h"
#include "KestoLib/画画/palette.h"

namespace {

// [SECTION] The protocol of one group

// Which entries of a list one call hands over.
struct GroupPlan {
  std::size_t live;        // entries 0 to live - 1 are handed over
  std::size_t tail_start;  // the used count: leftovers are blanked from here
  std::size_t limit;       // no entry at or past this index is read or written
};

void handover_count(int* r_count, int n) {
  if (r_count != nullptr) *r_count = n;
}

void handover_colour(float* r_colour, const 卍Vector* colour) {
  if (r_colour == nullptr || colour == nullptr) return;
  r_colour[0] = colour->x;
  r_colour[1] = colour->y;
  r_colour[2] = colour->z;
  r_colour[3] = colour->w;
}

// Steps 1 to 3 of the protocol, and the check for a view to project into.
// Result: true when entries are to be handed over, r_plan then set.
bool handover_begin(const HandoverView& view, bool projects, int n, std::size_t len, int reported,
                    const void* out, int* r_count, float* r_colour, const 卍Vector* colour, GroupPlan& r_plan) {
  if (n < 0) {
    handover_count(r_count, n);
    handover_colour(r_colour, colour);
    return false;
  }
  if (out == nullptr) return false;
  if (len == 0) {
    handover_count(r_count, n);
    handover_colour(r_colour, colour);
    return false;
  }
  if (projects && !view.valid) {
    handover_count(r_count, -1);
    handover_colour(r_colour, colour);
    return false;
  }
  std::size_t limit = len;
  if (reported >= 0) limit = std::min(limit, static_cast<std::size_t>(reported));
  r_plan.limit = limit;
  r_plan.tail_start = static_cast<std::size_t>(n);
  r_plan.live = std::min(r_plan.tail_start, limit);
  return true;
}

void handover_end(const GroupPlan& plan, int* r_count, float* r_colour, const 卍Vector* colour) {
  handover_count(r_count, static_cast<int>(plan.live));
  handover_colour(r_colour, colour);
}

// Steps 4 and 5: live(i) hands entry i over and returns false when it has
// no position on the screen, which blanks it like an empty entry.
template <class EmptyFn, class LiveFn, class BlankFn>
void handover_walk(const GroupPlan& plan, EmptyFn is_empty, LiveFn live, BlankFn blank) {
  for (std::size_t i = 0; i < plan.live; ++i) {
    if (is_empty(i) || !live(i)) blank(i);
  }
  for (std::size_t i = plan.tail_start; i < plan.limit; ++i) {
    if (is_empty(i)) break;
    blank(i);
  }
}

// [SECTION] Projecting entries

// Projects the first count points of row into r_px; false when the row has
// fewer points or one of them has no position on the screen.
bool handover_project_row(const HandoverView& view, const draw_row& row, std::size_t count, RegionPoint2* r_px) {
  if (row.size() < count) return false;
  for (std::size_t j = 0; j < count; ++j) {
    if (!view3d_project(view.projection, row[j].x, row[j].y, row[j].z, r_px[j].x, r_px[j].y)) return false;
  }
  return true;
}

void handover_keep(std::vector<卍Vector>* screen, std::size_t i, float x, float y) {
  if (screen == nullptr || i >= screen->size()) return;
  (*screen)[i].x = x;
  (*screen)[i].y = y;
}

void handover_forget(std::vector<卍Vector>* screen, std::size_t i) {
  if (screen == nullptr || i >= screen->size()) return;
  vec_zero((*screen)[i]);
}

void handover_blank_slots(RegionSlot4* slots, std::size_t count) {
  for (std::size_t j = 0; j < count; ++j) slots[j].x = slots[j].y = 0.0f;
}

void handover_colour_slot(RegionSlot4& slot, const 卍Vector& colour, float alpha) {
  slot.x = colour.x;
  slot.y = colour.y;
  slot.z = colour.z;
  slot.w = alpha;
}

// Points a shape row holds at most: its five elements.
constexpr std::size_t handover_max_points = 5;

bool handover_is_empty_row(const std::vector<draw_row>& rows, std::size_t i) {
  return is_empty_draw_entry(rows[i], draw_entry_segment);
}

}  // namespace

HandoverView handover_view() {
  HandoverView view{};
  view.valid = view3d_projection_from_cache(view.projection);
  return view;
}

// [SECTION] Groups

void handover_points(const HandoverView& view, PointDrawSet& set, int reported, int* r_count,
                     RegionPoint2* out, float r_colour[4]) {
  GroupPlan plan;
  if (!handover_begin(view, true, set.used, set.points.size(), reported, out, r_count, r_colour, &set.colour, plan)) {
    return;
  }
  std::vector<卍Vector>* screen = &set.projected_points;
  handover_walk(
      plan, [&](std::size_t i) { return is_empty_draw_entry(set.points[i]); },
      [&](std::size_t i) {
        const 卍Vector& p = set.points[i];
        if (!view3d_project(view.projection, p.x, p.y, p.z, out[i].x, out[i].y)) return false;
        handover_keep(screen, i, out[i].x, out[i].y);
        return true;
      },
      [&](std::size_t i) {
        out[i].x = out[i].y = 0.0f;
        handover_forget(screen, i);
      });
  handover_end(plan, r_count, r_colour, &set.colour);
}

void handover_lines(const HandoverView& view, const std::vector<draw_row>& rows, int used, int reported,
                    int width, int* r_count, RegionPoint2* out, float r_colour[4], const 卍Vector& colour) {
  GroupPlan plan;
  if (!handover_begin(view, true, used, rows.size(), reported, out, r_count, r_colour, &colour, plan)) return;
  // As many points per entry as the list's rows hold, within the caller's entry.
  const std::size_t stride = static_cast<std::size_t>(width);
  const std::size_t count = std::min(rows[0].size(), std::min(stride, handover_max_points));
  handover_walk(
      plan, [&](std::size_t i) { return handover_is_empty_row(rows, i); },
      [&](std::size_t i) {
        RegionPoint2 px[handover_max_points];
        if (!handover_project_row(view, rows[i], count, px)) return false;
        std::copy(px, px + count, out + i * stride);
        return true;
      },
      [&](std::size_t i) {
        for (std::size_t j = 0; j < count; ++j) out[i * stride + j] = RegionPoint2{0.0f, 0.0f};
      });
  handover_end(plan, r_count, r_colour, &colour);
}

void handover_shapes(const HandoverView& view, const std::vector<draw_row>& rows, int used, int reported,
                     int slots, int* r_count, RegionSlot4* out) {
  GroupPlan plan;
  if (!handover_begin(view, true, used, rows.size(), reported, out, r_count, nullptr, nullptr, plan)) return;
  const std::size_t stride = static_cast<std::size_t>(slots);
  // The colour is the last element of a row; the corners come before it.
  const std::size_t row_length = rows[0].size();
  const std::size_t colour_index = row_length > 0 ? row_length - 1 : 0;
  const std::size_t corners = std::min(colour_index, std::min(stride - 1, handover_max_points - 1));
  handover_walk(
      plan, [&](std::size_t i) { return handover_is_empty_row(rows, i); },
      [&](std::size_t i) {
        RegionPoint2 px[handover_max_points];
        if (!handover_project_row(view, rows[i], corners, px)) return false;
        RegionSlot4* entry = out + i * stride;
        for (std::size_t j = 0; j < corners; ++j) {
          entry[j].x = px[j].x;
          entry[j].y = px[j].y;
        }
        if (row_length > 0 && rows[i].size() > colour_index) {
          handover_colour_slot(entry[corners], rows[i][colour_index], 1.0f);
        }
        return true;
      },
      [&](std::size_t i) { handover_blank_slots(out + i * stride, corners); });
  handover_end(plan, r_count, nullptr, nullptr);
}

void handover_faces(const HandoverView& view, const std::vector<draw_row>& rows, int used, int reported,
                    int* r_count, RegionSlot4* out) {
  GroupPlan plan;
  if (!handover_begin(view, true, used, rows.size(), reported, out, r_count, nullptr, nullptr, plan)) return;
  constexpr std::size_t stride = 5;
  // A face whose element 4 is (near) zero is a triangle: its colour sits in
  // element 3.
  auto corners_of = [](const draw_row& row) -> std::size_t {
    if (row.size() < 5) return 3;
    const 卍Vector& e = row[4];
    return e.x * e.x + e.y * e.y + e.z * e.z >= 1e-7f ? 4 : 3;
  };
  std::size_t last_corners = 0;  // of the last face handed over: the width of the leftovers' blanking
  for (std::size_t i = 0; i < plan.live; ++i) {
    const draw_row& row = rows[i];
    const std::size_t k = corners_of(row);
    RegionSlot4* entry = out + i * stride;
    last_corners = k;
    RegionPoint2 px[handover_max_points];
    if (is_empty_draw_entry(row, draw_entry_face) || !handover_project_row(view, row, k, px)) {
      handover_blank_slots(entry, k);
      continue;
    }
    for (std::size_t j = 0; j < k; ++j) {
      entry[j].x = px[j].x;
      entry[j].y = px[j].y;
    }
    // Translucent: the faces lie under the lines and points.
    if (row.size() > k) handover_colour_slot(entry[k], row[k], 0.1f);
  }
  for (std::size_t i = plan.tail_start; i < plan.limit; ++i) {
    if (is_empty_draw_entry(rows[i], draw_entry_face_tail)) break;
    handover_blank_slots(out + i * stride, last_corners);
  }
  handover_end(plan, r_count, nullptr, nullptr);
}

void handover_point_rows(const HandoverView& view, PointDrawSet& set, int reported, int* r_count,
                         TriangleOut* out) {
  GroupPlan plan;
  if (!handover_begin(view, true, set.rows_used, set.rows.size(), reported, out, r_count, nullptr, nullptr,
                      plan)) {
    return;
  }
  std::vector<卍Vector>* screen = &set.row_screen_points;
  const auto h = static_cast<float>(triangle_half_width);
  const auto t = static_cast<float>(triangle_height);
  handover_walk(
      plan, [&](std::size_t i) { return is_empty_draw_entry(set.rows[i], draw_entry_row); },
      [&](std::size_t i) {
        const draw_row& row = set.rows[i];
        float sx = 0.0f;
        float sy = 0.0f;
        if (!view3d_project(view.projection, row[0].x, row[0].y, row[0].z, sx, sy)) return false;
        handover_keep(screen, i, sx, sy);
        TriangleOut& tri = out[i];
        tri.corners[0].x = sx - h;
        tri.corners[0].y = sy - t;
        tri.corners[1].x = sx + h;
        tri.corners[1].y = sy - t;
        tri.corners[2].x = sx;
        tri.corners[2].y = sy + h;
        if (row.size() > 1) handover_colour_slot(tri.colour, row[1], 1.0f);
        return true;
      },
      [&](std::size_t i) {
        handover_blank_slots(out[i].corners, 3);
        handover_forget(screen, i);
      });
  handover_end(plan, r_count, nullptr, nullptr);
}

void handover_labels(const HandoverView& view, const std::vector<draw_row>& rows, int used, int reported,
                     bool project, std::vector<卍Vector>* screen, const std::vector<std::string>* texts,
                     int* r_count, LabelOut* out, TextSlot* r_texts) {
  GroupPlan plan;
  if (!handover_begin(view, project, used, rows.size(), reported, out, r_count, nullptr, nullptr, plan)) return;
  handover_walk(
      plan, [&](std::size_t i) { return is_empty_draw_entry(rows[i], draw_entry_row); },
      [&](std::size_t i) {
        const draw_row& row = rows[i];
        LabelOut& label = out[i];
        const 卍Vector& p = row[0];
        if (project) {
          if (!view3d_project(view.projection, p.x, p.y, p.z, label.x, label.y)) return false;
          handover_keep(screen, i, label.x, label.y);
        } else {
          label.x = p.x;
          label.y = p.y;
          label.z = p.z;
        }
        if (row.size() > 1) {
          label.r = row[1].x;
          label.g = row[1].y;
          label.b = row[1].z;
        }
        label.alpha = 1.0f;
        if (texts != nullptr && r_texts != nullptr && i < texts->size()) {
          // Byte for byte: the caller decodes the UTF-8 of the Chinese hints.
          const char* text = (*texts)[i].c_str();
          const std::size_t n = std::min<std::size_t>(std::strlen(text), sizeof(TextSlot::text) - 1);
          std::memcpy(r_texts[i].text, text, n);
          r_texts[i].text[n] = '\0';
        }
        return true;
      },
      [&](std::size_t i) {
        out[i].x = out[i].y = 0.0f;
        handover_forget(screen, i);
      });
  handover_end(plan, r_count, nullptr, nullptr);
}

void handover_node_ticks(bContext* ctx, TickOut* out) {
  if (out == nullptr) return;
  ARegion* region = ctx->wm.region;
  const auto found = node_editor_map.find(region);
  if (region == nullptr || found == node_editor_map.end() || found->second.tree == nullptr) return;
  std::size_t a = 0;
  for (const NodeViewItem& item : found->second.items) {
    // The caller's array holds the 2D capacity.
    if (a >= static_cast<std::size_t>(overlay_2d_capacity)) break;
    std::int32_t* v = out[a].v;
    if (item.x == 0.0f && item.y == 0.0f) {
      v[0] = v[1] = v[4] = v[5] = 0;
      continue;
    }
    int px[2];
    view2d_point_to_region(&region->v2d, item.x, item.y, 0, px);
    v[0] = px[0];
    v[1] = px[1];
    v[4] = v[0];
    // 64-bit so that a tick at the top of the int range does not overflow.
    const std::int64_t end_y = static_cast<std::int64_t>(v[1]) + 40;
    v[5] = static_cast<std::int32_t>(std::min<std::int64_t>(end_y, INT32_MAX));
    v[8] = static_cast<std::int32_t>(colour_cyan.x);
    v[9] = static_cast<std::int32_t>(colour_cyan.y);
    v[10] = static_cast<std::int32_t>(colour_cyan.z);
    v[11] = 1;
    ++a;
  }
}
