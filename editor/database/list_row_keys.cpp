/*
 * Reads record indexes out of row keys and keeps the keys in step with the table when a record is
 * removed.
 */
#include "editor/database/list_row_keys.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace velna::editor {

int32_t RowKeyIndex(std::string_view key) {
  if (key.size() < 2) return -1;
  int32_t n = -1;
  const auto* end = key.data() + key.size();
  const auto [p, ec] = std::from_chars(key.data() + 1, end, n);
  // The digits must reach the end of the key: "S12x" and "S-3" both give -1.
  return ec == std::errc() && p == end && n >= 0 ? n : -1;
}

void RemoveKeyedRow(ListView& list, int32_t row, char letter, int32_t removed) {
  if (row < 1 || row > list.Count()) return;
  list.Remove(row);
  for (int32_t r = 1; r <= list.Count(); ++r) {
    ListView::Item& item = list.ListItems(r);
    const int32_t index = RowKeyIndex(item.Key);
    // With record 4 removed, "S7" becomes "S6" and "S2" stays.
    if (index > removed) item.Key = std::string(1, letter) + std::to_string(index - 1);
  }
  if (list.Count() > 0) list.SelectedIndex(std::min(row, list.Count()));
  list.Refresh();
}

}  // namespace velna::editor
