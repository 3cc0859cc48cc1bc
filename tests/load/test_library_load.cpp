// Loads the built library by file name, as the add-on's script side does,
// and checks its interface: every export found by its exact name, nothing
// else exported, globals rebuilt by an unload and a second load.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "demo/export_table.h"
#include "platform/plat_loader.h"
#include "tests/host/host.h"

namespace {

const std::string kLibrary = TARNIX_LIBRARY_PATH;

// The exports built so far, by their exact UTF-8 names, one a line. The list
// grows as the module grows.
std::vector<std::string> built_export_list() {
  std::ifstream in(TARNIX_BUILT_EXPORTS);
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) names.push_back(line);
  }
  return names;
}

std::set<std::string> built_exports() {
  std::vector<std::string> names = built_export_list();
  return std::set<std::string>(names.begin(), names.end());
}

TEST(LibraryLoad, BuiltExportListIsReadable) {
  EXPECT_FALSE(built_export_list().empty()) << "cannot read " TARNIX_BUILT_EXPORTS;
}

TEST(LibraryLoad, EveryBuiltExportIsFoundByName) {
  plat_library* library = plat_library_open(kLibrary);
  ASSERT_NE(library, nullptr) << plat_library_error();
  for (const std::string& name : built_export_list()) {
    EXPECT_NE(plat_library_symbol(library, name.c_str()), nullptr) << name;
  }
  EXPECT_TRUE(plat_library_close(library));
}

TEST(LibraryLoad, ExportTableHoldsExactlyTheBuiltExports) {
  LibraryFileTable table = read_library_file_table(kLibrary);
  ASSERT_TRUE(table.ok) << table.error;
  std::set<std::string> exported(table.exports.begin(), table.exports.end());
  EXPECT_EQ(exported.size(), table.exports.size()) << "an export is listed twice";
  EXPECT_EQ(exported, built_exports());
}

// The names are the interface the script side looks up: each built export
// must carry exactly a name of the module's published export list.
TEST(LibraryLoad, BuiltExportsCarryPublishedNames) {
  std::ifstream list(std::string(TARNIX_SHARED_DIR) + "/review/exports.tsv");
  if (!list) GTEST_SKIP() << "the shared export list is not present (" TARNIX_SHARED_DIR ")";
  std::set<std::string> published;
  for (std::string line; std::getline(list, line);) {
    published.insert(line.substr(0, line.find('\t')));
  }
  EXPECT_EQ(published.size(), 127u);
  for (const std::string& name : built_exports()) {
    EXPECT_TRUE(published.count(name)) << name;
  }
}

TEST(LibraryLoad, UnloadAndLoadAgainRebuildsTheGlobals) {
  th::Host host;
  th::Rec main = host.make_main();
  th::ContextDesc desc;
  desc.main = main;
  th::Rec ctx = host.make_context(desc);
  using diff_main_fn = int (*)(void*);

  plat_library* library = plat_library_open(kLibrary);
  ASSERT_NE(library, nullptr) << plat_library_error();
  auto diff_main = reinterpret_cast<diff_main_fn>(plat_library_symbol(library, "iDiffMain"));
  ASSERT_NE(diff_main, nullptr);
  EXPECT_EQ(diff_main(ctx.addr()), 1);  // first call after loading: nothing cached
  EXPECT_EQ(diff_main(ctx.addr()), 0);
  ASSERT_TRUE(plat_library_close(library));
  EXPECT_FALSE(plat_library_is_loaded(kLibrary)) << "the library stayed loaded after closing";

  library = plat_library_open(kLibrary);
  ASSERT_NE(library, nullptr) << plat_library_error();
  diff_main = reinterpret_cast<diff_main_fn>(plat_library_symbol(library, "iDiffMain"));
  ASSERT_NE(diff_main, nullptr);
  EXPECT_EQ(diff_main(ctx.addr()), 1) << "the cache survived the unload";
  EXPECT_TRUE(plat_library_close(library));
}

}  // namespace
