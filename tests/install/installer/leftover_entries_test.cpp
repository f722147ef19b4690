// Every entry the setup's header counts is installed, or the run ends as a damaged setup with
// the game folder as it was: a program file whose "Src\" a damaged byte unmade, an entry past the
// last library's. Setups written behind the real stub, run headless from an answers file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/run_command.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

using testing::Bytes;
using testing::Contains;
using testing::EntrySpec;
using testing::InstallerSandbox;
using testing::Win;
namespace fs = std::filesystem;

constexpr char kDamagedBox[] =
    "[error] Installation of Game\nThis install file was corrupted or truncated, There were some "
    "errors while extracting files from archive.\n\nAborting Installation.\n";
// Answers that install whatever is asked, replacing every file found, without the completion
// page (a damaged setup never shows it).
constexpr char kInstall[] = "welcome next\nfolder install\nreplace nomore\nreplace yes\n";

class LeftoverEntries : public ::testing::Test {
 protected:
  std::vector<uint8_t> Info(const std::string& libraries = "") const {
    const std::string text =
        "[General]\r\nTitle=Game\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" +
        Win(game) + "\r\n[DLLFiles]\r\n" + libraries;
    return {text.begin(), text.end()};
  }
  // Version 1 of the game, and version 2: three files changed, two new ones.
  std::vector<EntrySpec> Old() const {
    return {{"QBII", Info()},
            {"Src\\a.txt", Bytes("a1")},
            {"Src\\maps\\b.map", Bytes("b1")},
            {"Src\\c.txt", Bytes("c1")},
            {"Src\\d.txt", Bytes("d1")}};
  }
  std::vector<EntrySpec> New() const {
    return {{"QBII", Info()},
            {"Src\\a.txt", Bytes("a2")},
            {"Src\\maps\\b.map", Bytes("b2")},
            {"Src\\maps\\new.map", Bytes("new map")},
            {"Src\\c.txt", Bytes("c2")},
            {"Src\\d.txt", Bytes("d1")},
            {"Src\\e.txt", Bytes("e2")}};
  }
  // The setup behind the real stub; `damage` changes its bytes before it is made runnable.
  void Write(const std::vector<EntrySpec>& entries,
             const std::function<void(std::vector<uint8_t>&)>& damage = {}) {
    ASSERT_EQ(testing::WriteSetup(setup, StubSize, kSingleFile, entries), 0);
    if (damage) {
      std::vector<uint8_t> bytes = testing::ReadBytes(setup);
      damage(bytes);
      testing::WriteBytes(setup, bytes);
    }
    testing::MakeRunnable(setup);
  }

  testsupport::TempDir dir;
  fs::path setup = dir / "Game.exe";
  fs::path game;  // in the sandbox of the run's case
};

// Flips bits of byte `index` of the stored name `name` (found behind its length byte).
std::function<void(std::vector<uint8_t>&)> FlipInName(const std::string& name, size_t index,
                                                      uint8_t bits = 0x20) {
  return [=](std::vector<uint8_t>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    const std::string stored = static_cast<char>(name.size()) + name;
    const size_t at = text.find(stored, StubSize);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(text.find(stored, at + 1), std::string::npos);
    bytes[at + 1 + index] ^= bits;
  };
}

// The header's entry count, one more than the entries it holds.
void CountOneMore(std::vector<uint8_t>& bytes) {
  const size_t at = StubSize + 13;
  uint32_t count = 0;
  for (int i = 0; i < 4; ++i) count |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  ++count;
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(count >> (8 * i));
}

// Fresh and over the installed version 1: the run says the setup is damaged, ends with 255 and
// leaves everything (the game folder: none, or every old file as it was) as before it.
TEST_F(LeftoverEntries, AnEntryNoStepTakesEndsTheRunAsADamagedSetup) {
  struct Case {
    const char* what;
    bool upgrade;
    std::function<std::vector<EntrySpec>()> entries;
    std::function<void(std::vector<uint8_t>&)> damage;
    bool at_start = false;  // refused before anything is asked or made
  };
  const auto plain = [this] { return New(); };
  const auto with_library = [this] {
    auto entries = New();
    entries[0].data = Info("DLL1={InstallDir}\\lib\\one.so,2,1,0,0,0\r\n");
    entries.push_back({"DLL1", Bytes("library")});
    return entries;
  };
  const auto and_then = [=](const char* name) {
    return [=] {
      auto entries = with_library();
      entries.push_back({name, Bytes("one more")});
      return entries;
    };
  };
  const std::vector<Case> cases = {
      // A program file's "Src" damaged: it and every one behind it were left, the run "whole".
      {"fresh, S damaged", false, plain, FlipInName("Src\\c.txt", 0)},
      {"fresh, r damaged", false, plain, FlipInName("Src\\c.txt", 1)},
      {"fresh, c damaged", false, plain, FlipInName("Src\\c.txt", 2)},
      // Entries the library lines do not name, past the last library's.
      {"a program file past the last library", false, and_then("Src\\late.txt"), {}},
      {"a library entry no line names", false, and_then("DLL2"), {}},
      // Found by the check of the whole archive at the start.
      {"a header counting one entry more", false, with_library, CountOneMore, true},
      {"upgrade, S damaged", true, plain, FlipInName("Src\\c.txt", 0, 0x01)},
      {"upgrade, r damaged", true, plain, FlipInName("Src\\c.txt", 1, 0x01)},
      {"upgrade, c damaged", true, plain, FlipInName("Src\\c.txt", 2, 0x01)},
      // A library's name is matched ignoring case: "dLL1" would still be its entry.
      {"upgrade, a library's name damaged", true, with_library, FlipInName("DLL1", 0, 0x01)},
      {"upgrade, a program file past the last library", true, and_then("Src\\late.txt"), {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // A machine of its own; the installer's copy is in place (a cancelled run), version 1
    // installed for an upgrade.
    const InstallerSandbox box(dir / ("box" + std::to_string(i)));
    game = box.root / "game";
    Write(Old());
    ASSERT_EQ(box.Run({setup.string()}, "welcome cancel\n").exit_code, 2);
    if (c.upgrade) {
      ASSERT_EQ(box.Run({setup.string()}, kInstall + std::string("completion ok\n")).exit_code, 0);
      ASSERT_EQ(testing::ReadBytes(game / "c.txt"), Bytes("c1"));
    }
    const auto before = box.Snapshot();
    Write(c.entries(), c.damage);
    const auto run = box.Run({setup.string()}, c.at_start ? "" : kInstall);
    EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
    EXPECT_TRUE(Contains(run.out, c.at_start ? testing::kCorruptBox : kDamagedBox)) << run.out;
    EXPECT_FALSE(Contains(run.out, "[completion]")) << run.out;
    EXPECT_FALSE(Contains(run.out, "[unexpected]")) << run.out;
    EXPECT_EQ(testing::SnapshotDiff(before, box.Snapshot()), "") << run.out;
    EXPECT_TRUE(box.Leftovers().empty()) << ::testing::PrintToString(box.Leftovers());
    if (c.upgrade) {
      EXPECT_EQ(testing::ReadBytes(game / "c.txt"), Bytes("c1"));
      EXPECT_FALSE(fs::exists(game / "maps" / "new.map"));
    } else {
      EXPECT_FALSE(fs::exists(game));
    }
  }
}

// A byte damaged behind "Src\" still names a program file: it is installed under that name, as
// the setup holds it, and the run ends whole.
TEST_F(LeftoverEntries, ANameDamagedBehindItsSourceMarkInstallsUnderThatName) {
  const InstallerSandbox box(dir / "box");
  game = box.root / "game";
  Write(New(), FlipInName("Src\\c.txt", 4));
  const auto run = box.Run({setup.string()}, kInstall + std::string("completion ok\n"));
  EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "[completion]")) << run.out;
  EXPECT_EQ(testing::ReadBytes(game / "C.txt"), Bytes("c2"));
  EXPECT_FALSE(fs::exists(game / "c.txt"));
  EXPECT_EQ(testing::ReadBytes(game / "a.txt"), Bytes("a2"));
  EXPECT_EQ(testing::ReadBytes(game / "maps" / "new.map"), Bytes("new map"));
  EXPECT_EQ(testing::ReadBytes(game / "e.txt"), Bytes("e2"));
}

}  // namespace
}  // namespace velna::install
