// The printers over host data-blocks read the whole ID name, code included.
#include <gtest/gtest.h>

#include "BlenderLib/print/print_id.h"
#include "KestoLib/win/safe_text.h"
#include "platform/plat_text.h"
#include "tests/host/host.h"
#include "tests/support/capture.h"

namespace {

// Scope guard declared first in each test, so it is destroyed last: the UTF-8 code pages stay
// selected until the capture and the host are gone.
struct Utf8CodePages {
  Utf8CodePages() { plat_select_code_pages(plat_cp_utf8, plat_cp_utf8); }
  ~Utf8CodePages() { plat_select_code_pages(0, 0); }
};

TEST(PrintId, PrintsTheWholeNameOrNull) {
  Utf8CodePages pages;
  th::Host host;
  th::Rec object = host.make_object(U8("Würfel"), 1);
  test_support::ConsoleCapture capture;
  print_id_name(object.as<ID>());
  print_id_name(nullptr);
  // Each call writes a space before its text and no newline, so the two results join into one
  // line.
  EXPECT_EQ(capture.out(), std::string(" ") + U8("OBWürfel") + " (null)");
}

TEST(PrintId, NamedValuesTakeTheNameOfTheIdBehindThePointer) {
  Utf8CodePages pages;
  th::Host host;
  th::Rec object = host.make_object("Cube", 1);
  ID* id = object.as<ID>();
  const std::uint8_t value = 7;
  test_support::ConsoleCapture capture;
  // b is passed as the address of an ID pointer. The path is cut to its last component, and a null
  // path drops that part.
  print_named_values("T", "a", &value, "b", &id, 12, "C:\\src\\x.cpp");
  ID* none = nullptr;
  print_named_values("T", "a", &value, "b", &none, 13, nullptr);
  EXPECT_EQ(capture.out(),
            "T 〔a =7〕 〔b = OBCube〕 ----------------行:12-------文件:\\x.cpp\n"
            "T 〔a =7〕 〔b = (null)〕 ----------------行:13\n");
}

}  // namespace
