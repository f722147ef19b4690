// The current-users file a joiner receives from the master. A table that reads has its slots
// in range and names without control characters, and writes back to a file that reads the same.
// Build: scripts/fuzz          Run: scripts/fuzz run current_users [seconds]
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "runtime/session/current_users_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velna::runtime;
  const auto users = DecodeCurrentUsers(std::span<const uint8_t>(data, size));
  if (!users) return 0;
  FUZZ_CHECK(users->MyPlayerSlot >= 1 && users->MyPlayerSlot < kNetPlayerCount);
  for (const NetPlayerRecord& p : users->Players) {
    FUZZ_CHECK(p.Slot == kFreeNetSlot || p.Slot < kNetPlayerCount);
    for (unsigned char c : p.Name) FUZZ_CHECK(c >= 0x20 && c != 0x7F);
  }
  const auto again = DecodeCurrentUsers(EncodeCurrentUsers(*users));
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->MyPlayerSlot == users->MyPlayerSlot);
  for (size_t i = 0; i < kNetPlayerCount; ++i) {
    const NetPlayerRecord &a = users->Players[i], &b = again->Players[i];
    FUZZ_CHECK(a.Slot == b.Slot && a.Extra == b.Extra && a.Values == b.Values && a.Name == b.Name);
  }
  return 0;
}
