// A start removes what writes of an earlier run, killed midway, left in the game folder (they
// piled up, one hidden empty file a kill), and nothing of the player's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "tests/runtime/core/runtime_harness.h"

namespace velna::runtime {
namespace leftover_sweep {

using testing::RuntimeHarness;

TEST(LeftoverSweep, AStartRemovesTheTemporariesOfKilledWrites) {
  RuntimeHarness h;
  const auto long_ago = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const char* name : {"saves/.game01.sav.Ab12Cd", ".shot0001.bmp.zZ09xY", "saves/.game01.sav.Mine01"}) {
    h.WriteFile(name, "");
    const std::filesystem::path p = h.game / name;
    ::chmod(p.c_str(), std::string(name).ends_with("Mine01") ? 0644 : 0600);
    std::filesystem::last_write_time(p, long_ago);
  }
  h.TraceStartParts();
  h.TraceFrameParts(1);
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_FALSE(std::filesystem::exists(h.game / "saves/.game01.sav.Ab12Cd"));
  EXPECT_FALSE(std::filesystem::exists(h.game / ".shot0001.bmp.zZ09xY"));
  EXPECT_TRUE(std::filesystem::exists(h.game / "saves/.game01.sav.Mine01")) << "shared with others: the player's";
}

}  // namespace leftover_sweep
}  // namespace velna::runtime
