// The program-file loop with its install log, and the rollback that undoes it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "install/installer/install_log.h"
#include "install/installer/install_worker.h"
#include "install/installer/registry_store.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::Cp;
using testing::EntrySpec;
using testing::kStub;
using testing::Win;
using testsupport::TempDir;
namespace fs = std::filesystem;

// Everything below a folder: files with their bytes, folders and links marked.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> seen;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string rel = fs::relative(it->path(), root).string();
    if (it->is_symlink()) {
      seen[rel] = "<link>";
    } else if (it->is_directory()) {
      seen[rel] = "<folder>";
    } else {
      const auto bytes = testing::ReadBytes(it->path());
      seen[rel] = std::string(bytes.begin(), bytes.end());
    }
  }
  return seen;
}

class SourceInstall : public ::testing::Test {
 protected:
  SourceInstall() { Prepare("sandbox"); }
  // A sandbox of its own: an install folder with files of the player's, a folder outside it.
  void Prepare(const std::string& name) {
    root_ = dir_ / name;
    fs::create_directories(root_ / "game" / "kept");
    fs::create_directories(root_ / "tmp");
    fs::create_directories(root_ / "outside");
    testing::WriteBytes(root_ / "game" / "old.txt", Bytes("old content"));
    testing::WriteBytes(root_ / "game" / "kept" / "note", Bytes("mine"));
    testing::WriteBytes(root_ / "outside" / "victim", Bytes("untouched"));
  }
  std::vector<uint8_t> Read(const fs::path& rel) const { return testing::ReadBytes(root_ / rel); }
  ~SourceInstall() override { Close(); }
  // Ends the run so far and starts from a fresh state.
  void Close() {
    if (state_.reader != nullptr) ArchiveClose(state_.reader);
    if (state_.log_file[0] != '\0') InstallLogClose(&state_);
    state_ = InstallerState{};
  }
  void Open(const std::vector<EntrySpec>& entries) {
    const auto setup = root_ / "Game.exe";
    ASSERT_EQ(testing::WriteSetup(setup, kStub, kSingleFile, entries), 0);
    state_.reader = ArchiveOpen(Win(setup).c_str(), kStub);
    ASSERT_NE(state_.reader, nullptr);
    state_.buffer = buffer_;
    state_.language = 1;
    state_.messages_enabled = true;
    std::strcpy(state_.variables[kInstallDir], Win(root_ / "game").c_str());
    std::strcpy(state_.log_file, Win(root_ / "tmp" / "_qblog").c_str());
    std::strcpy(state_.log_list, Win(root_ / "tmp" / "_qblist").c_str());
    ASSERT_EQ(InstallLogOpen(&state_), 1);
    state_.reports.user = this;
    state_.reports.file_name = [](void* user, const char* name) {
      auto* self = static_cast<SourceInstall*>(user);
      self->names_.push_back(name);
      if (static_cast<int>(self->names_.size()) == self->abort_at_) self->state_.abort_requested = true;
    };
    state_.reports.error = [](void* user, const char* text) {
      static_cast<SourceInstall*>(user)->errors_.push_back(text);
    };
    state_.reports.replace_query = [](void* user, const ReplaceQueryRequest* request) {
      static_cast<SourceInstall*>(user)->asked_.push_back(request->existing.name);
      return static_cast<SourceInstall*>(user)->replace_;
    };
  }
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("_qb", 0) == 0 && e.path().parent_path() != root_ / "tmp") names.push_back(name);
    }
    return names;
  }

  TempDir dir_;
  fs::path root_;
  unsigned char buffer_[kArchiveBufferSize];
  InstallerState state_{};
  std::vector<std::string> names_, errors_, asked_;
  int abort_at_ = -1;
  int replace_ = 1;
};

const std::vector<EntrySpec> kGameEntries = {
    {"QBII", Bytes("[General]\r\n")},
    {"Src\\a\\b\\deep.txt", Bytes("deep")},
    {"Src\\empty\\", {}},
    {"Src\\old.txt", Bytes("new content")},
    {Cp("Src\\한글.txt"), testing::GameLikeData(40000, 5)},
    {"Src\\kept\\added", Bytes("added")},
    {"DLL1", Bytes("library")},
};

TEST_F(SourceInstall, InstallsEveryProgramFileAndStopsAtTheFirstLibrary) {
  Open(kGameEntries);
  EXPECT_EQ(InstallSourceFiles(&state_), 1);
  EXPECT_TRUE(state_.libraries_pending);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(names_, (std::vector<std::string>{"a\\b\\deep.txt", "old.txt", Cp("한글.txt"),
                                              "kept\\added"}));
  EXPECT_EQ(Read("game/a/b/deep.txt"), Bytes("deep"));
  EXPECT_EQ(Read("game/old.txt"), Bytes("new content"));
  EXPECT_EQ(Read("game/한글.txt"), testing::GameLikeData(40000, 5));
  EXPECT_TRUE(fs::is_directory(root_ / "game" / "empty"));
  InstallLogDiscardBackups(&state_);
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SourceInstall, AKeptFileStaysAndCountsAsDone) {
  replace_ = 0;
  Open(kGameEntries);
  uint64_t done = 0;
  static uint64_t* done_at;
  done_at = &done;
  state_.reports.bytes_done = [](void*, uint32_t n) { *done_at += n; };
  EXPECT_EQ(InstallSourceFiles(&state_), 1);
  EXPECT_EQ(Read("game/old.txt"), Bytes("old content"));
  EXPECT_EQ(done, 4u + 11u + 40000u + 5u);
}

TEST_F(SourceInstall, AnAbortAfterAnyEntryPutsEverythingBack) {
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("abort at file " + std::to_string(k));
    Prepare("run" + std::to_string(k));
    const auto before = Snapshot(root_ / "game");
    Close();
    names_.clear();
    abort_at_ = k;
    Open(kGameEntries);
    EXPECT_EQ(InstallWorker(&state_), 1);
    EXPECT_TRUE(state_.abort_requested);
    RollbackWorker(&state_);
    EXPECT_EQ(Snapshot(root_ / "game"), before);
  }
}

TEST_F(SourceInstall, HostileEntriesAreArchiveErrorsAndLeaveNoTrace) {
  fs::create_directory_symlink(root_ / "outside", root_ / "game" / "link");
  fs::create_symlink(root_ / "outside" / "victim", root_ / "game" / "to_file");
  struct Case {
    const char* name;
    std::string error;  // how the box begins
  };
  // A damaged name is the setup's fault; a link or a file on the way is the install folder's,
  // and the box names both the path and what is on its way.
  const auto blocked = [&](const char* refused, const char* blocker) {
    return "Can't install file '" + (root_ / "game" / refused).string() + "': '" +
           (root_ / "game" / blocker).string() + "' on its way is a link or a file, not a folder.";
  };
  const Case cases[] = {
      {"Srcx", "This install file was corrupted"},
      {"Src\\link\\victim", blocked("link/victim", "link")},
      {"Src\\to_file\\x", blocked("to_file/x", "to_file")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    errors_.clear();
    const auto game = Snapshot(root_ / "game");
    const auto outside = Snapshot(root_ / "outside");
    Open({{"QBII", {}}, {"Src\\fine", Bytes("fine")}, {c.name, Bytes("evil")}});
    EXPECT_EQ(InstallWorker(&state_), 0);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].rfind(c.error, 0), 0u) << errors_[0];
    state_.abort_requested = true;
    RollbackWorker(&state_);
    EXPECT_EQ(Snapshot(root_ / "game"), game);
    EXPECT_EQ(Snapshot(root_ / "outside"), outside);
    EXPECT_TRUE(Leftovers().empty());
  }
}

// An installed file that the game takes for a shipped one under another spelling (another
// case, dots or blanks at its end) is the file the shipped one replaces: asked about under its
// own name, kept on a No; on a Yes replaced under the shipped name with no second copy left,
// and put back under its own name by a rollback. A folder so spelled is the folder filled.
// Caught before: v2's Mapchips.bmp went in beside v1's mapchips.bmp unasked, and the game kept
// opening the old sheet; KEPT\note made a second folder beside kept.
TEST_F(SourceInstall, AFileUnderAnotherSpellingIsTheFileReplaced) {
  const std::vector<EntrySpec> entries = {{"QBII", {}},
                                          {"Src\\Mapchips.bmp", Bytes("v2 sheet")},
                                          {"Src\\KEPT\\note", Bytes("v2 note")},
                                          {"Src\\Kept\\new\\", {}}};
  const struct {
    int replace;
    bool finished;
  } cases[] = {{0, true}, {1, true}, {1, false}};
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.replace) + (c.finished ? " finished" : " rolled back"));
    Prepare("spelling" + std::to_string(++run));
    fs::remove(root_ / "game" / "kept" / "note");
    testing::WriteBytes(root_ / "game" / "mapchips.bmp", Bytes("v1 sheet"));
    testing::WriteBytes(root_ / "game" / "kept" / "NOTE.", Bytes("v1 note"));
    const auto before = Snapshot(root_ / "game");
    Close();
    asked_.clear();
    replace_ = c.replace;
    Open(entries);
    EXPECT_EQ(InstallWorker(&state_), 1);
    EXPECT_TRUE(errors_.empty()) << ::testing::PrintToString(errors_);
    EXPECT_EQ(asked_, (std::vector<std::string>{Win(root_ / "game" / "mapchips.bmp"),
                                                Win(root_ / "game" / "kept" / "NOTE.")}));
    if (c.replace == 0) {
      auto kept = before;
      kept["kept/new"] = "<folder>";  // a folder entry is no file to ask about
      EXPECT_EQ(Snapshot(root_ / "game"), kept);
    } else if (c.finished) {
      InstallLogDiscardBackups(&state_);
      EXPECT_EQ(Snapshot(root_ / "game"), (std::map<std::string, std::string>{{"Mapchips.bmp", "v2 sheet"},
                                                                                {"kept", "<folder>"},
                                                                                {"kept/new", "<folder>"},
                                                                                {"kept/note", "v2 note"},
                                                                                {"old.txt", "old content"}}));
    } else {
      state_.abort_requested = true;
      RollbackWorker(&state_);
      EXPECT_EQ(Snapshot(root_ / "game"), before);
    }
    EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
  }
}

// Every name the setup makes or finds goes by the one rule, name by name: a name is made as
// the game keeps it (no blanks or dots at its end), an installed folder is found under any
// spelling (of any length), and every installed file the rule takes for a shipped one is
// replaced with it: asked about once (the very name first, else the first listed), backed
// up, gone after a finished run, back after an undo, so that exactly one stands. Caught
// before: "skins " made beside an empty "skins" (the game found no file), "notes " never
// asked about and replaced unkept, v1's mapchips.bmp left beside MAPCHIPS.BMP replaced, the
// other spelling left whenever the very name stood.
TEST_F(SourceInstall, EveryInstalledSpellingIsTheOneFileReplaced) {
  using Files = std::map<std::string, std::string>;
  struct Case {
    const char* what;
    Files installed;                  // besides old.txt
    std::vector<EntrySpec> entries;   // behind "QBII"
    std::vector<std::string> asked;   // relative to the game folder
    Files finished;                   // besides old.txt
  } cases[] = {
      {"a folder whose name ends in a blank, fresh",
       {},
       {{"Src\\skins \\selction.bmp", Bytes("sel")}, {"Src\\skins \\more\\", {}}},
       {},
       {{"skins", "<folder>"}, {"skins/selction.bmp", "sel"}, {"skins/more", "<folder>"}}},
      {"a file whose name ends in a blank, installed",
       {{"notes ", "v1"}},
       {{"Src\\notes", Bytes("v2")}},
       {"notes "},
       {{"notes", "v2"}}},
      {"two spellings installed, a third shipped",
       {{"mapchips.bmp", "v1"}, {"MAPCHIPS.BMP", "copy"}},
       {{"Src\\Mapchips.bmp", Bytes("v2")}},
       {"?"},
       {{"Mapchips.bmp", "v2"}}},
      {"the very name and another spelling installed",
       {{"Mapchips.bmp", "v1"}, {"mapchips.bmp.", "copy"}},
       {{"Src\\Mapchips.bmp", Bytes("v2")}},
       {"Mapchips.bmp"},
       {{"Mapchips.bmp", "v2"}}},
      // A file against a folder of one name: the one shipped stands, the other is asked about
      // (a file) and undone with the run. Caught before: v1's file "extra" stayed beside v2's
      // folder "Extra", and v2's file "extra" went in beside v1's folder "Extra.".
      {"a file where a folder is shipped",
       {{"extra", "v1"}},
       {{"Src\\Extra\\a.txt", Bytes("v2")}},
       {"extra"},
       {{"Extra", "<folder>"}, {"Extra/a.txt", "v2"}}},
      {"a file of the very name where a folder with a folder in it is shipped",
       {{"more", "v1"}},
       {{"Src\\more\\sub\\a.txt", Bytes("v2")}},
       {"more"},
       {{"more", "<folder>"}, {"more/sub", "<folder>"}, {"more/sub/a.txt", "v2"}}},
      {"a file of the very name where an empty folder is shipped",
       {{"more", "v1"}},
       {{"Src\\more\\", {}}},
       {"more"},
       {{"more", "<folder>"}}},
      {"an empty folder where a file is shipped",
       {{"extra/", ""}},
       {{"Src\\extra", Bytes("v2")}},
       {},
       {{"extra", "v2"}}},
      {"an empty folder under another spelling where a file is shipped",
       {{"Extra./", ""}},
       {{"Src\\extra", Bytes("v2")}},
       {},
       {{"extra", "v2"}}},
      {"a folder installed under a spelling of another length",
       {{"kept./note", "v1"}},
       {{"Src\\KEPT\\note", Bytes("v2")}},
       {"kept./note"},
       {{"kept.", "<folder>"}, {"kept./note", "v2"}}},
  };
  int run = 0;
  for (const Case& c : cases) {
    for (const int mode : {0, 1, 2}) {  // kept, replaced and finished, replaced and undone
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(mode));
      Prepare("names" + std::to_string(++run));
      fs::remove_all(root_ / "game" / "kept");
      for (const auto& [rel, bytes] : c.installed) {
        fs::create_directories((root_ / "game" / rel).parent_path());  // "x/": a folder
        if (!rel.ends_with("/")) testing::WriteBytes(root_ / "game" / rel, Bytes(bytes));
      }
      const auto before = Snapshot(root_ / "game");
      Close();
      asked_.clear();
      errors_.clear();
      replace_ = mode == 0 ? 0 : 1;
      std::vector<EntrySpec> entries = {{"QBII", {}}};
      entries.insert(entries.end(), c.entries.begin(), c.entries.end());
      Open(entries);
      EXPECT_EQ(InstallWorker(&state_), 1);
      EXPECT_TRUE(errors_.empty()) << ::testing::PrintToString(errors_);
      EXPECT_EQ(asked_.size(), c.asked.size()) << ::testing::PrintToString(asked_);
      for (size_t i = 0; i < c.asked.size() && i < asked_.size(); ++i) {
        // Of two spellings neither the very name, the one the folder lists first.
        if (c.asked[i] == "?") {
          EXPECT_TRUE(asked_[i] == Win(root_ / "game" / "mapchips.bmp") ||
                      asked_[i] == Win(root_ / "game" / "MAPCHIPS.BMP"))
              << asked_[i];
        } else {
          EXPECT_EQ(asked_[i], Win(root_ / "game" / c.asked[i]));
        }
      }
      if (mode == 0 && !c.asked.empty()) {
        EXPECT_EQ(Snapshot(root_ / "game"), before);
      } else if (mode == 2) {
        state_.abort_requested = true;
        RollbackWorker(&state_);
        EXPECT_EQ(Snapshot(root_ / "game"), before);
      } else {
        InstallLogDiscardBackups(&state_);
        Files expected = c.finished;
        expected["old.txt"] = "old content";
        EXPECT_EQ(Snapshot(root_ / "game"), expected);
      }
      EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
    }
  }
}

// A file the run put in is, for the rest of the run, one of its folder's files: a second entry
// of the setup that the game takes for it (a setup no builder makes, but one the stub reads)
// replaces it, asked about, so one file stands, and an undo leaves neither. Caught before (a
// slip that passed every test): the folder's listing not told of the file just put in, so both
// stayed.
TEST_F(SourceInstall, AFileTheRunPutInIsReplacedByALaterSpellingOfIt) {
  for (const bool finished : {true, false}) {
    SCOPED_TRACE(finished ? "finished" : "undone");
    Prepare(finished ? "twice_finished" : "twice_undone");
    const auto before = Snapshot(root_ / "game");
    Close();
    asked_.clear();
    Open({{"QBII", {}}, {"Src\\a.txt", Bytes("first")}, {"Src\\b.txt", Bytes("b")}, {"Src\\A.TXT", Bytes("second")}});
    EXPECT_EQ(InstallWorker(&state_), 1);
    EXPECT_TRUE(errors_.empty()) << ::testing::PrintToString(errors_);
    EXPECT_EQ(asked_, std::vector<std::string>{Win(root_ / "game" / "a.txt")});
    if (finished) {
      InstallLogDiscardBackups(&state_);
      auto expected = before;
      expected["A.TXT"] = "second";
      expected["b.txt"] = "b";
      EXPECT_EQ(Snapshot(root_ / "game"), expected);
    } else {
      state_.abort_requested = true;
      RollbackWorker(&state_);
      EXPECT_EQ(Snapshot(root_ / "game"), before);
    }
    EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
  }
}

// A folder the run made, or a file it put in, is for the rest of the run one of its folder's
// names, whatever came between: a later entry under another spelling of that folder fills it,
// and one that ships a folder where the run put a file of its name replaces the file, asked
// about; an undo leaves neither. Caught before (a slip that passed every other test): the folder
// listing, kept for the whole run, not told of a folder the run made, so DATA went in beside Data.
TEST_F(SourceInstall, ANameTheRunMadeIsFoundUnderALaterSpellingOfIt) {
  using Files = std::map<std::string, std::string>;
  const struct {
    const char* what;
    std::vector<EntrySpec> entries;  // behind "QBII"
    std::vector<std::string> asked;
    Files finished;  // besides what the game folder held
  } cases[] = {
      {"a folder",
       {{"Src\\Data\\a.txt", Bytes("a")}, {"Src\\Empty\\", {}}, {"Src\\b.txt", Bytes("b")},
        {"Src\\DATA\\c.txt", Bytes("c")}, {"Src\\data.\\sub\\d.txt", Bytes("d")}, {"Src\\EMPTY\\e.txt", Bytes("e")}},
       {},
       {{"Data", "<folder>"}, {"Data/a.txt", "a"}, {"Data/c.txt", "c"}, {"Data/sub", "<folder>"},
        {"Data/sub/d.txt", "d"}, {"Empty", "<folder>"}, {"Empty/e.txt", "e"}, {"b.txt", "b"}}},
      {"a file, then a folder of its name",
       {{"Src\\extra", Bytes("file")}, {"Src\\b.txt", Bytes("b")}, {"Src\\EXTRA\\a.txt", Bytes("a")}},
       {"extra"},
       {{"EXTRA", "<folder>"}, {"EXTRA/a.txt", "a"}, {"b.txt", "b"}}},
  };
  int run = 0;
  for (const auto& c : cases) {
    for (const bool finished : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (finished ? " finished" : " undone"));
      Prepare("made" + std::to_string(++run));
      const auto before = Snapshot(root_ / "game");
      Close();
      asked_.clear();
      errors_.clear();
      std::vector<EntrySpec> entries = {{"QBII", {}}};
      entries.insert(entries.end(), c.entries.begin(), c.entries.end());
      Open(entries);
      EXPECT_EQ(InstallWorker(&state_), 1);
      EXPECT_TRUE(errors_.empty()) << ::testing::PrintToString(errors_);
      std::vector<std::string> asked;
      for (const std::string& a : c.asked) asked.push_back(Win(root_ / "game" / a));
      EXPECT_EQ(asked_, asked);
      if (finished) {
        InstallLogDiscardBackups(&state_);
        auto expected = before;
        expected.insert(c.finished.begin(), c.finished.end());
        EXPECT_EQ(Snapshot(root_ / "game"), expected);
      } else {
        state_.abort_requested = true;
        RollbackWorker(&state_);
        EXPECT_EQ(Snapshot(root_ / "game"), before);
      }
      EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
    }
  }
}

// The installed file under another spelling leaves its name only once the new file stands:
// a write that fails (a file size limit reached) leaves it where it was, and a move of it that
// fails (it went meanwhile) fails the run, which the rollback undoes. Caught before (slips that
// passed every test): the other spelling moved aside after a failed write; a failed move taken
// as done.
TEST_F(SourceInstall, AnotherSpellingGoesOnlyOnceTheNewFileStands) {
  static fs::path* vanishing;
  for (const bool write_fails : {true, false}) {
    SCOPED_TRACE(write_fails ? "the write fails" : "the move fails");
    Prepare(write_fails ? "write_fails" : "move_fails");
    testing::WriteBytes(root_ / "game" / "MAPCHIPS.BMP", Bytes("v1"));
    const auto before = Snapshot(root_ / "game");
    Close();
    errors_.clear();
    Open({{"QBII", {}}, {"Src\\mapchips.bmp", testing::GameLikeData(300000, 3)}});
    fs::path other = root_ / "game" / "MAPCHIPS.BMP";
    vanishing = write_fails ? nullptr : &other;
    // Another program takes the old file away while the new one is written.
    state_.reports.bytes_done = [](void*, uint32_t) {
      if (vanishing != nullptr) fs::remove(*vanishing);
    };
    struct rlimit was {};
    ::getrlimit(RLIMIT_FSIZE, &was);
    if (write_fails) {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit small = was;
      small.rlim_cur = 100000;
      ::setrlimit(RLIMIT_FSIZE, &small);
    }
    const int installed = InstallWorker(&state_);
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(installed, 0);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(write_fails ? (root_ / "game" / "mapchips.bmp").string() : other.string()),
              std::string::npos)
        << errors_[0];
    if (write_fails) {
      EXPECT_EQ(Read("game/MAPCHIPS.BMP"), Bytes("v1")) << "still in its place before any undo";
    }
    state_.abort_requested = true;
    RollbackWorker(&state_);
    auto expected = before;
    if (!write_fails) expected.erase("MAPCHIPS.BMP");  // taken by the other program
    EXPECT_EQ(Snapshot(root_ / "game"), expected);
    EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
  }
}

// The other spelling is moved only once the log knows its backup: a name the log cannot hold
// (too long for its list, where the shipped one fits) fails the run before anything is moved.
// Caught before (a slip that passed every test): a failed backup record ignored, the old file
// then kept aside where neither an undo nor the end of the run knew of it.
TEST_F(SourceInstall, AnotherSpellingWhoseBackupTheLogCannotHoldStays) {
  const std::string folder = Win(root_ / "game");
  // The shipped name's path fits the list (250 bytes and its mark); the other's does not.
  const std::string name = std::string(250 - folder.size() - 1 - 4, 'm') + ".bmp";
  testing::WriteBytes(root_ / "game" / (name + "......"), Bytes("v1"));
  const auto before = Snapshot(root_ / "game");
  Close();
  errors_.clear();
  Open({{"QBII", {}}, {"Src\\" + name, Bytes("v2")}});
  EXPECT_EQ(InstallWorker(&state_), 0);
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(Snapshot(root_ / "game"), before) << "nothing moved before any undo";
  state_.abort_requested = true;
  RollbackWorker(&state_);
  EXPECT_EQ(Snapshot(root_ / "game"), before);
  EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
}

// A folder that holds anything (the player's saves, say) where the game now has a file of its
// name is never thrown away for it, under any spelling: the run fails, naming it, and is undone.
TEST_F(SourceInstall, AFolderThatHoldsAnythingIsNeverReplacedByAFile) {
  for (const char* spelling : {"extra", "Extra."}) {
    SCOPED_TRACE(spelling);
    Prepare(std::string("held") + (spelling[0] == 'e' ? "1" : "2"));
    fs::create_directories(root_ / "game" / spelling / "saves");
    testing::WriteBytes(root_ / "game" / spelling / "saves" / "slot1.sav", Bytes("the player's save"));
    const auto before = Snapshot(root_ / "game");
    Close();
    errors_.clear();
    Open({{"QBII", {}}, {"Src\\first.txt", Bytes("first")}, {"Src\\extra", Bytes("v2")}});
    EXPECT_EQ(InstallWorker(&state_), 0);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("'" + (root_ / "game" / spelling).string() + "'"), std::string::npos) << errors_[0];
    state_.abort_requested = true;
    RollbackWorker(&state_);
    EXPECT_EQ(Snapshot(root_ / "game"), before);
    EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
  }
}

// A name the game could not keep (only blanks, or blanks and dots) is a damaged setup's: the
// run stops before it writes anything there, and is undone. Caught before: " " was installed
// as the install folder itself and failed naming it.
TEST_F(SourceInstall, ANameOnlyOfBlanksIsADamagedSetup) {
  for (const char* name : {"Src\\ ", "Src\\maps\\ . \\a.map", "Src\\ .."}) {
    SCOPED_TRACE(name);
    Close();
    errors_.clear();
    const auto before = Snapshot(root_ / "game");
    Open({{"QBII", {}}, {"Src\\fine", Bytes("fine")}, {name, Bytes("x")}});
    EXPECT_EQ(InstallWorker(&state_), 0);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].rfind("This install file was corrupted", 0), 0u) << errors_[0];
    state_.abort_requested = true;
    RollbackWorker(&state_);
    EXPECT_EQ(Snapshot(root_ / "game"), before);
  }
}

// The setup makes files and folders as the umask allows, as tar does: a game installed in a
// group's shared folder (umask 002) stays the group's to save in and upgrade. Caught before:
// 0644 and 0755 whatever the umask.
TEST_F(SourceInstall, FilesAndFoldersAreMadeAsTheUmaskAllows) {
  const mode_t was = ::umask(0);
  const auto mode = [&](const char* rel) {
    struct stat st {};
    return ::stat((root_ / rel).c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t{01000000};
  };
  for (const mode_t mask : {mode_t{002}, mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    Prepare("umask" + std::to_string(mask));
    Close();
    ::umask(mask);
    Open({{"QBII", {}},
          {"Src\\sub\\data.txt", Bytes("data")},
          {"Src\\run.sh", Bytes("#!/bin/sh\n")},
          {"Src\\old.txt", Bytes("new")}});
    const int installed = InstallWorker(&state_);
    ::umask(0);
    EXPECT_EQ(installed, 1);
    EXPECT_EQ(mode("game/sub"), 0777 & ~mask);
    EXPECT_EQ(mode("game/sub/data.txt"), 0666 & ~mask);
    EXPECT_EQ(mode("game/old.txt"), 0666 & ~mask) << "a replaced file too";
    EXPECT_EQ(mode("game/run.sh"), 0777 & ~mask) << "a program";
  }
  ::umask(was);
}

// Whatever the install renamed over, a link among them, is what the folder holds again after a
// rollback; after a finished install only the new files stay.
TEST_F(SourceInstall, ARollbackPutsBackTheLinksTheInstallReplaced) {
  testing::WriteBytes(root_ / "outside" / "target", Bytes("linked"));
  fs::create_symlink(root_ / "outside" / "target", root_ / "game" / "to_outside");
  fs::create_symlink(root_ / "nowhere", root_ / "game" / "dangling");
  const std::vector<EntrySpec> entries = {
      {"QBII", {}}, {"Src\\to_outside", Bytes("new")}, {"Src\\dangling", Bytes("new too")}};
  for (const bool finished : {false, true}) {
    SCOPED_TRACE(finished ? "finished" : "rolled back");
    Close();
    Open(entries);
    EXPECT_EQ(InstallWorker(&state_), 1);
    EXPECT_FALSE(fs::is_symlink(root_ / "game" / "to_outside"));
    EXPECT_EQ(Read("game/to_outside"), Bytes("new"));
    EXPECT_EQ(Read("outside/target"), Bytes("linked"));
    if (finished) {
      InstallLogDiscardBackups(&state_);
      EXPECT_EQ(Read("game/dangling"), Bytes("new too"));
    } else {
      state_.abort_requested = true;
      RollbackWorker(&state_);
      EXPECT_EQ(fs::read_symlink(root_ / "game" / "to_outside"), root_ / "outside" / "target");
      EXPECT_EQ(fs::read_symlink(root_ / "game" / "dangling"), root_ / "nowhere");
    }
    EXPECT_TRUE(Leftovers().empty()) << ::testing::PrintToString(Leftovers());
  }
}

// A player who stops the install gets the store back as it was even where a replaced file can
// no longer be put back (another program wrote it meanwhile), and is told the game stays half
// updated: only a killed run, which the next start finishes undoing, keeps what it set.
TEST_F(SourceInstall, AStoppedRunUndoesTheStoreEvenWhereAFileStaysNew) {
  fs::create_directories(root_ / "windows");
  // A whole run: the program files alone, no library entry that no line names.
  Open({kGameEntries.begin(), kGameEntries.end() - 1});
  std::strcpy(state_.variables[kWinDir], Win(root_ / "windows").c_str());
  ASSERT_EQ(StoreSet(&state_, kCurrentVersionKey, "Game", "sz:set by the run", true), 1);
  EXPECT_EQ(InstallWorker(&state_), 1);
  // Written over by someone else after the install replaced it: neither the run's nor the old.
  testing::WriteBytes(root_ / "game" / "old.swap", Bytes("someone else's"));
  fs::rename(root_ / "game" / "old.swap", root_ / "game" / "old.txt");
  state_.abort_requested = true;
  // The game stays half updated: never reported undone.
  EXPECT_EQ(RollbackWorker(&state_), 1);
  char raw[kLineSize];
  EXPECT_EQ(StoreGet(&state_, kCurrentVersionKey, "Game", raw), 0) << raw;
  EXPECT_EQ(Read("game/old.txt"), Bytes("someone else's"));
  EXPECT_FALSE(fs::exists(root_ / "game" / "a"));
}

TEST_F(SourceInstall, ALibraryEntryWithoutItsLineIsADamagedSetupAndTheRunUndone) {
  Open(kGameEntries);
  // The install information names no library, yet the archive holds one after the files: an
  // entry nothing installs (a program file's name damaged out of "Src\" is taken for one).
  std::strcpy(state_.info_file, Win(root_ / "tmp" / "_qbinfo").c_str());
  testing::WriteBytes(root_ / "tmp" / "_qbinfo", Bytes("[General]\r\n"));
  EXPECT_EQ(InstallWorker(&state_), 0);
  EXPECT_TRUE(state_.setup_damaged);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].rfind("This install file was corrupted", 0), 0u) << errors_[0];
  state_.abort_requested = true;
  RollbackWorker(&state_);
  EXPECT_EQ(Read("game/old.txt"), Bytes("old content"));
  EXPECT_FALSE(fs::exists(root_ / "game" / "a"));
}

}  // namespace
}  // namespace velna::install
