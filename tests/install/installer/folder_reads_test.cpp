// Each folder a run looks into is read once, whatever the game's shape and the order its files
// come in: a folder of many folders, one of many files, folders the files go back and forth
// between, folders installed under other spellings. The reads are seen through the preloaded
// stand-in (tests/support_preload/file_system_faults.cpp), which records each read of a folder's
// names from their start, as a tracer shows them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "install/archive/archive_format.h"
#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace folder_reads {

namespace fs = std::filesystem;

constexpr int kCount = 40;

struct Shape {
  const char* what;
  std::vector<std::string> installed;  // in the game folder before the run; "x/" a folder
  std::vector<std::string> shipped;    // the setup's files, "/" between names
  std::map<std::string, std::string> spelled;  // a shipped folder's name, the one it lands in
};

std::vector<Shape> Shapes() {
  Shape folders{"folders of a file each", {"old.txt"}, {}, {}};
  Shape one{"files in one folder", {}, {}, {}};
  Shape back_and_forth{"files and folders going back and forth between two folders", {}, {}, {}};
  Shape spellings{"folders installed under other spellings", {"Maps/", "Sounds/", "Sounds/old.wav"}, {},
                  {{"maps", "Maps"}, {"SOUNDS", "Sounds"}}};
  for (int i = 0; i < kCount; ++i) {
    const std::string n = std::to_string(i);
    folders.shipped.push_back("m" + n + "/f.dat");
    one.shipped.push_back("many/f" + n + ".dat");
    for (const std::string& f : {"a/f" + n, "b/f" + n, "a/x" + n + "/f", "b/y" + n + "/f"})
      back_and_forth.shipped.push_back(f);
    for (const std::string& f : {"maps/m" + n + ".map", "SOUNDS/s" + n + ".wav", "maps/d" + n + "/f"})
      spellings.shipped.push_back(f);
  }
  return {folders, one, back_and_forth, spellings};
}

class FolderReads : public ::testing::Test {
 protected:
  FolderReads() : box(dir / "box") {}
  // The game folder holding `installed`, and the setup of `shipped` ready to run.
  void Prepare(const Shape& shape) {
    fs::remove_all(game);
    fs::create_directories(game);
    for (const std::string& rel : shape.installed) {
      if (rel.ends_with("/")) {
        fs::create_directories(game / rel);
      } else {
        testing::WriteBytes(game / rel, testing::Bytes("installed"));
      }
    }
    const std::string info = "[General]\r\nTitle=Quest\r\nLanguage=1\r\nSpaceNeeded=10\r\nDefInstallFolder=" +
                             testing::Win(game) + "\r\n[DLLFiles]\r\n";
    std::vector<testing::EntrySpec> entries = {{"QBII", testing::Bytes(info)}};
    for (std::string rel : shape.shipped) {
      const std::string bytes = rel;
      for (char& c : rel) c = c == '/' ? '\\' : c;
      entries.push_back({"Src\\" + rel, testing::Bytes(bytes)});
    }
    ASSERT_EQ(testing::WriteRunnableSetup(setup, kSingleFile, entries), 0);
  }
  // How often the run read each folder at or below the game folder.
  std::map<std::string, int> Reads() const {
    std::map<std::string, int> reads;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) {
      const std::string listed = line.starts_with("list ") ? line.substr(5) : "";
      if (listed == game.string() || listed.starts_with(game.string() + "/")) ++reads[listed];
    }
    return reads;
  }

  testsupport::TempDir dir;
  testing::InstallerSandbox box;
  fs::path game = dir / "box" / "game", setup = dir / "Quest.exe", record = dir / "reads.txt";
};

// Caught before: the game folder read twice for each folder the run made in it (once to find the
// folder under another spelling, once a file), so 2,000 folders cost 4,000 reads of a folder
// growing to 2,000 names; and a folder the files came back to read again each time.
TEST_F(FolderReads, EachFolderIsReadOnceARun) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.what);
    Prepare(shape);
    fs::remove(record);
    const auto run = box.Run({setup.string()}, testing::kInstallReplacing,
                             {std::string("LD_PRELOAD=") + VELNA_FILE_SYSTEM_FAULTS,
                              "VELNA_FAULT_RECORD=" + record.string()});
    ASSERT_EQ(run.exit_code, 0) << run.out;
    // The game folder is looked into (for another spelling of a folder made there) once.
    std::map<std::string, int> reads = Reads();
    EXPECT_EQ(reads[game.string()], 1);
    for (const auto& [folder, count] : reads) EXPECT_LE(count, 1) << folder;
    // Every file where the game finds it, in the folders installed under other spellings.
    for (const std::string& rel : shape.shipped) {
      const std::string first = rel.substr(0, rel.find('/'));
      const auto spelled = shape.spelled.find(first);
      const std::string landed = spelled == shape.spelled.end() ? rel : spelled->second + rel.substr(first.size());
      EXPECT_EQ(testing::ReadBytes(game / landed), testing::Bytes(rel)) << landed;
    }
    for (const auto& [shipped, installed] : shape.spelled) EXPECT_FALSE(fs::exists(game / shipped)) << shipped;
  }
}

}  // namespace folder_reads
}  // namespace velna::install
