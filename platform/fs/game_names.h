#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/fs/same_name.h"

namespace velna::fs {

// Compares of game-file names that the programs make beside a folder's own lookup: a list
// of names read from a folder or from the data, a name's extension, a name with folders.
// Each asks SameGameName, so they agree with what the game folder opens.

// Whether `name`, as the game folder keeps it, ends in `extension` (".map", with its dot)
// after something: "x.map.", "X.MAP " and "x.map" are maps, ".map" alone is none.
constexpr bool HasGameExtension(std::string_view name, std::string_view extension) {
  const std::string_view kept = KeptName(name);
  return kept.size() > extension.size() && SameGameName(kept.substr(kept.size() - extension.size()), extension);
}

// The form two names that are the same game file share: the kept name, its ASCII letters
// folded. SameGameName(a, b) exactly when GameNameKey(a) == GameNameKey(b), so a set of keys
// finds a name's every spelling at once.
inline std::string GameNameKey(std::string_view name) {
  std::string key(KeptName(name));
  for (char& c : key) c = FoldedAscii(c);
  return key;
}

namespace game_names_detail {
constexpr bool IsSeparator(char c) { return c == '\\' || c == '/'; }
// The next component of `path` from `at` on, past separators and "." components; empty at
// the end.
constexpr std::string_view NextComponent(std::string_view path, size_t& at) {
  for (;;) {
    while (at < path.size() && IsSeparator(path[at])) ++at;
    const size_t start = at;
    while (at < path.size() && !IsSeparator(path[at])) ++at;
    const std::string_view part = path.substr(start, at - start);
    if (part != ".") return part;
  }
}
}  // namespace game_names_detail

// Whether two names of the game folder ("maps\town.map", "chars/A.bmp") lead to the same
// entry: component by component, "\" and "/" alike, a leading separator and "." components
// counting for nothing, each pair by SameGameName.
constexpr bool SameGamePath(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  for (;;) {
    const std::string_view x = game_names_detail::NextComponent(a, i);
    const std::string_view y = game_names_detail::NextComponent(b, j);
    if (x.empty() || y.empty()) return x.empty() && y.empty();
    if (!SameGameName(x, y)) return false;
  }
}

// The position in [first, last) of the name that is the game file `name` (`name_of` gives
// each element's name): its exact spelling wins, as the game folder opens the exact name
// when it stands; else the first the rule calls the same; `last` when none.
template <class It, class NameOf>
constexpr It FindGameName(It first, It last, std::string_view name, NameOf name_of) {
  It same = last;
  for (It it = first; it != last; ++it) {
    const auto& held = name_of(*it);  // a name made for the look lives through it
    const std::string_view n = held;
    if (n == name) return it;
    if (same == last && SameGameName(n, name)) same = it;
  }
  return same;
}

// The same for a list of names.
template <class It>
constexpr It FindGameName(It first, It last, std::string_view name) {
  return FindGameName(first, last, name, [](std::string_view n) { return n; });
}

}  // namespace velna::fs
