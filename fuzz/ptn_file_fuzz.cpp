// Movement-pattern files (.ptn) as the NPC dialogue's load button reads them.
// Build: scripts/fuzz          Run: scripts/fuzz run ptn_file [seconds]
// Input: the file's bytes. A file that decodes must encode again to bytes that decode to
// the same lines.
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "gamedata/database/movement_patterns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto lines = velna::DecodePatternFile(std::span<const uint8_t>(data, size));
  if (!lines) return 0;
  FUZZ_CHECK(lines->size() <= static_cast<size_t>(velna::kMaxPatternLines));
  const auto again = velna::EncodePatternFile(*lines);
  if (!again) return 0;  // a line of stray bytes has no CP949 form of its own
  const auto back = velna::DecodePatternFile(*again);
  FUZZ_CHECK(back && *back == *lines);
  return 0;
}
