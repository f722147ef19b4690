#include "platform/fs/game_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <system_error>

namespace velna::fs {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

std::optional<std::vector<std::string>> SplitDataName(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  if (name.find(':') != std::string_view::npos) return std::nullopt;  // drive letters, streams
  auto is_sep = [](char c) { return c == '\\' || c == '/'; };
  if (name.size() >= 2 && is_sep(name[0]) && is_sep(name[1])) return std::nullopt;  // UNC
  std::vector<std::string> parts;
  std::string cur;
  for (char c : name) {
    if (is_sep(c)) {
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  for (const auto& p : parts) {
    if (p == "..") return std::nullopt;
  }
  std::erase(parts, std::string("."));
  return parts;
}

std::optional<Path> FindEntryNoCase(const Path& dir, std::string_view name) {
  std::error_code ec;
  Path exact = dir / Path(std::string(name));
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) return exact;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (EqualsNoCase(it->path().filename().string(), name)) return it->path();
  }
  return std::nullopt;
}

GameFolder::GameFolder(Path root) : root_(std::move(root)) {}

std::optional<Path> GameFolder::Resolve(std::string_view name) const {
  auto parts = SplitDataName(name);
  if (!parts) return std::nullopt;
  Path p = root_;
  bool exists = true;
  for (const auto& part : *parts) {
    if (exists) {
      if (auto found = FindEntryNoCase(p, part)) {
        p = *found;
        continue;
      }
      exists = false;
    }
    p /= Path(part);
  }
  return p;
}

std::optional<Path> GameFolder::Find(std::string_view name) const {
  auto p = Resolve(name);
  std::error_code ec;
  if (!p || !std::filesystem::exists(*p, ec)) return std::nullopt;
  return p;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const Path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes;
  in.seekg(0, std::ios::end);
  auto size = in.tellg();
  if (size < 0) return std::nullopt;
  bytes.resize(static_cast<size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

bool WriteFileAtomic(const Path& path, std::span<const uint8_t> bytes) {
  Path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::string name = ".";
  name += path.filename().string();
  name += ".XXXXXX";
  std::string tmpl = (dir / name).string();
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return false;
  const uint8_t* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w <= 0) {
      ok = false;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  if (ok) ok = ::fsync(fd) == 0;
  // Files of the game are shared data, not secrets: the permissions a plain create would give.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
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
