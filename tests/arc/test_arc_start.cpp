// The arc start's answers when there is nothing (or too little) to build,
// its hint line, the clearing of old handle rows, and the warning when an
// arc holds more segments than the script side's array.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/arc/arc_fixture.h"
#include "tools/圆弧/tool_overlays.h"

namespace arc_test {
namespace {

using ArcStart = ArcTest;

// ---- Nothing to build ----------------------------------------------------------------------

TEST_F(ArcStart, NoSelectedVertexIsNoPath) {
  MeshObject mo = make(th::grid_desc(4, 2), {});
  // Mode 1 is neither the load value -1 nor the 0 a successful start sets, so the check below can
  // tell a kept mode from a written one.
  handle_tool_state.tool_mode = 1;
  test_support::ConsoleCapture console;
  EXPECT_EQ(start(mo, 1), 0);
  EXPECT_NE(console.out().find("★★ 网传G.i路径数 = 0\n"), std::string::npos) << console.out();
  EXPECT_EQ(handle_tool_state.tool_mode, 1);
  // The segment count still reads -1, so no arc was built, not even an empty one.
  EXPECT_EQ(圆.i总段数, -1);
  EXPECT_EQ(hint_texts.next, -1);
}

TEST_F(ArcStart, ObjectWithoutMeshIsNoPath) {
  th::Rec empty = host_.make_object("Empty", L::kOB_EMPTY);
  for (int source : {0, 1}) {
    SCOPED_TRACE(source);
    test_support::ConsoleCapture console;
    // The entry point is called directly with an object that has no mesh, and both sources have to
    // come back with 0 paths.
    EXPECT_EQ(iΔΔ画弧多条(ctx_.as<bContext>(), empty.as<Object>(), source, 0, 0, 0), 0);
  }
}

// Another source collects nothing; the paths an earlier start collected
// are not built on again.
TEST_F(ArcStart, UnknownSourceEmptiesThePathSet) {
  // The selected row is bent onto a circle around x = 2, z = -1 with radius √5 = 2.2360680. Its
  // angles run from 2.677945 to 0.463648, so the five vertices go from x = 0 to x = 4 at z = 0 and
  // rise to z = 1.2360680 in the middle.
  MeshObject mo = make(grid_with_row(4, 2, 0, arc_row(5, 2, -1, 2.2360680f, 2.677945, 0.463648)),
                       th::grid_row(4, 0, 0, 4));
  ASSERT_EQ(start(mo, 1), 1);
  const std::vector<卍Vector> samples = 圆.V丅圆点;
  // 2 and -1 lie just outside the sources 0 and 1 on either side.
  for (int source : {2, -1}) {
    SCOPED_TRACE(source);
    test_support::ConsoleCapture console;
    EXPECT_EQ(start(mo, source), 0);
    EXPECT_NE(console.out().find("★★ 网传G.i路径数 = 0\n"), std::string::npos);
    EXPECT_EQ(网传G.i路径数, 0);
    EXPECT_EQ(网传G.blocks[0].path_rows.size(), 0u);
    // Only the path set is emptied. The samples of the arc built above stay as they were, and the
    // mode stays at the 0 that start set.
    EXPECT_EQ(圆.V丅圆点.size(), samples.size());
    EXPECT_EQ(handle_tool_state.tool_mode, 0);
  }
}

TEST_F(ArcStart, ShortFirstPathIsReportedAndChangesNothing) {
  size_all();
  // The selection runs from column 0 to column 1, which gives a path of two vertices, one below
  // the minimum of three.
  MeshObject mo = make(th::grid_desc(4, 2), th::grid_row(4, 0, 0, 1));
  // Row 2 has both x and y set and lies below rows_used, so a successful start would clear it.
  // Finding it intact afterwards shows that the short path is turned down before the old rows are
  // touched.
  画点G.rows[2][0] = 卍Vector{3, 4, 5, 0};
  画点G.rows_used = 3;
  test_support::ConsoleCapture console;
  EXPECT_EQ(start(mo, 1), -1);
  EXPECT_NE(console.out().find("★画弧选点数少于3= 2\n"), std::string::npos) << console.out();
  const auto boxes = boxes_.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "assertion failure");
  EXPECT_NE(boxes[0].text.find("在第: 110"), std::string::npos) << boxes[0].text;
  expect_co(画点G.rows[2][0], {3, 4, 5}, 0.0f);
  EXPECT_EQ(handle_tool_state.tool_mode, -1);
  EXPECT_EQ(圆.i总段数, -1);
  EXPECT_EQ(hint_texts.next, -1);
}

// Background mode: a context without a screen has no 3D view to tag.
TEST_F(ArcStart, ContextWithoutScreenBuilds) {
  ctx_ = host_.make_context({.window = view_.window, .main = main_, .scene = scene_});
  MeshObject mo = make(th::grid_desc(4, 2), th::grid_row(4, 0, 0, 4));
  EXPECT_EQ(start(mo), 1);
  // Five path vertices at five segments each, less one: 5 * 5 - 1 = 24.
  EXPECT_EQ(圆.i总段数, 24);
}

// ---- The old handle rows ------------------------------------------------------------------------

TEST_F(ArcStart, HandleRowsWithBothCoordinatesAreCleared) {
  size_all();
  // Row 1 has y = 0, so it lacks one of the two coordinates and has to survive. Row 2 has both and
  // is cleared. Row 4 has both as well but lies past the count of 3 set below.
  画点G.rows[1] = {卍Vector{3, 0, 5, 0}, 卍Vector{1, 0, 0, 1}};
  画点G.rows[2] = {卍Vector{3, 4, 5, 0}, 卍Vector{1, 0, 0, 1}};
  画点G.rows[4] = {卍Vector{3, 4, 5, 0}, 卍Vector{1, 0, 0, 1}};
  画点G.row_screen_points[2] = 卍Vector{7, 8, 0, 0};
  画点G.rows_used = 3;
  MeshObject mo = make(th::grid_desc(4, 2), th::grid_row(4, 0, 0, 4));
  ASSERT_EQ(start(mo), 1);
  expect_co(画点G.rows[1][0], {3, 0, 5}, 0.0f);
  for (float f : {画点G.rows[2][0].x, 画点G.rows[2][0].z, 画点G.rows[2][1].x, 画点G.rows[2][1].w,
                  画点G.row_screen_points[2].x, 画点G.row_screen_points[2].y}) {
    EXPECT_EQ(f, 0.0f);
  }
  // Past rows_used: kept.
  expect_co(画点G.rows[4][0], {3, 4, 5}, 0.0f);
  // The rows are zeroed in place, and the count of used rows does not shrink with them.
  EXPECT_EQ(画点G.rows_used, 3);
}

// ---- The hint line ------------------------------------------------------------------------------

struct HintCase {
  const char* name;
  // Only the low byte counts as the flag: 0x100 has a low byte of 0 and selects the English line.
  int chinese;
  int taken;  // slots 0 to taken - 1 hold lines already
  // The slot the start's line is expected in, which for English is 0 even when that slot is taken.
  int slot;
  // The list's count expected after the start. It grows when the line takes a free slot and stays
  // the same when the line replaces one.
  int next;
};

class ArcHint : public ArcTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(ArcHint, LandsInItsSlot) {
  const HintCase& c = GetParam();
  // Each write has to return the slot it asked for, so slots 0 to taken - 1 are known to be filled
  // before the start adds its own line.
  for (int i = 0; i < c.taken; ++i) {
    ASSERT_EQ(tool_write_hint("old", i, 卍Vector{5, 5, 0, 0}, colour_red), i);
  }
  MeshObject mo = make(th::grid_desc(4, 2), th::grid_row(4, 0, 0, 4));
  ASSERT_EQ(start(mo, 1, 0, 0, c.chinese), 1);
  EXPECT_EQ(hint_texts.next, c.next);
  const std::string want = (c.chinese & 0xFF) != 0 ? std::string(U8("按鼠标右键结束曲线修改。"))
                                                   : std::string("press Right mouse button to end the curve modification.");
  EXPECT_EQ(hint_texts.texts[std::size_t(c.slot)], want);
  expect_co(hint_texts.anchors[std::size_t(c.slot)][0], {20, 20, 0}, 0.0f);
  expect_co(hint_texts.anchors[std::size_t(c.slot)][1], {1, 1, 0}, 0.0f);
  EXPECT_EQ(hint_texts.anchors[std::size_t(c.slot)][1].w, 0.0f);  // the row's alpha stays
  for (int i = 0; i < c.taken; ++i) {
    // The English line replaces the "old" text in slot 0, so the expected slot is left out here;
    // the other earlier lines must be unchanged.
    if (i != c.slot) {
      EXPECT_EQ(hint_texts.texts[std::size_t(i)], "old");
    }
  }

  // The script side receives the UTF-8 bytes.
  Guarded<LabelOut> labels(100);
  Guarded<TextSlot> texts(100);
  int count = 0;
  下上字画(&count, labels.data(), texts.data(), 1);
  EXPECT_EQ(count, c.next);
  EXPECT_EQ(std::string(texts[std::size_t(c.slot)].text), want);
  EXPECT_TRUE(labels.guards_intact() && texts.guards_intact());
}

// With two lines taken, the Chinese line goes to slot 2 and the count rises to 3, while the
// English line overwrites slot 0 and the count stays 2. On an empty list both land in slot 0 and
// the count becomes 1.
INSTANTIATE_TEST_SUITE_P(Cases, ArcHint,
                         ::testing::Values(HintCase{"ChineseFirst", 1, 0, 0, 1}, HintCase{"EnglishFirst", 0, 0, 0, 1},
                                           HintCase{"ChineseAfterTwo", 1, 2, 2, 3},
                                           HintCase{"EnglishOverSlotZero", 0, 2, 0, 2},
                                           HintCase{"ChineseAfterOne", 1, 1, 1, 2},
                                           HintCase{"HighByteOnlyIsEnglish", 0x100, 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A line asked for the last slot of the list, every slot below taken,
// wraps to slot 0 and the list's count to 1.
TEST_F(ArcTest, HintAtTheLastSlotWrapsToSlotZero) {
  size_all();
  const int last = hint_texts.capacity - 1;
  ASSERT_GT(last, 1);
  // Filling slots 0 to last - 1 brings the count to last, so the next write asks for the final
  // slot.
  for (int i = 0; i < last; ++i) ASSERT_EQ(tool_write_hint("old", i, 卍Vector{5, 5, 0, 0}, colour_red), i);
  EXPECT_EQ(hint_texts.next, last);
  EXPECT_EQ(tool_write_hint("new", last, 卍Vector{7, 8, 0, 0}, colour_yellow), 0);
  EXPECT_EQ(hint_texts.next, 1);
  EXPECT_EQ(hint_texts.texts[0], "new");
  expect_co(hint_texts.anchors[0][0], {7, 8, 0}, 0.0f);
  // The count is back to 1, but the wrap does not wipe the list: the line just below the last slot
  // keeps its text.
  EXPECT_EQ(hint_texts.texts[std::size_t(last - 1)], "old");
}

// ---- More segments than the caller's array ------------------------------------------------------

struct OverflowCase {
  const char* name;
  int vertices;
  bool warned;
  // The segment count the script side receives, which is the arc's own count up to a limit of 200.
  int handed_over;
};

class ArcOverflow : public ArcTest, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(ArcOverflow, HandOverStopsAtTheReportedSizeAndTheStartSaysSo) {
  const OverflowCase& c = GetParam();
  // A row of n vertices spans n - 1 grid cells, so the selection from 0 to nx covers all of them.
  const int nx = c.vertices - 1;
  MeshObject mo = make(grid_with_row(nx, 1, 0, arc_row(c.vertices, float(nx) / 2, -2.0f, float(nx), 2.0, 1.1)),
                       th::grid_row(nx, 0, 0, nx));
  // The sizing reports room for 200 segments per arc. It runs before the start because the start's
  // warning is measured against that size.
  size_all();
  test_support::ConsoleCapture console;
  ASSERT_EQ(start(mo), 1);
  const std::string out = console.out();
  EXPECT_EQ(圆.i总段数, c.vertices * 5 - 1);
  // For 45 vertices this reads 224 segments, 200 drawn, the last 24 left out. The text is compared
  // only in the cases that expect a warning; for 40 vertices the last number would be -1.
  const std::string line = "★★ arc segments past the draw arrays: path 0: " + std::to_string(c.vertices * 5 - 1) +
                           " segments, 200 drawn, the last " + std::to_string(c.vertices * 5 - 201) +
                           " left out;\n";
  if (c.warned) {
    EXPECT_NE(out.find(line), std::string::npos) << out;
    // The first and the last match are the same position, so the marker is printed exactly once.
    EXPECT_EQ(out.find("★★"), out.rfind("★★")) << out;
  } else {
    EXPECT_EQ(out.find("★★"), std::string::npos) << out;
  }

  // The receiving arrays have the sizes that were reported, one handle and 200 segments, so a
  // hand-over that ignored the limit would run into the guards.
  ArcArrays arrays(1, 200);
  arrays.hand_over();
  EXPECT_EQ(arrays.segment_counts[0], c.handed_over);
  EXPECT_TRUE(arrays.guards_intact());
}

// Counts move in steps of five around the limit: 40 vertices give 199 segments and fit, 41 give
// 204 and are the first to be cut to 200.
INSTANTIATE_TEST_SUITE_P(Cases, ArcOverflow,
                         ::testing::Values(OverflowCase{"Fits", 40, false, 199},
                                           OverflowCase{"JustPast", 41, true, 200},
                                           OverflowCase{"PastTheArray", 45, true, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arc_test
