// The editor's own binary files: mapchips.inf, the recent lists (historys.dat, sethis.dat),
// the recent view positions and the palette bookmarks. The first input byte picks the file;
// the rest is its contents. What reads writes again and reads back the same.
// Build: scripts/fuzz          Run: scripts/fuzz run editor_files [seconds]
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "editor/shell/files/bookmark_file.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/files/map_chip_info_file.h"
#include "editor/shell/files/recent_positions_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace velna::editor;

// Checks both outcomes of a read: a refusal must leave the caller's record as it was, and an
// accepted file must survive being encoded and decoded again.
void MapChips(std::span<const uint8_t> bytes) {
  MapChipInfo info;
  // Set before the copy is taken, so a refused read that changes the count to anything but 3 fails
  // the comparison.
  info.Count = 3;
  const MapChipInfo before = info;
  std::string error;
  const MapChipInfoRead read = DecodeMapChipInfo(bytes, info, &error);
  if (read != MapChipInfoRead::Ok) {
    FUZZ_CHECK(info == before);
    return;
  }
  // The tables run from 0 to Count inclusive: a Count of 0 still needs one entry in each, a Count
  // of 3 needs four.
  const size_t n = static_cast<size_t>(info.Count) + 1;
  FUZZ_CHECK(info.Count >= 0 && info.PrimaryLayer.size() == n && info.Names.size() == n &&
             info.EachX.size() == n && info.EachY.size() == n);
  std::vector<uint8_t> out;
  FUZZ_CHECK(EncodeMapChipInfo(info, out));
  // Starts without the preset count, so a value left over from before the first read would show as
  // a difference.
  MapChipInfo again;
  FUZZ_CHECK(DecodeMapChipInfo(out, again) == MapChipInfoRead::Ok);
  FUZZ_CHECK(again == info);
}

// The first read's errors are ignored: whatever it leaves in the list must still encode, and only
// the second read has to be free of errors.
void History(std::span<const uint8_t> bytes, size_t count) {
  std::vector<HistoryRecord> list(count);
  DecodeHistory(bytes, list);
  std::vector<uint8_t> out;
  FUZZ_CHECK(EncodeHistory(list, out));
  std::vector<HistoryRecord> again(count);
  std::string error;
  DecodeHistory(out, again, &error);
  FUZZ_CHECK(error.empty() && again == list);
}

void Positions(std::span<const uint8_t> bytes) {
  const auto table = DecodeRecentPositions(bytes);
  // Holds for every input, an empty one included.
  FUZZ_CHECK(!table.empty());
  std::vector<uint8_t> out;
  FUZZ_CHECK(EncodeRecentPositions(table, out));
  std::string error;
  FUZZ_CHECK(DecodeRecentPositions(out, &error) == table && error.empty());
}

void Bookmarks(std::span<const uint8_t> bytes) {
  const PaletteBookmarkTable table = DecodeBookmarks(bytes);
  const std::vector<uint8_t> out = EncodeBookmarks(table);
  // The size is fixed at five records, however short or long the input was.
  FUZZ_CHECK(out.size() == 5 * kBookmarkRecordBytes);
  FUZZ_CHECK(DecodeBookmarks(out) == table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Without a first byte there is nothing to pick by, and size - 1 would wrap around.
  if (size == 0) return 0;
  const std::span<const uint8_t> bytes(data + 1, size - 1);
  // A first byte of 7 gives 7 % 5 = 2, the history list with kEventHistoryCount entries.
  switch (data[0] % 5) {
    case 0: MapChips(bytes); break;
    case 1: History(bytes, kMapHistoryCount); break;
    case 2: History(bytes, kEventHistoryCount); break;
    case 3: Positions(bytes); break;
    case 4: Bookmarks(bytes); break;
  }
  return 0;
}
