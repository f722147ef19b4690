// A write killed midway leaves its hidden temporary beside its target; a start sweeps those of
// the game folder. Only names with the kit's mark are ever taken, and only files that are
// surely the writes' own; a player's hidden files, whatever their shape, mode or age, stay.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/temporaries.h"
#include "tests/support/temp_dir.h"

namespace velna::fs {
namespace leftover_temporaries {

using testsupport::TempDir;
namespace stdfs = std::filesystem;

void MakeStale(const stdfs::path& p, stdfs::file_time_type now, int age_minutes = 60) {
  ::chmod(p.c_str(), 0600);
  stdfs::last_write_time(p, now - std::chrono::minutes(age_minutes));
}

TEST(LeftoverTemporaries, OnlyTheWritesOwnMarkedTemporariesAreSweptFromTheWholeFolder) {
  TempDir dir;
  TempDir elsewhere;
  const auto now = stdfs::file_time_type::clock::now();
  enum Make { Private, Shared, HardLinked, Link, Fifo, Folder, OtherUser };
  const struct {
    const char* name;
    Make make;
    int age_minutes;
    bool removed;
  } rows[] = {
      // A player's own hidden files, private as every file of a umask of 077, an hour old.
      {".notes.backup", Private, 60, false},
      {"saves/.slot1.sav.backup", Private, 60, false},
      {".Town.map.ABCdef", Private, 60, false},
      {"sub/.readme.txt.v2copy", Private, 60, false},
      {".game00.sav.OTHER1", Private, 60, false},
      {".game01.sav.Ab12Cd", Private, 60, false},  // unmarked: never taken, whoever left it
      // The kit's marked temporaries.
      {".game01.sav.velnatmp.Ab12Cd", Private, 11, true},
      {"saves/.game01.sav.velnatmp.zZ09xY", Private, 60, true},
      {"maps/deep/.town.map.velnatmp.Q1w2E3", Private, 11, true},
      {".shown.dat.velnatmp.Ab12Cd", Shared, 11, true},  // killed after it was given its mode
      {".items.dat.velnatmp.Ab12Cd", Private, 9, false},  // a write that may still be running
      {".shop.dat.velnatmp.Ab12Cd", HardLinked, 11, false},  // known by another name too
      {".link.dat.velnatmp.Ab12Cd", Link, 11, false},  // the link itself as old as the rest
      {".fifo.dat.velnatmp.Ab12Cd", Fifo, 11, false},
      {".dir.dat.velnatmp.Ab12Cd", Folder, 11, false},
      {".their.dat.velnatmp.Ab12Cd", OtherUser, 11, false},
      // Near the mark's shape but not it.
      {"..velnatmp.Ab12Cd", Private, 11, false},  // a temporary of no name
      {".items.dat.velnatmp.Ab12Cd.txt", Private, 11, false},
      {".items.dat.velnatmp.Ab-2Cd", Private, 11, false},
      {".items.dat.velnatmp.Ab12C", Private, 11, false},
      {".items.dat.velnatmp.Ab12Cde", Private, 11, false},
      {".items.dat.velnatmpAb12Cd", Private, 11, false},
      {"items.dat.velnatmp.Ab12Cd", Private, 11, false},
  };
  elsewhere.Write(".out.dat.velnatmp.Ab12Cd", "theirs");
  MakeStale(elsewhere / ".out.dat.velnatmp.Ab12Cd", now);
  stdfs::create_directory_symlink(elsewhere.Path(), dir / "linked");
  std::vector<stdfs::path> want_swept;
  std::vector<std::string> unmade;
  for (const auto& r : rows) {
    const stdfs::path p = dir / r.name;
    stdfs::create_directories(p.parent_path());
    switch (r.make) {
      case Folder: stdfs::create_directory(p); break;
      case Link: stdfs::create_symlink(elsewhere / ".out.dat.velnatmp.Ab12Cd", p); break;
      case Fifo: ::mkfifo(p.c_str(), 0600); break;
      default: dir.Write(r.name, "");
    }
    if (r.make == HardLinked) stdfs::create_hard_link(p, dir / "shop.dat");
    if (r.make == OtherUser && ::chown(p.c_str(), 4321, 4321) != 0) {  // only root can make one
      stdfs::remove(p);
      unmade.push_back(r.name);
      continue;
    }
    if (r.make == Link) {
      const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - r.age_minutes * 60, 0}};
      ::utimensat(AT_FDCWD, p.c_str(), old, AT_SYMLINK_NOFOLLOW);
    } else {
      MakeStale(p, now, r.age_minutes);
    }
    if (r.make == Shared) ::chmod(p.c_str(), 0644);
    if (r.removed) want_swept.push_back(p);
  }
  SweptFiles swept = RemoveStaleTemporariesUnder(dir.Path(), now);
  for (const auto& r : rows) {
    if (std::find(unmade.begin(), unmade.end(), r.name) != unmade.end()) continue;
    EXPECT_EQ(stdfs::exists(stdfs::symlink_status(dir / r.name)), !r.removed) << r.name;
  }
  EXPECT_TRUE(stdfs::exists(elsewhere / ".out.dat.velnatmp.Ab12Cd")) << "a link's folder is not the game's";
  std::sort(swept.begin(), swept.end());
  std::sort(want_swept.begin(), want_swept.end());
  EXPECT_EQ(swept, want_swept) << "each removal is named for the log";
}

// A folder of the game swapped for a link to another folder while the sweep walks: nothing of
// the other folder is removed, whether the swap comes before the folder is entered or while
// its files are being removed.
TEST(LeftoverTemporaries, AFolderSwappedForALinkDuringTheWalkLeadsNowhereOutside) {
  constexpr int kFiles = 40;
  const struct {
    const char* what;
    const char* swap_at;  // the entry, relative to the game folder, at which the swap comes
    int removed_in_moved;  // of the moved folder's files, those removed through the open folder
  } rows[] = {
      {"before the folder is entered", "sub", 0},
      {"while its files are removed", nullptr, kFiles},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TempDir game;
    TempDir outside;
    TempDir moved;
    const auto now = stdfs::file_time_type::clock::now();
    stdfs::create_directory(game / "sub");
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = ".f" + std::to_string(i) + ".dat.velnatmp.Ab12Cd";
      game.Write("sub/" + name, "ours");
      outside.Write(name, "not the game's");
      MakeStale(game / "sub" / name, now);
      MakeStale(outside / name, now);
    }
    bool swapped = false;
    const SweepStep swap = [&](const stdfs::path& entry) {
      if (swapped) return;
      if (row.swap_at ? entry != game / row.swap_at : entry.parent_path() != game / "sub") return;
      swapped = true;
      stdfs::rename(game / "sub", moved / "sub");
      stdfs::create_directory_symlink(outside.Path(), game / "sub");
    };
    const SweptFiles swept = RemoveStaleTemporariesUnder(game.Path(), now, swap);
    ASSERT_TRUE(swapped);
    EXPECT_EQ(outside.List().size(), static_cast<size_t>(kFiles)) << "the link's folder is untouched";
    EXPECT_EQ(moved.List("sub").size(), static_cast<size_t>(kFiles - row.removed_in_moved));
    EXPECT_EQ(swept.size(), static_cast<size_t>(row.removed_in_moved));
  }
}

// What a write names its temporary is what the sweeps take for one.
TEST(LeftoverTemporaries, AWritesOwnTemporaryIsTakenForOneWhenStale) {
  TempDir dir;
  const auto now = stdfs::file_time_type::clock::now();
  std::string made = (dir / TemporaryTemplateFor(dir / "game00.sav")).string();
  const int fd = ::mkstemp(made.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(stdfs::path(made).filename().string().rfind(".game00.sav.", 0), 0u) << made;
  MakeStale(made, now, 11);
  EXPECT_EQ(RemoveStaleTemporariesUnder(dir.Path(), now), SweptFiles{made});
  EXPECT_TRUE(dir.List().empty());
}

}  // namespace leftover_temporaries
}  // namespace velna::fs
