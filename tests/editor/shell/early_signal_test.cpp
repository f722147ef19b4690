// A termination signal in a program's first instants, before its main has run a step: the
// editor and the runtime have their handlers from the program's load, so the signal is noted
// and the program ends by its own way out, never killed by the signal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/process_end.h"
#include "tests/support/program_in_folder.h"
#include "tests/support/temp_dir.h"

namespace velna::editor {
namespace {

// Runs `program` from a link in `folder` (its game folder) with SIGTERM raised as its
// libraries start; the wait status, or -1 when it did not end within the bound.
int RunWithSignalAtLoad(const std::filesystem::path& program, const testsupport::TempDir& folder) {
  const pid_t child = testsupport::StartInFolder(program, folder.Path(),
                                                 {
                                                     "LD_PRELOAD=" VELNA_RAISE_AT_LOAD,
                                                     // The preloaded library comes before the
                                                     // sanitizer's own in the test build.
                                                     "ASAN_OPTIONS=verify_asan_link_order=0",
                                                 });
  if (child < 0) return -1;
  const bool done = testsupport::EndsWithin(child, 120000);  // a bound against a hang only
  if (!done) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return done ? status : -1;
}

TEST(EarlySignal, TheEditorNotesItAndEndsAsOnAnySignal) {
  testsupport::TempDir folder;
  const int status = RunWithSignalAtLoad(VELNA_EDITOR_PROGRAM, folder);
  ASSERT_NE(status, -1) << "did not end";
  EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Ended before its start read the game: it owns none of its files and writes none.
  for (const char* name : {"mapchips.inf", "bookmark.inf"})
    EXPECT_FALSE(std::filesystem::exists(folder / name)) << name << " written by an editor that never read it";
}

// The runtime's folder holds no game: it ends at its first step that fails, not by the signal.
TEST(EarlySignal, TheRuntimeNotesItAndEndsByItsOwnWayOut) {
  testsupport::TempDir folder;
  const int status = RunWithSignalAtLoad(VELNA_RUNTIME_PROGRAM, folder);
  ASSERT_NE(status, -1) << "did not end";
  EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status)) << status;
}

}  // namespace
}  // namespace velna::editor
