// Loads the built library by file name, as the add-on's script side does,
// and checks its interface: every export found by its exact name, nothing
// else exported, globals rebuilt by an unload and a second load.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "demo/export_table.h"
#include "platform/plat_loader.h"
#include "tests/host/host.h"
#include "tests/load/built_exports.h"

namespace {

const std::string kLibrary = TARNIX_LIBRARY_PATH;

std::set<std::string> built_exports() {
  return std::set<std::string>(std::begin(kBuiltExports), std::end(kBuiltExports));
}

TEST(LibraryLoad, EveryBuiltExportIsFoundByName) {
  plat_library* library = plat_library_open(kLibrary);
  ASSERT_NE(library, nullptr) << plat_library_error();
  for (const char* name : kBuiltExports) {
    EXPECT_NE(plat_library_symbol(library, name), nullptr) << name;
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

// A context whose Main is the given record: enough for the file-change test
// of the context exports.
th::Rec make_context(th::Host& host, const th::Rec& main) {
  th::Rec ctx = host.alloc(th::layout::kContextSize);
  ctx.set_ptr(th::layout::kContext_data_main, main);
  return ctx;
}

TEST(LibraryLoad, UnloadAndLoadAgainRebuildsTheGlobals) {
  th::Host host;
  th::Rec main = host.alloc(th::layout::kMainSize);
  th::Rec ctx = make_context(host, main);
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
