// Demonstration: loads tarnix64 by file name, as the add-on's script side
// does, and prints its export table with each export looked up by name.
#include <cstdio>
#include <string>

#include "demo/export_table.h"
#include "platform/plat_loader.h"

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : TARNIX_DEMO_LIBRARY;
  LibraryFileTable table = read_library_file_table(path);
  if (!table.ok) {
    std::fprintf(stderr, "cannot read the export table: %s\n", table.error.c_str());
    return 1;
  }
  plat_library* library = plat_library_open(path);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", path.c_str(), plat_library_error().c_str());
    return 1;
  }
  std::printf("%s (%s): %zu exports\n", path.c_str(), table.format.c_str(), table.exports.size());
  int missing = 0;
  for (const std::string& name : table.exports) {
    void* address = plat_library_symbol(library, name.c_str());
    std::printf("  %-9s %s\n", address != nullptr ? "found" : "NOT FOUND", name.c_str());
    if (address == nullptr) ++missing;
  }

  // One call through the table: invert a scale-and-move matrix.
  using invert_fn = int (*)(const float[4][4], float[4][4]);
  auto invert = reinterpret_cast<invert_fn>(
      plat_library_symbol(library, reinterpret_cast<const char*>(u8"ΔΔ反转f44一为f44二")));
  if (invert != nullptr) {
    const float m[4][4] = {{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 8, 0}, {1, 2, 3, 1}};
    float inv[4][4];
    int done = invert(m, inv);
    std::printf("\ninverse of diag(2, 4, 8) moved by (1, 2, 3): result %d\n", done);
    for (const auto& row : inv) std::printf("  % .4f % .4f % .4f % .4f\n", row[0], row[1], row[2], row[3]);
  }
  plat_library_close(library);
  return missing == 0 ? 0 : 1;
}
