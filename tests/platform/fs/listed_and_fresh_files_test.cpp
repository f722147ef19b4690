// Files listed before and opened at the moment of use, and files made anew in a folder held
// open: no link is followed, no open waits on a FIFO, and a file that changed is refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/fs/checked_create.h"
#include "platform/fs/checked_open.h"
#include "platform/fs/write_all.h"
#include "tests/support/limited_child.h"
#include "tests/support/name_racer.h"
#include "tests/support/odd_files.h"
#include "tests/support/temp_dir.h"

namespace velna::fs {
namespace {

namespace sfs = std::filesystem;
using testsupport::TempDir;

std::string Contents(int fd) {
  std::string out(64, '\0');
  const ssize_t n = ::pread(fd, out.data(), out.size(), 0);
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

TEST(ListedFile, OnlyTheFileListedIsOpened) {
  const struct {
    const char* what;
    void (*change)(const TempDir& d);
    const char* problem;  // "" when it opens
  } rows[] = {
      {"unchanged", [](const TempDir&) {}, ""},
      {"written anew in place, same size", [](const TempDir& d) { d.Write("a.dat", "ABCDE"); }, ""},
      {"a link to another file", [](const TempDir& d) {
         sfs::remove(d / "a.dat");
         sfs::create_symlink(d / "other", d / "a.dat");
       }, "it is a link now"},
      {"a FIFO", [](const TempDir& d) {
         sfs::remove(d / "a.dat");
         ASSERT_EQ(::mkfifo((d / "a.dat").c_str(), 0644), 0);
       }, "it is no regular file now"},
      {"a folder", [](const TempDir& d) {
         sfs::remove(d / "a.dat");
         sfs::create_directory(d / "a.dat");
       }, "it is no regular file now"},
      {"another file renamed over it", [](const TempDir& d) { sfs::rename(d / "other", d / "a.dat"); },
       "another file stands in its place now"},
      {"longer", [](const TempDir& d) { d.Write("a.dat", "abcdefgh"); }, "its size changed from 5 to 8 bytes"},
      {"gone", [](const TempDir& d) { sfs::remove(d / "a.dat"); }, "it is gone"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    dir.Write("a.dat", "abcde");
    dir.Write("other", "OTHER");
    const auto listed = RegularFileIdentity(dir / "a.dat");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->Size, 5u);
    row.change(dir);
    ListedFile opened;
    EXPECT_FALSE(testsupport::WaitedOnFifo(dir / "a.dat", [&] { opened = OpenListedFile(dir / "a.dat", *listed); }));
    if (std::string(row.problem).empty()) {
      ASSERT_TRUE(opened.Ok()) << opened.Problem;
      EXPECT_EQ(::fcntl(opened.File.Fd(), F_GETFL) & O_NONBLOCK, 0) << "blocking again once checked";
      EXPECT_EQ(Contents(opened.File.Fd()).size(), 5u);
    } else {
      EXPECT_FALSE(opened.Ok());
      EXPECT_EQ(opened.Problem, row.problem);
    }
  }
}

TEST(ListedFile, OnlyARegularFileItselfHasAnIdentity) {
  TempDir dir;
  dir.Write("a.dat", "a");
  sfs::create_symlink(dir / "a.dat", dir / "link");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  sfs::create_directory(dir / "folder");
  EXPECT_TRUE(RegularFileIdentity(dir / "a.dat"));
  for (const char* name : {"link", "fifo", "folder", "missing"}) EXPECT_FALSE(RegularFileIdentity(dir / name)) << name;
}

// Whatever stands at the name is removed and never followed or waited on; a folder stays.
TEST(FreshFile, WhatStandsAtTheNameIsReplacedNeverFollowed) {
  const struct {
    const char* what;
    void (*plant)(const TempDir& d);
    bool made;
  } rows[] = {
      {"nothing", [](const TempDir&) {}, true},
      {"a file left over", [](const TempDir& d) { d.Write("new", "left over, longer"); }, true},
      {"a link to a file outside", [](const TempDir& d) { sfs::create_symlink(d / "victim", d / "new"); }, true},
      {"a link to nowhere", [](const TempDir& d) { sfs::create_symlink(d / "nowhere", d / "new"); }, true},
      {"a FIFO", [](const TempDir& d) { ASSERT_EQ(::mkfifo((d / "new").c_str(), 0644), 0); }, true},
      {"a folder", [](const TempDir& d) { sfs::create_directory(d / "new"); }, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    dir.Write("victim", "keep");
    row.plant(dir);
    const FileHandle folder = OpenFolder(dir.Path());
    ASSERT_TRUE(folder.IsOpen());
    FileHandle made;
    EXPECT_FALSE(testsupport::WaitedOnFifo(dir / "new", [&] { made = CreateFreshAt(folder.Fd(), "new"); }));
    EXPECT_EQ(made.IsOpen(), row.made);
    const auto victim = dir.Read("victim");
    EXPECT_EQ(std::string(victim.begin(), victim.end()), "keep");
    EXPECT_FALSE(sfs::exists(dir / "nowhere"));
    if (!row.made) {
      EXPECT_TRUE(sfs::is_directory(dir / "new"));
      continue;
    }
    const std::string bytes = "fresh";
    ASSERT_TRUE(WriteAll(made.Fd(), std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
    EXPECT_EQ(sfs::symlink_status(dir / "new").type(), sfs::file_type::regular);
    const auto got = dir.Read("new");
    EXPECT_EQ(std::string(got.begin(), got.end()), "fresh");
  }
}

TEST(FreshFile, SubfoldersAreMadeButNeverALink) {
  TempDir dir;
  TempDir outside;
  sfs::create_directory_symlink(outside.Path(), dir / "link");
  dir.Write("file", "f");
  const FileHandle root = OpenFolder(dir.Path());
  ASSERT_TRUE(root.IsOpen());
  errno = 0;
  EXPECT_FALSE(OpenSubfolder(root.Fd(), "link", true).IsOpen());
  EXPECT_TRUE(errno == ENOTDIR || errno == ELOOP) << errno;
  EXPECT_FALSE(OpenSubfolder(root.Fd(), "file", true).IsOpen());
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_FALSE(OpenSubfolder(root.Fd(), "missing", false).IsOpen());
  EXPECT_FALSE(sfs::exists(dir / "missing"));
  const FileHandle made = OpenSubfolder(root.Fd(), "made", true);
  ASSERT_TRUE(made.IsOpen());
  EXPECT_TRUE(sfs::is_directory(dir / "made"));
  // What is made through the handle stays in that folder, whatever becomes of its path.
  sfs::rename(dir / "made", dir / "moved");
  sfs::create_directory_symlink(outside.Path(), dir / "made");
  EXPECT_TRUE(CreateFreshAt(made.Fd(), "x").IsOpen());
  EXPECT_TRUE(sfs::exists(dir / "moved" / "x"));
  EXPECT_TRUE(outside.List().empty());
}

// A file put back at the name while it is made anew is removed again, but only so often: a
// racer that keeps at it gets a failure (EEXIST), never its own file taken for the fresh one.
TEST(FreshFile, ARacerThatKeepsPuttingItsFileBackGetsAFailure) {
  const struct {
    int put_back;  // how often the racer wins the race after a removal
    bool made;
    int removals;  // how often the maker removed what stood there
  } rows[] = {
      {0, true, 1},
      {1, true, 2},
      {2, false, 3},
      {1000, false, 3},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.put_back);
    TempDir dir;
    dir.Write("new", "left over");
    const FileHandle folder = OpenFolder(dir.Path());
    ASSERT_TRUE(folder.IsOpen());
    FileHandle made;
    int removals = 0;
    {
      testsupport::NameRacer racer(folder.Fd(), "new", row.put_back);
      errno = 0;
      made = CreateFreshAt(folder.Fd(), "new");
      const int error = errno;
      removals = racer.Removals();
      EXPECT_EQ(made.IsOpen() ? 0 : error, row.made ? 0 : EEXIST);
    }
    EXPECT_EQ(made.IsOpen(), row.made);
    EXPECT_EQ(removals, row.removals);
    if (made.IsOpen()) {
      EXPECT_EQ(Contents(made.Fd()), "") << "the racer's file is not the one made";
    }
  }
}

// A racer that removes what stood at the name before the maker does is no failure: the name is
// free, and the file is made there.
TEST(FreshFile, ARacerThatRemovesTheNameFirstLeavesItFree) {
  TempDir dir;
  dir.Write("new", "left over");
  const FileHandle folder = OpenFolder(dir.Path());
  ASSERT_TRUE(folder.IsOpen());
  testsupport::NameRacer racer(folder.Fd(), "new", 1, testsupport::NameRacer::Race::TakesAway);
  const FileHandle made = CreateFreshAt(folder.Fd(), "new");
  EXPECT_TRUE(made.IsOpen()) << errno;
  EXPECT_EQ(racer.Won(), 1);
  EXPECT_EQ(sfs::symlink_status(dir / "new").type(), sfs::file_type::regular);
  EXPECT_EQ(sfs::file_size(dir / "new"), 0u);
}

// When the file cannot be opened for another reason than something standing there (here: no
// descriptor left), that reason is told and what stands there is kept.
TEST(FreshFile, AnotherOpenFailureKeepsWhatStandsThere) {
  TempDir dir;
  dir.Write("new", "kept");
  const FileHandle folder = OpenFolder(dir.Path());
  ASSERT_TRUE(folder.IsOpen());
  const auto child = testsupport::RunInLimitedChild(uint64_t{1} << 30, [&]() -> std::string {
    const rlimit few{64, 64};
    if (::setrlimit(RLIMIT_NOFILE, &few) != 0) return "no limit";
    while (::dup(folder.Fd()) >= 0) {
    }
    if (errno != EMFILE) return "no EMFILE";
    const FileHandle made = CreateFreshAt(folder.Fd(), "new");
    return made.IsOpen() ? "made" : std::to_string(errno);
  });
  ASSERT_TRUE(child.exited_ok) << child.said;
  EXPECT_EQ(child.said, std::to_string(EMFILE));
  const auto kept = dir.Read("new");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "kept");
}

// A fresh file whose folder cannot be opened fails with the reason why, as open(2) gives it.
TEST(FreshFile, AFolderThatCannotBeOpenedGivesItsReason) {
  TempDir dir;
  dir.Write("file", "f");
  sfs::create_directory(dir / "folder");
  const struct {
    sfs::path path;
    int error;
  } rows[] = {
      {dir / "missing" / "new", ENOENT},
      {dir / "missing" / "deeper" / "new", ENOENT},
      {dir / "file" / "new", ENOTDIR},
      {dir / "folder", EISDIR},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path.string());
    errno = 0;
    EXPECT_FALSE(CreateFresh(row.path).IsOpen());
    EXPECT_EQ(errno, row.error);
  }
  EXPECT_FALSE(sfs::exists(dir / "missing"));
  EXPECT_TRUE(sfs::is_directory(dir / "folder"));
}

}  // namespace
}  // namespace velna::fs
