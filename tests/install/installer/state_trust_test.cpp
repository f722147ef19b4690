// The installer's state files in its per-user folder (run index, registry stand-in, scheduled
// renames, a run's log and list) are obeyed only when each is a regular file of the player's own
// that no one else may write; any other is set aside unread, and never makes the installer wait.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "install/installer/install_log.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::Win;
namespace fs = std::filesystem;

enum class Kind { Own, GroupWritable, OthersWritable, Link, Fifo, Folder, Foreign };

struct KindCase {
  const char* what;
  Kind kind;
};
constexpr KindCase kKinds[] = {
    {"the player's own", Kind::Own},
    {"writable by the group", Kind::GroupWritable},
    {"writable by all", Kind::OthersWritable},
    {"a link to the player's own", Kind::Link},
    {"a FIFO", Kind::Fifo},
    {"a folder", Kind::Folder},
    {"another user's", Kind::Foreign},
};

// Puts `text` at `file` as the kind says. False when the kind cannot be made here.
bool Make(const fs::path& file, const std::string& text, Kind kind) {
  fs::remove_all(file);
  fs::remove_all(file.string() + ".linked");
  switch (kind) {
    case Kind::Fifo:
      return mkfifo(file.c_str(), 0644) == 0;
    case Kind::Folder:
      return fs::create_directory(file);
    case Kind::Link:
      testing::WriteBytes(file.string() + ".linked", Bytes(text));
      fs::permissions(file.string() + ".linked", fs::perms(0644));
      fs::create_symlink(file.string() + ".linked", file);
      return true;
    default:
      break;
  }
  testing::WriteBytes(file, Bytes(text));
  const unsigned mode = kind == Kind::GroupWritable ? 0664 : kind == Kind::OthersWritable ? 0646 : 0644;
  fs::permissions(file, fs::perms(mode));
  // Only the superuser can give a file away.
  return kind != Kind::Foreign || chown(file.c_str(), 65534, 65534) == 0;
}

class StateTrust : public ::testing::Test {
 protected:
  StateTrust() : box(dir / "box") {}
  void SetUp() override {
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nDefInstallFolder=" +
                             Win(game) + "\r\n[DLLFiles]\r\n";
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile, {{"QBII", Bytes(info)}, {"Src\\a.txt", Bytes("a")}}),
              0);
    fs::create_directories(game);
    // The first run puts the stub copy in place.
    ASSERT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
  }
  // A run of the stub with a guard against a wait that never ends.
  testing::CommandResult Start(const std::vector<std::string>& argv, const std::string& answers) {
    std::vector<std::string> guarded = {"/usr/bin/timeout", "60"};
    guarded.insert(guarded.end(), argv.begin(), argv.end());
    return box.Run(guarded, answers);
  }
  // A killed run's folder, named by the index, whose log and list say it made `made`.
  void PlantKilledRun() {
    testing::WriteBytes(made, Bytes("made by the killed run"));
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
    testing::WriteBytes(run / "_qblog", Bytes("[Folder]\r\nInstallDir=" + Win(game) + "\r\n"));
    testing::WriteBytes(run / "_qblist",
                        Bytes(testing::ListHead() + testing::ListRecord(Win(made), IdentityAt(made.c_str()))));
    testing::WriteBytes(box.windows / "installs.ini", Bytes("[Runs]\r\n" + Win(run) + "=1\r\n"));
  }

  testsupport::TempDir dir;
  testing::InstallerSandbox box;
  fs::path game = dir / "box" / "game", setup = dir / "Quest.exe";
  fs::path run = box.windows / "_qb999999", made = game / "made.txt";
};

TEST_F(StateTrust, EachStateFileIsObeyedOnlyWhenItIsThePlayersOwnAndNoOneElseMayWriteIt) {
  const fs::path marker = dir / "ran", moved = dir / "moved", waiting = dir / "waiting";
  const std::string run_once =
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce]\r\nGame=sz:" +
      Win("/usr/bin/touch") + " " + marker.string() + "\r\n";
  const std::string rename = "[Rename]\r\n" + Win(moved) + "=" + Win(waiting) + "\r\n";
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.what);
    const bool obeyed = k.kind == Kind::Own;
    // The registry stand-in's RunOnce record and WININIT.INI's rename, at the next start.
    fs::remove(marker);
    fs::remove(moved);
    testing::WriteBytes(waiting, Bytes("waiting"));
    if (!Make(box.windows / "registry.ini", run_once, k.kind) ||
        !Make(box.windows / "WININIT.INI", rename, k.kind)) {
      std::cout << "[ skipped  ] " << k.what << ": files cannot be given to another user "
                << "unless the tests run as the superuser\n";
      continue;
    }
    const auto next = Start({(box.windows / "VlnInst10.exe").string(), "-B"}, "");
    EXPECT_EQ(next.exit_code, 0) << next.out << next.err;
    EXPECT_EQ(fs::exists(marker), obeyed);
    EXPECT_EQ(fs::exists(moved), obeyed);
    if (!obeyed) {
      EXPECT_NE(next.err.find("[set aside] "), std::string::npos) << next.err;
    }
    fs::remove_all(box.windows / "registry.ini");
    fs::remove_all(box.windows / "WININIT.INI");

    // A killed run named by the index, or described by its log and list: undone only when its
    // log and list are trusted. An index set aside names nothing, and the run folder is then
    // found in the Windows folder as one the index lost.
    for (const char* which : {"installs.ini", "_qblog", "_qblist"}) {
      SCOPED_TRACE(which);
      PlantKilledRun();
      const fs::path file = std::string(which) == "installs.ini" ? box.windows / which : run / which;
      const auto text = testing::ReadBytes(file);
      ASSERT_TRUE(Make(file, std::string(text.begin(), text.end()), k.kind));
      const auto start = Start({setup.string()}, "welcome cancel\n");
      // A folder in the index's place leaves no room for the run's own entry: it cannot start.
      const bool no_index = k.kind == Kind::Folder && std::string(which) == "installs.ini";
      EXPECT_EQ(start.exit_code, no_index ? 255 : 2) << start.out << start.err;
      EXPECT_EQ(fs::exists(made), !obeyed && (std::string(which) != "installs.ini" || no_index));
      fs::remove_all(run);
      fs::remove_all(box.windows / "installs.ini");
      fs::remove_all(box.windows / "installs.ini.linked");
      fs::remove(made);
    }
  }
}

}  // namespace
}  // namespace velna::install
