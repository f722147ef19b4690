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

// The program's file keeps the name it was invoked by (a link of another name in a game
// folder is known as that link); by bare name it is the running program's own file.
TEST(ProgramFolderTest, TheFileOfTheProgramAsInvoked) {
  const fs::Path self = std::filesystem::read_symlink("/proc/self/exe");
  const struct {
    const char* argv0;
    fs::Path file;
  } rows[] = {
      {"/games/town/mytown", "/games/town/mytown"},
      {"/games/town/./sub/../velnarun", "/games/town/velnarun"},
      {"./mytown", std::filesystem::current_path() / "mytown"},
      {"velnarun", self},
      {"", self},
  };
  for (const auto& r : rows) EXPECT_EQ(ProgramFile(r.argv0), r.file) << r.argv0;
}

}  // namespace
}  // namespace velna::sys
