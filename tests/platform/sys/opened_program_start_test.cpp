// A program started from its open file: that file runs, whatever its path leads to by then,
// told the name it is given, in the folder it is given, and outliving the caller.
#include "platform/sys/opened_program_start.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/checked_open.h"
#include "tests/support/process_end.h"
#include "tests/support/temp_dir.h"

namespace velna::sys {
namespace {

namespace sfs = std::filesystem;

TEST(OpenedProgramStart, TheOpenFileRunsToldItsNameInItsFolder) {
  testsupport::TempDir dir, game;
  sfs::copy_file("/bin/sh", dir / "prog");
  const fs::FileHandle file(::open((dir / "prog").c_str(), O_RDONLY | O_CLOEXEC));
  ASSERT_TRUE(file.IsOpen());
  // The path leads elsewhere by the start: the file opened runs all the same.
  sfs::remove(dir / "prog");
  dir.Write("prog", "#!/bin/sh\necho swapped > swapped\n");
  std::string error;
  const auto pid = StartOpenedProgram(file.Fd(), game / "velnarun",
                                      {"-c", "tr '\\0' '\\n' < /proc/$$/cmdline > said; pwd >> said"}, game.Path(), error);
  ASSERT_TRUE(pid) << error;
  ASSERT_TRUE(testsupport::EndsWithin(*pid, 60000));
  const std::vector<uint8_t> bytes = game.Read("said");
  const std::string said(bytes.begin(), bytes.end());
  EXPECT_EQ(said.substr(0, said.find('\n')), (game / "velnarun").string()) << "argv[0]";
  EXPECT_NE(said.find("\n" + game.Path().string() + "\n"), std::string::npos) << said;
  EXPECT_FALSE(sfs::exists(game / "swapped"));
}

TEST(OpenedProgramStart, AStartThatFailsSaysWhy) {
  testsupport::TempDir dir;
  const fs::FileHandle sh(::open("/bin/sh", O_RDONLY | O_CLOEXEC));
  dir.Write("text", "no program");
  const fs::FileHandle text(::open((dir / "text").c_str(), O_RDONLY | O_CLOEXEC));
  const struct {
    const char* what;
    int fd;
    sfs::path folder;
  } cases[] = {
      {"a folder that is not there", sh.Fd(), dir / "gone"},
      {"a file that is no program", text.Fd(), dir.Path()},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(StartOpenedProgram(c.fd, dir / "named", {"-c", "true"}, c.folder, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace velna::sys
