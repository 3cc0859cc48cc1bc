// Deleting on Linux: to the freedesktop.org trash (files/ and info/ of the
// home or the volume trash), or for good. Paths are taken literally (no
// wildcard, no tilde); a symbolic link is itself moved or removed, never
// followed, and a trailing slash does not reach through a link either.
//
// A move to the trash reserves its info file exclusively (O_EXCL) before
// the item moves, so two deletes never claim one name, and when the move
// fails the info file goes again and the item stays where it was: a failed
// trash is never turned into a permanent delete.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../plat_shell.h"

namespace {

// [SECTION] Paths and error codes

int error_code(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return plat_error_file_not_found;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
      return plat_error_access_denied;
    case ENAMETOOLONG:
      return plat_error_filename_exced_range;
    default:
      return plat_de_error_unknown;
  }
}

bool all_slashes(const std::string& s) { return s.find_first_not_of('/') == std::string::npos; }

// An item's folder and name, trailing slashes dropped: "a/b/" is "a" and
// "b", "b" is "." and "b", "/b" is "/" and "b".
struct ItemPath {
  std::string folder;
  std::string name;
};

ItemPath split_item(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool real_folder(const std::string& folder, std::string* r_path) {
  char* resolved = realpath(folder.c_str(), nullptr);
  if (resolved == nullptr) return false;
  *r_path = resolved;
  std::free(resolved);
  return true;
}

std::string parent_of(const std::string& path) { return split_item(path).folder; }

// [SECTION] Choosing the trash

bool is_absolute(const char* p) { return p != nullptr && p[0] == '/'; }

// $XDG_DATA_HOME/Trash; a value that is unset, empty or relative is ignored
// in favour of $HOME/.local/share, as desktops do.
std::string home_trash_path() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (is_absolute(data)) return join(data, "Trash");
  const char* home = std::getenv("HOME");
  if (!is_absolute(home)) return "";
  return join(join(home, ".local/share"), "Trash");
}

// The device of a path not yet made: that of its nearest existing folder.
bool device_of_nearest(std::string path, dev_t* r_device) {
  struct stat st;
  while (!path.empty()) {
    if (stat(path.c_str(), &st) == 0) {
      *r_device = st.st_dev;
      return true;
    }
    if (path == "/") return false;
    path = parent_of(path);
  }
  return false;
}

// The top of the volume that holds folder (an absolute, resolved path): the
// highest folder above it on the same device.
std::string volume_top(std::string folder, dev_t device) {
  while (folder != "/") {
    std::string up = parent_of(folder);
    struct stat st;
    if (stat(up.c_str(), &st) != 0 || st.st_dev != device) break;
    folder = up;
  }
  return folder;
}

// The folders of the home trash may be symbolic links of the user's own
// making; those of a volume's trash, where others can write, may not.
enum class Links { follow, refuse };

bool is_folder(const std::string& path, Links links, struct stat* r_st) {
  int rc = links == Links::follow ? stat(path.c_str(), r_st) : lstat(path.c_str(), r_st);
  return rc == 0 && S_ISDIR(r_st->st_mode);
}

// Makes the folder (mode 0700) when missing; true when it is a folder.
bool ensure_folder(const std::string& path, Links links) {
  if (mkdir(path.c_str(), 0700) == 0) return true;
  struct stat st;
  return errno == EEXIST && is_folder(path, links, &st);
}

bool ensure_folders(const std::string& path) {
  if (path.empty()) return false;
  struct stat st;
  if (is_folder(path, Links::follow, &st)) return true;
  std::string up = parent_of(path);
  if (up != path && !ensure_folders(up)) return false;
  return ensure_folder(path, Links::follow);
}

// A trash folder of one user that is not theirs alone is not used.
bool owned_folder(const std::string& path) {
  struct stat st;
  return is_folder(path, Links::refuse, &st) && st.st_uid == getuid();
}

struct Trash {
  std::string dir;  // holds files/ and info/
  std::string top;  // the volume's top, for relative Path values; empty for the home trash
};

// The volume's trash: $top/.Trash/$uid when the administrator made $top/.Trash
// (a real folder with the sticky bit), else $top/.Trash-$uid.
Trash volume_trash(const std::string& top, bool make) {
  std::string uid = std::to_string(getuid());
  std::string shared = join(top, ".Trash");
  struct stat st;
  bool use_shared = is_folder(shared, Links::refuse, &st) && (st.st_mode & S_ISVTX) != 0;
  std::string dir = use_shared ? join(shared, uid) : join(top, ".Trash-" + uid);
  if (make && !(ensure_folder(dir, Links::refuse) && owned_folder(dir))) return {};
  return {dir, top};
}

// The trash for an item of device `device` in `folder` (absolute, resolved).
Trash choose_trash(const std::string& folder, dev_t device, bool make) {
  std::string home = home_trash_path();
  dev_t home_device = 0;
  if (!home.empty() && device_of_nearest(home, &home_device) && home_device == device) {
    if (make && !ensure_folders(home)) return {};
    return {home, ""};
  }
  return volume_trash(volume_top(folder, device), make);
}

// [SECTION] The info file

// The Path value, escaped as in URLs (RFC 2396): every byte but the
// unreserved ones and '/'.
std::string escape_path(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (keep) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

std::string deletion_date() {
  time_t now = time(nullptr);
  struct tm local;
  char text[32] = "";
  if (localtime_r(&now, &local) != nullptr) {
    strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  }
  return text;
}

// The n-th candidate name in the trash: "a.txt", "a.2.txt", "a.3.txt", ...
// (the number goes before the first dot that does not start the name).
std::string trash_name(const std::string& name, int n) {
  if (n == 1) return name;
  std::size_t dot = name.find('.', 1);
  std::string number(1, '.');
  number += std::to_string(n);
  if (dot == std::string::npos) return name + number;
  return name.substr(0, dot) + number + name.substr(dot);
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

constexpr int max_trash_names = 10000;

// Reserves info/NAME.trashinfo for a free NAME (none in files/ either) and
// writes it; the name chosen is given back. 0 or an error code.
int reserve_info(const Trash& trash, const std::string& name, const std::string& path_value,
                 std::string* r_name, std::string* r_info) {
  std::string info_dir = join(trash.dir, "info");
  std::string files_dir = join(trash.dir, "files");
  Links links = trash.top.empty() ? Links::follow : Links::refuse;
  if (!ensure_folder(info_dir, links) || !ensure_folder(files_dir, links)) return error_code(errno);
  std::string text = "[Trash Info]\nPath=" + escape_path(path_value) +
                     "\nDeletionDate=" + deletion_date() + "\n";
  for (int n = 1; n <= max_trash_names; ++n) {
    std::string candidate = trash_name(name, n);
    std::string info = join(info_dir, candidate + ".trashinfo");
    int fd = open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return error_code(errno);
    }
    struct stat st;
    bool taken = lstat(join(files_dir, candidate).c_str(), &st) == 0;
    bool written = !taken && write_all(fd, text);
    int saved = errno;
    close(fd);
    if (taken) {
      unlink(info.c_str());
      continue;
    }
    if (!written) {
      unlink(info.c_str());
      return error_code(saved);
    }
    *r_name = candidate;
    *r_info = info;
    return 0;
  }
  return plat_de_error_unknown;
}

// [SECTION] Trash and remove

struct Item {
  std::string absolute;  // resolved folder + the item's own name
  std::string folder;    // resolved
  std::string name;
  dev_t device;
};

int examine_item(const char* path, Item* r_item) {
  std::string p = path;
  if (p.empty()) return plat_error_invalid_name;
  if (all_slashes(p)) return plat_error_access_denied;
  ItemPath parts = split_item(p);
  if (parts.name == "." || parts.name == "..") return plat_error_invalid_name;
  std::string folder;
  if (!real_folder(parts.folder, &folder)) return error_code(errno);
  std::string absolute = join(folder, parts.name);
  struct stat st;
  if (lstat(absolute.c_str(), &st) != 0) return error_code(errno);
  *r_item = {absolute, folder, parts.name, st.st_dev};
  return 0;
}

// 0, or an error code; *r_cross_device tells a move that failed because the
// trash is on another mount.
int move_to(const Trash& trash, const Item& item, bool* r_cross_device) {
  *r_cross_device = false;
  std::string path_value = item.absolute;
  if (!trash.top.empty()) {
    path_value = trash.top == "/" ? item.absolute.substr(1)
                                  : item.absolute.substr(trash.top.size() + 1);
  }
  std::string name;
  std::string info;
  int rc = reserve_info(trash, item.name, path_value, &name, &info);
  if (rc != 0) return rc;
  if (rename(item.absolute.c_str(), join(join(trash.dir, "files"), name).c_str()) == 0) return 0;
  int saved = errno;
  unlink(info.c_str());
  *r_cross_device = saved == EXDEV;
  return error_code(saved);
}

int trash_item(const char* path) {
  Item item;
  int rc = examine_item(path, &item);
  if (rc != 0) return rc;
  Trash trash = choose_trash(item.folder, item.device, true);
  if (trash.dir.empty()) return plat_error_access_denied;
  bool cross_device = false;
  rc = move_to(trash, item, &cross_device);
  // A home trash on the item's device but on another mount: the volume's own.
  if (rc != 0 && cross_device && trash.top.empty()) {
    Trash volume = volume_trash(volume_top(item.folder, item.device), true);
    if (volume.dir.empty()) return plat_error_access_denied;
    rc = move_to(volume, item, &cross_device);
  }
  return rc;
}

// Removes name in the folder open as `folder_fd`, a folder with all it
// holds; a symbolic link is removed as a link.
int remove_at(int folder_fd, const char* name) {
  struct stat st;
  if (fstatat(folder_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return error_code(errno);
  if (!S_ISDIR(st.st_mode)) {
    return unlinkat(folder_fd, name, 0) == 0 ? 0 : error_code(errno);
  }
  int fd = openat(folder_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return error_code(errno);
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    int saved = errno;
    close(fd);
    return error_code(saved);
  }
  // The names are read first: removing while reading may skip entries.
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string n = entry->d_name;
    if (n != "." && n != "..") names.push_back(std::move(n));
  }
  int rc = 0;
  for (const std::string& n : names) {
    rc = remove_at(dirfd(dir), n.c_str());
    if (rc != 0) break;
  }
  closedir(dir);
  if (rc != 0) return rc;
  return unlinkat(folder_fd, name, AT_REMOVEDIR) == 0 ? 0 : error_code(errno);
}

int remove_item(const char* path) {
  Item item;
  int rc = examine_item(path, &item);
  if (rc != 0) return rc;
  int folder_fd = open(item.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return error_code(errno);
  rc = remove_at(folder_fd, item.name.c_str());
  close(folder_fd);
  return rc;
}

}  // namespace

int plat_shell_delete(const char* list, unsigned flags) {
  if (list == nullptr || list[0] == '\0') return plat_error_file_not_found;
  for (const char* item = list; *item != '\0'; item += std::string(item).size() + 1) {
    int rc = (flags & plat_fof_allowundo) != 0 ? trash_item(item) : remove_item(item);
    if (rc != 0) return rc;
  }
  return 0;
}

bool plat_path_is_root(const char* path) {
  return path != nullptr && path[0] != '\0' && all_slashes(path);
}

// Linux takes "...", "a." and "a " as the names they are.
bool plat_path_is_rewritten(const char*) { return false; }

std::string plat_trash_directory_for(const char* path) {
  Item item;
  if (path == nullptr || examine_item(path, &item) != 0) return "";
  return choose_trash(item.folder, item.device, false).dir;
}
