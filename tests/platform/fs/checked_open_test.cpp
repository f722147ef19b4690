// What a checked open hands over: a descriptor of the kind its caller expects, closed when
// it is dropped, and "missing" only for a file that is not there.
#include "platform/fs/checked_open.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "tests/support/temp_dir.h"

namespace velna::fs {
namespace {

using testsupport::TempDir;

bool DescriptorOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// The descriptor blocks again (a slow disk's read waits, it does not fail with EAGAIN), is
// not handed to programs the process starts, and opens the file as its caller asked.
TEST(CheckedOpen, TheDescriptorBlocksIsClosedOnExecAndHasItsAccess) {
  TempDir dir;
  dir.Write("a.dat", "abc");
  const struct {
    const char* how;
    std::function<OpenedFile()> open;
    int access;
  } ways[] = {
      {"OpenForReading", [&] { return OpenForReading(dir / "a.dat"); }, O_RDONLY},
      {"OpenForAppending", [&] { return OpenForAppending(dir / "a.dat"); }, O_WRONLY},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    const OpenedFile f = way.open();
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.Size, 3u);
    const int fl = ::fcntl(f.File.Fd(), F_GETFL);
    EXPECT_EQ(fl & O_NONBLOCK, 0);
    EXPECT_EQ(fl & O_ACCMODE, way.access);
    EXPECT_NE(::fcntl(f.File.Fd(), F_GETFD) & FD_CLOEXEC, 0);
  }
}

// A path through a file ("a.dat/x") names nothing that is there: missing, as a path through
// a folder that does not exist is.
TEST(CheckedOpen, APathThroughAFileIsMissing) {
  TempDir dir;
  dir.Write("a.dat", "abc");
  EXPECT_EQ(OpenForReading(dir / "a.dat" / "x").Status, ReadStatus::Missing);
  EXPECT_EQ(OpenForReading(dir / "none" / "x").Status, ReadStatus::Missing);
  EXPECT_EQ(OpenForAppending(dir / "a.dat" / "x").Status, ReadStatus::Missing);
}

// What is no regular file is not kept open: the handle of a refused open holds nothing.
TEST(CheckedOpen, WhatIsNoRegularFileIsNotKeptOpen) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  for (const char* name : {"pipe", "folder"}) {
    SCOPED_TRACE(name);
    const OpenedFile f = OpenForReading(dir / name);
    EXPECT_EQ(f.Status, ReadStatus::Unreadable);
    EXPECT_FALSE(f.File.IsOpen());
  }
}

// A file appending creates gets the usual permissions, as the user's mask allows.
TEST(CheckedOpen, AFileMadeForAppendingHasTheUsualPermissions) {
  TempDir dir;
  const mode_t mask = ::umask(022);
  const OpenedFile f = OpenForAppending(dir / "new.log");
  ::umask(mask);
  ASSERT_TRUE(f.Ok());
  struct stat st {};
  ASSERT_EQ(::stat((dir / "new.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A handle closes its descriptor when dropped and when another takes its place; one handed
// over with Release stays open.
TEST(CheckedOpen, AHandleClosesWhatItHolds) {
  TempDir dir;
  dir.Write("a.dat", "abc");
  int fd = -1;
  {
    const OpenedFile f = OpenForReading(dir / "a.dat");
    fd = f.File.Fd();
    ASSERT_TRUE(DescriptorOpen(fd));
  }
  EXPECT_FALSE(DescriptorOpen(fd)) << "dropped";

  FileHandle held(::open((dir / "a.dat").c_str(), O_RDONLY | O_CLOEXEC));
  const int first = held.Fd();
  held = FileHandle(::open((dir / "a.dat").c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_FALSE(DescriptorOpen(first)) << "replaced";
  const int second = held.Fd();
  FileHandle moved(std::move(held));
  EXPECT_FALSE(held.IsOpen());
  EXPECT_EQ(moved.Fd(), second);
  const int released = moved.Release();
  EXPECT_FALSE(moved.IsOpen());
  EXPECT_TRUE(DescriptorOpen(released));
  ::close(released);
}

}  // namespace
}  // namespace velna::fs
