// The curve start: its answers when there is nothing (or too little) to
// build, its three hint lines, the links it ties between the ends of
// neighbouring paths and curves (and clears from an earlier start), and
// what one redraw hands the script side, within the arrays it sized.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/curve_tool/curve_fixture.h"
#include "tools/圆弧/tool_overlays.h"
#include "tools/圆弧/tool_paths.h"

namespace curve_tool_test {
namespace {

using test_support::ConsoleCapture;

// ---- Nothing to build ----------------------------------------------------------------------

TEST_F(CurveTest, NoSelectedVertexIsNoPath) {
  MeshObject mo = make(th::grid_desc(4, 2), {});
  handle_tool_state.tool_mode = path_tool_arcs;
  ConsoleCapture console;
  EXPECT_EQ(start_curves(mo, 1), 0);
  EXPECT_NE(console.out().find("★★ 网传G.i路径数 = 0\n"), std::string::npos) << console.out();
  EXPECT_EQ(handle_tool_state.tool_mode, path_tool_arcs);
  EXPECT_EQ(curve_block_0.isize, 0);
  EXPECT_EQ(hint_texts.next, -1);
}

TEST_F(CurveTest, ObjectWithoutMeshIsNoPath) {
  th::Rec empty = host_.make_object("Empty", L::kOB_EMPTY);
  for (int source : {0, 1, 2}) {
    SCOPED_TRACE(source);
    ConsoleCapture console;
    EXPECT_EQ(iΔΔ画曲线多条(ctx_.as<bContext>(), empty.as<Object>(), source, 0, 0, 0), 0);
  }
}

TEST_F(CurveTest, ShortFirstPathIsReportedAndBuildsNothing) {
  size_curves();
  MeshObject mo = make(th::grid_desc(4, 2), th::grid_row(4, 0, 0, 1));
  画点G.rows[2][0] = 卍Vector{3, 4, 5, 0};
  画点G.rows_used = 3;
  handle_tool_state.tool_mode = path_tool_arcs;
  ConsoleCapture console;
  EXPECT_EQ(start_curves(mo, 1), 0);
  EXPECT_NE(console.out().find("★画曲线选点数少于3= 2\n"), std::string::npos) << console.out();
  const auto boxes = boxes_.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "assertion failure");
  EXPECT_EQ(boxes[0].text,
            "★!!!出错:__\n  名 : ◆ · 条件 : true  \n   在第: 155  行  \n  函数 : iΔΔ画曲线多条 \n 文件 : ～");
  expect_co(画点G.rows[2][0], {3, 4, 5}, 0.0f);
  EXPECT_EQ(handle_tool_state.tool_mode, path_tool_arcs);
  EXPECT_EQ(curve_block_0.isize, 0);
  EXPECT_EQ(hint_texts.next, -1);
}

// ---- A new edit ------------------------------------------------------------------------------

// As the arc start: an earlier edit's drag state would choose what the apply
// writes and keep the handle tool from reloading its pointers.
TEST_F(CurveTest, StartResetsTheDragStateAndSetsCurveMode) {
  MeshObject mo = make(th::grid_desc(4, 2), th::grid_row(4, 0, 0, 4));
  dirty_drag_state();
  handle_tool_state.tool_mode = path_tool_arcs;
  ASSERT_EQ(start_curves(mo), 1);
  expect_drag_state_at_load();
  EXPECT_EQ(handle_tool_state.tool_mode, path_tool_curves);
}

TEST_F(CurveTest, RefusedStartResetsTheDragStateButKeepsTheMode) {
  MeshObject mo = make(th::grid_desc(4, 2), th::grid_row(4, 0, 0, 1));
  dirty_drag_state();
  handle_tool_state.tool_mode = path_tool_arcs;
  ConsoleCapture console;
  EXPECT_EQ(start_curves(mo), 0);
  expect_drag_state_at_load();
  EXPECT_EQ(handle_tool_state.tool_mode, path_tool_arcs);
}

// ---- The hint lines ------------------------------------------------------------------------

struct HintCase {
  const char* name;
  int chinese;
  bool chinese_texts;
};

class CurveHints : public CurveTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(CurveHints, ThreeYellowLinesInSlotsZeroToTwo) {
  const HintCase& c = GetParam();
  MeshObject mo = make(th::grid_desc(4, 2), th::grid_row(4, 0, 0, 4));
  ASSERT_EQ(start_curves(mo, 1, 0, 0, c.chinese), 1);
  const std::vector<std::string> want =
      c.chinese_texts ? std::vector<std::string>{U8("如果鼠标悬停在黄色的三角形手柄上,"), U8("您可以按W键来调整曲线的权重,"),
                                                 U8("按鼠标右键结束曲线修改。")}
                      : std::vector<std::string>{"if your mouse is hovering to the yellow triangle-handle,",
                                                 "you can press W key to adjust the weight of curve.",
                                                 "press Right mouse button to end the curve modification."};
  EXPECT_EQ(hint_texts.next, 3);
  const float heights[3] = {60, 40, 20};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hint_texts.texts[i], want[i]);
    expect_co(hint_texts.anchors[i][0], {20, heights[i], 0}, 0.0f);
    expect_co(hint_texts.anchors[i][1], {1, 1, 0}, 0.0f);
  }
  Guarded<LabelOut> labels(100);
  Guarded<TextSlot> texts(100);
  int count = 0;
  下上字画(&count, labels.data(), texts.data(), 1);
  EXPECT_EQ(count, 3);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(std::string(texts[i].text), want[i]) << i;
  EXPECT_TRUE(labels.guards_intact() && texts.guards_intact());
}

INSTANTIATE_TEST_SUITE_P(Cases, CurveHints,
                         ::testing::Values(HintCase{"Chinese", 1, true}, HintCase{"English", 0, false},
                                           HintCase{"HighByteOnlyIsEnglish", 0x100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Links between the paths' and the curves' ends ----------------------------------------------

// One bent row (one path), an L (two paths) or the ring around a 3 x 3
// patch (four paths) on a 6 x 6 grid, collected as one chain.
class PathShapes : public CurveTest {
 public:
  MeshObject make_for(int paths, const Mat& m = identity_mat()) {
    th::MeshDesc d = th::grid_desc(6, 6);
    for (int j = 2; j <= 3; ++j) d.verts[std::size_t(th::grid_vertex(6, 4, j))][2] = 0.5f;
    d.verts[std::size_t(th::grid_vertex(6, 2, 1))][2] = 0.4f;
    switch (paths) {
      case 1:
        return make(d, th::grid_row(6, 1, 1, 4), m);
      case 2:
        return make(d, th::grid_l(6, 1, 1, 3, 3), m);
      default:
        return make(d, th::grid_patch_boundary(6, 1, 1, 3), m, true);
    }
  }
};

class CurvePaths : public PathShapes, public ::testing::WithParamInterface<int> {};

// Every link of the path points and curve nodes: set exactly where the
// start ties the ends of path k to each other, to their owners and to the
// ends of path k - 1; the last path and the first are not tied. unbuilt:
// the curves beyond the paths were never built.
void expect_links(int n, bool unbuilt = true) {
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("path " + std::to_string(k));
    std::vector<PathPoint>& points = 网传G.blocks[k].path_points;
    卍贝兹2次& curve = overlay_curve(k);
    if (k >= n) {
      if (unbuilt) {
        EXPECT_EQ(curve.isize, 0) << "a curve beyond the paths was built";
      }
      continue;
    }
    ASSERT_GE(points.size(), 2u);
    ASSERT_GE(curve.isize, 2);
    PathPoint& first = points.front();
    PathPoint& last = points.back();
    EXPECT_EQ(first.other_end, &last);
    EXPECT_EQ(last.other_end, &first);
    EXPECT_EQ(first.owner_block, &网传G.blocks[k]);
    EXPECT_EQ(last.owner_block, &网传G.blocks[k]);
    if (k >= 1) {
      PathPoint& joint = 网传G.blocks[k - 1].path_points.back();
      EXPECT_EQ(first.joint_point, &joint);
      EXPECT_EQ(joint.joint_point, &first);
    } else {
      EXPECT_EQ(first.joint_point, nullptr);
    }
    if (k == n - 1) {
      EXPECT_EQ(last.joint_point, nullptr);
    }
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      EXPECT_EQ(points[i].joint_point, nullptr) << i;
      EXPECT_EQ(points[i].other_end, nullptr) << i;
      EXPECT_EQ(points[i].owner_block, nullptr) << i;
    }

    CurveNode& f = curve.nodes[0];
    CurveNode& e = curve.nodes[curve.isize - 1];
    EXPECT_EQ(f.other_end, &e);
    EXPECT_EQ(e.other_end, &f);
    EXPECT_EQ(f.owner, &curve);
    EXPECT_EQ(e.owner, &curve);
    EXPECT_EQ(f.path_point, &first);
    EXPECT_EQ(e.path_point, &last);
    if (k >= 1) {
      卍贝兹2次& previous = overlay_curve(k - 1);
      CurveNode& joint = previous.nodes[previous.isize - 1];
      EXPECT_EQ(f.joined_node, &joint);
      EXPECT_EQ(joint.joined_node, &f);
    } else {
      EXPECT_EQ(f.joined_node, nullptr);
    }
    if (k == n - 1) {
      EXPECT_EQ(e.joined_node, nullptr);
    }
    for (int i = 1; i + 1 < curve.isize; ++i) {
      const CurveNode& node = curve.nodes[i];
      EXPECT_TRUE(node.joined_node == nullptr && node.other_end == nullptr && node.owner == nullptr &&
                  node.path_point == nullptr)
          << "inner node " << i;
    }
  }
}

TEST_P(CurvePaths, EndsAreLinked) {
  const int n = GetParam();
  MeshObject mo = make_for(n);
  ASSERT_EQ(start_curves(mo, 0), 1);
  ASSERT_EQ(网传G.i路径数, n);
  expect_links(n);
  EXPECT_EQ(handle_tool_state.tool_mode, path_tool_curves);
  卍贝兹2次& last = overlay_curve(n - 1);
  EXPECT_EQ(current_curve, &last);
  EXPECT_EQ(current_point, &last.nodes[last.isize - 1].position.x);
  EXPECT_EQ(current_path_normal, tool_world_plane_normals[n - 1]);
  for (int k = 0; k < n; ++k) expect_co(overlay_curve(k).colour, co_of(tool_path_colour(k)), 0.0f);
}

// One redraw after the start: each curve's handles and polylines (its
// segments with their barbs) in region pixels, within the caller's arrays;
// the curves of paths not collected hand back -1.
TEST_P(CurvePaths, RedrawHandsOverEveryCurve) {
  const int n = GetParam();
  MeshObject mo = make_for(n, moved_mat());
  size_curves();
  ASSERT_EQ(start_curves(mo, 0), 1);
  CurveArrays arrays;
  arrays.hand_over();
  EXPECT_TRUE(arrays.guards_intact());
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const 卍贝兹2次& curve = overlay_curve(k);
    if (k >= n) {
      EXPECT_EQ(arrays.handle_counts[k], -1);
      EXPECT_EQ(arrays.polyline_counts[k], -1);
      continue;
    }
    ASSERT_EQ(arrays.handle_counts[k], curve.isize);
    ASSERT_EQ(arrays.polyline_counts[k], int(curve.samples.size()) - 1);
    for (int i = 0; i < curve.isize; ++i) {
      const 卍Vector& node = curve.nodes[i].position;
      EXPECT_NEAR(arrays.handles[std::size_t(k)][std::size_t(i)].x, px_of(node.x), 1e-3f) << i;
      EXPECT_NEAR(arrays.handles[std::size_t(k)][std::size_t(i)].y, py_of(node.y), 1e-3f) << i;
    }
    for (int j = 0; j < arrays.polyline_counts[k]; ++j) {
      const draw_row& row = curve.line_set.V段序V4乛画[std::size_t(j)];
      for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(arrays.polylines[std::size_t(k)][std::size_t(j)][c].x, px_of(row[std::size_t(c)].x), 1e-3f);
        EXPECT_NEAR(arrays.polylines[std::size_t(k)][std::size_t(j)][c].y, py_of(row[std::size_t(c)].y), 1e-3f);
      }
    }
    const 卍Vector& colour = tool_path_colour(k);
    EXPECT_EQ(arrays.polyline_colours[k][0], colour.x);
    EXPECT_EQ(arrays.polyline_colours[k][1], colour.y);
    EXPECT_EQ(arrays.polyline_colours[k][2], colour.z);
    EXPECT_EQ(arrays.handle_colours[k][1], 1.0f);  // cyan
    EXPECT_EQ(arrays.handle_colours[k][2], 1.0f);
  }
  EXPECT_EQ(arrays.face_count, n);
}

INSTANTIATE_TEST_SUITE_P(Counts, CurvePaths, ::testing::Values(1, 2, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Paths"; });

// Without the settings group each lookup says so on the console: the
// spacing is looked up once per start, before the segments, and only its
// value is read for each path.
TEST_F(CurvePaths, MissingSettingsAreLookedUpOncePerStart) {
  CurveSettings none;
  none.group = false;
  make_curve_file(none);
  MeshObject mo = make_for(4);
  ConsoleCapture console;
  ASSERT_EQ(start_curves(mo, 0), 1);
  ASSERT_EQ(网传G.i路径数, 4);
  // The console lines carry the keys in the console's code page, as the
  // test's own literals are.
  const std::string out = console.out();
  const auto count = [&out](const std::string& key) {
    std::size_t n = 0;
    for (std::size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("ip乚隔数"), 1u) << out;
  EXPECT_EQ(count("ip每节曲段数"), 1u) << out;
  EXPECT_LT(out.find("ip乚隔数"), out.find("ip每节曲段数")) << out;
  // Every point is a node.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(overlay_curve(k).isize, static_cast<int>(网传G.blocks[k].path_points.size()));
}

// A start after a four-path start: every link the earlier one tied is
// gone (the new collection replaced the points they name, and the curves
// left beyond the new paths hold nodes of that edit), whether the start
// builds or refuses.
struct RestartCase {
  const char* name;
  std::vector<int> selection;  // on a fresh 6 x 6 grid
  int result;
  int linked_paths;
};
void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }

class CurveRestart : public PathShapes, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(CurveRestart, LinksOfTheEarlierStartAreCleared) {
  const RestartCase& c = GetParam();
  MeshObject ring = make_for(4);
  ASSERT_EQ(start_curves(ring, 0), 1);
  MeshObject mo = make(th::grid_desc(6, 6), c.selection);
  {
    ConsoleCapture quiet;
    ASSERT_EQ(start_curves(mo, 1), c.result);
  }
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const bool linked = k < c.linked_paths;
    for (const PathPoint& p : 网传G.blocks[k].path_points) {
      EXPECT_EQ(p.joint_point, nullptr);
      if (!linked) {
        EXPECT_EQ(p.other_end, nullptr);
        EXPECT_EQ(p.owner_block, nullptr);
      }
    }
    const 卍贝兹2次& curve = overlay_curve(k);
    for (int i = 0; i < curve.isize; ++i) {
      const CurveNode& node = curve.nodes[i];
      EXPECT_EQ(node.joined_node, nullptr) << i;
      if (!linked) {
        EXPECT_TRUE(node.other_end == nullptr && node.owner == nullptr && node.path_point == nullptr) << i;
      }
    }
  }
  if (c.linked_paths > 0) expect_links(c.linked_paths, false);
}

INSTANTIATE_TEST_SUITE_P(Starts, CurveRestart,
                         ::testing::Values(RestartCase{"OnePath", th::grid_row(6, 5, 0, 5), 1, 1},
                                           RestartCase{"ShortFirstPath", th::grid_row(6, 5, 0, 1), 0, 0},
                                           RestartCase{"NoPath", {}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- More than the caller's arrays ----------------------------------------------------------------

struct OverflowCase {
  const char* name;
  int points;
  int segments;
  const char* line;  // the start's line, or empty
  int handles_drawn;
  int polylines_drawn;
};
void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }

class CurveOverflow : public CurveTest, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(CurveOverflow, HandOverStopsAtTheReportedSizesAndTheStartSaysSo) {
  const OverflowCase& c = GetParam();
  set_spacing(1);
  set_segments(c.segments);
  const int nx = c.points - 1;
  MeshObject mo = make(th::grid_desc(nx, 1, 16.0f / float(nx)), th::grid_row(nx, 0, 0, nx));
  size_curves();
  ConsoleCapture console;
  ASSERT_EQ(start_curves(mo, 1), 1);
  const std::string out = console.out();
  if (*c.line != '\0') {
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_EQ(out.find("★★"), out.rfind("★★")) << out;
  } else {
    EXPECT_EQ(out.find("★★"), std::string::npos) << out;
  }
  CurveArrays arrays;
  arrays.hand_over();
  EXPECT_EQ(arrays.handle_counts[0], c.handles_drawn);
  EXPECT_EQ(arrays.polyline_counts[0], c.polylines_drawn);
  EXPECT_TRUE(arrays.guards_intact());
  // What is handed over is the curve's beginning.
  const draw_row& row = curve_block_0.line_set.V段序V4乛画[0];
  EXPECT_NEAR(arrays.polylines[0][0][0].x, px_of(row[0].x), 1e-3f);
  EXPECT_NEAR(arrays.handles[0][0].x, px_of(curve_block_0.handle_set.points[0].x), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurveOverflow,
    ::testing::Values(
        OverflowCase{"Fits", 9, 125, "", 9, 1000},
        OverflowCase{"PolylinesPast", 9, 126, "★★ curve past the draw arrays: path 0: 1008 polylines, 1000 drawn; 9 handles, 300 drawn;\n", 9, 1000},
        OverflowCase{"HandlesFit", 300, 1, "", 300, 299},
        OverflowCase{"HandlesPast", 305, 1, "★★ curve past the draw arrays: path 0: 304 polylines, 1000 drawn; 305 handles, 300 drawn;\n", 300, 304}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curve_tool_test
