// delegate.dat, the stat sets of the delegated enemies. A table that loads saves again and
// loads back the same.
// Build: scripts/fuzz          Run: scripts/fuzz run delegate [seconds]
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "gamedata/delegate/delegate_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velna;
  fuzz::WriteInput(kDelegateFileName, data, size);
  const fs::GameFolder game(fuzz::ScratchDir());
  auto table = std::make_unique<DelegateTable>();
  if (!LoadDelegates(game, *table)) return 0;
  FUZZ_CHECK(table->Delegates.size() == kDelegateRecordCount);
  FUZZ_CHECK(static_cast<bool>(SaveDelegates(game, *table)));
  auto again = std::make_unique<DelegateTable>();
  FUZZ_CHECK(static_cast<bool>(LoadDelegates(game, *again)));
  FUZZ_CHECK(again->Delegates == table->Delegates);
  return 0;
}
