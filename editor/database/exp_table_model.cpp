/*
 * Carries the experience table between the list's rows and the class records. Level L is list row
 * L and entry L of ExpTable, so no row stands for entry 0. SetSelectedExp changes row and record
 * together, while CommitExpTable reads all rows again before copying the first class's table to
 * the others.
 */
#include "editor/database/exp_table_model.h"

#include <string>

#include "editor/database/value_row.h"

namespace velna::editor {

namespace {

// Text that is no number counts as 0.
int32_t RowValue(const ListView::Item& row) {
  const auto v = ReadRowNumber(row.SubItem(1));
  return v ? *v : 0;
}

}  // namespace

void FillExpRows(ListView& list) {
  list.Clear();
  for (int32_t level = 1; level <= kExpRows; ++level) list.Add({}, "레벨 " + std::to_string(level));
}

void ReloadExpRows(ListView& list, const PlayerRecord& first) {
  // The second bound covers a list that has fewer rows than kExpRows.
  for (int32_t level = 1; level <= kExpRows && level <= list.Count(); ++level) {
    ListView::Item& row = list.ListItems(level);
    row.Selected = false;
    row.SubItems = {std::to_string(first.ExpTable[static_cast<size_t>(level)])};
  }
  list.Refresh();
}

std::optional<int32_t> ReadExpAnswer(std::string_view answer) { return ReadRowNumber(answer); }

void SetSelectedExp(ListView& list, PlayerRecord& first, int32_t Value) {
  for (int32_t level = 1; level <= kExpRows && level <= list.Count(); ++level) {
    ListView::Item& row = list.ListItems(level);
    if (!row.Selected) continue;
    row.SubItems = {std::to_string(Value)};
    first.ExpTable[static_cast<size_t>(level)] = Value;
  }
  list.Refresh();
}

void CommitExpTable(const ListView& list, uint8_t BonusPerLevel, PlayerClassTable& classes) {
  PlayerRecord& first = classes[0];
  const auto& rows = list.All();
  if (!rows.empty()) first.ExpRemaining = RowValue(rows[0]);
  first.BonusPerLevel = BonusPerLevel;
  // All() counts from 0, so level 255 comes from rows[254]; the size test keeps the write inside
  // ExpTable.
  for (size_t level = 1; level <= rows.size() && level < first.ExpTable.size(); ++level)
    first.ExpTable[level] = RowValue(rows[level - 1]);
  for (size_t c = 1; c < classes.size(); ++c) {
    classes[c].ExpTable = first.ExpTable;
    classes[c].BonusPerLevel = first.BonusPerLevel;
  }
}

}  // namespace velna::editor
