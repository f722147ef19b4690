// A write killed midway leaves its hidden temporary beside its target; a start sweeps those of
// the game folder that are surely the writes' own, and never a file of the user's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/fs/files.h"
#include "tests/support/temp_dir.h"

namespace velna::fs {
namespace leftover_temporaries {

using testsupport::TempDir;

TEST(LeftoverTemporaries, OnlyTheWritesOwnAreSweptFromTheWholeFolder) {
  TempDir dir;
  TempDir elsewhere;
  const auto now = std::filesystem::file_time_type::clock::now();
  enum Make { File, Shared, HardLinked, Link, Folder };
  const struct {
    const char* name;
    Make make;
    int age_minutes;
    bool removed;
  } rows[] = {
      {".game01.sav.Ab12Cd", File, 11, true},
      {"saves/.game01.sav.zZ09xY", File, 60, true},  // in a folder of the game
      {"maps/deep/.town.map.Q1w2E3", File, 11, true},
      {".items.dat.Ab12Cd", File, 9, false},          // a write that may still be running
      {".items.dat.Ab12Cd.txt", File, 11, false},     // not a temporary's name
      {".items.dat.Ab-2Cd", File, 11, false},
      {"..Ab12Cd", File, 11, false},                   // a temporary of no name
      {"items.dat.Ab12Cd", File, 11, false},
      {".notes.txt.Ab12Cd", Shared, 11, false},        // readable by others: a user's
      {".shop.dat.Ab12Cd", HardLinked, 11, false},     // known by another name too
      {".link.dat.Ab12Cd", Link, 11, false},
      {".dir.dat.Ab12Cd", Folder, 11, false},
  };
  elsewhere.Write(".out.dat.Ab12Cd", "theirs");
  ::chmod((elsewhere / ".out.dat.Ab12Cd").c_str(), 0600);
  std::filesystem::last_write_time(elsewhere / ".out.dat.Ab12Cd", now - std::chrono::minutes(60));
  std::filesystem::create_directory_symlink(elsewhere.Path(), dir / "linked");
  for (const auto& r : rows) {
    const std::filesystem::path p = dir / r.name;
    std::filesystem::create_directories(p.parent_path());
    switch (r.make) {
      case Folder: std::filesystem::create_directory(p); break;
      case Link: std::filesystem::create_symlink(elsewhere / ".out.dat.Ab12Cd", p); break;
      default: dir.Write(r.name, "");
    }
    if (r.make == File || r.make == HardLinked) ::chmod(p.c_str(), 0600);
    if (r.make == Shared) ::chmod(p.c_str(), 0644);
    if (r.make == HardLinked) std::filesystem::create_hard_link(p, dir / "shop.dat");
    if (r.make != Link) std::filesystem::last_write_time(p, now - std::chrono::minutes(r.age_minutes));
  }
  RemoveStaleTemporariesUnder(dir.Path(), now);
  for (const auto& r : rows)
    EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(dir / r.name)), !r.removed) << r.name;
  EXPECT_TRUE(std::filesystem::exists(elsewhere / ".out.dat.Ab12Cd")) << "a link's folder is not the game's";
}

}  // namespace leftover_temporaries
}  // namespace velna::fs
