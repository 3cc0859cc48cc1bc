// 创建窗口, 注册窗口 and 注册窗口ex: the classes and windows they ask for,
// as records (no window is ever shown), and one real registration.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>

#include "KestoLib/win/desktop_exports.h"
#include "tests/desktop/desktop_fixture.h"

namespace {

using test_desktop::RecordOnlyScope;

// The class records are compared with this procedure by address. The two procedures return
// different values, so a linker that folds identical functions cannot give both one address.
std::intptr_t test_procedure(plat_hwnd, unsigned, std::uintptr_t, std::intptr_t) { return 0; }
std::intptr_t other_procedure(plat_hwnd, unsigned, std::uintptr_t, std::intptr_t) { return 1; }

// An instance of the test's own, so that classes of one test never meet
// those of another.
plat_hinstance test_instance(std::uintptr_t n) {
  // A made-up handle: test_instance(1) is 0x7010000, test_instance(5) is 0x7050000. The tests take
  // the numbers 1 to 5, one each, so a new test needs a number of its own.
  return reinterpret_cast<plat_hinstance>(0x7000000 + 0x10000 * n);
}

struct PositionCase {
  const char* name;
  // False passes a null pointer for the position; `position` below is then ignored.
  bool given;
  int position[2];
  int x;
  int y;
};
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }

class CreateWindow : public testing::TestWithParam<PositionCase> {};

// One call registers the class, makes the window, shows it and updates it; the window's record
// then holds what was asked of each step, and the window comes back through its pointer.
TEST_P(CreateWindow, CornerSizeAndShowing) {
  RecordOnlyScope scope;
  const PositionCase& c = GetParam();
  plat_hinstance instance = test_instance(1);
  plat_hwnd window = nullptr;
  const int* position = c.given ? c.position : nullptr;
  int updated = 创建窗口(test_procedure, &instance, &window, "Title", position, 640, 480);
  EXPECT_EQ(updated, 1);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(instance, test_instance(1)) << "a given instance stays";
  auto windows = plat_window_records();
  ASSERT_EQ(windows.size(), 1u);
  const plat_window_record& w = windows[0];
  EXPECT_EQ(w.window, window);
  EXPECT_EQ(w.class_name, "MyWind");
  EXPECT_EQ(w.title, "Title");
  EXPECT_EQ(w.ex_style, 0u);
  EXPECT_EQ(w.style, plat_ws_overlappedwindow);
  EXPECT_EQ(w.x, c.x);
  EXPECT_EQ(w.y, c.y);
  EXPECT_EQ(w.width, 640);
  EXPECT_EQ(w.height, 480);
  EXPECT_EQ(w.parent, nullptr);
  EXPECT_EQ(w.menu, nullptr);
  EXPECT_EQ(w.instance, instance);
  EXPECT_EQ(w.param, nullptr);
  EXPECT_EQ(w.show_command, plat_sw_shownormal);
  EXPECT_EQ(w.updates, 1);
}

// The corner lies 110 left of and 120 above the point given: {300, 400} gives 300 - 110 = 190 and
// 400 - 120 = 280. With no point it is 200, 200. Near INT_MIN the subtraction would overflow, so
// the result stops there: INT_MIN + 100 - 120 would lie 20 below the lowest int and becomes
// INT_MIN. At INT_MAX the plain difference fits.
INSTANTIATE_TEST_SUITE_P(
    Positions, CreateWindow,
    testing::Values(PositionCase{"Default", false, {0, 0}, 200, 200},
                    PositionCase{"Point300By400", true, {300, 400}, 190, 280},
                    PositionCase{"Origin", true, {0, 0}, -110, -120},
                    PositionCase{"LowestInts", true, {INT_MIN, INT_MIN + 100}, INT_MIN, INT_MIN},
                    PositionCase{"HighestInts", true, {INT_MAX, INT_MAX}, INT_MAX - 110,
                                 INT_MAX - 120}),
    [](const testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

// A NULL instance becomes the executable's, in the caller's variable too, and
// the class "MyWind" is registered with the grey brush and the cross.
TEST(CreateWindowClass, NullInstanceIsTheExecutablesAndTheClassIsMyWind) {
  RecordOnlyScope scope;
  plat_hinstance instance = nullptr;
  plat_hwnd window = nullptr;
  EXPECT_EQ(创建窗口(test_procedure, &instance, &window, "T", nullptr, 10, 20), 1);
  EXPECT_EQ(instance, plat_process_module_handle());
  ASSERT_NE(instance, nullptr);
  auto classes = plat_window_class_records();
  ASSERT_EQ(classes.size(), 1u);
  const plat_window_class_record& c = classes[0];
  EXPECT_FALSE(c.extended);
  EXPECT_EQ(c.class_name, "MyWind");
  EXPECT_EQ(c.style, plat_cs_hredraw | plat_cs_vredraw);
  EXPECT_EQ(c.procedure, &test_procedure);
  EXPECT_EQ(c.class_extra, 0);
  EXPECT_EQ(c.window_extra, 0);
  EXPECT_EQ(c.instance, instance);
  EXPECT_EQ(c.icon, nullptr);
  EXPECT_EQ(c.cursor, plat_load_system_cursor(plat_idc_cross));
  // Grey is 创建窗口's own choice; a class from 注册窗口 gets the black brush, which is how the next test
  // tells the two apart.
  EXPECT_EQ(c.background, plat_stock_brush(plat_gray_brush));
  EXPECT_EQ(c.menu_name, 0u);
  EXPECT_NE(c.atom, 0);
}

// The registration's result is not looked at: a second window on the same
// instance is made with the class as first registered.
TEST(CreateWindowClass, SecondWindowUsesTheClassAlreadyRegistered) {
  RecordOnlyScope scope;
  plat_hinstance instance = test_instance(2);
  // A null name stands for "MyWind", so this call takes that name on the instance before 创建窗口
  // tries to register it.
  EXPECT_NE(注册窗口(other_procedure, instance, nullptr), 0);
  plat_hwnd first = nullptr;
  plat_hwnd second = nullptr;
  EXPECT_EQ(创建窗口(test_procedure, &instance, &first, "a", nullptr, 1, 1), 1);
  EXPECT_EQ(创建窗口(test_procedure, &instance, &second, "b", nullptr, 1, 1), 1);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_NE(first, second);
  auto classes = plat_window_class_records();
  // Refused registrations are recorded too, with atom 0: one success, then the two attempts made
  // by 创建窗口. The black brush shows that record 0 is the one from 注册窗口.
  ASSERT_EQ(classes.size(), 3u);
  EXPECT_EQ(classes[0].background, plat_stock_brush(plat_black_brush));
  EXPECT_EQ(classes[1].atom, 0);
  EXPECT_EQ(classes[2].atom, 0);
}

// No window is made of a class never registered; showing and updating
// nothing give 0, which 创建窗口 hands back then.
TEST(CreateWindowClass, WindowOfAClassNeverRegisteredIsNotMade) {
  RecordOnlyScope scope;
  // Calls the platform layer directly, since 创建窗口 registers its class before it makes a window and
  // so would not meet this case.
  plat_hwnd window = plat_create_window(0, "Nothing", "t", 0, 0, 0, 1, 1, nullptr, nullptr,
                                        test_instance(3), nullptr);
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(plat_show_window(window, plat_sw_shownormal), 0);
  EXPECT_EQ(plat_update_window(window), 0);
  ASSERT_EQ(plat_window_records().size(), 1u);
  EXPECT_EQ(plat_window_records()[0].window, nullptr);
}

// A name is taken per instance: "MyWind" is refused the second time on one instance, while "Other"
// passes again for a null instance, which stands for the executable's.
TEST(RegisterWindow, PlainClassNamesAndBrush) {
  RecordOnlyScope scope;
  plat_hinstance instance = test_instance(4);
  std::uint16_t first = 注册窗口(test_procedure, instance, nullptr);
  std::uint16_t named = 注册窗口(test_procedure, instance, "Other");
  EXPECT_NE(first, 0);
  EXPECT_NE(named, 0);
  EXPECT_NE(first, named);
  EXPECT_EQ(注册窗口(test_procedure, instance, "MyWind"), 0) << "registered already";
  EXPECT_NE(注册窗口(test_procedure, nullptr, "Other"), 0) << "another instance";
  auto classes = plat_window_class_records();
  ASSERT_EQ(classes.size(), 4u);
  EXPECT_EQ(classes[0].class_name, "MyWind");
  EXPECT_EQ(classes[1].class_name, "Other");
  // Index 2 is the refused "MyWind", so the call with the null instance is the fourth record.
  EXPECT_EQ(classes[3].instance, plat_process_module_handle());
  for (const plat_window_class_record& c : classes) {
    EXPECT_FALSE(c.extended);
    EXPECT_EQ(c.style, plat_cs_hredraw | plat_cs_vredraw);
    EXPECT_EQ(c.cursor, plat_load_system_cursor(plat_idc_cross));
    EXPECT_EQ(c.background, plat_stock_brush(plat_black_brush));
    EXPECT_EQ(c.icon, nullptr);
    EXPECT_EQ(c.menu_name, 0u);
  }
}

TEST(RegisterWindowEx, ExtendedClassFields) {
  RecordOnlyScope scope;
  plat_hinstance instance = test_instance(5);
  // After the name come the icon id, the menu id and the small icon's id: 101 and 102 must reach
  // the two icon fields, each its own.
  EXPECT_NE(注册窗口ex(test_procedure, instance, "Ex", 101, 0, 102), 0);
  EXPECT_NE(注册窗口ex(test_procedure, nullptr, "ExMenu", 0, 7, 0), 0);
  EXPECT_EQ(注册窗口ex(test_procedure, instance, nullptr, 1, 2, 3), 0) << "no default name";
  auto classes = plat_window_class_records();
  ASSERT_EQ(classes.size(), 3u);
  const plat_window_class_record& c = classes[0];
  EXPECT_TRUE(c.extended);
  EXPECT_EQ(c.size, plat_window_class_ex_size);
  EXPECT_EQ(c.style, plat_cs_hredraw | plat_cs_vredraw);
  EXPECT_EQ(c.procedure, &test_procedure);
  EXPECT_EQ(c.class_extra, 0);
  EXPECT_EQ(c.window_extra, 0);
  EXPECT_EQ(c.instance, instance);
  EXPECT_EQ(c.icon, plat_load_icon(instance, 101));
  EXPECT_EQ(c.small_icon, plat_load_icon(instance, 102));
  EXPECT_EQ(c.cursor, plat_load_system_cursor(plat_idc_arrow));
  // Windows takes a system colour as a class background in the form of its index plus one, hence
  // the + 1.
  EXPECT_EQ(c.background, plat_system_colour_brush(plat_color_window + 1));
  EXPECT_EQ(c.menu_name, 0u) << "menu id 0: no menu";
  EXPECT_EQ(c.class_name, "Ex");
  EXPECT_EQ(classes[1].instance, plat_process_module_handle());
  EXPECT_EQ(classes[1].menu_name, 7u);
  EXPECT_EQ(classes[1].icon, plat_load_icon(plat_process_module_handle(), 0));
}

// With the real calls (Windows: RegisterClassExA; Linux, which has none: its
// registry), a class registers once.
TEST(RegisterWindowEx, RealRegistrationTakesANameOnce) {
  // No RecordOnlyScope here: the mode is set and the records are cleared by hand. Calls are
  // recorded in this mode too, so leftovers would upset the count of 2 below, and the last clear
  // keeps these two from the tests that follow.
  plat_desktop_record_only(false);
  plat_desktop_records_clear();
  std::uint16_t atom = 注册窗口ex(test_procedure, nullptr, "TarnixTestRealClass", 0, 0, 0);
  EXPECT_NE(atom, 0);
  EXPECT_EQ(注册窗口ex(test_procedure, nullptr, "TarnixTestRealClass", 0, 0, 0), 0);
  auto classes = plat_window_class_records();
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[0].atom, atom);
  plat_desktop_records_clear();
}

}  // namespace
