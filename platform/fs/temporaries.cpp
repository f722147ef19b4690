#include "platform/fs/temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string_view>

namespace velna::fs {
namespace {

// The kit's mark between dots: what tells its temporaries from a player's files.
constexpr std::string_view kMark = ".velnatmp.";
static_assert(kMark.substr(1, kMark.size() - 2) == kKitMark);
// mkstemp replaces these with letters and digits.
constexpr std::string_view kRandomPart = "XXXXXX";
constexpr auto kStaleAfter = std::chrono::minutes(10);

bool IsRandomPart(std::string_view s) {
  if (s.size() != kRandomPart.size()) return false;
  for (char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// "." + a name + the mark + the random part.
bool IsMarkedTemporary(std::string_view name) {
  const size_t tail = kMark.size() + kRandomPart.size();
  if (name.size() < tail + 2 || name[0] != '.') return false;
  const std::string_view end = name.substr(name.size() - tail);
  return end.starts_with(kMark) && IsRandomPart(end.substr(kMark.size()));
}

// The longest name the folder's file system takes.
size_t NameMax(const Path& folder) {
  const long n = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return n > 0 ? static_cast<size_t>(n) : size_t{NAME_MAX};
}

// The first `room` bytes of `name`, cut where a character starts (a UTF-8 name stays one).
std::string_view CutName(std::string_view name, size_t room) {
  if (name.size() <= room) return name;
  size_t cut = room;
  for (int i = 0; i < 3 && cut > 1 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80; ++i) --cut;
  return name.substr(0, cut);
}

// What every temporary of the target `name` begins with, in a folder whose names take at most
// `max` bytes: "." + its name (cut to fit) + the mark.
std::string TemporaryPrefix(std::string_view name, size_t max) {
  const size_t fixed = 1 + kMark.size() + kRandomPart.size();
  const size_t room = max > fixed ? max - fixed : 1;
  return "." + std::string(CutName(name, room)) + std::string(kMark);
}

std::string TemporaryPrefixFor(const Path& target) {
  const Path dir = target.parent_path().empty() ? Path(".") : target.parent_path();
  return TemporaryPrefix(target.filename().string(), NameMax(dir));
}

std::filesystem::file_time_type WrittenAt(const struct stat& st) {
  using namespace std::chrono;
  const sys_time<nanoseconds> at{seconds(st.st_mtim.tv_sec) + nanoseconds(st.st_mtim.tv_nsec)};
  return time_point_cast<std::filesystem::file_time_type::duration>(file_clock::from_sys(at));
}

struct Sweep {
  std::filesystem::file_time_type now;
  const SweepWalk& walk;
  uid_t user;
  dev_t device;       // the start's file system: nothing on another one is touched
  std::string shown;  // the folder being read, as reached from the start
  bool whole = false;  // every entry goes, not only stale temporaries; a folder that keeps
                       // one (too deep, on another file system, held) stays, as rmdir refuses it
};

// Hands on the names removed so far in the folder being read.
void Report(Sweep& s, std::vector<std::string>& names) {
  if (names.empty()) return;
  if (s.walk.removed) s.walk.removed(Path(s.shown), names);
  names.clear();
}

void Between(const Sweep& s, std::string_view name) {
  if (s.walk.between) s.walk.between(Path(s.shown) / name);
}

// Removes `name` of the open folder `at` when it is, as looked at without following a link,
// a regular file of this user on the start's file system, known by no other name and stale.
// True when it is gone.
bool RemoveIfStaleAt(int at, const char* name, const struct stat& st, const Sweep& s) {
  if (!S_ISREG(st.st_mode) || st.st_uid != s.user || st.st_nlink != 1 || st.st_dev != s.device) return false;
  if (!(s.walk.any_age && s.walk.any_age(name)) && s.now - WrittenAt(st) <= kStaleAfter) return false;
  Between(s, name);
  return ::unlinkat(at, name, 0) == 0;  // one that stays waits for the next look
}

// (whole) Removes `name` of the open folder `at`, no folder, when it is on the start's file
// system; a link goes itself. True when it is gone.
bool RemoveEntryAt(int at, const char* name, const struct stat& st, const Sweep& s) {
  if (st.st_dev != s.device) return false;
  Between(s, name);
  return ::unlinkat(at, name, 0) == 0;
}

DIR* OpenFolderToList(const Path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!d && fd >= 0) ::close(fd);
  return d;
}

// The subfolder `name` of the open folder `at` when it is still the folder looked at (`st`):
// no link, no mount, nothing swapped in since.
DIR* OpenSubfolderLookedAt(int at, const char* name, const struct stat& st) {
  const int fd = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat opened {};
  DIR* d = nullptr;
  if (::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino) d = ::fdopendir(fd);
  if (!d) ::close(fd);
  return d;
}

// Sweeps the open folder `d` (s.shown), `depth` levels below the start. False when stopped.
bool SweepFolder(DIR* d, int depth, Sweep& s) {
  const int at = ::dirfd(d);
  std::vector<std::string> removed;
  while (const dirent* e = ::readdir(d)) {
    if (s.walk.stop && s.walk.stop()) {
      Report(s, removed);
      return false;
    }
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    const bool marked = s.whole || IsMarkedTemporary(name);
    const bool may_enter = depth < s.walk.max_depth;
    if (!marked && (!may_enter || (e->d_type != DT_DIR && e->d_type != DT_UNKNOWN))) continue;
    struct stat st {};
    if (::fstatat(at, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(st.st_mode)) {
      if (marked && (s.whole ? RemoveEntryAt(at, e->d_name, st, s) : RemoveIfStaleAt(at, e->d_name, st, s))) {
        removed.emplace_back(name);
        if (removed.size() == kSweptNamesABatch) Report(s, removed);
      }
      continue;
    }
    if (!may_enter || st.st_dev != s.device) continue;
    Between(s, name);
    DIR* sub = OpenSubfolderLookedAt(at, e->d_name, st);
    if (!sub) continue;
    const size_t length = s.shown.size();
    if (!s.shown.ends_with('/')) s.shown += '/';
    s.shown += name;
    const bool went_through = SweepFolder(sub, depth + 1, s);
    ::closedir(sub);
    s.shown.resize(length);
    if (!went_through) {
      Report(s, removed);
      return false;
    }
    // Emptied: it goes too (one that kept something stays).
    if (s.whole) ::unlinkat(at, e->d_name, AT_REMOVEDIR);
  }
  Report(s, removed);
  return true;
}

}  // namespace

std::string ScratchTemplate(std::string_view stem) {
  return std::string(kKitMark) + std::string(stem) + std::string(kRandomPart);
}

bool IsScratchName(std::string_view name, std::string_view stem) {
  return name.size() == kKitMark.size() + stem.size() + kRandomPart.size() && name.starts_with(kKitMark) &&
         name.substr(kKitMark.size(), stem.size()) == stem;
}

std::string TemporaryTemplateFor(const Path& target) {
  return TemporaryPrefixFor(target) + std::string(kRandomPart);
}

std::string TemporaryNameAt(int dir, std::string_view target_name, std::string_view part) {
  const long n = ::fpathconf(dir, _PC_NAME_MAX);
  return TemporaryPrefix(target_name, n > 0 ? static_cast<size_t>(n) : size_t{NAME_MAX}) + std::string(part);
}

bool IsTemporaryWithPart(std::string_view name, std::string_view part) {
  return IsMarkedTemporary(name) && name.ends_with(part) && name.substr(0, name.size() - part.size()).ends_with(kMark);
}

SweptFiles RemoveStaleTemporaries(const Path& target, std::filesystem::file_time_type now) {
  const Path dir = target.parent_path().empty() ? Path(".") : target.parent_path();
  const std::string prefix = TemporaryPrefixFor(target);
  DIR* d = OpenFolderToList(dir);
  if (!d) return {};
  const int at = ::dirfd(d);
  struct stat folder {};
  const SweepWalk walk;
  SweptFiles removed;
  if (::fstat(at, &folder) == 0) {
    const Sweep s{now, walk, ::geteuid(), folder.st_dev, dir.string()};
    while (const dirent* e = ::readdir(d)) {
      const std::string_view name = e->d_name;
      if (!name.starts_with(prefix) || !IsRandomPart(name.substr(prefix.size()))) continue;
      struct stat st {};
      if (::fstatat(at, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && RemoveIfStaleAt(at, e->d_name, st, s))
        removed.push_back(dir / name);
    }
  }
  ::closedir(d);
  return removed;
}

bool RemoveStaleTemporariesUnder(const Path& folder, std::filesystem::file_time_type now,
                                 const SweepWalk& walk) {
  DIR* d = OpenFolderToList(folder);
  if (!d) return true;
  struct stat start {};
  bool went_through = true;
  if (::fstat(::dirfd(d), &start) == 0) {
    Sweep s{now, walk, ::geteuid(), start.st_dev, folder.string()};
    went_through = SweepFolder(d, 0, s);
  }
  ::closedir(d);
  return went_through;
}

bool RemoveFolderAt(int parent, const std::string& name, const SweepWalk& walk) {
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  struct stat start {};
  bool went_through = false;
  Sweep s{std::filesystem::file_time_type{}, walk, ::geteuid(), 0, name, true};
  if (::fstat(::dirfd(d), &start) == 0) {
    s.device = start.st_dev;
    went_through = SweepFolder(d, 0, s);
  }
  ::closedir(d);
  return went_through && ::unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace velna::fs
