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

std::optional<std::vector<uint8_t>> ReadWholeFile(const Path& path) {
  FileBytes read = ReadFileAtMost(path, std::numeric_limits<uint64_t>::max());
  if (!read.Ok()) return std::nullopt;
  return std::move(read.Bytes);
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

bool SameFile(const Path& a, const Path& b) {
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  return !ec && same;
}

bool LinksGoRound(const Path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) != 0 && errno == ELOOP;
}

bool WriteFileAtomic(const Path& path, std::span<const uint8_t> bytes, SweptFiles* swept) {
  Path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  SweptFiles removed = RemoveStaleTemporaries(path, std::filesystem::file_time_type::clock::now());
  if (swept) *swept = std::move(removed);
  std::string tmpl = (dir / TemporaryTemplateFor(path)).string();
  // Close-on-exec: a program started meanwhile never holds the half-written file.
  int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // A file replaced keeps its permissions (one kept private stays private); a new one gets
  // what a plain create would give: files of the game are shared data, not secrets. Given
  // before the flush, so a crash after the rename never leaves the temporary's 0600.
  struct stat old {};
  mode_t mode = 0;
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    // Its group too, so a folder a team shares by group stays theirs to write. A group the
    // writer may not give (EPERM: not among its own) leaves the writer's.
    [[maybe_unused]] const int grouped = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    mode = old.st_mode & 0777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = std::rename(tmpl.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmpl.c_str());
  return ok;
}

bool WriteFileAtomic(const Path& path, std::string_view bytes, SweptFiles* swept) {
  return WriteFileAtomic(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), swept);
}

}  // namespace velna::fs
