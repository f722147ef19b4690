#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/shell/forms/list_controls.h"

namespace velna::editor {

// The record index a row key carries after its letter ("S12": 12); -1 when none.
int32_t RowKeyIndex(std::string_view key);

// Record `removed` has left the table: its row (`row`, from 1) goes, the rows of the later
// records follow their records to one index less (by the index each row holds, so rows of
// equal names keep their own records), and the row now in its place is selected (else the
// last one).
void RemoveKeyedRow(ListView& list, int32_t row, char letter, int32_t removed);

// Takes record `index` out of a working table of `count` records; an emptied table keeps one
// empty record.
template <class Record>
void EraseRecord(std::vector<Record>& table, int32_t& count, int32_t index) {
  if (index < 0 || index >= count || static_cast<size_t>(index) >= table.size()) return;
  --count;
  if (count > 0) {
    table.erase(table.begin() + index);
    table.resize(static_cast<size_t>(count));
  } else {
    table.assign(1, Record{});
  }
}

}  // namespace velna::editor
