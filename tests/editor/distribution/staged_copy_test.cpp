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

// The reasons the author reads.
constexpr const char* kLeadsOut = "게임 폴더 밖을 가리킵니다.";
constexpr const char* kNotThere = "찾을 수 없습니다. (없는 파일을 가리키는 링크이거나 지워졌습니다)";
constexpr const char* kNoFile = "보통 파일이 아닙니다.";

fs::FileHandle OpenRoot(const testsupport::TempDir& game) {
  return fs::FileHandle(::open(game.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

TEST(StagedCopy, AFileChangedSinceItWasChosenIsNotCopied) {
  const struct {
    const char* what;
    void (*change)(const testsupport::TempDir& dir);
    const char* why;
  } rows[] = {
      {"a link to a file outside", [](const testsupport::TempDir& d) {
         sfs::remove(d / "a.map");
         sfs::create_symlink(d / "outside", d / "a.map");
       }, "확인한 뒤 링크로 바뀌었습니다."},
      {"a FIFO", [](const testsupport::TempDir& d) {
         sfs::remove(d / "a.map");
         ASSERT_EQ(::mkfifo((d / "a.map").c_str(), 0644), 0);
       }, "보통 파일이 아닙니다."},
      {"another file renamed over it", [](const testsupport::TempDir& d) {
         d.Write("new.tmp", "other");
         sfs::rename(d / "new.tmp", d / "a.map");
       }, "확인한 뒤 다른 파일로 바뀌었습니다."},
      {"written longer", [](const testsupport::TempDir& d) { d.Write("a.map", "map bytes and more"); },
       "확인한 뒤 크기가 바뀌었습니다."},
      {"gone", [](const testsupport::TempDir& d) { sfs::remove(d / "a.map"); }, kNotThere},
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

// A staged folder: its own files go, each with its mode and time, links that stay inside the
// game folder followed (the folder itself may be one), dot files and sub-folders left. What
// it holds that cannot be staged (a link out, a FIFO, a link to nothing) stops the copy,
// named by its place in the game folder, and no open waits on a FIFO.
TEST(StagedCopy, AFolderIsCopiedFromInsideTheGameFolderOnly) {
  struct Row {
    const char* what;
    std::function<void(const testsupport::TempDir& game, const testsupport::TempDir& outside)> arrange;
    std::vector<std::string> staged;  // when it copies
    const char* failure;              // else the error
  } const rows[] = {
      {"its own files", [](auto&, auto&) {}, {"a.map", "b.map"}, nullptr},
      {"a link to a file inside",
       [](auto& g, auto&) { sfs::create_symlink("../art/c.map", g / "maps/c.map"); }, {"a.map", "b.map", "c.map"},
       nullptr},
      {"the folder a link inside",
       [](auto& g, auto&) {
         sfs::rename(g / "maps", g / "art/maps");
         sfs::create_symlink("art/maps", g / "maps");
       },
       {"a.map", "b.map"}, nullptr},
      {"a link to a folder inside", [](auto& g, auto&) { sfs::create_symlink("../art", g / "maps/art"); },
       {"a.map", "b.map"}, nullptr},
      {"a link to a file outside",
       [](auto& g, auto& o) { sfs::create_symlink(o / "secret.map", g / "maps/c.map"); }, {},
       "maps\\c.map\r\n게임 폴더 밖을 가리킵니다."},
      {"a FIFO", [](auto& g, auto&) { ASSERT_EQ(::mkfifo((g / "maps/c.map").c_str(), 0644), 0); }, {},
       "maps\\c.map\r\n보통 파일이 아닙니다."},
      {"a link to nothing", [](auto& g, auto&) { sfs::create_symlink("gone.map", g / "maps/c.map"); }, {},
       "maps\\c.map\r\n찾을 수 없습니다. (없는 파일을 가리키는 링크이거나 지워졌습니다)"},
      {"the folder a link out",
       [](auto& g, auto& o) {
         sfs::remove_all(g / "maps");
         sfs::create_symlink(o.Path(), g / "maps");
       },
       {}, "maps\r\n게임 폴더 밖을 가리킵니다."},
      {"the folder a FIFO",
       [](auto& g, auto&) {
         sfs::remove_all(g / "maps");
         ASSERT_EQ(::mkfifo((g / "maps").c_str(), 0644), 0);
       },
       {}, "maps\r\n폴더가 아닙니다."},
      {"the folder a file",
       [](auto& g, auto&) {
         sfs::remove_all(g / "maps");
         g.Write("maps", "f");
       },
       {}, "maps\r\n폴더가 아닙니다."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    testsupport::TempDir game, outside, stage;
    outside.Write("secret.map", "SECRET");
    game.Write("maps/a.map", "map a");
    game.Write("maps/b.map", "map b");
    game.Write("maps/.hidden", "h");
    game.Write("maps/sub/d.map", "d");
    game.Write("art/c.map", "map c");
    sfs::last_write_time(game / "maps/a.map", sfs::last_write_time(game / "maps/a.map") - std::chrono::hours(48));
    const auto a_time = sfs::last_write_time(game / "maps/a.map");
    r.arrange(game, outside);
    const fs::FileHandle root = OpenRoot(game);
    std::string error;
    bool copied = false;
    EXPECT_FALSE(testsupport::WaitedOnFifo(game / "maps/c.map", [&] {
      copied = CopyFolderFiles(root.Fd(), "maps", "maps", stage.Path(), error);
    }));
    if (r.failure) {
      EXPECT_FALSE(copied);
      EXPECT_EQ(error, r.failure);
      for (const auto& name : stage.List()) EXPECT_NE(Text(stage, name), "SECRET") << name;
      continue;
    }
    ASSERT_TRUE(copied) << error;
    EXPECT_EQ(stage.List(), r.staged);
    EXPECT_EQ(Text(stage, "a.map"), "map a");
    EXPECT_EQ(sfs::last_write_time(stage / "a.map"), a_time);
  }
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
       [](auto& g, auto& o) { sfs::create_symlink(o / "secret", g / "cave.bmp"); }, nullptr, kLeadsOut},
      {"a link out by ..",
       [](auto& g, auto& o) { sfs::create_symlink("../" + o.Path().filename().string() + "/secret", g / "cave.bmp"); },
       nullptr, kLeadsOut},
      {"a link inside to a link out",
       [](auto& g, auto& o) {
         sfs::create_symlink(o / "secret", g / "other.bmp");
         sfs::create_symlink("other.bmp", g / "cave.bmp");
       },
       nullptr, kLeadsOut},
      {"a link to a folder outside and on",
       [](auto& g, auto& o) { sfs::create_symlink(o.Path(), g / "art"); }, nullptr, kLeadsOut},
      {"a FIFO", [](auto& g, auto&) { ASSERT_EQ(::mkfifo((g / "cave.bmp").c_str(), 0644), 0); }, nullptr, kNoFile},
      {"a folder", [](auto& g, auto&) { sfs::create_directory(g / "cave.bmp"); }, nullptr, kNoFile},
      {"nothing", [](auto&, auto&) {}, nullptr, kNotThere},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    testsupport::TempDir game, outside, stage;
    outside.Write("secret", "SECRET");
    r.arrange(game, outside);
    const std::string name = std::string(r.what) == "a link to a folder outside and on" ? "art/secret" : "cave.bmp";
    const fs::FileHandle root = OpenRoot(game);
    std::string error;
    bool copied = !r.copied;
    EXPECT_FALSE(testsupport::WaitedOnFifo(game / "cave.bmp", [&] {
      copied = CopyInside(root.Fd(), name, "shown", stage / "cave.bmp", error);
    }));
    if (r.copied) {
      ASSERT_TRUE(copied) << error;
      EXPECT_EQ(Text(stage, "cave.bmp"), r.copied);
    } else {
      EXPECT_FALSE(copied);
      EXPECT_EQ(error, std::string("shown\r\n") + r.why);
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
  const fs::FileHandle root = OpenRoot(game);
  const auto chosen = ChooseStaged(game / "big.bmp");
  ASSERT_TRUE(chosen);
  const struct {
    const char* what;
    std::function<bool(const testsupport::TempDir& stage, std::string& error)> copy;
  } rows[] = {
      {"a chosen file", [&](auto& stage, auto& error) { return CopyStaged(*chosen, stage / "big", error); }},
      {"a folder's file", [&](auto& stage, auto& error) { return CopyFolderFiles(root.Fd(), "maps", "maps", stage.Path(), error); }},
      {"a sheet", [&](auto& stage, auto& error) { return CopyInside(root.Fd(), "big.bmp", "big.bmp", stage / "big", error); }},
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
