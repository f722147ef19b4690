// Saved games (saves\game0N.sav). A file the reader takes is written again and must read back
// the same, and that writing is settled: written once more it gives the same bytes. The input's
// own bytes may differ from it, where the reader takes bytes it has no use for as they come (old
// saves hold more than zeros there) and the writer writes its own. A refused file leaves the
// target as it was.
// Build: scripts/fuzz          Run: scripts/fuzz run save [seconds]
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "gamedata/save/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velna;
  const std::span<const uint8_t> input(data, size);
  auto file = std::make_unique<SaveFile>();
  auto untouched = std::make_unique<SaveFile>();
  std::string why;
  (void)ReadSaveTitle(input);
  if (!ReadSaveFile(input, *file, &why)) {
    FUZZ_CHECK(*file == *untouched);
    return 0;
  }
  std::vector<uint8_t> bytes;
  FUZZ_CHECK(WriteSaveFile(*file, bytes, &why));
  auto again = std::make_unique<SaveFile>();
  FUZZ_CHECK(ReadSaveFile(bytes, *again, &why));
  FUZZ_CHECK(*again == *file);
  std::vector<uint8_t> twice;
  FUZZ_CHECK(WriteSaveFile(*again, twice, &why));
  FUZZ_CHECK(twice == bytes);
  return 0;
}
