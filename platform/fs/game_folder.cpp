#include "platform/fs/game_folder.h"

#include <system_error>

#include "platform/fs/same_name.h"

namespace velna::fs {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasControlCharacter(std::string_view name) {
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

std::vector<std::string> SplitComponents(std::string_view name) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : name) {
    if (IsSeparator(c)) {
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  return parts;
}

// Follows each part onto disk: its on-disk spelling while it exists, after that as written,
// less the blanks and dots at its end (a file made keeps the one name that can find it).
Path LookUp(Path p, const std::vector<std::string>& parts) {
  bool exists = true;
  for (const auto& part : parts) {
    if (exists && part != "..") {
      if (auto found = FindEntryNoCase(p, part)) {
        p = *found;
        continue;
      }
      exists = false;
    }
    p /= Path(std::string(KeptName(part)));
  }
  return p;
}

// `inner` is `outer` or lies below it.
bool IsWithin(const Path& inner, const Path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
    if (i == inner.end() || *i != *o) return false;
  return true;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldedAscii(a[i]) != FoldedAscii(b[i])) return false;
  return true;
}

std::optional<std::vector<std::string>> SplitDataName(std::string_view name) {
  if (HasControlCharacter(name)) return std::nullopt;  // NUL among them
  if (name.find(':') != std::string_view::npos) return std::nullopt;  // drive letters, streams
  if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) return std::nullopt;  // UNC
  std::vector<std::string> parts = SplitComponents(name);
  for (const auto& p : parts) {
    if (p == "..") return std::nullopt;
  }
  std::erase(parts, std::string("."));
  return parts;
}

std::optional<Path> FindPathNoCase(std::string_view path) {
  if (HasControlCharacter(path)) return std::nullopt;
  std::vector<std::string> parts = SplitComponents(path);
  // A relative folder may start above the working one; inside the path nothing climbs.
  bool leading = true;
  for (const auto& p : parts) {
    if (p == "..") {
      if (!leading) return std::nullopt;
    } else if (p != ".") {
      leading = false;
    }
  }
  std::erase(parts, std::string("."));
  const bool absolute = !path.empty() && IsSeparator(path.front());
  Path p = LookUp(absolute ? Path("/") : Path(), parts);
  if (p.empty()) p = ".";
  return p;
}

std::optional<Path> FindEntryNoCase(const Path& dir, std::string_view name) {
  std::error_code ec;
  Path exact = dir / Path(std::string(name));
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) return exact;
  // An empty folder is the working one; the result then stays relative.
  for (std::filesystem::directory_iterator it(dir.empty() ? Path(".") : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (SameGameName(it->path().filename().string(), name)) return dir / it->path().filename();
  }
  return std::nullopt;
}

GameFolder::GameFolder(Path root) : root_(std::move(root)) {}

std::optional<Path> GameFolder::Resolve(std::string_view name) const {
  auto parts = SplitDataName(name);
  if (!parts) return std::nullopt;
  Path p = LookUp(root_, *parts);
  // Links inside the folder may point anywhere: what counts is where the path leads.
  const auto real = RealPath(p), real_root = RealPath(root_);
  if (!real || !real_root || !IsWithin(*real, *real_root)) return std::nullopt;
  return p;
}

std::optional<Path> GameFolder::LinkLeadingOut(std::string_view name) const {
  auto parts = SplitDataName(name);
  const auto real_root = RealPath(root_);
  if (!parts || !real_root) return std::nullopt;
  Path p = root_;
  std::error_code ec;
  for (const auto& part : *parts) {
    const auto found = FindEntryNoCase(p, part);
    if (!found) return std::nullopt;
    p = *found;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) continue;
    const auto real = RealPath(p);
    if (!real || !IsWithin(*real, *real_root)) return p;
  }
  return std::nullopt;
}

std::optional<Path> GameFolder::Find(std::string_view name) const {
  auto p = Resolve(name);
  std::error_code ec;
  if (!p || !std::filesystem::exists(*p, ec)) return std::nullopt;
  return p;
}

}  // namespace velna::fs
