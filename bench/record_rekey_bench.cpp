// Deleting a record from a list of 1,000 items and re-keying the rows that follow it
// (target: under 1 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "editor/database/list_row_keys.h"
#include "editor/shell/forms/list_controls.h"
#include "gamedata/database/item_record.h"

namespace {

using namespace velna;

void BM_DeleteAndRekey(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<ItemRecord> items(1000);
    editor::ListView list;
    for (int32_t i = 0; i < 1000; ++i) {
      items[static_cast<size_t>(i)].Name = "item" + std::to_string(i);
      list.Add("I" + std::to_string(i), items[static_cast<size_t>(i)].Name);
    }
    int32_t count = 1000;
    state.ResumeTiming();
    editor::EraseRecord(items, count, 10);
    editor::RemoveKeyedRow(list, 11, 'I', 10);
    benchmark::DoNotOptimize(list.ListItems(999).Key);
  }
}
BENCHMARK(BM_DeleteAndRekey)->Unit(benchmark::kMicrosecond);

}  // namespace
