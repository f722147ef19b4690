// A write killed midway leaves its hidden temporary beside its target; a start sweeps those of
// the game folder. Only names with the kit's mark are ever taken, and only files that are
// surely the writes' own; a player's hidden files, whatever their shape, mode or age, stay.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/fs/checked_open.h"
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

// A whole walk as deep as a start's, and every file it named as removed.
SweptFiles SweepUnder(const stdfs::path& folder, stdfs::file_time_type now, SweepWalk walk = {}) {
  if (walk.max_depth == 0) walk.max_depth = 11;
  SweptFiles named;
  walk.removed = [&](const stdfs::path& in, std::span<const std::string> names) {
    for (const std::string& name : names) named.push_back(in / name);
  };
  RemoveStaleTemporariesUnder(folder, now, walk);
  return named;
}

TEST(LeftoverTemporaries, OnlyTheWritesOwnMarkedTemporariesAreSweptFromTheWholeFolder) {
  TempDir dir;
  TempDir elsewhere;
  const auto now = stdfs::file_time_type::clock::now();
  enum Make { Private, Shared, HardLinked, Link, Fifo, Folder };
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
    if (r.make == Link) {
      const timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - r.age_minutes * 60, 0}};
      ::utimensat(AT_FDCWD, p.c_str(), old, AT_SYMLINK_NOFOLLOW);
    } else {
      MakeStale(p, now, r.age_minutes);
    }
    if (r.make == Shared) ::chmod(p.c_str(), 0644);
    if (r.removed) want_swept.push_back(p);
  }
  SweptFiles swept = SweepUnder(dir.Path(), now);
  for (const auto& r : rows) {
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
    SweepWalk walk;
    walk.between = [&](const stdfs::path& entry) {
      if (swapped) return;
      if (row.swap_at ? entry != game / row.swap_at : entry.parent_path() != game / "sub") return;
      swapped = true;
      stdfs::rename(game / "sub", moved / "sub");
      stdfs::create_directory_symlink(outside.Path(), game / "sub");
    };
    const SweptFiles swept = SweepUnder(game.Path(), now, walk);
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
  EXPECT_EQ(SweepUnder(dir.Path(), now), SweptFiles{made});
  EXPECT_TRUE(dir.List().empty());
}

// A marked temporary of another user (left by a write of someone sharing the folder) is never
// taken, however old.
TEST(LeftoverTemporaries, AnotherUsersMarkedFileStays) {
  TempDir dir;
  const auto now = stdfs::file_time_type::clock::now();
  dir.Write(".their.dat.velnatmp.Ab12Cd", "");
  if (::chown((dir / ".their.dat.velnatmp.Ab12Cd").c_str(), 4321, 4321) != 0)
    GTEST_SKIP() << "only root can give a file to another user";
  MakeStale(dir / ".their.dat.velnatmp.Ab12Cd", now);
  EXPECT_TRUE(SweepUnder(dir.Path(), now).empty());
  EXPECT_TRUE(stdfs::exists(dir / ".their.dat.velnatmp.Ab12Cd"));
}

size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(stdfs::directory_iterator("/proc/self/fd"), stdfs::directory_iterator()));
}

// A nest of folders far deeper than the kit writes: the walk stops at its depth, holds one
// open folder a level, and what lies deeper stays.
TEST(LeftoverTemporaries, AWalkGoesOnlyAsDeepAsToldHoldingOneFolderALevel) {
  constexpr int kLevels = 60;
  constexpr int kMaxDepth = 5;
  TempDir game;
  const auto now = stdfs::file_time_type::clock::now();
  std::string rel;
  std::vector<stdfs::path> files;
  for (int level = 0; level <= kLevels; ++level) {
    game.Write(rel + ".save.dat.velnatmp.Ab12Cd", "");
    files.push_back(game / (rel + ".save.dat.velnatmp.Ab12Cd"));
    MakeStale(files.back(), now);
    rel += "a/";
  }
  const size_t before = OpenDescriptors();
  size_t most = before;
  SweepWalk walk;
  walk.max_depth = kMaxDepth;
  walk.between = [&](const stdfs::path&) { most = std::max(most, OpenDescriptors()); };
  SweptFiles swept = SweepUnder(game.Path(), now, walk);
  EXPECT_LE(most - before, static_cast<size_t>(kMaxDepth) + 1) << "descriptors held at once";
  for (int level = 0; level <= kLevels; ++level)
    EXPECT_EQ(stdfs::exists(files[level]), level > kMaxDepth) << "level " << level;
  const SweptFiles want(files.begin(), files.begin() + kMaxDepth + 1);
  std::sort(swept.begin(), swept.end());
  SweptFiles sorted_want = want;
  std::sort(sorted_want.begin(), sorted_want.end());
  EXPECT_EQ(swept, sorted_want);
}

// A termination signal is asked for before each entry: the walk ends at the first ask that
// says so, and what it removed until then is named, each file once.
TEST(LeftoverTemporaries, AStopAskedBetweenEntriesEndsTheWalkThere) {
  const auto now = stdfs::file_time_type::clock::now();
  // At a folder's entry, and amid a folder's files (1, 2, 3 removed, then the stop).
  for (const int stop_after : {1, 4, 7, 13}) {
    SCOPED_TRACE(stop_after);
    TempDir game;
    std::vector<stdfs::path> files;
    for (int folder = 0; folder < 4; ++folder)
      for (int i = 0; i < 5; ++i) {
        const std::string name = "f" + std::to_string(folder) + "/.s" + std::to_string(i) + ".sav.velnatmp.Ab12Cd";
        game.Write(name, "");
        files.push_back(game / name);
        MakeStale(files.back(), now);
      }
    int steps = 0;
    SweepWalk walk;
    walk.max_depth = 3;
    walk.between = [&](const stdfs::path&) { ++steps; };
    walk.stop = [&] { return steps >= stop_after; };
    SweptFiles named;
    walk.removed = [&](const stdfs::path& in, std::span<const std::string> names) {
      for (const std::string& name : names) named.push_back(in / name);
    };
    EXPECT_FALSE(RemoveStaleTemporariesUnder(game.Path(), now, walk));
    EXPECT_EQ(steps, stop_after) << "no entry after the stop";
    std::sort(named.begin(), named.end());
    EXPECT_EQ(std::adjacent_find(named.begin(), named.end()), named.end()) << "a file named twice";
    for (const auto& f : files) {
      if (stdfs::exists(f)) continue;
      EXPECT_TRUE(std::binary_search(named.begin(), named.end(), f)) << f << " went unnamed";
    }
    for (const auto& f : named) EXPECT_FALSE(stdfs::exists(f)) << f;
    EXPECT_FALSE(named.empty() && stop_after > 5);
  }
}

// A file another start removed first (its unlink fails here) is not named as removed.
TEST(LeftoverTemporaries, AFileWhoseRemovalFailedIsNotNamed) {
  TempDir game;
  const auto now = stdfs::file_time_type::clock::now();
  for (const char* name : {".a.dat.velnatmp.Ab12Cd", ".b.dat.velnatmp.Ab12Cd", ".c.dat.velnatmp.Ab12Cd"}) {
    game.Write(name, "");
    MakeStale(game / name, now);
  }
  SweepWalk walk;
  walk.between = [&](const stdfs::path& entry) {
    if (entry.filename() == ".b.dat.velnatmp.Ab12Cd") stdfs::remove(entry);
  };
  SweptFiles swept = SweepUnder(game.Path(), now, walk);
  std::sort(swept.begin(), swept.end());
  EXPECT_EQ(swept, (SweptFiles{game / ".a.dat.velnatmp.Ab12Cd", game / ".c.dat.velnatmp.Ab12Cd"}));
  EXPECT_TRUE(game.List().empty());
}

// A folder swapped for another folder of the same file system (moved in from outside) between
// the look and the open is not entered: the open finds another folder than the one looked at.
TEST(LeftoverTemporaries, AFolderSwappedForAnotherBeforeItIsEnteredIsNotEntered) {
  constexpr int kFiles = 5;
  TempDir game;
  TempDir outside;
  TempDir moved;
  const auto now = stdfs::file_time_type::clock::now();
  stdfs::create_directory(game / "sub");
  stdfs::create_directory(outside / "sub");
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = ".f" + std::to_string(i) + ".dat.velnatmp.Ab12Cd";
    game.Write("sub/" + name, "ours");
    outside.Write("sub/" + name, "not the game's");
    MakeStale(game / "sub" / name, now);
    MakeStale(outside / "sub" / name, now);
  }
  // A listing may show the moved-in folder again as a new entry, and that later visit is a
  // plain one: only what comes through the visit that found the swap counts.
  int visits = 0;
  int through_swapped = 0;
  SweepWalk walk;
  walk.between = [&](const stdfs::path& entry) {
    if (entry == game / "sub" && ++visits == 1) {
      stdfs::rename(game / "sub", moved / "sub");
      stdfs::rename(outside / "sub", game / "sub");
    } else if (entry.parent_path() == game / "sub" && visits == 1) {
      ++through_swapped;
    }
  };
  SweepUnder(game.Path(), now, walk);
  ASSERT_GE(visits, 1);
  EXPECT_EQ(through_swapped, 0) << "the folder moved in was entered as the one looked at";
  EXPECT_EQ(moved.List("sub").size(), static_cast<size_t>(kFiles));
}

// Removals are handed on a folder at a time, in batches of at most a batch's bound, each name
// once; a folder of exactly a batch is handed on once.
TEST(LeftoverTemporaries, RemovalsAreHandedOnAFolderAtATimeInBoundedBatches) {
  TempDir game;
  const auto now = stdfs::file_time_type::clock::now();
  const struct {
    const char* folder;
    size_t files;
    int calls;
  } rows[] = {{"", kSweptNamesABatch + 1, 2}, {"a/", 2, 1}, {"a/b/", kSweptNamesABatch, 1}};
  std::map<stdfs::path, std::vector<std::string>> want;
  for (const auto& r : rows) {
    stdfs::create_directories(game / r.folder);
    for (size_t i = 0; i < r.files; ++i) {
      const std::string name = std::string(r.folder) + ".f" + std::to_string(i) + ".dat.velnatmp.Ab12Cd";
      game.Write(name, "");
      MakeStale(game / name, now);
      want[(game / name).parent_path()].push_back((game / name).filename().string());
    }
  }
  std::map<stdfs::path, std::vector<std::string>> got;
  std::map<stdfs::path, int> calls;
  SweepWalk walk;
  walk.max_depth = 3;
  walk.removed = [&](const stdfs::path& in, std::span<const std::string> names) {
    EXPECT_FALSE(names.empty());
    EXPECT_LE(names.size(), kSweptNamesABatch) << in;
    got[in].insert(got[in].end(), names.begin(), names.end());
    ++calls[in];
  };
  EXPECT_TRUE(RemoveStaleTemporariesUnder(game.Path(), now, walk));
  for (auto& [folder, names] : want) std::sort(names.begin(), names.end());
  for (auto& [folder, names] : got) std::sort(names.begin(), names.end());
  EXPECT_EQ(got, want);
  for (const auto& r : rows) EXPECT_EQ(calls[(game / r.folder / "x").parent_path()], r.calls) << r.folder;
}

// A scratch name is the mark, its stem and six letters or digits: what mkstemp makes of the
// template is one, and no name of another stem or length is.
TEST(LeftoverTemporaries, AScratchNameIsKnownByItsMarkStemAndLength) {
  TempDir dir;
  std::string made = (dir / ScratchTemplate("info")).string();
  const int fd = ::mkstemp(made.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_TRUE(IsScratchName(stdfs::path(made).filename().string(), "info")) << made;
  const struct {
    const char* name;
    bool is;
  } rows[] = {
      {"velnatmpinfoAb12Cd", true},
      {"velnatmpinfoAb12Cd7", false},
      {"velnatmpinfoAb12C", false},
      {"velnatmpdataAb12Cd", false},
      {"velnatmpinfAb12Cd7", false},
      {"xelnatmpinfoAb12Cd", false},
  };
  for (const auto& r : rows) EXPECT_EQ(IsScratchName(r.name, "info"), r.is) << r.name;
}

// What the sweep does in a child of its own mount namespace with a file system mounted at
// "mnt" in the game folder: 0 when it stayed out of it, 77 when no mount could be made.
int SweepBesideAMount(const stdfs::path& game, stdfs::file_time_type now) {
  if (::unshare(CLONE_NEWNS) != 0) return 77;
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
  if (::mount("velna-test", (game / "mnt").c_str(), "tmpfs", 0, nullptr) != 0) return 77;
  for (const char* name : {"mnt/.m.dat.velnatmp.Ab12Cd", "mnt/sub/.s.dat.velnatmp.Ab12Cd"}) {
    stdfs::create_directories((game / name).parent_path());
    const int fd = ::open((game / name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return 2;
    ::close(fd);
    MakeStale(game / name, now);
  }
  SweptFiles swept = SweepUnder(game, now);
  const bool ours_gone = !stdfs::exists(game / ".g.dat.velnatmp.Ab12Cd");
  const bool mount_kept = stdfs::exists(game / "mnt/.m.dat.velnatmp.Ab12Cd") &&
                          stdfs::exists(game / "mnt/sub/.s.dat.velnatmp.Ab12Cd");
  return ours_gone && mount_kept && swept.size() == 1 ? 0 : 1;
}

TEST(LeftoverTemporaries, AWalkStaysOnTheStartsFileSystem) {
  TempDir game;
  const auto now = stdfs::file_time_type::clock::now();
  game.Write(".g.dat.velnatmp.Ab12Cd", "");
  MakeStale(game / ".g.dat.velnatmp.Ab12Cd", now);
  stdfs::create_directory(game / "mnt");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(SweepBesideAMount(game.Path(), now));
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no file system could be mounted here (that needs root)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the walk went into the mounted file system";
}

// A whole folder removed by the same walk: every entry to the depth told, links removed and
// never followed, what lies deeper kept with the folders that hold it, and a stop asked
// before each entry.
TEST(LeftoverTemporaries, AFolderRemovedWholeGoesOnlyAsDeepAsToldAndStopsWhenAsked) {
  TempDir root;
  TempDir outside;
  outside.Write("keep.txt", "not the folder's");
  const auto make = [&](bool deep) {
    root.Write("gone/a.map", "a");
    root.Write("gone/maps/b.map", "b");
    stdfs::create_directory_symlink(outside.Path(), root / "gone/link");
    if (deep) root.Write("gone/maps/x/y/deep.map", "d");
  };
  const fs::FileHandle at(::open(root.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(at.IsOpen());
  struct Row {
    const char* what;
    bool deep;
    int stop_after;  // entries before the stop; -1: none
    bool gone;
  } const rows[] = {
      {"all within the depth", false, -1, true},
      {"a nest below the depth", true, -1, false},
      {"a stop at the first entry", false, 0, false},
      {"a stop amid the walk", false, 2, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    make(r.deep);
    int steps = 0;
    SweepWalk walk;
    walk.max_depth = 1;
    walk.between = [&](const stdfs::path&) { ++steps; };
    if (r.stop_after >= 0) walk.stop = [&] { return steps >= r.stop_after; };
    EXPECT_EQ(RemoveFolderAt(at.Fd(), "gone", walk), r.gone);
    EXPECT_EQ(stdfs::exists(root / "gone"), !r.gone);
    EXPECT_TRUE(stdfs::exists(outside / "keep.txt")) << "the link was followed";
    if (r.deep) {
      EXPECT_TRUE(stdfs::exists(root / "gone/maps/x/y/deep.map"));
      EXPECT_FALSE(stdfs::exists(root / "gone/maps/b.map")) << "what lies within the depth goes";
    }
    if (r.stop_after >= 0) {
      EXPECT_EQ(steps, r.stop_after) << "no entry after the stop";
    }
    std::error_code ec;
    stdfs::remove_all(root / "gone", ec);
  }
}

// The folder named is a link to a folder elsewhere: nothing is removed through it, and the link
// stays. A stop asked before the first entry leaves even an empty folder where it was.
TEST(LeftoverTemporaries, AFolderRemovedWholeIsNeverALinkAndAStopKeepsItEvenEmpty) {
  TempDir root;
  TempDir outside;
  outside.Write("keep.txt", "not the folder's");
  stdfs::create_directory_symlink(outside.Path(), root / "link");
  stdfs::create_directory(root / "empty");
  const fs::FileHandle at(::open(root.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(at.IsOpen());
  SweepWalk walk;
  walk.max_depth = 1;
  EXPECT_FALSE(RemoveFolderAt(at.Fd(), "link", walk));
  EXPECT_TRUE(stdfs::exists(outside / "keep.txt")) << "the link was followed";
  EXPECT_TRUE(stdfs::is_symlink(root / "link"));

  walk.stop = [] { return true; };
  EXPECT_FALSE(RemoveFolderAt(at.Fd(), "empty", walk));
  EXPECT_TRUE(stdfs::is_directory(root / "empty")) << "removed after the stop";
  walk.stop = nullptr;
  EXPECT_TRUE(RemoveFolderAt(at.Fd(), "empty", walk));
  EXPECT_FALSE(stdfs::exists(root / "empty"));
}

}  // namespace leftover_temporaries
}  // namespace velna::fs
