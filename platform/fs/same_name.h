#pragma once
#include <cstdint>
#include <string_view>

namespace velna::fs {

// When two names are the same game file, as on the system games are made for: blanks and dots
// at a name's end are dropped, and ASCII letters match in either case. The editor, the game
// disk and the setup all ask this, so a file is never kept twice under two spellings.

// The name as that system keeps it: without the blanks and dots at its end. A name of only
// blanks and dots ("." and ".." among them) stays as it is.
constexpr std::string_view KeptName(std::string_view name) {
  std::string_view kept = name;
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '.')) kept.remove_suffix(1);
  return kept.empty() ? name : kept;
}

constexpr char FoldedAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `a` and `b` name the same file (one component each, UTF-8 or any ASCII-based text).
constexpr bool SameGameName(std::string_view a, std::string_view b) {
  a = KeptName(a);
  b = KeptName(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldedAscii(a[i]) != FoldedAscii(b[i])) return false;
  return true;
}

// Whether a name can be kept as a game file's: not empty, and not only blanks and dots with a
// blank among them (the system games are made for has no such name; only dots stay a name).
constexpr bool KeepableName(std::string_view name) {
  bool blank = false;
  for (char c : name) {
    if (c == ' ') {
      blank = true;
    } else if (c != '.') {
      return true;
    }
  }
  return !name.empty() && !blank;
}

// A hash that two names the same game file share (FNV-1a over the folded kept name).
constexpr uint32_t SameGameNameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : KeptName(name)) h = (h ^ static_cast<unsigned char>(FoldedAscii(c))) * 16777619u;
  return h;
}

}  // namespace velna::fs
