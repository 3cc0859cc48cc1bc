// The shared block on Linux: a POSIX shared-memory object of the user's own
// (mode 0600, the owner checked), named after the user.
//
// Two open-file-description locks on the object order its life without a
// counter that a crashed process would leave wrong:
//   - the gate (byte 0), held exclusively while a process attaches or
//     detaches, so that those steps of two processes never interleave;
//   - the hold (byte 1), held shared by every process attached. A process
//     that can take it exclusively is alone: attaching, it gives the object
//     the image's content; detaching, it removes the object.
// The kernel drops both locks of a process that ends without detaching.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "../plat_shared_block.h"

namespace {

constexpr off_t gate_byte = 0;
constexpr off_t hold_byte = 1;
// Another process removing the object between our open and our lock makes
// us open it again; a few times are plenty.
constexpr int attach_attempts = 8;

struct Attachment {
  void* block = nullptr;  // the mapping, or the image itself
  std::size_t size = 0;
  int fd = -1;            // -1: the block is the image (not shared)
  pid_t process = 0;      // the process that attached
  char name[256] = "";    // the object's name
};
// Trivially destroyed: the module may let go of the block while its own
// globals are destroyed at unload, in whatever order those run.
Attachment attached;
char name_override[256] = "";

void copy_name(char (&r_name)[256], const char* name) {
  std::strncpy(r_name, name, sizeof r_name - 1);
  r_name[sizeof r_name - 1] = '\0';
}

std::string object_name() {
  if (name_override[0] != '\0') return name_override;
  return "/tarnix64.CLIB_sha." + std::to_string(getuid());
}

bool set_lock(int fd, short type, off_t byte, bool wait) {
  struct flock lock;
  std::memset(&lock, 0, sizeof lock);
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  while (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
    if (!wait || errno != EINTR) return false;
  }
  return true;
}

// True when the name still names the object open as fd: the last holder
// may have removed it while we waited at the gate.
bool named_by(const std::string& name, int fd) {
  struct stat mine;
  struct stat named;
  int again = shm_open(name.c_str(), O_RDWR, 0);
  if (again < 0) return false;
  bool same = fstat(fd, &mine) == 0 && fstat(again, &named) == 0 && mine.st_dev == named.st_dev &&
              mine.st_ino == named.st_ino;
  close(again);  // an open-file-description lock stays with its own description
  return same;
}

// A plain file of the user's alone, never readable by another.
bool private_to_user(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}

// Maps the object and takes the hold; the gate is held. NULL on failure.
void* map_and_hold(int fd, const void* image, std::size_t size) {
  struct stat st;
  bool alone = set_lock(fd, F_WRLCK, hold_byte, false);
  if (alone) {
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) return nullptr;
  } else if (fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(size)) {
    return nullptr;
  }
  void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) return nullptr;
  if (alone) std::memcpy(map, image, size);
  // Alone, the exclusive hold becomes a shared one in one step.
  if (!set_lock(fd, F_RDLCK, hold_byte, true)) {
    munmap(map, size);
    return nullptr;
  }
  return map;
}

bool attach_shared(const void* image, std::size_t size) {
  std::string name = object_name();
  for (int attempt = 0; attempt < attach_attempts; ++attempt) {
    int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Checked before any wait: whoever else could open the object could
    // hold its gate for ever.
    if (!private_to_user(fd) || !set_lock(fd, F_WRLCK, gate_byte, true)) {
      close(fd);
      return false;
    }
    if (!named_by(name, fd)) {
      close(fd);
      continue;
    }
    void* map = map_and_hold(fd, image, size);
    if (map == nullptr) {
      close(fd);
      return false;
    }
    set_lock(fd, F_UNLCK, gate_byte, false);
    attached = {map, size, fd, getpid(), ""};
    copy_name(attached.name, name.c_str());
    return true;
  }
  return false;
}

// Forgets an attachment made by the process this one was forked from: its
// locks are that process's hold, not ours.
void forget_inherited() {
  if (attached.block == nullptr || attached.process == getpid()) return;
  if (attached.fd >= 0) {
    munmap(attached.block, attached.size);
    close(attached.fd);
  }
  attached = {};
}

}  // namespace

void* plat_shared_block_attach(void* image, std::size_t size) {
  forget_inherited();
  if (attached.block != nullptr) return attached.block;
  if (!attach_shared(image, size)) attached = {image, size, -1, getpid(), ""};
  return attached.block;
}

void plat_shared_block_detach() {
  forget_inherited();
  if (attached.block == nullptr) return;
  if (attached.fd >= 0) {
    int fd = attached.fd;
    set_lock(fd, F_WRLCK, gate_byte, true);
    set_lock(fd, F_UNLCK, hold_byte, false);
    std::string name = attached.name;
    if (set_lock(fd, F_WRLCK, hold_byte, false) && named_by(name, fd)) shm_unlink(name.c_str());
    munmap(attached.block, attached.size);
    close(fd);  // drops the gate and the hold
  }
  attached = {};
}

std::uint32_t plat_process_id() { return static_cast<std::uint32_t>(getpid()); }

void plat_shared_block_set_name(const char* name) {
  if (name == nullptr) {
    name_override[0] = '\0';
    return;
  }
  copy_name(name_override, name);
}
