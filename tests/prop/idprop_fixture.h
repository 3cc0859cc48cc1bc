// Shared setup of the ID-property tests: every host-heap call of a test
// goes through a heap watch (so a block freed at the wrong address or left
// behind fails the test), console text is UTF-8 on every platform, the
// module's lookup globals start afresh and the debug log goes to a file of
// the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BlenderLib/prop/idprop_lookup.h"
#include "platform/plat_files.h"
#include "platform/plat_text.h"
#include "tests/host/host.h"
#include "tests/host/idprop_builder.h"

namespace idprop_test {

namespace L = th::layout;

inline void reset_lookup_globals() {
  missing_int_value = -1;
  std::memset(idp_key_utf8, 0, sizeof idp_key_utf8);
  std::memset(idp_lookup_key_buffer, 0, sizeof idp_lookup_key_buffer);
  std::memset(trace_dir_buffer, 0, sizeof trace_dir_buffer);
}

inline IDProperty* prop(const th::Rec& r) { return r.as<IDProperty>(); }

class IdpropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_lookup_globals();
    plat_select_code_pages(plat_cp_utf8, plat_cp_utf8);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string file = std::string("tarnix_idprop_") + info->test_suite_name() + "_" + info->name() + ".txt";
    for (char& c : file) {
      if (c == '/') c = '_';
    }
    log_path_ = (std::filesystem::temp_directory_path() / file).string();
    std::filesystem::remove(log_path_);
    plat_debug_log_set_path(log_path_.c_str());
  }

  void TearDown() override {
    plat_debug_log_set_path(nullptr);
    std::filesystem::remove(log_path_);
    plat_select_code_pages(0, 0);
    EXPECT_EQ(heap_.live(), 0u) << "host-heap blocks left behind";
    EXPECT_TRUE(heap_.bad_frees().empty()) << "a free of an address the heap never handed out";
    reset_lookup_globals();
  }

  // The lines of the debug log (none when it was never written).
  std::vector<std::string> log_lines() const {
    std::vector<std::string> lines;
    std::ifstream in(log_path_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  ID* id(const th::Rec& r) const { return r.as<ID>(); }
  IDProperty** props_of(const th::Rec& id_rec) const { return &id(id_rec)->properties; }

  th::HostHeapWatch heap_;
  th::Host host_;
  std::string log_path_;
};

}  // namespace idprop_test
