// A termination signal ends a program that is reading a large file: the read looks for it
// between its chunks, where the program's own waits cannot.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "platform/fs/bounded_read.h"
#include "platform/fs/files.h"
#include "platform/sys/program_end.h"
#include "platform/sys/termination_signals.h"
#include "tests/support/process_end.h"
#include "tests/support/sparse_file.h"
#include "tests/support/signal_defaults.h"
#include "tests/support/temp_dir.h"

namespace velna::fs {
namespace {

using testsupport::TempDir;

constexpr uint64_t kLarge = uint64_t{20} << 20;  // sparse: a few chunks, no disk

struct Reader {
  const char* name;
  std::function<void(const std::filesystem::path&)> read;
};
const Reader kReaders[] = {
    {"ReadFileAtMost", [](const std::filesystem::path& p) { ReadFileAtMost(p, kLarge); }},
    {"ReadFileHead", [](const std::filesystem::path& p) { ReadFileHead(p, kLarge); }},
    {"ReadFileUntil", [](const std::filesystem::path& p) { ReadFileUntil(p, kLarge, [](auto, auto) { return false; }); }},
    {"ReadWholeFile", [](const std::filesystem::path& p) { ReadWholeFile(p); }},
};

TEST(ReadTermination, ASignalThatCameEndsTheReadAsTheProgramsEnd) {
  TempDir dir;
  testsupport::MakeSparseFile(dir / "recentxy.dat", {}, kLarge);
  for (const Reader& r : kReaders) {
    SCOPED_TRACE(r.name);
    sys::TerminationSignals watch;
    ASSERT_TRUE(watch.Installed());
    std::raise(SIGTERM);
    try {
      r.read(dir / "recentxy.dat");
      ADD_FAILURE() << "read on after the signal";
    } catch (const sys::ProgramEnd& end) {
      EXPECT_EQ(end.ExitCode(), 0);
    }
  }
  // Without the handlers a program that never asked for them reads on.
  EXPECT_NO_THROW(ReadWholeFile(dir / "recentxy.dat"));
}

// A program that reads large files one after another, killed from outside, ends with 0
// within the bound; one that read on would be killed at its end.
TEST(ReadTermination, SigtermDuringLargeReadsEndsTheProgram) {
  TempDir dir;
  testsupport::MakeSparseFile(dir / "macros.dat", {}, kLarge);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    testsupport::DefaultSignalDispositions();
    sys::TerminationSignals watch;
    try {
      ReadWholeFile(dir / "macros.dat");
      if (write(ready[1], "r", 1) != 1) _exit(4);
      for (;;) ReadFileAtMost(dir / "macros.dat", kLarge);
    } catch (const sys::ProgramEnd& end) {
      _exit(end.ExitCode());
    }
    _exit(3);
  }
  close(ready[1]);
  char r = 0;
  ASSERT_EQ(read(ready[0], &r, 1), 1);
  close(ready[0]);
  kill(child, SIGTERM);
  const bool done = testsupport::EndsWithin(child, 5000);
  if (!done) kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(done) << "read on after SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace velna::fs
