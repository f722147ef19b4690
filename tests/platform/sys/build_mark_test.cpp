// A program's build mark: found wherever it lies in the program's file, across the reader's
// chunks too, and only whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/fs/checked_open.h"
#include "platform/sys/build_mark.h"
#include "tests/support/temp_dir.h"

namespace velna::sys {
namespace {

// The reader's chunk: a mark across its end is read in two parts.
constexpr off_t kChunk = off_t{1} << 20;

TEST(BuildMark, FoundWhereverItLiesAndOnlyWhole) {
  const std::string mark = ProgramBuildMark("packager");
  const off_t size = static_cast<off_t>(mark.size());
  ASSERT_GT(size, 8);
  const testsupport::TempDir dir;
  const auto path = dir / "program";
  const fs::FileHandle file(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0755));
  ASSERT_TRUE(file.IsOpen());
  // Two and a half chunks of zeros with `bytes` at `at`.
  const auto place = [&](const std::string& bytes, off_t at) {
    ASSERT_EQ(::ftruncate(file.Fd(), 0), 0);
    ASSERT_EQ(::ftruncate(file.Fd(), 2 * kChunk + kChunk / 2), 0);
    ASSERT_EQ(::pwrite(file.Fd(), bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
  };
  const off_t end = 2 * kChunk + kChunk / 2;
  struct Row {
    const char* what;
    std::string bytes;
    off_t at;
    bool found;
  } const rows[] = {
      {"at the start", mark, 0, true},
      {"ending where the first chunk ends", mark, kChunk - size, true},
      {"starting where the second chunk starts", mark, kChunk, true},
      {"across the second chunk's end", mark, 2 * kChunk - size / 2, true},
      {"ending the file", mark, end - size, true},
      {"its last byte missing", mark.substr(0, mark.size() - 1), 64, false},
      {"another program's", ProgramBuildMark("velnarun"), 64, false},
      {"nothing", std::string(), 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    place(r.bytes, r.at);
    EXPECT_EQ(HoldsBuildMark(file.Fd(), mark), r.found);
  }
  // Split at every place the first chunk's end can cut it.
  for (off_t before = 1; before < size; ++before) {
    place(mark, kChunk - before);
    EXPECT_TRUE(HoldsBuildMark(file.Fd(), mark)) << before << " bytes in the first chunk";
  }
  EXPECT_EQ(::lseek(file.Fd(), 0, SEEK_CUR), 0) << "the file's offset is left alone";
}

}  // namespace
}  // namespace velna::sys
