// The staging copy: a file is copied only while it is the file chosen, and the copy is made
// anew, never written through what stands at its name.
#include "editor/distribution/staged_copy.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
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

std::string Text(const testsupport::TempDir& dir, std::string_view name) {
  const auto bytes = dir.Read(name);
  return std::string(bytes.begin(), bytes.end());
}

// A staged folder is read through the descriptor opened for it: a link in its place is never
// opened, and one put there after the open leads nowhere. Of what it holds only the regular
// files go, each with its mode and time; a FIFO there holds nothing up.
TEST(StagedCopy, AFolderIsReadThroughItsOwnDescriptor) {
  testsupport::TempDir game, outside, stage;
  outside.Write("secret.map", "SECRET");
  game.Write("maps/a.map", "map a");
  game.Write("maps/b.map", "map b");
  game.Write("maps/.hidden", "h");
  game.Write("maps/sub/c.map", "c");
  sfs::create_symlink(outside / "secret.map", game / "maps/link.map");
  ASSERT_EQ(::mkfifo((game / "maps/fifo.map").c_str(), 0644), 0);
  sfs::last_write_time(game / "maps/a.map", sfs::last_write_time(game / "maps/a.map") - std::chrono::hours(48));
  sfs::create_symlink(outside.Path(), game / "linked");
  game.Write("file", "f");
  const fs::FileHandle root(::open(game.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(root.IsOpen());

  // A link or a file where a folder was is no folder; nothing there is missing.
  for (const auto& [name, why] : {std::pair{"linked", ENOTDIR}, std::pair{"file", ENOTDIR}, std::pair{"none", ENOENT}}) {
    errno = 0;
    EXPECT_FALSE(OpenFolderNoLinks(root.Fd(), name).IsOpen()) << name;
    EXPECT_EQ(errno, why) << name;
  }

  const fs::FileHandle maps = OpenFolderNoLinks(root.Fd(), "maps");
  ASSERT_TRUE(maps.IsOpen());
  // Swapped for a link to a folder outside once opened.
  sfs::rename(game / "maps", game / "maps.old");
  sfs::create_symlink(outside.Path(), game / "maps");
  std::string error;
  bool copied = false;
  EXPECT_FALSE(testsupport::WaitedOnFifo(game / "maps.old/fifo.map", [&] {
    copied = CopyFolderFilesAt(maps.Fd(), game / "maps", stage.Path(), error);
  }));
  ASSERT_TRUE(copied) << error;
  EXPECT_EQ(stage.List(), (std::vector<std::string>{"a.map", "b.map"}));
  EXPECT_EQ(Text(stage, "a.map"), "map a");
  EXPECT_EQ(Text(stage, "b.map"), "map b");
  EXPECT_EQ(sfs::last_write_time(stage / "a.map"), sfs::last_write_time(game / "maps.old/a.map"));
}

// A descriptor that can be no listing fails, naming the folder, and copies nothing.
TEST(StagedCopy, AFolderThatCannotBeListedFails) {
  testsupport::TempDir game, stage;
  game.Write("maps/a.map", "a");
  const fs::FileHandle file(::open((game / "maps/a.map").c_str(), O_RDONLY | O_CLOEXEC));
  std::string error;
  EXPECT_FALSE(CopyFolderFilesAt(file.Fd(), game / "maps", stage.Path(), error));
  EXPECT_EQ(error.rfind((game / "maps").string() + "\r\n", 0), 0u) << error;
  EXPECT_TRUE(stage.List().empty());
}

// A sheet is copied from inside the game folder only: a link that stays inside is followed,
// one that leads out is not, whatever its form, and a FIFO holds nothing up.
TEST(StagedCopy, ASheetIsTakenFromInsideTheGameFolderOnly) {
  struct Row {
    const char* what;
    std::function<void(const testsupport::TempDir& game, const testsupport::TempDir& outside)> arrange;
    const char* copied;  // the copy's bytes, or nullptr
    const char* why;     // the reason named when it is not copied
  } const rows[] = {
      {"a file", [](auto& g, auto&) { g.Write("cave.bmp", "sheet"); }, "sheet", nullptr},
      {"a link to a file inside",
       [](auto& g, auto&) {
         g.Write("art/cave.bmp", "inner sheet");
         sfs::create_symlink("art/cave.bmp", g / "cave.bmp");
       },
       "inner sheet", nullptr},
      {"a link to a file outside",
       [](auto& g, auto& o) { sfs::create_symlink(o / "secret", g / "cave.bmp"); }, nullptr,
       "it leads out of the game folder"},
      {"a link out by ..",
       [](auto& g, auto& o) { sfs::create_symlink("../" + o.Path().filename().string() + "/secret", g / "cave.bmp"); },
       nullptr, "it leads out of the game folder"},
      {"a link inside to a link out",
       [](auto& g, auto& o) {
         sfs::create_symlink(o / "secret", g / "other.bmp");
         sfs::create_symlink("other.bmp", g / "cave.bmp");
       },
       nullptr, "it leads out of the game folder"},
      {"a link to a folder outside and on",
       [](auto& g, auto& o) { sfs::create_symlink(o.Path(), g / "art"); }, nullptr, "it leads out of the game folder"},
      {"a FIFO", [](auto& g, auto&) { ASSERT_EQ(::mkfifo((g / "cave.bmp").c_str(), 0644), 0); }, nullptr,
       "it is no regular file now"},
      {"a folder", [](auto& g, auto&) { sfs::create_directory(g / "cave.bmp"); }, nullptr, "it is no regular file now"},
      {"nothing", [](auto&, auto&) {}, nullptr, "it is gone"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    testsupport::TempDir game, outside, stage;
    outside.Write("secret", "SECRET");
    r.arrange(game, outside);
    const std::string name = std::string(r.what) == "a link to a folder outside and on" ? "art/secret" : "cave.bmp";
    const fs::FileHandle root(::open(game.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string error;
    bool copied = !r.copied;
    EXPECT_FALSE(testsupport::WaitedOnFifo(game / "cave.bmp", [&] {
      copied = CopyInside(root.Fd(), name, game / name, stage / "cave.bmp", error);
    }));
    if (r.copied) {
      ASSERT_TRUE(copied) << error;
      EXPECT_EQ(Text(stage, "cave.bmp"), r.copied);
    } else {
      EXPECT_FALSE(copied);
      EXPECT_EQ(error, (game / name).string() + "\r\n" + r.why);
      EXPECT_TRUE(stage.List().empty());
    }
  }
}

// A file of several reads is copied whole by each way of copying.
TEST(StagedCopy, AFileOfManyReadsIsCopiedWhole) {
  std::string big(3 * (size_t{1} << 20) + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
  testsupport::TempDir game;
  game.Write("maps/big.map", big);
  game.Write("big.bmp", big);
  const fs::FileHandle root(::open(game.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const fs::FileHandle maps = OpenFolderNoLinks(root.Fd(), "maps");
  const auto chosen = ChooseStaged(game / "big.bmp");
  ASSERT_TRUE(chosen);
  const struct {
    const char* what;
    std::function<bool(const testsupport::TempDir& stage, std::string& error)> copy;
  } rows[] = {
      {"a chosen file", [&](auto& stage, auto& error) { return CopyStaged(*chosen, stage / "big", error); }},
      {"a folder's file", [&](auto& stage, auto& error) { return CopyFolderFilesAt(maps.Fd(), game / "maps", stage.Path(), error); }},
      {"a sheet", [&](auto& stage, auto& error) { return CopyInside(root.Fd(), "big.bmp", game / "big.bmp", stage / "big", error); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    testsupport::TempDir stage;
    std::string error;
    ASSERT_TRUE(r.copy(stage, error)) << error;
    ASSERT_EQ(stage.List().size(), 1u);
    EXPECT_TRUE(Text(stage, stage.List()[0]) == big) << "the copy differs";
  }
}

}  // namespace
}  // namespace velna::editor
