// What some tests need of the system beyond the module's own calls: another
// user's ids, locks held as another process holds them, a mount namespace
// with scratch file systems of its own, and where file systems are mounted.
// Used by the tests only; the module itself never calls these. The Windows
// side has none of them: each answers that it cannot (false, NULL or empty).
#pragma once

#include <cstdint>
#include <string>

// [SECTION] Users

struct plat_test_ids {
  std::uint32_t uid;
  std::uint32_t gid;
};

// The real user and group ids of this process.
plat_test_ids plat_test_own_ids();
// The ids of a user other than this process's ("nobody", else 65534).
plat_test_ids plat_test_other_ids();
// True when this process may take the ids of plat_test_other_ids (Linux:
// effective root, and those ids mapped where it runs: tried, then taken
// back); the reason it cannot otherwise.
bool plat_test_can_switch_ids(std::string* r_reason);
// Sets the effective group and user ids: what the process makes from then
// on is theirs and it acts with their rights, while its real and saved ids
// stay, so plat_test_set_effective_ids(plat_test_own_ids()) takes them back.
// False when refused.
bool plat_test_set_effective_ids(plat_test_ids ids);
// Gives path (a symbolic link itself, not what it points at) to ids.
bool plat_test_set_owner(const char* path, plat_test_ids ids);

// [SECTION] Locks

struct plat_test_lock;  // opaque

// Opens the existing file path for reading and writing and takes an
// exclusive lock on one byte of it, of the kind the shared block uses (an
// open-file-description lock), without waiting. NULL when either fails.
// The lock lasts until plat_test_unlock or the end of the process.
plat_test_lock* plat_test_lock_byte(const char* path, long byte);
void plat_test_unlock(plat_test_lock* lock);

// [SECTION] Mounts

// Moves this process (single-threaded) into a mount namespace of its own
// whose mounts and unmounts reach no other namespace, nor the other way;
// when it ends, its mounts go with it. False, with the reason, where it
// cannot (Linux: without CAP_SYS_ADMIN).
bool plat_test_private_mounts(std::string* r_reason);
// Mounts a fresh, empty memory file system on folder (its top owned by
// root, mode 0755). False, with the reason, where it cannot.
bool plat_test_mount_scratch(const char* folder, std::string* r_reason);

// The mount point of the file system that holds path (resolved through
// links): the deepest mount above it in the process's mount table, when
// that mount's device is path's own. Empty when there is no such mount,
// the two devices differ (the reason then says so) or there is no mount
// table.
std::string plat_test_mount_point_of(const char* path, std::string* r_reason);
