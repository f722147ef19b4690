// Copies that cannot be made fail, naming the file and the reason: a copy whose name a folder
// holds, and a staged folder whose listing fails partway (a disk that cannot read the folder's
// blocks), so the game disk never goes out without some of its files while the copy is
// reported whole. The listing fails in a forked child whose listing calls fail
// (tests/support/refused_forks.h says what that stand-in copies).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editor/distribution/staged_copy.h"
#include "tests/support/limited_child.h"
#include "tests/support/refused_forks.h"
#include "tests/support/temp_dir.h"

namespace velna::editor {
namespace {

// A rename anywhere on the system while a link with ".." below the game folder is followed makes
// the kernel answer "try again": the copy tries again. Caught before: a game disk built while
// another program renamed files failed now and then with "열 수 없습니다. (Resource temporarily
// unavailable)".
TEST(StagedCopyFaults, ARenameElsewhereAmidTheOpenIsTriedAgain) {
  testsupport::TempDir game, stage, elsewhere;
  game.Write("other/c.map", "map c");
  std::filesystem::create_directories(game / "maps");
  std::filesystem::create_symlink("../other/c.map", game / "maps/c.map");
  elsewhere.Write("a", "");
  const fs::FileHandle root(::open(game.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::atomic<bool> stop{false};
  std::thread renaming([&] {
    const std::string a = (elsewhere / "a").string(), b = (elsewhere / "b").string();
    while (!stop) {
      ::rename(a.c_str(), b.c_str());
      ::rename(b.c_str(), a.c_str());
    }
  });
  int failed = 0;
  std::string why;
  for (int i = 0; i < 1000; ++i) {
    std::string error;
    if (!CopyInside(root.Fd(), "maps/c.map", "maps\\c.map", stage / "c.map", error)) {
      ++failed;
      why = error;
    }
  }
  stop = true;
  renaming.join();
  EXPECT_EQ(failed, 0) << why;
}

// A folder at the copy's name stays, and each way of copying says so.
TEST(StagedCopyFaults, ACopyThatCannotBeMadeIsNamedWithItsReason) {
  testsupport::TempDir game, stage;
  game.Write("maps/a.map", "map a");
  game.Write("a.bmp", "sheet");
  std::filesystem::create_directories(stage / "copy");
  std::filesystem::create_directories(stage / "a.map");
  const fs::FileHandle root(::open(game.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const auto chosen = ChooseStaged(game / "maps/a.map");
  ASSERT_TRUE(chosen);
  const std::vector<char> data = {'d'};
  const struct {
    const char* what;
    std::function<bool(std::string& error)> copy;
    std::filesystem::path named;
  } rows[] = {
      {"a chosen file", [&](std::string& e) { return CopyStaged(*chosen, stage / "copy", e); }, stage / "copy"},
      {"bytes read before", [&](std::string& e) { return WriteStaged(stage / "copy", data, StagedMode{}, e); },
       stage / "copy"},
      {"a folder's file", [&](std::string& e) { return CopyFolderFiles(root.Fd(), "maps", "maps", stage.Path(), e); },
       stage / "a.map"},
      {"a sheet", [&](std::string& e) { return CopyInside(root.Fd(), "a.bmp", "a.bmp", stage / "copy", e); },
       stage / "copy"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::string error;
    EXPECT_FALSE(row.copy(error));
    const std::string named = row.named.string() + "\r\n";
    EXPECT_EQ(error.rfind(named, 0), 0u) << error;
    EXPECT_GT(error.size(), named.size()) << "a reason follows the name";
    EXPECT_TRUE(std::filesystem::is_directory(row.named));
  }
}

TEST(StagedCopyFaults, AListingThatFailsFailsTheCopyNamingTheFolder) {
  testsupport::TempDir game, stage;
  game.Write("maps/a.map", "map a");
  game.Write("maps/b.map", "map b");
  const fs::FileHandle root(::open(game.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(root.IsOpen());
  const auto child = testsupport::RunInLimitedChild(uint64_t{1} << 30, [&]() -> std::string {
    if (!testsupport::FailCallsFromNowOn({__NR_getdents64}, EIO)) return "no seccomp";
    std::string error;
    if (CopyFolderFiles(root.Fd(), "maps", "maps", stage.Path(), error)) return "copied";
    return error;
  });
  if (child.said == "no seccomp") GTEST_SKIP() << "no listing can be made to fail here (no seccomp)";
  ASSERT_TRUE(child.exited_ok) << child.said;
  EXPECT_EQ(child.said, "maps\r\n폴더를 읽을 수 없습니다. (" + std::string(std::strerror(EIO)) + ")");
  EXPECT_TRUE(stage.List().empty());
}

// A kernel without openat2 (an older one answers ENOSYS, as the stand-in does) copies a sheet
// that is a regular file and follows no link at all, even one that stays inside.
TEST(StagedCopyFaults, WithoutOpenat2ASheetFollowsNoLink) {
  testsupport::TempDir game, stage;
  game.Write("cave.bmp", "sheet");
  game.Write("art/inner.bmp", "inner sheet");
  std::filesystem::create_symlink("art/inner.bmp", game / "link.bmp");
  const fs::FileHandle root(::open(game.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const auto child = testsupport::RunInLimitedChild(uint64_t{1} << 30, [&]() -> std::string {
    if (!testsupport::FailCallsFromNowOn({__NR_openat2}, ENOSYS)) return "no seccomp";
    std::string said;
    for (const char* name : {"cave.bmp", "link.bmp"}) {
      std::string error;
      said += CopyInside(root.Fd(), name, name, stage / name, error) ? std::string(name) + " copied;" : error + ";";
    }
    return said;
  });
  if (child.said == "no seccomp") GTEST_SKIP() << "openat2 cannot be taken away here (no seccomp)";
  ASSERT_TRUE(child.exited_ok) << child.said;
  EXPECT_EQ(child.said, "cave.bmp copied;link.bmp\r\n게임 폴더 밖을 가리킵니다.;");
  EXPECT_EQ(stage.List(), std::vector<std::string>{"cave.bmp"});
}

// The chosen file is read whole, however many reads it takes.
TEST(StagedCopyFaults, AChosenFileIsReadWhole) {
  std::string big(3 * (size_t{1} << 20) + 17, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 23);
  testsupport::TempDir game;
  game.Write("velnarun", big);
  const auto chosen = ChooseStaged(game / "velnarun");
  ASSERT_TRUE(chosen);
  std::vector<char> data;
  StagedMode mode;
  std::string error;
  ASSERT_TRUE(ReadStaged(*chosen, data, mode, error)) << error;
  EXPECT_TRUE(std::string(data.begin(), data.end()) == big) << "read " << data.size() << " of " << big.size() << " bytes";
}

}  // namespace
}  // namespace velna::editor
