// Users, locks and mounts for the tests, on Linux.
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "../plat_test_system.h"

struct plat_test_lock {
  int fd;
};

namespace {

std::string with_error(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

// [SECTION] Users

plat_test_ids plat_test_own_ids() { return {getuid(), getgid()}; }

plat_test_ids plat_test_other_ids() {
  constexpr std::uint32_t fallback = 65534;
  const passwd* nobody = getpwnam("nobody");
  plat_test_ids ids = nobody != nullptr ? plat_test_ids{nobody->pw_uid, nobody->pw_gid}
                                        : plat_test_ids{fallback, fallback};
  if (ids.uid == getuid()) ids = {fallback - 1, fallback - 1};
  return ids;
}

bool plat_test_can_switch_ids(std::string* r_reason) {
  if (geteuid() != 0) {
    if (r_reason != nullptr) *r_reason = "not root: another user's ids cannot be taken";
    return false;
  }
  // Root of a user namespace may have no other ids to take: tried and
  // taken back.
  plat_test_ids other = plat_test_other_ids();
  if (setegid(other.gid) != 0 || seteuid(other.uid) != 0) {
    if (r_reason != nullptr) {
      *r_reason = with_error("the ids of another user (" + std::to_string(other.uid) +
                             ") cannot be taken here");
    }
    setegid(0);
    return false;
  }
  return plat_test_set_effective_ids({0, 0});
}

bool plat_test_set_effective_ids(plat_test_ids ids) {
  // The group first while the user may still change it; back to root the
  // other way round.
  if (geteuid() == 0) return setegid(ids.gid) == 0 && seteuid(ids.uid) == 0;
  return seteuid(ids.uid) == 0 && setegid(ids.gid) == 0;
}

bool plat_test_set_owner(const char* path, plat_test_ids ids) {
  return lchown(path, ids.uid, ids.gid) == 0;
}

// [SECTION] Locks

plat_test_lock* plat_test_lock_byte(const char* path, long byte) {
  int fd = open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct flock lock;
  std::memset(&lock, 0, sizeof lock);
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  if (fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    close(fd);
    return nullptr;
  }
  return new plat_test_lock{fd};
}

void plat_test_unlock(plat_test_lock* lock) {
  if (lock == nullptr) return;
  close(lock->fd);
  delete lock;
}

// [SECTION] Mounts

bool plat_test_private_mounts(std::string* r_reason) {
  if (unshare(CLONE_NEWNS) != 0) {
    if (r_reason != nullptr) *r_reason = with_error("no mount namespace of its own (unshare)");
    return false;
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    if (r_reason != nullptr) *r_reason = with_error("mounts cannot be made private");
    return false;
  }
  return true;
}

bool plat_test_mount_scratch(const char* folder, std::string* r_reason) {
  if (mount("tarnix-scratch", folder, "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755,size=4m") == 0) {
    return true;
  }
  if (r_reason != nullptr) *r_reason = with_error(std::string("no tmpfs on ") + folder);
  return false;
}

namespace {

// A field of /proc/self/mountinfo, whose spaces, tabs, newlines and
// backslashes are written as octal escapes.
std::string unescape_field(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      out.push_back(static_cast<char>(std::strtol(field.substr(i + 1, 3).c_str(), nullptr, 8)));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

// True when folder is path or one of the folders above it.
bool holds(const std::string& folder, const std::string& path) {
  if (folder == "/") return true;
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

std::string plat_test_mount_point_of(const char* path, std::string* r_reason) {
  char* resolved = realpath(path, nullptr);
  if (resolved == nullptr) {
    if (r_reason != nullptr) *r_reason = with_error(std::string("cannot resolve ") + path);
    return "";
  }
  std::string full = resolved;
  std::free(resolved);
  struct stat st;
  if (stat(full.c_str(), &st) != 0) {
    if (r_reason != nullptr) *r_reason = with_error("cannot stat " + full);
    return "";
  }
  std::ifstream table("/proc/self/mountinfo");
  if (!table) {
    if (r_reason != nullptr) *r_reason = "no /proc/self/mountinfo";
    return "";
  }
  // Fields: id, parent id, major:minor, root, mount point, ... A later
  // mount on the same point hides the earlier one.
  std::string best;
  std::string best_device;
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    if (!(fields >> id >> parent >> device >> root >> point)) continue;
    point = unescape_field(point);
    if (holds(point, full) && point.size() >= best.size()) {
      best = point;
      best_device = device;
    }
  }
  if (best.empty()) {
    if (r_reason != nullptr) *r_reason = "no mount holds " + full;
    return "";
  }
  std::string own = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  if (best_device != own) {
    if (r_reason != nullptr) {
      *r_reason = "the mount " + best + " is of device " + best_device + ", " + full + " of " + own;
    }
    return "";
  }
  return best;
}
