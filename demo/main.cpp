// Demonstration: an arc edit and a curve edit as the add-on's script side
// performs them. The program loads tarnix64 by file name, finds the exports
// it calls by their UTF-8 names, lays out a Blender 2.80 file in memory (a
// grid with a wavy edge path selected, seen in an orthographic 3D view),
// starts the arc tool, reads the overlays back as the draw callback does,
// plays the window events of an interactive edit through the handle tool's
// step as the modal operator does (the middle handle dragged), applies the
// arc and writes the stages into one SVG file; then the same with the curve
// tool on a second file (a node dragged, a tangent handle pulled), into a
// second SVG file.
//
//   tarnix_demo [arc.svg [library]]
//
// The curve picture goes beside the arc picture: its file name is the arc
// picture's with a leading "arc" replaced by "curve" (arc_edit.svg gives
// curve_edit.svg), else with "_curve" added before the extension
// (out.svg gives out_curve.svg).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "demo/demo_common.h"
#include "demo/edit_scene.h"
#include "demo/export_table.h"
#include "demo/library_api.h"
#include "platform/plat_loader.h"

namespace {

// Columns a UTF-8 name takes on a terminal: CJK characters (three-byte
// sequences here) take two.
int text_columns(const std::string& s) {
  int columns = 0;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    columns += n >= 3 ? 2 : 1;
    i += n;
  }
  return columns;
}

void print_export_names(const std::vector<std::string>& names) {
  std::string line;
  int columns = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string item = names[i] + (i + 1 < names.size() ? "," : "");
    const int width = text_columns(item);
    if (!line.empty() && columns + 1 + width > 98) {
      std::printf("  %s\n", line.c_str());
      line.clear();
      columns = 0;
    }
    if (!line.empty()) {
      line += ' ';
      ++columns;
    }
    line += item;
    columns += width;
  }
  if (!line.empty()) std::printf("  %s\n", line.c_str());
}

std::string curve_picture_path(const std::string& arc_path) {
  const std::filesystem::path p(arc_path);
  std::string name = p.filename().string();
  if (name.starts_with("arc")) {
    name.replace(0, 3, "curve");
  } else {
    const std::size_t dot = name.rfind('.');
    name.insert(dot == std::string::npos || dot == 0 ? name.size() : dot, "_curve");
  }
  return (p.parent_path() / name).string();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string svg_path = argc > 1 ? argv[1] : "arc_edit.svg";
  const std::string library_path = argc > 2 ? argv[2] : TARNIX_DEMO_LIBRARY;
  std::printf("tarnix64 demonstration: an arc edit and a curve edit, called as the add-on's script side calls "
              "them\n\n");

  // The library and its interface.
  LibraryFileTable table = read_library_file_table(library_path);
  if (!table.ok) {
    std::fprintf(stderr, "cannot read the export table: %s\n", table.error.c_str());
    return 1;
  }
  plat_library* library = plat_library_open(library_path);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", library_path.c_str(), plat_library_error().c_str());
    return 1;
  }
  std::printf("%s (%s): %zu exports\n", library_path.c_str(), table.format.c_str(), table.exports.size());
  print_export_names(table.exports);

  demo::LibraryApi api;
  std::vector<demo::ApiLookup> lookups;
  const bool complete = demo::find_library_api(library, api, lookups);
  std::printf("\nexports called, looked up by name:\n");
  for (const demo::ApiLookup& l : lookups) {
    std::printf("  %-9s %s\n", l.found ? "found" : "NOT FOUND", l.name.c_str());
  }
  if (!complete) {
    std::fprintf(stderr, "the library lacks exports the demonstration needs\n");
    plat_library_close(library);
    return 1;
  }

  // The two files stay alive together: the library keeps the last Main's
  // records in its context cache and tells files apart by Main's address.
  auto arc_scene = std::make_unique<demo::EditScene>();
  auto curve_scene = std::make_unique<demo::EditScene>();
  bool ok = demo::run_arc_edit(api, *arc_scene, svg_path);
  if (ok && api.has_curve_tool()) {
    ok = demo::run_curve_edit(api, *curve_scene, curve_picture_path(svg_path));
  } else if (ok) {
    std::printf("\nthe curve tool's exports are not all in this library: no curve edit\n");
  }
  // The module's path set prints a line of its own when the library is
  // unloaded and its globals are destroyed.
  std::printf("\nunloading the library; the module itself prints the next line as it unloads:\n");
  std::fflush(stdout);
  plat_library_close(library);
  return ok ? 0 : 1;
}
