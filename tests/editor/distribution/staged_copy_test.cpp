// The staging copy: a file is copied only while it is the file chosen, and the copy is made
// anew, never written through what stands at its name.
#include "editor/distribution/staged_copy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/odd_files.h"
#include "tests/support/temp_dir.h"

namespace velna::editor {
namespace {

namespace sfs = std::filesystem;

TEST(StagedCopy, AFileChangedSinceItWasChosenIsNotCopied) {
  const struct {
    const char* what;
    void (*change)(const testsupport::TempDir& dir);
    const char* why;
  } rows[] = {
      {"a link to a file outside", [](const testsupport::TempDir& d) {
         sfs::remove(d / "a.map");
         sfs::create_symlink(d / "outside", d / "a.map");
       }, "it is a link now"},
      {"a FIFO", [](const testsupport::TempDir& d) {
         sfs::remove(d / "a.map");
         ASSERT_EQ(::mkfifo((d / "a.map").c_str(), 0644), 0);
       }, "it is no regular file now"},
      {"another file renamed over it", [](const testsupport::TempDir& d) {
         d.Write("new.tmp", "other");
         sfs::rename(d / "new.tmp", d / "a.map");
       }, "another file stands in its place now"},
      {"written longer", [](const testsupport::TempDir& d) { d.Write("a.map", "map bytes and more"); },
       "its size changed from 9 to 18 bytes"},
      {"gone", [](const testsupport::TempDir& d) { sfs::remove(d / "a.map"); }, "it is gone"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    testsupport::TempDir dir;
    dir.Write("a.map", "map bytes");
    dir.Write("outside", "the secret");
    const auto chosen = ChooseStaged(dir / "a.map");
    ASSERT_TRUE(chosen);
    row.change(dir);
    std::string error;
    bool copied = true;
    EXPECT_FALSE(testsupport::WaitedOnFifo(dir / "a.map", [&] { copied = CopyStaged(*chosen, dir / "copy", error); }));
    EXPECT_FALSE(copied);
    EXPECT_EQ(error, (dir / "a.map").string() + "\r\n" + row.why);
    EXPECT_FALSE(sfs::exists(dir / "copy"));
  }
}

// Only a regular file itself is chosen: a link, even to a regular file, is not.
TEST(StagedCopy, OnlyARegularFileIsChosen) {
  testsupport::TempDir dir;
  dir.Write("a.map", "m");
  sfs::create_symlink(dir / "a.map", dir / "link.map");
  ASSERT_EQ(::mkfifo((dir / "fifo.map").c_str(), 0644), 0);
  sfs::create_directory(dir / "folder.map");
  EXPECT_TRUE(ChooseStaged(dir / "a.map"));
  for (const char* name : {"link.map", "fifo.map", "folder.map", "missing.map"}) EXPECT_FALSE(ChooseStaged(dir / name)) << name;
  // The runtime beside the editor may be a link: the file it leads to is chosen.
  const auto through = ChooseStagedThroughLinks(dir / "link.map");
  ASSERT_TRUE(through);
  EXPECT_EQ(through->Path, sfs::canonical(dir / "a.map"));
}

// A link or FIFO standing at the copy's name is replaced: nothing outside is written, no open
// waits, and the copy keeps the source's mode and time.
TEST(StagedCopy, ALinkOrFifoAtTheCopysNameIsReplaced) {
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "a FIFO" : "a link");
    testsupport::TempDir dir;
    dir.Write("a.map", "map bytes");
    sfs::permissions(dir / "a.map", sfs::perms::owner_read | sfs::perms::owner_write | sfs::perms::group_read);
    sfs::last_write_time(dir / "a.map", sfs::last_write_time(dir / "a.map") - std::chrono::hours(48));
    dir.Write("victim", "keep");
    if (fifo)
      ASSERT_EQ(::mkfifo((dir / "copy").c_str(), 0644), 0);
    else
      sfs::create_symlink(dir / "victim", dir / "copy");
    const auto chosen = ChooseStaged(dir / "a.map");
    ASSERT_TRUE(chosen);
    std::string error;
    bool copied = false;
    EXPECT_FALSE(testsupport::WaitedOnFifo(dir / "copy", [&] { copied = CopyStaged(*chosen, dir / "copy", error); }));
    ASSERT_TRUE(copied) << error;
    EXPECT_EQ(sfs::symlink_status(dir / "copy").type(), sfs::file_type::regular);
    const auto bytes = dir.Read("copy");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "map bytes");
    const auto victim = dir.Read("victim");
    EXPECT_EQ(std::string(victim.begin(), victim.end()), "keep");
    EXPECT_EQ(sfs::status(dir / "copy").permissions(), sfs::status(dir / "a.map").permissions());
    EXPECT_EQ(sfs::last_write_time(dir / "copy"), sfs::last_write_time(dir / "a.map"));
  }
}

}  // namespace
}  // namespace velna::editor
