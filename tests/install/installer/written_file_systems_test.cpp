// A run flushes only the file systems it wrote to: each is held once, by a descriptor of one of
// the files written there, and let go at the end; more than the state holds flush every one.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "install/installer/written_file_systems.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

class WrittenFileSystems : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&state, 0, sizeof state);
    dir.Write("a", "a");
    dir.Write("b", "b");
    for (const char* name : {"a", "b"}) {
      files.push_back(open((dir / name).c_str(), O_RDONLY | O_CLOEXEC));
      ASSERT_GE(files.back(), 0);
    }
  }
  void TearDown() override {
    for (const int fd : files) close(fd);
  }
  testsupport::TempDir dir;
  std::vector<int> files;
  static inline InstallerState state;
};

TEST_F(WrittenFileSystems, EachIsHeldOnceAndLetGoAtTheEnd) {
  // Another file system than the temporary folder's: the process's own.
  const int elsewhere = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(elsewhere, 0);
  files.push_back(elsewhere);
  for (const int fd : {files[0], files[1], elsewhere, files[0]}) NoteWrittenFile(&state, fd);
  ASSERT_EQ(state.written_count, 2);
  const std::vector<int> held(state.written_fds, state.written_fds + 2);
  for (const int fd : held) {
    EXPECT_TRUE(IsOpen(fd));
    EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);  // no program started inherits it
  }
  for (const bool flush : {true, false}) {
    SCOPED_TRACE(flush ? "committed" : "undone");
    if (!flush) {
      NoteWrittenFile(&state, files[1]);
      ASSERT_EQ(state.written_count, 1);
    }
    const int first = state.written_fds[0];
    ReleaseWrittenFiles(&state, flush);
    EXPECT_EQ(state.written_count, 0);
    EXPECT_FALSE(IsOpen(first));
  }
  for (const int fd : held) EXPECT_FALSE(IsOpen(fd));
}

// A state already holding as many file systems as it can: one more is not held (nothing is
// written past the table); the file is flushed by itself at once instead.
TEST_F(WrittenFileSystems, MoreThanItHoldsFlushesTheFileAtOnce) {
  for (int i = 0; i < kWrittenFileSystems; ++i) {
    state.written_fds[i] = dup(files[0]);
    state.written_devices[i] = ~0ull - i;  // none is the temporary folder's
  }
  state.written_count = kWrittenFileSystems;
  EXPECT_EQ(NoteWrittenFile(&state, files[1]), 1);
  EXPECT_EQ(state.written_count, kWrittenFileSystems);
  const int last = state.written_fds[kWrittenFileSystems - 1];
  EXPECT_EQ(ReleaseWrittenFiles(&state, false), 1);
  EXPECT_EQ(state.written_count, 0);
  EXPECT_FALSE(IsOpen(last));
}

// Beyond the file systems it holds, a file whose own flush fails fails the install (the kernel
// refuses to flush a pipe: EINVAL).
TEST_F(WrittenFileSystems, AFailedFlushBeyondThoseHeldIsAFailure) {
  for (int i = 0; i < kWrittenFileSystems; ++i) {
    state.written_fds[i] = dup(files[0]);
    state.written_devices[i] = ~0ull - i;
  }
  state.written_count = kWrittenFileSystems;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  files.insert(files.end(), {ends[0], ends[1]});
  EXPECT_EQ(NoteWrittenFile(&state, ends[1]), 0);
  EXPECT_EQ(NoteWrittenFile(&state, files[1]), 1);
  EXPECT_EQ(state.written_count, kWrittenFileSystems);
  ReleaseWrittenFiles(&state, false);
}

}  // namespace
}  // namespace velna::install
