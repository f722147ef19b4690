// Screen-layout files (.scr): the 256 screen components. A table that reads writes again and
// reads back the same; a refused file leaves the table as it was.
// Build: scripts/fuzz          Run: scripts/fuzz run screen_layout [seconds]
#include <cstdint>
#include <memory>
#include <span>

#include "fuzz/fuzz_support.h"
#include "gamedata/settings/screen_layout_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velna;
  auto table = std::make_unique<ScreenComponentTable>();
  (*table)[7].Name = "kept";
  const auto before = std::make_unique<ScreenComponentTable>(*table);
  if (!DecodeScreenLayout(std::span<const uint8_t>(data, size), "fuzz.scr", *table)) {
    FUZZ_CHECK(*table == *before);
    return 0;
  }
  const std::vector<uint8_t> bytes = EncodeScreenLayout(*table);
  auto again = std::make_unique<ScreenComponentTable>();
  FUZZ_CHECK(static_cast<bool>(DecodeScreenLayout(bytes, "fuzz.scr", *again)));
  FUZZ_CHECK(*again == *table);
  return 0;
}
