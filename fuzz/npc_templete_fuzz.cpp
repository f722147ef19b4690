// NPC template files as the NPC template tree reads them. A record that reads writes again
// and reads back the same.
// Build: scripts/fuzz          Run: scripts/fuzz run npc_templete [seconds]
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "gamedata/templates/npc_templete_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velna::editor;
  const auto rec = DecodeNPCTemplete(std::span<const uint8_t>(data, size));
  if (!rec) return 0;
  const auto bytes = EncodeNPCTemplete(*rec);
  FUZZ_CHECK(bytes.has_value());
  const auto again = DecodeNPCTemplete(*bytes);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *rec);
  return 0;
}
