// Bounded reads: a file is read only as far as its format holds or its parse needs.
#include "platform/fs/bounded_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/fs/files.h"
#include "platform/sys/program_end.h"
#include "platform/sys/termination_signals.h"
#include "tests/support/odd_files.h"
#include "tests/support/sparse_file.h"
#include "tests/support/limited_child.h"
#include "tests/support/temp_dir.h"

namespace velna::fs {
namespace {

using testsupport::TempDir;

void MakeSparse(const std::filesystem::path& path, std::string_view head, uint64_t size) {
  testsupport::MakeSparseFile(path, std::span(reinterpret_cast<const uint8_t*>(head.data()), head.size()), size);
}

constexpr uint64_t kHuge = uint64_t{3} << 30;  // 3 GiB, sparse

// Each read of a whole file (at most `limit` bytes of `file`), its reads made through `at`.
struct WholeRead {
  const char* how;
  std::function<FileBytes(const ReadAt& at)> read;
};
std::vector<WholeRead> WholeReads(const std::filesystem::path& file, uint64_t limit) {
  return {
      {"ReadFileAtMost", [=](const ReadAt& at) { return ReadFileAtMost(file, limit, at); }},
      {"ReadFileHead", [=](const ReadAt& at) { return ReadFileHead(file, limit, at); }},
      {"ReadFileUntil", [=](const ReadAt& at) { return ReadFileUntil(file, limit, [](auto, auto) { return false; }, at); }},
  };
}

TEST(BoundedRead, AFileLargerThanItsFormatIsRefusedUnread) {
  TempDir dir;
  MakeSparse(dir / "big.dat", "abc", kHuge);
  const FileBytes r = ReadFileAtMost(dir / "big.dat", 1000);
  EXPECT_EQ(r.Status, ReadStatus::TooLarge);
  EXPECT_TRUE(r.Bytes.empty());
  EXPECT_EQ(r.FileSize, kHuge);
  EXPECT_EQ(ReadFailureText(r), "the file holds 3221225472 bytes, more than its format can hold (1000)");
}

TEST(BoundedRead, ReadsWholeFilesWithinTheLimitAndTellsMissingFromUnreadable) {
  TempDir dir;
  dir.Write("a.dat", "hello");
  FileBytes r = ReadFileAtMost(dir / "a.dat", 5);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Bytes, (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
  EXPECT_EQ(ReadFileAtMost(dir / "a.dat", 4).Status, ReadStatus::TooLarge);
  EXPECT_EQ(ReadFileAtMost(dir / "none.dat", 10).Status, ReadStatus::Missing);
  EXPECT_FALSE(std::filesystem::exists(dir / "none.dat")) << "a read never creates the file";
  EXPECT_EQ(ReadFileAtMost(dir.Path(), 10).Status, ReadStatus::Unreadable) << "a folder is no file";
  dir.Write("locked.dat", "x");
  std::filesystem::permissions(dir / "locked.dat", std::filesystem::perms::none);
  if (::geteuid() != 0) {
    EXPECT_EQ(ReadFileAtMost(dir / "locked.dat", 10).Status, ReadStatus::Unreadable);
  }
}

TEST(BoundedRead, AHeadIsTheStartOfTheFile) {
  TempDir dir;
  MakeSparse(dir / "big.dat", "title", kHuge);
  const FileBytes r = ReadFileHead(dir / "big.dat", 3);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(r.Bytes, (std::vector<uint8_t>{'t', 'i', 't'}));
  EXPECT_EQ(r.FileSize, kHuge);
  EXPECT_FALSE(r.Whole());
  dir.Write("small.dat", "ab");
  EXPECT_TRUE(ReadFileHead(dir / "small.dat", 100).Whole());
}

// The parse decides how much is read: a padded file stops at the first head that settles
// it, a file no head settles is read whole, and never past the limit.
TEST(BoundedRead, ReadsOnlyTheHeadThatDecides) {
  TempDir dir;
  MakeSparse(dir / "big.dat", "xyz", kHuge);
  std::vector<size_t> heads;
  FileBytes r = ReadFileUntil(dir / "big.dat", kHuge, [&](std::span<const uint8_t> head, uint64_t size) {
    heads.push_back(head.size());
    EXPECT_EQ(size, kHuge);
    return head.size() >= 3 && head[0] == 'x';
  });
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(heads, std::vector<size_t>{64 * 1024});
  EXPECT_EQ(r.FileSize, kHuge);

  heads.clear();
  dir.Write("mid.dat", std::string(300 * 1024, 'm'));
  r = ReadFileUntil(dir / "mid.dat", kHuge, [&](std::span<const uint8_t> head, uint64_t) {
    heads.push_back(head.size());
    return false;
  });
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(heads, (std::vector<size_t>{64 * 1024, 256 * 1024, 300 * 1024}));
  EXPECT_TRUE(r.Whole());

  heads.clear();
  r = ReadFileUntil(dir / "big.dat", 100 * 1024, [&](std::span<const uint8_t> head, uint64_t) {
    heads.push_back(head.size());
    return false;
  });
  EXPECT_EQ(r.Status, ReadStatus::TooLarge);
  EXPECT_EQ(heads, (std::vector<size_t>{64 * 1024, 100 * 1024}));
  EXPECT_TRUE(r.Bytes.empty());
}

// Every way in opens the file without waiting and takes only a regular file: a FIFO (whose
// plain open waits for a writer for ever), a device (read without end) and a folder are
// Unreadable at once.
TEST(BoundedRead, NoRegularFileIsWaitedOnOrRead) {
  using Read = std::function<ReadStatus(const std::filesystem::path&)>;
  const Read no_head = [](const std::filesystem::path& p) { return ReadFileUntil(p, kHuge, [](auto, auto) { return false; }).Status; };
  const struct {
    const char* how;
    Read read;
  } ways[] = {
      {"ReadFileAtMost", [](const std::filesystem::path& p) { return ReadFileAtMost(p, kHuge).Status; }},
      {"ReadFileHead", [](const std::filesystem::path& p) { return ReadFileHead(p, 100).Status; }},
      {"ReadFileUntil", no_head},
      {"ReadFileOn",
       [](const std::filesystem::path& p) {
         std::vector<uint8_t> held;
         return ReadFileOn(p, held, 100).Status;
       }},
      {"ReadWholeFile",
       [](const std::filesystem::path& p) { return ReadWholeFile(p) ? ReadStatus::Ok : ReadStatus::Unreadable; }},
      {"OpenForReading", [](const std::filesystem::path& p) { return OpenForReading(p).Status; }},
      {"OpenForAppending", [](const std::filesystem::path& p) { return OpenForAppending(p).Status; }},
  };
  TempDir dir;
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    ASSERT_TRUE(testsupport::MakeOddFile(dir / "odd.dat", odd.kind));
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(way.how) + " on " + odd.what);
      testsupport::FifoWaitBreaker breaker(dir / "odd.dat");
      EXPECT_EQ(way.read(dir / "odd.dat"), ReadStatus::Unreadable);
      EXPECT_FALSE(breaker.Waited()) << "the open waited for a writer";
    }
  }
  // A FIFO that another program holds open for writing is refused all the same.
  ASSERT_TRUE(testsupport::MakeOddFile(dir / "odd.dat", testsupport::OddKind::Fifo));
  const int reader = ::open((dir / "odd.dat").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  const int writer = ::open((dir / "odd.dat").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  EXPECT_EQ(ReadFileAtMost(dir / "odd.dat", 100).Status, ReadStatus::Unreadable);
  EXPECT_EQ(OpenForAppending(dir / "odd.dat").Status, ReadStatus::Unreadable);
  ::close(writer);
  ::close(reader);
}

TEST(BoundedRead, AppendingCreatesAMissingFileAndWritesAtItsEnd) {
  TempDir dir;
  dir.Write("log.txt", "a");
  for (const char* name : {"log.txt", "new.txt"}) {
    const OpenedFile f = OpenForAppending(dir / name);
    ASSERT_TRUE(f.Ok()) << name;
    ASSERT_EQ(::write(f.File.Fd(), "b", 1), 1);
  }
  EXPECT_EQ(dir.Read("log.txt"), (std::vector<uint8_t>{'a', 'b'}));
  EXPECT_EQ(dir.Read("new.txt"), (std::vector<uint8_t>{'b'}));
  EXPECT_EQ(OpenForAppending(dir / "none" / "x.txt").Status, ReadStatus::Missing);
}

// A read interrupted by a signal goes on; one that fails is Unreadable with nothing read, and
// keeps the file's size for its reason.
TEST(BoundedRead, ReadErrorsAreReportedAndInterruptionsRetried) {
  TempDir dir;
  dir.Write("a.dat", "hello");
  const struct {
    const char* what;
    int error;        // the first read fails with it; later reads work
    ReadStatus status;
  } cases[] = {{"EINTR", EINTR, ReadStatus::Ok}, {"EIO", EIO, ReadStatus::Unreadable}};
  const std::vector<WholeRead> ways = WholeReads(dir / "a.dat", 100);
  for (const auto& c : cases) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(way.how) + " failing once with " + c.what);
      int calls = 0;
      const ReadAt fail_once = [&](int fd, void* buffer, size_t n, off_t at) -> ssize_t {
        if (++calls == 1) {
          errno = c.error;
          return -1;
        }
        if (calls > 10) return 0;  // a loop that never ends would end here, cut short
        return ::pread(fd, buffer, n, at);
      };
      const FileBytes r = way.read(fail_once);
      EXPECT_EQ(r.Status, c.status);
      EXPECT_EQ(r.FileSize, 5u);
      EXPECT_EQ(r.Bytes, c.status == ReadStatus::Ok ? (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}) : std::vector<uint8_t>{});
      EXPECT_EQ(calls, c.status == ReadStatus::Ok ? 2 : 1) << "retried once";
      if (c.status != ReadStatus::Ok) {
        EXPECT_EQ(ReadFailureText(r), "the file cannot be read");
      }
    }
  }
}

// Reading on takes only the bytes after those held; a file that shrank leaves them as they are.
TEST(BoundedRead, ReadingOnAppendsTheRest) {
  TempDir dir;
  dir.Write("a.dat", "abcdef");
  std::vector<uint8_t> held = {'a', 'b'};
  FileBytes r = ReadFileOn(dir / "a.dat", held, 4);
  ASSERT_TRUE(r.Ok());
  EXPECT_EQ(held, (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
  EXPECT_EQ(r.FileSize, 6u);
  r = ReadFileOn(dir / "a.dat", held, 100);
  EXPECT_EQ(held, (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f'}));
  dir.Write("a.dat", "xy");
  r = ReadFileOn(dir / "a.dat", held, 100);
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(held.size(), 6u);
  EXPECT_EQ(ReadFileOn(dir / "none.dat", held, 100).Status, ReadStatus::Missing);
  EXPECT_EQ(held.size(), 6u);
}

// A file too large for memory is OutOfMemory, named with its size. Run in a child held to
// 512 MiB more than it holds.
TEST(BoundedRead, AFileTooLargeForMemoryIsOutOfMemoryWithItsSize) {
  TempDir dir;
  MakeSparse(dir / "big.dat", "abc", kHuge);
  const std::string expected = "not enough memory to read the file's 3221225472 bytes";
  using Read = std::function<FileBytes()>;
  const struct {
    const char* how;
    Read read;
  } ways[] = {
      {"ReadFileAtMost", [&] { return ReadFileAtMost(dir / "big.dat", uint64_t{4} << 30); }},
      {"ReadFileHead", [&] { return ReadFileHead(dir / "big.dat", uint64_t{4} << 30); }},
      {"ReadFileUntil", [&] { return ReadFileUntil(dir / "big.dat", uint64_t{4} << 30, [](auto, auto) { return false; }); }},
  };
  // One child for all three ways: a child of the sanitizer's build is slow to start.
  const testsupport::ChildSaid child = testsupport::RunInLimitedChild(uint64_t{512} << 20, [&] {
    std::string said;
    for (const auto& way : ways) {
      const FileBytes r = way.read();
      said += std::string(way.how) + (r.Status == ReadStatus::OutOfMemory ? ": OOM " : ": other ") + ReadFailureText(r) + "\n";
    }
    return said;
  });
  EXPECT_TRUE(child.exited_ok);
  std::string expected_said;
  for (const auto& way : ways) expected_said += std::string(way.how) + ": OOM " + expected + "\n";
  EXPECT_EQ(child.said, expected_said);
}

// A read goes in chunks of 8 MiB and looks for a termination signal before each: a signal
// that comes during one chunk ends the program before the next.
TEST(BoundedRead, ReadsInChunksAndLooksForASignalBetweenThem) {
  TempDir dir;
  constexpr uint64_t kSize = uint64_t{20} << 20;
  constexpr size_t kChunk = size_t{8} << 20;
  MakeSparse(dir / "big.dat", "abc", kSize);
  using Read = std::function<FileBytes(const ReadAt&)>;
  const std::filesystem::path file = dir / "big.dat";
  const struct {
    const char* how;
    Read read;
  } ways[] = {
      {"ReadFileAtMost", [&](const ReadAt& at) { return ReadFileAtMost(file, kSize, at); }},
      {"ReadFileHead", [&](const ReadAt& at) { return ReadFileHead(file, kSize, at); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    std::vector<size_t> asked;
    const ReadAt counting = [&](int fd, void* buffer, size_t n, off_t at) {
      asked.push_back(n);
      return ::pread(fd, buffer, n, at);
    };
    const FileBytes whole = way.read(counting);
    ASSERT_TRUE(whole.Ok());
    EXPECT_EQ(whole.Bytes.size(), kSize);
    EXPECT_EQ(asked, (std::vector<size_t>{kChunk, kChunk, kSize - 2 * kChunk}));

    asked.clear();
    sys::TerminationSignals watch;
    ASSERT_TRUE(watch.Installed());
    const ReadAt signalled_during_the_first = [&](int fd, void* buffer, size_t n, off_t at) {
      asked.push_back(n);
      if (asked.size() == 1) std::raise(SIGTERM);
      return ::pread(fd, buffer, n, at);
    };
    EXPECT_THROW(way.read(signalled_during_the_first), sys::ProgramEnd);
    EXPECT_EQ(asked, std::vector<size_t>{kChunk}) << "no chunk is read after the signal";
  }
}

// A file that shrinks while it is read is what was there: the read ends where the file
// ended, without the room it took for the rest.
TEST(BoundedRead, AFileThatShrankWhileReadIsWhatWasThere) {
  TempDir dir;
  dir.Write("a.dat", "abcdef");
  const std::vector<WholeRead> ways = WholeReads(dir / "a.dat", 100);
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    int calls = 0;
    // The file holds two bytes by the time it is read.
    const ReadAt shrunk = [&](int, void* buffer, size_t n, off_t at) -> ssize_t {
      if (++calls > 20) {  // a read that never ends fails here instead
        errno = EIO;
        return -1;
      }
      if (at >= 2) return 0;
      const size_t k = std::min<size_t>(n, 2 - static_cast<size_t>(at));
      std::memcpy(buffer, "ab" + at, k);
      return static_cast<ssize_t>(k);
    };
    const FileBytes r = way.read(shrunk);
    ASSERT_EQ(r.Status, ReadStatus::Ok);
    EXPECT_EQ(r.Bytes, (std::vector<uint8_t>{'a', 'b'}));
    EXPECT_EQ(r.FileSize, 2u);
    EXPECT_TRUE(r.Whole());
  }
}

}  // namespace
}  // namespace velna::fs
