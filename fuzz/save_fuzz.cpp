// Saved games (saves\game0N.sav). A file the reader takes is written again and must give the
// same bytes and read back the same; a refused one leaves the target as it was.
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
  FUZZ_CHECK(bytes == std::vector<uint8_t>(input.begin(), input.end()));
  auto again = std::make_unique<SaveFile>();
  FUZZ_CHECK(ReadSaveFile(bytes, *again, &why));
  FUZZ_CHECK(*again == *file);
  return 0;
}
