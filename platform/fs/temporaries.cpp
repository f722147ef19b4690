#include "platform/fs/temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::filesystem::file_time_type WrittenAt(const struct stat& st) {
  using namespace std::chrono;
  const sys_time<nanoseconds> at{seconds(st.st_mtim.tv_sec) + nanoseconds(st.st_mtim.tv_nsec)};
  return time_point_cast<std::filesystem::file_time_type::duration>(file_clock::from_sys(at));
}

struct Sweep {
  std::filesystem::file_time_type now;
  const SweepStep& between;
  uid_t user;
  SweptFiles removed;
};

// Removes `name` of the open folder `at` when it is, as looked at without following a link,
// a regular file of this user known by no other name and stale.
void RemoveIfStaleAt(int at, const char* name, const struct stat& st, const Path& shown, Sweep& s) {
  if (!S_ISREG(st.st_mode) || st.st_uid != s.user || st.st_nlink != 1) return;
  if (s.now - WrittenAt(st) <= kStaleAfter) return;
  if (s.between) s.between(shown);
  if (::unlinkat(at, name, 0) == 0) s.removed.push_back(shown);  // one that stays waits for the next look
}

DIR* OpenFolderToList(const Path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!d && fd >= 0) ::close(fd);
  return d;
}

void SweepFolder(DIR* d, const Path& shown, Sweep& s) {
  const int at = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    const bool marked = IsMarkedTemporary(name);
    if (!marked && e->d_type != DT_DIR && e->d_type != DT_UNKNOWN) continue;
    struct stat st {};
    if (::fstatat(at, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    const Path entry = shown / name;
    if (!S_ISDIR(st.st_mode)) {
      if (marked) RemoveIfStaleAt(at, e->d_name, st, entry, s);
      continue;
    }
    if (s.between) s.between(entry);
    const int sub = ::openat(at, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* subd = sub >= 0 ? ::fdopendir(sub) : nullptr;
    if (!subd) {
      if (sub >= 0) ::close(sub);
      continue;
    }
    SweepFolder(subd, entry, s);
    ::closedir(subd);
  }
}

}  // namespace

std::string TemporaryTemplateFor(const Path& target) {
  return "." + target.filename().string() + std::string(kMark) + std::string(kRandomPart);
}

SweptFiles RemoveStaleTemporaries(const Path& target, std::filesystem::file_time_type now) {
  const Path dir = target.parent_path().empty() ? Path(".") : target.parent_path();
  const std::string prefix = "." + target.filename().string() + std::string(kMark);
  const SweepStep none;
  Sweep s{now, none, ::geteuid(), {}};
  DIR* d = OpenFolderToList(dir);
  if (!d) return {};
  const int at = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (!name.starts_with(prefix) || !IsRandomPart(name.substr(prefix.size()))) continue;
    struct stat st {};
    if (::fstatat(at, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) RemoveIfStaleAt(at, e->d_name, st, dir / name, s);
  }
  ::closedir(d);
  return std::move(s.removed);
}

SweptFiles RemoveStaleTemporariesUnder(const Path& folder, std::filesystem::file_time_type now,
                                       const SweepStep& between) {
  Sweep s{now, between, ::geteuid(), {}};
  DIR* d = OpenFolderToList(folder);
  if (!d) return {};
  SweepFolder(d, folder, s);
  ::closedir(d);
  return std::move(s.removed);
}

}  // namespace velna::fs
