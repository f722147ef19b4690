// The descriptors the installer finds as it starts: the standard ones it keeps open, and the one
// the installer that handed over names as the setup's, taken only when it is one.
#include "install/installer/start_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/descriptors.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

bool DescriptorOpen(int fd) { return ::fcntl(fd, F_GETFD) >= 0; }

// "/proc/self/fd/" and `fd`, its digits led by zeros to `length` bytes in all.
std::string HeldDescriptorPath(int fd, size_t length) {
  const std::string digits = std::to_string(fd);
  return "/proc/self/fd/" + std::string(length - 14 - digits.size(), '0') + digits;
}

// The closed standard descriptors get /dev/null, and the start keeps no other descriptor of it
// open: the first file the installer opens takes the number it would have had.
TEST(StartDescriptors, TheClosedStandardOnesGetDevNullAndNoOtherStaysOpen) {
  const std::vector<std::vector<int>> cases = {{}, {0}, {1}, {0, 2}, {0, 1, 2}};
  for (const std::vector<int>& closed : cases) {
    std::string what = "closed:";
    for (int fd : closed) what += " " + std::to_string(fd);
    SCOPED_TRACE(what);
    // In a child of its own: the test program's standard descriptors stay as they are.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int free_before = testsupport::LowestFreeDescriptor();
      for (int fd : closed) ::close(fd);
      KeepStandardDescriptors();
      int code = 0;
      for (int fd = 0; fd <= 2; ++fd)
        if (!DescriptorOpen(fd)) code = 10 + fd;
      if (code == 0 && testsupport::LowestFreeDescriptor() != free_before) code = 20;
      ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 20) << "a descriptor of /dev/null stays open";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 + the standard descriptor left closed";
  }
}

// Only "/proc/self/fd/" and a number, however written, names a descriptor.
TEST(StartDescriptors, AHeldPathNamesADescriptorByItsNumberAlone) {
  const struct {
    std::string path;
    int fd;
  } rows[] = {
      {"/proc/self/fd/5", 5},
      {"/proc/self/fd/0005", 5},
      {"/proc/self/fd/5x", -1},
      {"/proc/self/fd/5/", -1},
      {"/proc/self/fd/", -1},
      {"/proc/self/fd/-5", -1},
      {"/proc/self/fd/+5", -1},
      {"/proc/self/fd/ 5", -1},
      {"/proc/self/fd/2147483648", -1},
      {"/proc/self/fdx/5", -1},
      {"/dev/fd/5", -1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(HeldDescriptor(r.path.c_str()), r.fd);
  }
}

// The descriptor handed over is taken for the setup only when it is a regular file named by a
// path that fits the 32 bytes kept of it; one refused is closed, none left to the programs the
// installer starts. A path that names no descriptor is refused and closes nothing.
TEST(StartDescriptors, AHandedOverDescriptorIsTakenOnlyWhenItIsTheSetupsAndClosedWhenRefused) {
  testsupport::TempDir dir;
  dir.Write("setup.exe", "the setup");
  enum class Kind { kFile, kFolder, kPipe };
  const struct {
    const char* what;
    Kind kind;
    size_t length;  // of the path, 0 for the plain number
    const char* after;  // written after the number
    bool taken;
    bool closed;
  } cases[] = {
      {"a regular file", Kind::kFile, 0, "", true, false},
      {"a regular file named in 31 bytes", Kind::kFile, 31, "", true, false},
      {"a regular file named in 32 bytes", Kind::kFile, 32, "", false, true},
      {"a folder", Kind::kFolder, 0, "", false, true},
      {"a pipe", Kind::kPipe, 0, "", false, true},
      {"a number followed by more", Kind::kFile, 0, "x", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int fd = -1, other = -1;
    if (c.kind == Kind::kFile) fd = ::open((dir / "setup.exe").c_str(), O_RDONLY);
    if (c.kind == Kind::kFolder) fd = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    if (c.kind == Kind::kPipe) {
      int ends[2];
      ASSERT_EQ(::pipe(ends), 0);
      fd = ends[0];
      other = ends[1];
    }
    ASSERT_GT(fd, 2);
    const std::string path = (c.length > 0 ? HeldDescriptorPath(fd, c.length) : "/proc/self/fd/" + std::to_string(fd)) + c.after;
    // Room past the 32 bytes: a path taken that does not fit shows.
    char out[64];
    std::memset(out, 'z', sizeof out);
    HoldSetup(path.c_str(), out);
    EXPECT_EQ(std::string(out), c.taken ? path : "");
    EXPECT_EQ(DescriptorOpen(fd), !c.closed);
    if (c.taken) {
      EXPECT_EQ(::fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC) << "closed on exec";
    }
    if (!c.closed) ::close(fd);
    if (other >= 0) ::close(other);
  }
}

}  // namespace
}  // namespace velna::install
