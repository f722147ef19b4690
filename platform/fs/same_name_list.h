#pragma once
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fs/same_name.h"

namespace velna::fs {

// The first two of `names` (their places in it, in list order) that are the same game file,
// so that a game is never shipped with both; nullopt when every name is one file of its own.
inline std::optional<std::pair<size_t, size_t>> FindSameGameNames(const std::vector<std::string_view>& names) {
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Equal hashes side by side; among them the list's order.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const uint32_t x = SameGameNameHash(names[a]), y = SameGameNameHash(names[b]);
    return x != y ? x < y : a < b;
  });
  std::optional<std::pair<size_t, size_t>> first;
  for (size_t i = 0; i < order.size(); ++i) {
    const uint32_t h = SameGameNameHash(names[order[i]]);
    for (size_t j = i + 1; j < order.size() && SameGameNameHash(names[order[j]]) == h; ++j) {
      if (!SameGameName(names[order[i]], names[order[j]])) continue;
      const std::pair<size_t, size_t> found{order[i], order[j]};
      if (!first || found.second < first->second || (found.second == first->second && found.first < first->first))
        first = found;
    }
  }
  return first;
}

}  // namespace velna::fs
