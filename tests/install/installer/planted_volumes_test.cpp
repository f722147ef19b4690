// A later volume that is no regular file (a FIFO, a link, a folder) is never waited on: the
// setup is refused before any window, its box naming the volume.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/install/support/archive_builder.h"
#include "tests/install/support/installer_sandbox.h"
#include "tests/install/support/setup_stream.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

namespace velna::install {
namespace {

namespace fs = std::filesystem;

enum class Planted { Fifo, LinkToTheVolume, LinkToAFifo, Folder };

struct PlantedCase {
  const char* what;
  Planted kind;
};

void Plant(const fs::path& at, const fs::path& aside, Planted kind) {
  fs::rename(at, aside);
  switch (kind) {
    case Planted::Fifo:
      ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
      break;
    case Planted::LinkToTheVolume:
      fs::create_symlink(aside, at);
      break;
    case Planted::LinkToAFifo:
      ASSERT_EQ(mkfifo((aside.string() + ".fifo").c_str(), 0600), 0);
      fs::create_symlink(aside.string() + ".fifo", at);
      break;
    case Planted::Folder:
      fs::create_directories(at);
      break;
  }
}

class PlantedVolumes : public ::testing::TestWithParam<PlantedCase> {};

// In a folder whose path has no Windows form too (the setup then read through the folder's
// descriptor): its volumes are refused alike.
TEST_P(PlantedVolumes, AreNamedInTheDamagedSetupBoxWithoutAWait) {
  for (const std::string folder : {"cd", "dl\xFF"}) {
    SCOPED_TRACE(folder == "cd" ? "a folder with a Windows form" : "a folder without one");
    testsupport::TempDir dir;
    // Made where its path has a Windows form, then moved.
    const fs::path setup = dir / folder / "Vol.exe", game = dir / "game";
    const std::string info =
        "[General]\r\nTitle=Vol\r\nLanguage=1\r\nDefInstallFolder=" + testing::Win(game) + "\r\n";
    const auto big = testing::RandomData(150000, 4);
    // The last entry's header lies in the last volume: the check before any window opens it.
    fs::create_directories(dir / "made");
    ASSERT_EQ(testing::WriteRunnableSetup(dir / "made" / "Vol.exe", 60000,
                                          {{"QBII", {info.begin(), info.end()}},
                                           {"Src\\big", big},
                                           {"Src\\after", {'a'}}}),
              0);
    fs::rename(dir / "made", dir / folder);
    // The setup file holds the stub and the first bytes: the last entry begins in Vol.003.
    ASSERT_TRUE(fs::exists(dir / folder / "Vol.003"));
    ASSERT_FALSE(fs::exists(dir / folder / "Vol.004"));
    fs::create_directories(dir / "away");
    Plant(dir / folder / "Vol.003", dir / "away" / "Vol.003", GetParam().kind);
    const testing::InstallerSandbox sandbox(dir / "player");
    // A wait would end only with the time limit (status 124).
    const auto run = sandbox.Run({"/usr/bin/timeout", "60", setup.string()}, "welcome next\n");
    EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
    // Named as the setup was read (through its folder's descriptor where the folder has no
    // Windows form).
    const std::string box = "This install file was corrupted or truncated, Please get a new copy of "
                            "install file.\n\nAborting installation.\n\n";
    const size_t at = run.out.find(box);
    ASSERT_NE(at, std::string::npos) << run.out;
    const size_t from = at + box.size();
    const std::string line = run.out.substr(from, run.out.find('\n', from) - from);
    if (folder == "cd") {
      EXPECT_EQ(line, (dir / folder / "Vol.003").string());
    } else {
      EXPECT_TRUE(line.ends_with("/Vol.003")) << line;
    }
    EXPECT_FALSE(fs::exists(game));
  }
}

INSTANTIATE_TEST_SUITE_P(
    ByKind, PlantedVolumes,
    ::testing::Values(PlantedCase{"a FIFO", Planted::Fifo},
                      PlantedCase{"a link to the volume", Planted::LinkToTheVolume},
                      PlantedCase{"a link to a FIFO", Planted::LinkToAFifo},
                      PlantedCase{"a folder", Planted::Folder}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) {
      std::string name;
      for (const char* c = info.param.what; *c != '\0'; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace
}  // namespace velna::install
