/*
 * Places hint lines in the shared hint_texts lists and converts UTF-16 hint texts to the UTF-8
 * kept there. A slot index ties a row to its text: entry 0 of the row holds the anchor, entry 1
 * the colour. Sizing comes first, then the choice of slot, then the writing, so a later call sees
 * the row as taken.
 */
#include "tools/圆弧/tool_overlays.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "KestoLib/container/containers.h"
#include "KestoLib/画画/overlay_sets.h"
#include "platform/plat_text.h"

namespace {

std::size_t at(int i) { return static_cast<std::size_t>(i); }

bool hint_row_taken(const draw_row& row) { return !row.empty() && row[0].x != 0.0f && row[0].y != 0.0f; }

}  // namespace

int tool_write_hint(const std::string& text, int slot_request, const 卍Vector& anchor, const 卍Vector& colour) {
  HintTextList& hints = hint_texts;
  if (hints.anchors.empty()) {
    std::vector<卍Vector> prototype = zero_points2;
    resize_rows_with_prototype(hints.capacity, prototype, hints.anchors);
    resize_reserve(hints.capacity, hints.anchor_screen_points);
  }
  if (hints.next == -1) hints.next = 0;
  if (hints.texts.empty()) hints.texts.resize(at(std::max(hints.capacity, 0)));

  int s = slot_request;
  while (s > 0 && (at(s - 1) >= hints.anchors.size() || !hint_row_taken(hints.anchors[at(s - 1)]))) --s;
  hints.next = std::max(hints.next, s + 1);
  // The list must stay longer than the count, so its last row is not used. With 3 rows, 0 and 1
  // taken, a request for 2 gives a count of 3 and falls back to slot 0.
  if (static_cast<int>(hints.anchors.size()) <= hints.next) {
    s = 0;
    hints.next = 1;
  }
  // A capacity of 0 or below leaves nothing to write into.
  if (hints.anchors.empty()) return -1;

  draw_row& row = hints.anchors[at(s)];
  if (row.size() < 2) row.resize(2);
  row[0].x = anchor.x;
  row[0].y = anchor.y;
  row[0].z = anchor.z;
  row[1].x = colour.x;
  row[1].y = colour.y;
  row[1].z = colour.z;
  if (hints.texts.size() <= at(s)) hints.texts.resize(at(s) + 1);
  hints.texts[at(s)] = text;
  return s;
}

std::string tool_hint_utf8(const char16_t* text) {
  // The first call only measures; the second must return the same count, or the text is dropped
  // whole.
  const int count = plat_utf16_to_multibyte(plat_cp_utf8, text, -1, nullptr, 0);
  if (count <= 0) return std::string();
  std::string utf8(static_cast<std::size_t>(count), '\0');
  if (plat_utf16_to_multibyte(plat_cp_utf8, text, -1, utf8.data(), count) != count) return std::string();
  utf8.resize(static_cast<std::size_t>(count - 1));  // without the terminator the count includes
  return utf8;
}
