#include "platform/fs/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <limits>
#include <string>
#include <system_error>

#include "platform/fs/bounded_read.h"
#include "platform/fs/write_all.h"

namespace velna::fs {
namespace {

// mkstemp replaces these with letters and digits.
constexpr std::string_view kTempSuffix = "XXXXXX";
constexpr auto kStaleAfter = std::chrono::minutes(10);

// "." + the target's name + "." : what every temporary of the target starts with.
std::string TempPrefix(const Path& target) { return "." + target.filename().string() + "."; }

bool IsTempOf(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kTempSuffix.size() || !name.starts_with(prefix)) return false;
  for (char c : name.substr(prefix.size()))
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Removes the entry when it was last written more than kStaleAfter before `now`. Best effort:
// one that cannot be removed stays for the next look.
void RemoveIfStale(const std::filesystem::directory_entry& entry, std::filesystem::file_time_type now) {
  std::error_code ec;
  const auto written = entry.last_write_time(ec);
  if (!ec && now - written > kStaleAfter) std::filesystem::remove(entry.path(), ec);
}

// ".name.XXXXXX" for any name.
bool IsTempName(std::string_view name) {
  const size_t dot = name.size() - std::min(name.size(), kTempSuffix.size() + 1);
  return dot > 1 && name[0] == '.' && name[dot] == '.' && IsTempOf(name, name.substr(0, dot + 1));
}

// A temporary as the write makes it: private to this user, and of one name.
bool IsOwnTemporary(const Path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1 &&
         (st.st_mode & 07777) == 0600;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const Path& path) {
  FileBytes read = ReadFileAtMost(path, std::numeric_limits<uint64_t>::max());
  if (!read.Ok()) return std::nullopt;
  return std::move(read.Bytes);
}

void RemoveStaleTemporaries(const Path& target, std::filesystem::file_time_type now) {
  Path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  const std::string prefix = TempPrefix(target);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsTempOf(it->path().filename().string(), prefix)) continue;
    std::error_code entry_ec;
    if (!it->is_regular_file(entry_ec) || it->is_symlink(entry_ec)) continue;
    RemoveIfStale(*it, now);  // one that stays does not stop the save
  }
}

std::optional<Path> RealPath(const Path& path) {
  std::error_code ec;
  const Path abs = std::filesystem::absolute(path, ec);
  if (ec) return std::nullopt;
  Path done = abs.root_path();
  const Path rel_start = abs.relative_path();
  std::deque<Path> todo(rel_start.begin(), rel_start.end());
  int links = 0;
  while (!todo.empty()) {
    const Path part = todo.front();
    todo.pop_front();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      done = done.parent_path();
      continue;
    }
    Path next = done / part;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(next, ec))) {
      if (++links > 40) return std::nullopt;
      const Path target = std::filesystem::read_symlink(next, ec);
      if (ec) return std::nullopt;
      if (target.is_absolute()) done = target.root_path();
      const Path rel = target.relative_path();
      todo.insert(todo.begin(), rel.begin(), rel.end());
      continue;
    }
    done = std::move(next);
  }
  return done;
}

void RemoveStaleTemporariesUnder(const Path& folder, std::filesystem::file_time_type now) {
  std::error_code ec;
  auto it = std::filesystem::recursive_directory_iterator(
      folder, std::filesystem::directory_options::skip_permission_denied, ec);
  for (const auto end = std::filesystem::recursive_directory_iterator(); !ec && it != end; it.increment(ec)) {
    if (IsTempName(it->path().filename().string()) && IsOwnTemporary(it->path())) RemoveIfStale(*it, now);
  }
}

bool LinksGoRound(const Path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) != 0 && errno == ELOOP;
}

bool WriteFileAtomic(const Path& path, std::span<const uint8_t> bytes) {
  Path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  RemoveStaleTemporaries(path, std::filesystem::file_time_type::clock::now());
  std::string tmpl = (dir / (TempPrefix(path) + std::string(kTempSuffix))).string();
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // A file replaced keeps its permissions (one kept private stays private); a new one gets
  // what a plain create would give: files of the game are shared data, not secrets.
  struct stat old {};
  mode_t mode = 0;
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 0777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(tmpl.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmpl.c_str());
  return ok;
}

bool WriteFileAtomic(const Path& path, std::string_view bytes) {
  return WriteFileAtomic(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace velna::fs
