#include "platform/sys/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velna::sys {
namespace {

TEST(ProgramFolderTest, TheFolderOfTheProgramAsInvoked) {
  EXPECT_EQ(ProgramFolder("/games/town/velnarun"), fs::Path("/games/town"));
  EXPECT_EQ(ProgramFolder("/games/town/./sub/../velnarun"), fs::Path("/games/town"));
  EXPECT_EQ(ProgramFolder("./velnarun"), std::filesystem::current_path());
  // Invoked by bare name: the folder of the running program.
  const fs::Path self = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  EXPECT_EQ(ProgramFolder("velnarun"), self);
}

}  // namespace
}  // namespace velna::sys
