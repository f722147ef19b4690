// The game folder's one road for changes: a name that a link takes out of the folder (the file
// itself, a folder on its way, a link to nothing, links that go round) is refused with the link
// named and nothing outside touched, as the reads refuse it; a link that stays inside leads
// the write to its target and stays a link; what is no regular file is never written over.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/game_folder_writes.h"
#include "tests/support/limited_child.h"
#include "tests/support/odd_files.h"
#include "tests/support/temp_dir.h"

namespace velna::fs {
namespace {

namespace sfs = std::filesystem;

// Every entry below `root` with what it holds (a link's target, a file's bytes), to tell that
// nothing there changed.
std::map<std::string, std::string> Snapshot(const sfs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (sfs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const sfs::path rel = it->path().lexically_relative(root);
    if (it->is_symlink(ec)) {
      out[rel.string()] = "-> " + sfs::read_symlink(it->path(), ec).string();
    } else if (it->is_regular_file(ec)) {
      const auto bytes = ReadWholeFile(it->path());
      out[rel.string()] = bytes ? std::string(bytes->begin(), bytes->end()) : "?";
    } else {
      out[rel.string()] = "folder";
    }
  }
  return out;
}

struct Folders {
  Folders() {
    sfs::create_directories(game / "datas");
    sfs::create_directories(outside / "datas");
    outside.Write("delegate.dat", std::string(47175, 'o'));
    outside.Write("datas/a.ara", "theirs");
  }
  testsupport::TempDir game, outside;
};

TEST(GameFolderWrites, ALinkLeadingOutIsRefusedAndNamedForEveryChange) {
  const struct {
    const char* what;
    const char* link;    // in the game folder
    const char* target;  // relative to the outside folder; empty: a loop
    const char* name;    // what is changed
  } rows[] = {
      {"the file a link out", "delegate.dat", "delegate.dat", "delegate.dat"},
      {"the file a link to nothing outside", "delegate.dat", "none/delegate.dat", "delegate.dat"},
      {"a folder on the way a link out", "datas", "datas", "datas\\a.ara"},
      {"a folder on the way a link out, another letter case", "DATAS", "datas", "datas/A.ARA"},
      {"links that go round", "delegate.dat", "", "delegate.dat"},
  };
  const struct {
    const char* what;
    std::function<GameChange(const GameFolder&, std::string_view)> change;
  } changes[] = {
      {"a write", [](const GameFolder& g, std::string_view n) { return WriteGameFile(g, n, std::string_view("mine")); }},
      {"a folder made", [](const GameFolder& g, std::string_view n) { return MakeGameFolder(g, n); }},
      {"a removal", [](const GameFolder& g, std::string_view n) { return RemoveGameFile(g, n); }},
      {"the place of a write", [](const GameFolder& g, std::string_view n) { return WhereToWrite(g, n); }},
  };
  for (const auto& row : rows) {
    for (const auto& c : changes) {
      SCOPED_TRACE(std::string(row.what) + ", " + c.what);
      Folders f;
      if (EqualsNoCase(row.link, "datas")) sfs::remove(f.game / "datas");
      const sfs::path link = f.game / row.link;
      if (*row.target) {
        sfs::create_symlink(f.outside / row.target, link);
      } else {
        sfs::create_symlink(link.filename().string() + ".b", link);
        sfs::create_symlink(link.filename(), link.string() + ".b");
      }
      const auto game_before = Snapshot(f.game.Path());
      const auto outside_before = Snapshot(f.outside.Path());
      const GameChange done = c.change(GameFolder(f.game.Path()), row.name);
      EXPECT_FALSE(done);
      EXPECT_EQ(done.Why, std::string(row.name) + ": " + LinkOutText(link));
      EXPECT_NE(done.Why.find(*row.target ? "leads out of the game folder" : "goes round in a loop"), std::string::npos);
      EXPECT_EQ(Snapshot(f.outside.Path()), outside_before) << "changed outside";
      EXPECT_EQ(Snapshot(f.game.Path()), game_before);
    }
  }
}

TEST(GameFolderWrites, ALinkStayingInsideLeadsTheWriteToItsTargetAndStays) {
  Folders f;
  f.game.Write("shared/delegate.dat", "old");
  sfs::create_symlink("shared/delegate.dat", f.game / "delegate.dat");
  const GameChange done = WriteGameFile(GameFolder(f.game.Path()), "DELEGATE.DAT", std::string_view("new"));
  ASSERT_TRUE(done) << done.Why;
  EXPECT_TRUE(sfs::is_symlink(f.game / "delegate.dat"));
  EXPECT_EQ(f.game.Read("shared/delegate.dat"), std::vector<uint8_t>({'n', 'e', 'w'}));

  // A link to nothing inside: its target is made.
  sfs::create_symlink("shared/made.dat", f.game / "made.dat");
  ASSERT_TRUE(WriteGameFile(GameFolder(f.game.Path()), "made.dat", std::string_view("x")));
  EXPECT_EQ(f.game.Read("shared/made.dat").size(), 1u);
  EXPECT_TRUE(sfs::is_symlink(f.game / "made.dat"));

  // A removal takes the link, never its target.
  ASSERT_TRUE(RemoveGameFile(GameFolder(f.game.Path()), "delegate.dat"));
  EXPECT_FALSE(sfs::exists(sfs::symlink_status(f.game / "delegate.dat")));
  EXPECT_TRUE(sfs::exists(f.game / "shared/delegate.dat"));
}

TEST(GameFolderWrites, WhatIsNoRegularFileIsNeverWrittenOver) {
  for (const testsupport::OddFile& odd : testsupport::OddFiles()) {
    SCOPED_TRACE(odd.what);
    Folders f;
    ASSERT_TRUE(testsupport::MakeOddFile(f.game / "delegate.dat", odd.kind));
    const auto type = sfs::symlink_status(f.game / "delegate.dat").type();
    // Also reached through a link that stays inside.
    sfs::create_symlink("delegate.dat", f.game / "linked.dat");
    for (const char* name : {"delegate.dat", "linked.dat"}) {
      const GameChange done = WriteGameFile(GameFolder(f.game.Path()), name, std::string_view("mine"));
      EXPECT_FALSE(done) << name;
      EXPECT_EQ(done.Why.rfind(std::string(name) + ": ", 0), 0u) << done.Why;
      EXPECT_EQ(sfs::symlink_status(f.game / "delegate.dat").type(), type) << name;
      EXPECT_TRUE(sfs::is_symlink(f.game / "linked.dat"));
    }
    EXPECT_EQ(f.game.List(), (std::vector<std::string>{"datas", "delegate.dat", "linked.dat"})) << "no temporary left";
  }
}

// A read-only file is refused and named, never replaced: a rename would replace it whatever
// its own permissions say. Caught before: a 0444 game file was replaced on save, unsaid.
TEST(GameFolderWrites, AReadOnlyFileIsRefusedAndNamedNeverReplaced) {
  const auto refused = [](const GameFolder& game, const char* name) {
    const GameChange done = WriteGameFile(game, name, std::string_view("mine"));
    EXPECT_FALSE(done) << name;
    EXPECT_EQ(done.Why, std::string(name) + ": the file is read-only");
    return done.Why;
  };
  Folders f;
  f.game.Write("datas/demo.cap", "theirs");
  ASSERT_EQ(::chmod((f.game / "datas/demo.cap").c_str(), 0444), 0);
  sfs::create_symlink("datas/demo.cap", f.game / "linked.cap");
  const GameFolder game(f.game.Path());
  for (const char* name : {"DATAS\\demo.cap", "linked.cap"}) refused(game, name);
  // A removal keeps it as a write does; a link to it is removed itself. Caught before: removed.
  const GameChange removal = RemoveGameFile(game, "datas\\Demo.cap.");
  EXPECT_FALSE(removal);
  EXPECT_EQ(removal.Why, "datas\\Demo.cap.: the file is read-only");
  EXPECT_TRUE(RemoveGameFile(game, "linked.cap"));
  EXPECT_EQ(f.game.Read("datas/demo.cap"), std::vector<uint8_t>({'t', 'h', 'e', 'i', 'r', 's'}));
  EXPECT_EQ(f.game.List("datas"), std::vector<std::string>{"demo.cap"}) << "no temporary left";
  ASSERT_EQ(::chmod((f.game / "datas/demo.cap").c_str(), 0644), 0);
  EXPECT_TRUE(WriteGameFile(game, "datas\\demo.cap", std::string_view("mine"))) << "writable again";

  // A file another may write but the writer may not.
  if (::geteuid() != 0) return;
  ASSERT_EQ(::chmod(f.game.Path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod((f.game / "datas").c_str(), 0777), 0);
  const auto child = testsupport::RunInLimitedChild(uint64_t{1} << 30, [&]() -> std::string {
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return "not dropped";
    return WriteGameFile(game, "datas/demo.cap", std::string_view("other")).Why;
  });
  EXPECT_TRUE(child.exited_ok);
  EXPECT_EQ(child.said, "datas/demo.cap: the file is read-only");
  EXPECT_EQ(f.game.Read("datas/demo.cap"), std::vector<uint8_t>({'m', 'i', 'n', 'e'}));
}

// A removal takes the file of the name, or the link there, and never a folder, an empty one
// included: a data file's name over a folder ("Items.dat/") is the author's folder.
TEST(GameFolderWrites, ARemovalTakesAFileOrALinkNeverAFolder) {
  Folders f;
  const GameFolder game(f.game.Path());
  sfs::create_directories(f.game / "Items.dat");
  const GameChange done = RemoveGameFile(game, "items.dat");
  EXPECT_FALSE(done);
  EXPECT_EQ(done.Why, "items.dat: a folder stands there, not a file");
  EXPECT_TRUE(sfs::is_directory(f.game / "Items.dat"));
  sfs::create_directory_symlink("Items.dat", f.game / "Skills.dat");
  ASSERT_TRUE(RemoveGameFile(game, "Skills.dat"));
  EXPECT_FALSE(sfs::exists(sfs::symlink_status(f.game / "Skills.dat")));
  EXPECT_TRUE(sfs::is_directory(f.game / "Items.dat")) << "what the link led to stays";
}

TEST(GameFolderWrites, FoldersAreMadeOnTheWayAndNamesOutsideAreRefused) {
  Folders f;
  const GameFolder game(f.game.Path());
  ASSERT_TRUE(MakeGameFolder(game, "templete\\마을"));
  EXPECT_TRUE(sfs::is_directory(f.game / "templete" / "마을"));
  f.game.Write("saves", "a file");
  EXPECT_FALSE(MakeGameFolder(game, "saves"));
  EXPECT_EQ(f.game.Read("saves").size(), 6u);
  for (const char* bad : {"..\\x.dat", "c:\\x.dat", "\\\\server\\x.dat"}) {
    const GameChange done = WriteGameFile(game, bad, std::string_view("x"));
    EXPECT_EQ(done.Why, std::string(bad) + ": not a file of the game folder");
  }
  EXPECT_EQ(NameInGameFolder(game, f.game / "datas" / "a.ara"), "datas/a.ara");
  EXPECT_EQ(NameInGameFolder(game, f.outside / "datas" / "a.ara"), std::nullopt);
  EXPECT_EQ(NameInGameFolder(game, f.game / ".." / "x"), std::nullopt);
}

}  // namespace
}  // namespace velna::fs
