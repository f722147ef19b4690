#pragma once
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

}  // namespace velna::fs
