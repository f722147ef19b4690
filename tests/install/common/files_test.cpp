/*
 * Checks the small file helpers of the installer against real files in a fresh temporary folder:
 * path facts, making folders level by level, choosing a temporary folder, exact reads and writes,
 * and DOS time stamps. The tests build their files through std::filesystem and pass the same paths
 * to the helpers in Windows form through Win, so the translation of paths is exercised along the
 * way.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "install/common/dos_time.h"
#include "install/common/file_utils.h"
#include "install/common/folder_walk.h"
#include "install/common/known_folders.h"
#include "tests/install/support/scoped_env.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::ScopedEnv;
using testing::Win;
using testsupport::TempDir;
namespace stdfs = std::filesystem;

TEST(Files, ExistenceOfFilesAndFolders) {
  TempDir dir;
  dir.Write("f.txt", "x");
  stdfs::create_directory(dir / "d");
  stdfs::create_symlink(dir / "d", dir / "link");
  EXPECT_TRUE(FileExists(Win(dir / "f.txt").c_str()));
  EXPECT_FALSE(FolderExists(Win(dir / "f.txt").c_str()));
  EXPECT_TRUE(FolderExists((Win(dir / "d") + "\\").c_str()));  // a trailing "\" is ignored
  EXPECT_FALSE(FileExists(Win(dir / "d").c_str()));
  EXPECT_FALSE(FileExists(Win(dir / "none").c_str()));
  EXPECT_EQ(GetPathAttributes("D:\\"), kInvalidAttributes);
  EXPECT_EQ(GetPathAttributes(""), kInvalidAttributes);
  EXPECT_EQ(GetFileFacts(Win(dir / "link").c_str()).kind, FileKind::Link);
  // The second argument makes the query follow the link, so the same path now reports its target.
  EXPECT_EQ(GetFileFacts(Win(dir / "link").c_str(), true).kind, FileKind::Folder);
  EXPECT_EQ(GetFileFacts(Win(dir / "f.txt").c_str()).size, 1u);
}

// The walk object holds the position: the first call gives the path, and calls with nullptr carry
// on from there. Since "a" exists, the calls make a\b, then a\b\c, then return null.
TEST(Files, CreateNextFolderMakesOneMissingLevelPerCall) {
  TempDir dir;
  stdfs::create_directory(dir / "a");
  const std::string path = Win(dir / "a" / "b" / "c");
  FolderWalk walk;
  const char* made = CreateNextFolder(&walk, path.c_str());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(std::string(made), Win(dir / "a" / "b"));
  made = CreateNextFolder(&walk, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(std::string(made), path);
  EXPECT_EQ(CreateNextFolder(&walk, nullptr), nullptr);
  EXPECT_TRUE(stdfs::is_directory(dir / "a" / "b" / "c"));
  // Nothing to make, a path from a single "\", a file in the way: nothing comes back.
  EXPECT_EQ(CreateNextFolder(&walk, path.c_str()), nullptr);
  EXPECT_EQ(CreateNextFolder(&walk, "\\velna-no-such-level\\x"), nullptr);
  dir.Write("file", "x");
  EXPECT_EQ(CreateNextFolder(&walk, (Win(dir / "file") + "\\sub").c_str()), nullptr);
  EXPECT_EQ(CreateNextFolder(&walk, "\\\\srv\\share\\x"), nullptr);
}

// The candidates are tried in the order TEMP, TMP, TMPDIR, and after them a folder below
// XDG_DATA_HOME.
TEST(Files, TheTempFolderIsTheFirstUsableOne) {
  TempDir dir;
  dir.Write("a-file", "x");
  ScopedEnv env;
  env.Set("TEMP", (dir / "a-file").string());           // a file: not usable
  env.Set("TMP", "relative/folder");                    // relative: not used
  env.Set("TMPDIR", (dir / "made" / "here").string());  // missing: made
  char out[kPathSize];
  ASSERT_TRUE(GetTempFolder(out));
  EXPECT_EQ(std::string(out), Win(dir / "made" / "here"));
  EXPECT_TRUE(stdfs::is_directory(dir / "made" / "here"));
  env.Set("TMPDIR", std::nullopt);
  env.Set("XDG_DATA_HOME", (dir / "data").string());
  ASSERT_TRUE(GetTempFolder(out));
  EXPECT_EQ(std::string(out), Win(dir / "data" / "velna" / "windows"));
  // No folder can be made below a regular file, so the last candidate fails too and the call
  // reports it.
  env.Set("XDG_DATA_HOME", (dir / "a-file" / "data").string());
  EXPECT_FALSE(GetTempFolder(out));
}

TEST(Files, ExactReadsAndWritesMoveAllOrFail) {
  TempDir dir;
  const std::string path = Win(dir / "f.bin");
  int fd = OpenForWrite(path.c_str(), true);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(WriteExact(fd, "abcdef", 6));
  CloseFile(fd);
  fd = OpenForRead(path.c_str());
  ASSERT_GE(fd, 0);
  char buf[8];
  EXPECT_TRUE(ReadExact(fd, buf, 4));
  EXPECT_FALSE(ReadExact(fd, buf, 4));  // only 2 left
  CloseFile(fd);
  stdfs::create_symlink(dir / "f.bin", dir / "l.bin");
  // A link is refused even though the file behind it can be read.
  EXPECT_EQ(OpenForRead(Win(dir / "l.bin").c_str()), -1);
  EXPECT_TRUE(RemoveFile(path.c_str()));
  EXPECT_TRUE(RemoveFile(path.c_str()));  // gone already
  stdfs::create_directory(dir / "d");
  EXPECT_FALSE(RemoveFile(Win(dir / "d").c_str()));
}

// Builds the time in the local zone, so the expected stamps hold in whatever zone the test runs.
// An tm_isdst of -1 leaves daylight saving to mktime.
time_t Local(int year, int month, int day, int hour, int minute, int second) {
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return mktime(&t);
}

// The date takes the upper 16 bits, with years counted from 1980, and the time the lower 16 in
// steps of two seconds: 2024 gives 44 and 31 seconds give 15. Seven bits of year end at 2107, so
// earlier and later times are held at 1980-01-01 00:00:00 and 2107-12-31 23:59:58.
TEST(DosTime, LocalTimeInTheFormatsRangeAndHeldAtItsEnds) {
  EXPECT_EQ(DosTimeStamp(Local(2024, 5, 17, 13, 45, 31)),
            (44u << 25 | 5u << 21 | 17u << 16) | (13u << 11 | 45u << 5 | 15u));
  EXPECT_EQ(DosTimeStamp(Local(1980, 1, 1, 0, 0, 0)), 0x00210000u);
  EXPECT_EQ(DosTimeStamp(Local(1970, 6, 1, 12, 0, 0)), 0x00210000u);
  EXPECT_EQ(DosTimeStamp(0), 0x00210000u);
  EXPECT_EQ(DosTimeStamp(Local(2107, 12, 31, 23, 59, 59)), 0xFF9FBF7Du);
  EXPECT_EQ(DosTimeStamp(Local(2200, 1, 1, 0, 0, 0)), 0xFF9FBF7Du);
}

}  // namespace
}  // namespace velna::install
