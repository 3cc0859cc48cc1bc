/*
 * Turns the stages of an edit into one SVG page: views of the region in up to two columns, each
 * with the mesh, the overlays and a colour key, and lines of notes below. write_edit_svg works out
 * the page size and makes a View for each stage, which converts region pixels and appends elements
 * to a shared text stream. SVG paints in document order, so the order of the calls is the stacking
 * order. The file is opened once the whole text is built.
 */
#include "demo/svg_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace demo {

namespace {

// Page layout, in SVG pixels.
constexpr int kMargin = 28;
// Used both between the columns and below each row of views.
constexpr int kGap = 28;
constexpr int kTitleHeight = 64;
// The caption's baseline lies 10 pixels above its view, inside this strip.
constexpr int kCaptionHeight = 30;
// Both the step from one note to the next and the height reserved for each, so the page grows with
// the notes.
constexpr int kNoteLine = 20;

// Blender 2.80's edit-mode colours.
constexpr const char* kEdgeColour = "#101010";
// Shared by the mesh, the dashed earlier path and the keys, so that a key entry matches what it
// names.
constexpr const char* kSelectedEdgeColour = "#ffa000";
constexpr const char* kSelectedVertexColour = "#ff8500";
constexpr const char* kFaceColour = "#8c8c8c";
constexpr const char* kMouseColour = "#f0f0f0";

// Two decimals keep the file small: 12.3456 becomes 12.35. snprintf cuts off a number too long for
// the buffer instead of running past it.
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Works byte by byte, which is sound for UTF-8: the bytes of a multi-byte character are all above
// 0x7F and cannot be mistaken for one of these four.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The clamp keeps each channel at two digits, so the text fits the 8 bytes with its terminator;
// 1.2 unclamped would be 306, three digits. 0.5 gives 127.5, rounded to 128, written 80. The
// digits are lower case, which row_name relies on.
std::string hex_colour(const float rgb[3]) {
  char buf[8];
  auto byte = [](float f) { return int(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
  return buf;
}

// A NaN or an infinity would be printed as a word, which is no valid SVG coordinate, so the
// drawing methods leave such entries out.
bool finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

// Writes one view of the region: region pixels (y up) become SVG pixels of
// the view's box (y down).
class View {
 public:
  // Keeps references only: the stream and the picture must outlive the view.
  View(std::ostringstream& out, const EditPicture& pic) : out_(out), pic_(pic) {}

  // Magnifies what the view draws by zoom about the region pixel centre
  // (the labels and the key stay as they are).
  void magnify(float zoom, const Pixel& centre) {
    // Coordinates are converted as they are written, so this affects only what is drawn
    // afterwards. Stroke widths, dot radii and vertex squares are given in SVG pixels and do not
    // grow with the zoom.
    zoom_ = zoom;
    centre_ = centre;
  }

  // SVG pixels of region pixels.
  float sx(float px) const { return centre_[0] + (px - centre_[0]) * zoom_; }
  // The zoom is applied with y up and the result is then flipped. With height 400, zoom 2 and
  // centre y 100, the pixel 150 goes to 100 + 50 * 2 = 200, and so to 400 - 200 = 200.
  float sy(float py) const { return float(pic_.region_height) - (centre_[1] + (py - centre_[1]) * zoom_); }
  std::string x(float px) const { return num(sx(px)); }
  std::string y(float py) const { return num(sy(py)); }
  std::string at(float px, float py) const { return x(px) + "," + y(py); }
  std::string at(const Pixel& p) const { return at(p[0], p[1]); }

  // The fill is the gradient that write_edit_svg defines under the id "viewport". It is opaque, so
  // it has to be drawn before anything else in the view.
  void background() {
    out_ << "<rect width=\"" << pic_.region_width << "\" height=\"" << pic_.region_height
         << "\" fill=\"url(#viewport)\"/>\n";
  }

  void label(const std::string& first, const std::string& second) {
    out_ << "<text x=\"10\" y=\"20\" font-size=\"12\" fill=\"#e6e6e6\">" << escaped(first) << "</text>\n"
         << "<text x=\"10\" y=\"36\" font-size=\"12\" fill=\"#e6e6e6\">" << escaped(second) << "</text>\n";
  }

  // Positions come in as an argument while faces, edges and path come from the picture, so one
  // topology serves the mesh before and after the apply. Each vertex index in the picture must be
  // below at_px.size().
  void mesh(const std::vector<Pixel>& at_px, bool with_faces) {
    if (with_faces) {
      out_ << "<g fill=\"" << kFaceColour << "\" fill-opacity=\"0.16\" stroke=\"none\">\n";
      for (const auto& poly : pic_.polys) {
        out_ << "<polygon points=\"";
        for (int v : poly) out_ << at(at_px[std::size_t(v)]) << ' ';
        out_ << "\"/>\n";
      }
      out_ << "</g>\n";
    }
    // Edges are sorted into two paths so that the selected ones lie over the plain ones whatever
    // their order in the list.
    std::string plain, selected;
    for (std::size_t e = 0; e < pic_.edges.size(); ++e) {
      const Pixel& a = at_px[std::size_t(pic_.edges[e][0])];
      const Pixel& b = at_px[std::size_t(pic_.edges[e][1])];
      line_to(pic_.edge_selected[e] ? selected : plain, at(a), at(b));
    }
    out_ << "<path d=\"" << plain << "\" stroke=\"" << kEdgeColour << "\" stroke-width=\"1.2\" fill=\"none\"/>\n";
    out_ << "<path d=\"" << selected << "\" stroke=\"" << kSelectedEdgeColour
         << "\" stroke-width=\"2.6\" stroke-linecap=\"round\" fill=\"none\"/>\n";
    // Path vertices are left out of the small squares because they get larger ones in the
    // selection colour afterwards.
    std::vector<bool> on_path(at_px.size(), false);
    for (int v : pic_.path) on_path[std::size_t(v)] = true;
    out_ << "<g fill=\"#000000\">\n";
    for (std::size_t v = 0; v < at_px.size(); ++v) {
      if (!on_path[v]) square(at_px[v], 3.0f);
    }
    out_ << "</g>\n<g fill=\"" << kSelectedVertexColour << "\" stroke=\"#000000\" stroke-width=\"0.8\">\n";
    for (int v : pic_.path) square(at_px[std::size_t(v)], 5.0f);
    out_ << "</g>\n";
  }

  // The path as it stood, dashed and faint.
  void ghost_path(const std::vector<Pixel>& at_px) {
    out_ << "<polyline points=\"";
    // Joined in the order of the list, so path must name its vertices from one end to the other.
    for (int v : pic_.path) out_ << at(at_px[std::size_t(v)]) << ' ';
    out_ << "\" fill=\"none\" stroke=\"" << kSelectedEdgeColour
         << "\" stroke-opacity=\"0.45\" stroke-width=\"1.4\" stroke-dasharray=\"4 3\"/>\n";
  }

  // Every group the draw callback would draw, in its order: the shared
  // faces and shapes, the lines, the arcs, the curves (their polylines and
  // a dot on every sample), the handle points, the handle triangles, then
  // the texts. Groups the tool did not hand over have no entries.
  void overlays(const Overlays& o) {
    shared_shapes(o);
    for (const ArcOverlay& arc : o.arcs) segments(arc.segments, arc.segment_ends, 2.6f, 1.0f, "");
    segments(o.segments, o.segment_array, 2.0f, 1.0f, "");
    polylines(o.polylines, o.polyline_array, 1.5f);
    for (const CurveOverlay& curve : o.curves) {
      sample_dots(curve);
      polylines(curve.polylines, curve.polyline_points, 1.4f);
    }
    for (const ArcOverlay& arc : o.arcs) points(arc.handles, arc.handle_points, 6.5f);
    for (const CurveOverlay& curve : o.curves) points(curve.handles, curve.handle_points, 5.0f);
    points(o.points, o.point_array, 4.0f);
    // Drawn before the triangles, so that a triangle lying on a line covers it.
    handle_segments(o);
    row_triangles(o);
    texts(o);
  }

  // The mouse at the events of a stage: a dotted trail through them and
  // the pointer at the last one.
  void mouse(const std::vector<Pixel>& trail) {
    if (trail.empty()) return;
    // A single event has no trail to show and gets the pointer alone.
    if (trail.size() > 1) {
      out_ << "<polyline points=\"";
      for (const Pixel& p : trail) out_ << at(p) << ' ';
      out_ << "\" fill=\"none\" stroke=\"" << kMouseColour << "\" stroke-width=\"1.2\" stroke-dasharray=\"2 3\"/>\n";
      out_ << "<g fill=\"" << kMouseColour << "\">\n";
      for (const Pixel& p : trail) out_ << "<circle cx=\"" << x(p[0]) << "\" cy=\"" << y(p[1]) << "\" r=\"1.6\"/>\n";
      out_ << "</g>\n";
    }
    // An arrow pointer with its tip on the pixel, in SVG pixels.
    const float tx = sx(trail.back()[0]), ty = sy(trail.back()[1]);
    // Offsets are added after the conversion, so the pointer keeps its size in a magnified view.
    // With the tip at (50, 60) the next corner is at (50, 76).
    const float outline[7][2] = {{0, 0}, {0, 16}, {4, 12}, {7, 18}, {9, 17}, {6, 11}, {11, 11}};
    out_ << "<polygon points=\"";
    for (const auto& c : outline) out_ << num(tx + c[0]) << ',' << num(ty + c[1]) << ' ';
    out_ << "\" fill=\"#ffffff\" fill-opacity=\"0.85\" stroke=\"#000000\" stroke-width=\"0.9\"/>\n";
  }

  // A key to the colours in the view's upper right corner.
  struct KeyItem {
    char kind;  // 'l' line, 'd' dashed line, 'c' circle, 't' triangle, 'r' box
    std::string colour;
    float opacity;
    std::string text;
  };
  void key(const std::vector<KeyItem>& items) {
    // The height follows the number of items, 10 + 17 * 4 = 78 for four, but the width is fixed:
    // texts are not measured, so a new entry must be short enough to fit.
    const int line = 17, box_w = 214, box_h = 10 + line * int(items.size());
    const int x0 = pic_.region_width - box_w - 8, y0 = 8;
    out_ << "<g font-size=\"11\">\n<rect x=\"" << x0 << "\" y=\"" << y0 << "\" width=\"" << box_w
         << "\" height=\"" << box_h << "\" rx=\"4\" fill=\"#1b1c1e\" fill-opacity=\"0.55\"/>\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
      const KeyItem& k = items[i];
      // cy is the text's baseline, and the swatches are placed relative to it; the item at index 1
      // has 8 + 14 + 17 = 39. The local sx is the swatch's left edge and hides the method of that
      // name.
      const int cy = y0 + 14 + line * int(i), sx = x0 + 10;
      const std::string fill = " fill=\"" + k.colour + "\" fill-opacity=\"" + num(k.opacity) + "\"";
      switch (k.kind) {
        case 'c':
          out_ << "<circle cx=\"" << sx + 9 << "\" cy=\"" << cy - 4 << "\" r=\"5\" stroke=\"#000000\"" << fill
               << "/>\n";
          break;
        // The small dot for curve samples, without an outline, unlike the handle circle of 'c'.
        case 's':
          out_ << "<circle cx=\"" << sx + 9 << "\" cy=\"" << cy - 4 << "\" r=\"2.2\"" << fill << "/>\n";
          break;
        case 't':
          out_ << "<polygon points=\"" << sx + 5 << ',' << cy - 1 << ' ' << sx + 13 << ',' << cy - 1 << ' ' << sx + 9
               << ',' << cy - 8 << "\" stroke=\"#000000\" stroke-width=\"0.6\"" << fill << "/>\n";
          break;
        case 'r':
          out_ << "<rect x=\"" << sx << "\" y=\"" << cy - 9 << "\" width=\"18\" height=\"10\" stroke=\"" << k.colour
               << "\" stroke-opacity=\"0.6\"" << fill << "/>\n";
          break;
        // Takes 'l' and 'd', which differ only in the dashes; an unknown letter would also come
        // out as a solid line.
        default:
          out_ << "<line x1=\"" << sx << "\" y1=\"" << cy - 4 << "\" x2=\"" << sx + 18 << "\" y2=\"" << cy - 4
               << "\" stroke=\"" << k.colour << "\" stroke-opacity=\"" << num(k.opacity) << "\" stroke-width=\"2.4\""
               << (k.kind == 'd' ? " stroke-dasharray=\"4 3\"" : "") << "/>\n";
      }
      out_ << "<text x=\"" << sx + 26 << "\" y=\"" << cy << "\" fill=\"#e0e0e0\">" << escaped(k.text) << "</text>\n";
    }
    out_ << "</g>\n";
  }

  // The sampled arcs and curves again, thin and dashed: where the vertices
  // should land. A curve's samples are its polylines' first two points.
  void guides(const Overlays& o) {
    for (const ArcOverlay& arc : o.arcs) segments(arc.segments, arc.segment_ends, 1.3f, 0.75f, "5 4");
    for (const CurveOverlay& curve : o.curves) {
      const int n = Overlays::drawable(curve.polylines, curve.polyline_points.size() / 4);
      std::vector<RegionPoint2> ends;
      for (int i = 0; i < n; ++i) {
        // Of the four points of an entry the last two are barb tips and are dropped here. The
        // pairs are laid out as segments expects them, two points per entry.
        ends.push_back(curve.polyline_points[std::size_t(4 * i)]);
        ends.push_back(curve.polyline_points[std::size_t(4 * i + 1)]);
      }
      // Copied for its colour; the count becomes the number of pairs just collected.
      GroupHead head = curve.polylines;
      head.count = n;
      segments(head, ends, 1.3f, 0.8f, "5 4");
    }
  }

  void note(const std::string& text) {
    const int w = pic_.region_width;
    // Above the grid, under the view's own labels: the mesh stays visible.
    const int top = 48;
    // Centred by half its width: a region 640 wide puts the left edge at 320 - 230 = 90.
    out_ << "<rect x=\"" << w / 2 - 230 << "\" y=\"" << top << "\" width=\"460\" height=\"40\" rx=\"6\""
         << " fill=\"#1b1c1e\" fill-opacity=\"0.85\" stroke=\"#d0a040\"/>\n"
         << "<text x=\"" << w / 2 << "\" y=\"" << top + 25 << "\" font-size=\"14\" fill=\"#f0d080\""
         << " text-anchor=\"middle\">" << escaped(text) << "</text>\n";
  }

 private:
  // Appends a line from one point to another to the path data d.
  static void line_to(std::string& d, const std::string& from, const std::string& to) {
    // Every line starts with its own move, so unconnected lines can share one path element, as in
    // M1.00,2.00L3.00,4.00.
    d += 'M';
    d += from;
    d += 'L';
    d += to;
  }

  void square(const Pixel& p, float size) {
    // Half the size is taken off after the conversion, which centres the square on the vertex at
    // any zoom.
    out_ << "<rect x=\"" << num(sx(p[0]) - size / 2) << "\" y=\"" << num(sy(p[1]) - size / 2)
         << "\" width=\"" << num(size) << "\" height=\"" << num(size) << "\"/>\n";
  }

  void shared_shapes(const Overlays& o) {
    // Translucent faces: four corners and their colour with its alpha.
    const int faces = Overlays::drawable(o.faces, o.face_array.size() / 5);
    // Entries are five slots apart: e[0] to e[3] are the corners, and e[4] holds red, green and
    // blue in x, y, z with the alpha in w.
    for (int i = 0; i < faces; ++i) {
      const RegionSlot4* e = &o.face_array[std::size_t(i) * 5];
      const float rgb[3] = {e[4].x, e[4].y, e[4].z};
      polygon(e, 4, rgb, e[4].w);
    }
    const int quads = Overlays::drawable(o.quads, o.quad_array.size() / 5);
    for (int i = 0; i < quads; ++i) {
      const RegionSlot4* e = &o.quad_array[std::size_t(i) * 5];
      const float rgb[3] = {e[4].x, e[4].y, e[4].z};
      polygon(e, 4, rgb, e[4].w);
    }
    const int tris = Overlays::drawable(o.triangles, o.triangle_array.size() / 4);
    for (int i = 0; i < tris; ++i) {
      // Triangles are four slots apart, with the colour right after the three corners in e[3].
      const RegionSlot4* e = &o.triangle_array[std::size_t(i) * 4];
      const float rgb[3] = {e[3].x, e[3].y, e[3].z};
      polygon(e, 3, rgb, e[3].w);
    }
  }

  void polygon(const RegionSlot4* corners, int n, const float rgb[3], float alpha) {
    // All corners are tested before anything is written, so a bad one drops the whole polygon and
    // cannot leave an unfinished element in the file.
    for (int k = 0; k < n; ++k) {
      if (!finite(corners[k].x, corners[k].y)) return;
    }
    out_ << "<polygon points=\"";
    for (int k = 0; k < n; ++k) out_ << at(corners[k].x, corners[k].y) << ' ';
    out_ << "\" fill=\"" << hex_colour(rgb) << "\" fill-opacity=\"" << num(std::clamp(alpha, 0.0f, 1.0f))
         << "\" stroke=\"none\"/>\n";
  }

  // Expects two points per entry in ends. An empty dashes string means a solid line; the pointer
  // itself must not be null, as its first character is read.
  void segments(const GroupHead& head, const std::vector<RegionPoint2>& ends, float width, float opacity,
                const char* dashes) {
    const int n = Overlays::drawable(head, ends.size() / 2);
    if (n == 0) return;
    std::string d;
    for (int i = 0; i < n; ++i) {
      const RegionPoint2& a = ends[std::size_t(2 * i)];
      const RegionPoint2& b = ends[std::size_t(2 * i + 1)];
      // Drops this one line and keeps the rest of the group.
      if (!finite(a.x, a.y) || !finite(b.x, b.y)) continue;
      line_to(d, at(a.x, a.y), at(b.x, b.y));
    }
    // All lines go out as one path, so a translucent stroke is blended once. As separate elements
    // their round caps would show as denser spots where segments meet.
    out_ << "<path d=\"" << d << "\" fill=\"none\" stroke=\"" << hex_colour(head.colour) << "\" stroke-width=\""
         << num(width) << "\" stroke-opacity=\"" << num(opacity) << "\" stroke-linecap=\"round\"";
    if (*dashes != 0) out_ << " stroke-dasharray=\"" << dashes << "\"";
    out_ << "/>\n";
  }

  // Four points per entry, drawn as one open polyline each.
  void polylines(const GroupHead& head, const std::vector<RegionPoint2>& pts, float width) {
    const int n = Overlays::drawable(head, pts.size() / 4);
    if (n == 0) return;
    out_ << "<g fill=\"none\" stroke=\"" << hex_colour(head.colour) << "\" stroke-width=\"" << num(width)
         << "\" stroke-linejoin=\"round\">\n";
    for (int i = 0; i < n; ++i) {
      const RegionPoint2* p = &pts[std::size_t(4 * i)];
      bool drawable = true;
      // All four points must be finite, since a polyline with one missing would change its shape.
      for (int k = 0; k < 4; ++k) drawable = drawable && finite(p[k].x, p[k].y);
      if (!drawable) continue;
      out_ << "<polyline points=\"";
      for (int k = 0; k < 4; ++k) out_ << at(p[k].x, p[k].y) << ' ';
      out_ << "\"/>\n";
    }
    out_ << "</g>\n";
  }

  // A small dot on every sample of a curve, under its polylines (the barbs
  // stay visible): the first point of its first polyline and the second
  // point of each.
  void sample_dots(const CurveOverlay& curve) {
    const int n = Overlays::drawable(curve.polylines, curve.polyline_points.size() / 4);
    if (n == 0) return;
    out_ << "<g fill=\"#ffffff\" stroke=\"" << hex_colour(curve.polylines.colour) << "\" stroke-width=\"0.8\">\n";
    // The extra pass at -1 draws the starting sample, so n entries give n + 1 dots: three entries
    // give four, from points 0, 1, 5 and 9. The return above ensures that point 0 exists.
    for (int i = -1; i < n; ++i) {
      const RegionPoint2& p = i < 0 ? curve.polyline_points[0] : curve.polyline_points[std::size_t(4 * i + 1)];
      if (!finite(p.x, p.y)) continue;
      out_ << "<circle cx=\"" << x(p.x) << "\" cy=\"" << y(p.y) << "\" r=\"1.8\"/>\n";
    }
    out_ << "</g>\n";
  }

  // The tangent handles' lines of 下上一一画db: two ends and a colour each.
  void handle_segments(const Overlays& o) {
    const int n = Overlays::drawable(o.handle_segments, o.handle_segment_array.size() / 3);
    for (int i = 0; i < n; ++i) {
      const RegionSlot4* e = &o.handle_segment_array[std::size_t(3 * i)];
      // Equal ends leave no line to see, as in entries still zero from the allocation. before_key
      // makes the same test, so the key does not name a line that is not drawn.
      if (e[0].x == e[1].x && e[0].y == e[1].y) continue;
      if (!finite(e[0].x, e[0].y) || !finite(e[1].x, e[1].y)) continue;
      const float rgb[3] = {e[2].x, e[2].y, e[2].z};
      // One element per line, because each entry brings its own colour.
      out_ << "<line x1=\"" << x(e[0].x) << "\" y1=\"" << y(e[0].y) << "\" x2=\"" << x(e[1].x) << "\" y2=\""
           << y(e[1].y) << "\" stroke=\"" << hex_colour(rgb) << "\" stroke-width=\"2\"/>\n";
    }
  }

  void row_triangles(const Overlays& o) {
    const int n = Overlays::drawable(o.rows, o.row_array.size());
    for (int i = 0; i < n; ++i) {
      const TriangleOut& t = o.row_array[std::size_t(i)];
      // Only rows that pass this test count in drawn_rows and get a key entry, so picture, count
      // and key agree.
      if (Overlays::blank(t)) continue;
      const float rgb[3] = {t.colour.x, t.colour.y, t.colour.z};
      out_ << "<polygon points=\"";
      for (const RegionSlot4& c : t.corners) out_ << at(c.x, c.y) << ' ';
      out_ << "\" fill=\"" << hex_colour(rgb) << "\" stroke=\"#000000\" stroke-width=\"0.6\"/>\n";
    }
  }

  void points(const GroupHead& head, const std::vector<RegionPoint2>& pts, float radius) {
    const int n = Overlays::drawable(head, pts.size());
    for (int i = 0; i < n; ++i) {
      const RegionPoint2& p = pts[std::size_t(i)];
      // The arrays are zeroed before the hand-over, so a point at exactly (0, 0) is taken as not
      // filled in. A point with just one zero coordinate is still drawn.
      if ((p.x == 0 && p.y == 0) || !finite(p.x, p.y)) continue;
      out_ << "<circle cx=\"" << x(p.x) << "\" cy=\"" << y(p.y) << "\" r=\"" << num(radius) << "\" fill=\""
           << hex_colour(head.colour) << "\" stroke=\"#000000\" stroke-width=\"1.2\"/>\n";
    }
  }

  void texts(const Overlays& o) {
    const int n = Overlays::drawable(o.texts, o.label_array.size());
    for (int i = 0; i < n; ++i) {
      const LabelOut& l = o.label_array[std::size_t(i)];
      // A label still at (0, 0) is taken as unused, as with the points.
      if (l.x == 0 && l.y == 0) continue;
      const float rgb[3] = {l.r, l.g, l.b};
      // Hints stand in region pixels, also in a magnified view.
      out_ << "<text x=\"" << num(l.x) << "\" y=\"" << num(float(pic_.region_height) - l.y)
           << "\" font-size=\"13\" fill=\"" << hex_colour(rgb)
           << "\">" << escaped(o.text(i)) << "</text>\n";
    }
  }

  std::ostringstream& out_;
  const EditPicture& pic_;
  // Zoom 1 about (0, 0) leaves region pixels unscaled, so a view that is never magnified only
  // flips y.
  float zoom_ = 1.0f;
  Pixel centre_{0.0f, 0.0f};
};

// What a handle triangle of a colour shows (the handle tool's colours).
std::string row_name(const std::string& colour) {
  // Compares with the exact text hex_colour makes, lower case included; a row colour of (1, 1, 0)
  // arrives as "#ffff00". Other colours fall through to the general name.
  if (colour == "#ffff00") return "handle marker";
  if (colour == "#ff0000") return "handle grabbed";
  if (colour == "#e6e6ff") return "tangent handle (in)";
  if (colour == "#00ffff") return "tangent handle (out)";
  return "handle triangle";
}

// The keys of the views, in the colours the library handed over.
std::vector<View::KeyItem> before_key(const Overlays& o, bool with_mouse) {
  std::vector<View::KeyItem> items;
  for (const ArcOverlay& arc : o.arcs) {
    // The first arc record with something to draw stands for all of them, so the key has one line
    // even when several arcs are shown. A count of -1 is passed over like 0.
    if (arc.segments.count > 0) {
      items.push_back({'l', hex_colour(arc.segments.colour), 1.0f, "sampled arc"});
      break;
    }
  }
  for (const ArcOverlay& arc : o.arcs) {
    if (arc.handles.count > 0) {
      items.push_back({'c', hex_colour(arc.handles.colour), 1.0f, "middle handle"});
      break;
    }
  }
  for (const CurveOverlay& curve : o.curves) {
    if (curve.polylines.count > 0) {
      items.push_back({'l', hex_colour(curve.polylines.colour), 1.0f, "curve with direction barbs"});
      // White like the fill in sample_dots, whose outline takes the curve's colour.
      items.push_back({'s', "#ffffff", 1.0f, "curve samples"});
      break;
    }
  }
  for (const CurveOverlay& curve : o.curves) {
    if (curve.handles.count > 0) {
      items.push_back({'c', hex_colour(curve.handles.colour), 1.0f, "curve node handles"});
      break;
    }
  }
  // Each colour of the rows drawn (a start blanks the rows it does not
  // use), named as the handle tool uses it.
  std::vector<std::string> seen;
  for (int i = 0; i < Overlays::drawable(o.rows, o.row_array.size()); ++i) {
    const TriangleOut& t = o.row_array[std::size_t(i)];
    if (Overlays::blank(t)) continue;
    const float rgb[3] = {t.colour.x, t.colour.y, t.colour.z};
    const std::string colour = hex_colour(rgb);
    // One entry per colour, however many rows share it, in the order the colours first appear.
    if (std::find(seen.begin(), seen.end(), colour) != seen.end()) continue;
    seen.push_back(colour);
    items.push_back({'t', colour, 1.0f, row_name(colour)});
  }
  const int segments = Overlays::drawable(o.handle_segments, o.handle_segment_array.size() / 3);
  for (int i = 0; i < segments; ++i) {
    const RegionSlot4* e = &o.handle_segment_array[std::size_t(3 * i)];
    if (e[0].x == e[1].x && e[0].y == e[1].y) continue;
    const float rgb[3] = {e[2].x, e[2].y, e[2].z};
    items.push_back({'l', hex_colour(rgb), 1.0f, "node's handle vectors"});
    // The first visible line supplies the colour for the one entry; later lines may differ from
    // it.
    break;
  }
  if (Overlays::drawable(o.faces, o.face_array.size() / 5) > 0) {
    // Slot 4 is the first face's colour. It exists because a drawable face means at least five
    // slots in the array.
    const RegionSlot4& c = o.face_array[4];
    const float rgb[3] = {c.x, c.y, c.z};
    // The face's own alpha is used, so the box looks as translucent as the face.
    items.push_back({'r', hex_colour(rgb), c.w, "translucent face"});
  }
  items.push_back({'l', kSelectedEdgeColour, 1.0f, "selected edge path"});
  if (with_mouse) items.push_back({'d', kMouseColour, 1.0f, "mouse at each event"});
  return items;
}

std::vector<View::KeyItem> after_key(const Overlays* o) {
  std::vector<View::KeyItem> items;
  items.push_back({'l', kSelectedEdgeColour, 1.0f, "path after the apply"});
  items.push_back({'d', kSelectedEdgeColour, 0.6f, "path before"});
  // A stage may come without overlays; the key then explains just the two paths.
  if (o != nullptr) {
    for (const ArcOverlay& arc : o->arcs) {
      if (arc.segments.count > 0) {
        items.push_back({'d', hex_colour(arc.segments.colour), 0.8f, "arc (under the path)"});
        break;
      }
    }
    for (const CurveOverlay& curve : o->curves) {
      if (curve.polylines.count > 0) {
        items.push_back({'d', hex_colour(curve.polylines.colour), 0.8f, "curve samples (under the path)"});
        break;
      }
    }
  }
  return items;
}

}  // namespace

// Returns false with r_error set when the file cannot be opened or written; r_error is left alone
// on success. Stages point to their overlays, which must still be alive during the call.
bool write_edit_svg(const std::string& path, const EditPicture& pic, std::string& r_error) {
  const int w = pic.region_width, h = pic.region_height;
  const int n = int(pic.stages.size());
  const int columns = n < 2 ? 1 : 2;
  // Division rounded up: three stages in two columns give (3 + 1) / 2 = 2 rows. No stages give 0
  // rows, and the page holds just the title and the notes.
  const int rows = (n + columns - 1) / columns;
  const int row_height = kCaptionHeight + h + kGap;
  // Two columns of 640 give 2 * 28 + 2 * 640 + 28 = 1364; the gap is counted between columns only.
  const int width = 2 * kMargin + columns * w + (columns - 1) * kGap;
  const int views_top = kTitleHeight;
  // For views 400 high a row takes 30 + 400 + 28 = 458, so two rows and three notes need 64 + 916
  // + 60 + 28 = 1068.
  const int height = views_top + rows * row_height + kNoteLine * int(pic.notes.size()) + kMargin;

  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << ' ' << height << "\""
      << " font-family=\"DejaVu Sans, Noto Sans, Noto Sans CJK SC, Microsoft YaHei, sans-serif\">\n"
      << "<defs>\n"
      << "<linearGradient id=\"viewport\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
      << "<stop offset=\"0\" stop-color=\"#4b4b4b\"/><stop offset=\"1\" stop-color=\"#303030\"/></linearGradient>\n"
      << "<clipPath id=\"region\"><rect width=\"" << w << "\" height=\"" << h << "\"/></clipPath>\n"
      << "</defs>\n"
      << "<rect width=\"" << width << "\" height=\"" << height << "\" fill=\"#1b1c1e\"/>\n"
      << "<text x=\"" << kMargin << "\" y=\"38\" font-size=\"22\" font-weight=\"bold\" fill=\"#f2f2f2\">"
      << escaped(pic.title) << "</text>\n";

  for (int k = 0; k < n; ++k) {
    const PictureStage& stage = pic.stages[std::size_t(k)];
    // Stages fill the rows from left to right: with two columns, stage 2 has column 0 and row 1.
    // left and top are the corner of the view itself, below its caption.
    const int left = kMargin + (k % columns) * (w + kGap);
    const int top = views_top + (k / columns) * row_height + kCaptionHeight;
    out << "<text x=\"" << left << "\" y=\"" << top - 10 << "\" font-size=\"14\" fill=\"#cfcfcf\">"
        << escaped(stage.caption) << "</text>\n"
        << "<g transform=\"translate(" << left << ',' << top << ")\">\n"
        << "<g clip-path=\"url(#region)\">\n";
    // A new view for each stage, so the zoom of one does not carry over to the next.
    View view(out, pic);
    view.background();
    // Has to come before the mesh and the overlays, so that both are drawn at the same scale.
    if (stage.zoom != 1.0f) view.magnify(stage.zoom, stage.zoom_centre);
    if (!stage.applied) {
      // Before the apply the mesh goes underneath, so that handles and curves stay visible on top
      // of it.
      view.mesh(stage.vertices, true);
      if (stage.overlays != nullptr) view.overlays(*stage.overlays);
      view.mouse(stage.mouse);
      view.label("User Orthographic", stage.label);
      if (stage.overlays != nullptr) view.key(before_key(*stage.overlays, !stage.mouse.empty()));
    } else {
      // After the apply the order is reversed: the old path and the guides go first, and the moved
      // path lies over them. Where a guide shows beside the path, the two differ.
      view.ghost_path(stage.before);
      if (stage.overlays != nullptr) view.guides(*stage.overlays);
      view.mesh(stage.vertices, true);
      view.label("User Orthographic", stage.label);
      view.key(after_key(stage.overlays));
    }
    if (!stage.note.empty()) view.note(stage.note);
    // The frame follows the clipped group, because the clip would cut away the outer half of its
    // stroke. The last tag closes the translated group.
    out << "</g>\n<rect width=\"" << w << "\" height=\"" << h
        << "\" fill=\"none\" stroke=\"#5a5a5a\" stroke-width=\"1\"/>\n</g>\n";
  }

  // The row height already includes the gap below the views, so 6 more pixels are enough for the
  // first baseline.
  int y = views_top + rows * row_height + 6;
  for (const std::string& line : pic.notes) {
    out << "<text x=\"" << kMargin << "\" y=\"" << y << "\" font-size=\"13\" fill=\"#b8b8b8\">" << escaped(line)
        << "</text>\n";
    y += kNoteLine;
  }
  out << "</svg>\n";

  // Binary mode keeps the line ends as built on platforms that would translate them, and trunc
  // replaces an earlier picture.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    r_error = "cannot open " + path + " for writing";
    return false;
  }
  const std::string text = out.str();
  file.write(text.data(), std::streamsize(text.size()));
  // Closed before the test, because buffered data may reach the disk only now; a full disk then
  // shows as a failed stream and not as success.
  file.close();
  if (!file) {
    r_error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace demo
