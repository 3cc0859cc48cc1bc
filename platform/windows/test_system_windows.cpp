// Users, locks and mounts for the tests, on Windows: none of them is
// offered here (the tests that need them are of the Linux side).
#include "../plat_test_system.h"

struct plat_test_lock {
  int unused;
};

namespace {

void say(std::string* r_reason, const char* why) {
  if (r_reason != nullptr) *r_reason = why;
}

}  // namespace

plat_test_ids plat_test_own_ids() { return {0, 0}; }

plat_test_ids plat_test_other_ids() { return {1, 1}; }

bool plat_test_can_switch_ids(std::string* r_reason) {
  say(r_reason, "no user ids to take on Windows");
  return false;
}

bool plat_test_set_effective_ids(plat_test_ids) { return false; }

bool plat_test_set_owner(const char*, plat_test_ids) { return false; }

plat_test_lock* plat_test_lock_byte(const char*, long) { return nullptr; }

void plat_test_unlock(plat_test_lock* lock) { delete lock; }

bool plat_test_private_mounts(std::string* r_reason) {
  say(r_reason, "no mount namespaces on Windows");
  return false;
}

bool plat_test_mount_scratch(const char*, std::string* r_reason) {
  say(r_reason, "no scratch file systems on Windows");
  return false;
}

std::string plat_test_mount_point_of(const char*, std::string* r_reason) {
  say(r_reason, "no mount table on Windows");
  return "";
}
