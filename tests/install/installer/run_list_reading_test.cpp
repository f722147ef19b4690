// What the rollback reads of a run: the names beside a game's files are read only as far as
// they go, and a long list costs memory by its records, not eight times its bytes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "install/installer/install_log.h"
#include "install/installer/run_files.h"
#include "tests/install/support/stub_runs.h"
#include "tests/install/support/win_paths.h"
#include "tests/support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's hooks on every allocation (its public interface; the header is not
// installed everywhere).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*, size_t),
                                                         void (*on_free)(const volatile void*));
#endif

namespace velna::install {
namespace {

namespace fs = std::filesystem;

// Each name in a buffer of exactly its bytes: a read past its end is a fault the address
// sanitizer reports.
// A run's log and list opened below `dir`, its game in dir/game.
void OpenRunLog(const fs::path& dir, InstallerState& state) {
  fs::create_directories(dir / "windows");
  fs::create_directories(dir / "game");
  fs::create_directories(dir / "run");
  state.log_list_fd = state.run_folder_fd = -1;
  std::strcpy(state.variables[kWinDir], testing::Win(dir / "windows").c_str());
  std::strcpy(state.variables[kInstallDir], testing::Win(dir / "game").c_str());
  std::strcpy(state.log_file, testing::Win(dir / "run" / "_qblog").c_str());
  std::strcpy(state.log_list, testing::Win(dir / "run" / "_qblist").c_str());
  ASSERT_EQ(InstallLogOpen(&state), 1);
}

TEST(RunSiblingNames, AreReadOnlyWithinTheName) {
  struct Case {
    const char* name;
    bool sibling;
    unsigned long serial = 0, tag = 0;
  };
  const Case cases[] = {
      {"", false},        {"_", false},          {"_q", false},         {"_qb", false},
      {"_qb_", false},    {"_qb_1", false},      {"_qb1", false},       {"_qb1_", false},
      {"_qbx_1", false},  {"_qb1_x", false},     {"_qb1_2x", false},    {"a_qb1_2", false},
      {"_qb-1_2", false}, {"_qb16_80", true, 0x16, 0x80},               {"_qbff_0", true, 0xff, 0},
      {"_qb1A_3", true, 0x1a, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t length = std::strlen(c.name);
    const auto name = std::make_unique<char[]>(length + 1);
    std::memcpy(name.get(), c.name, length + 1);
    unsigned long serial = 0, tag = 0;
    EXPECT_EQ(ReadRunSiblingName(name.get(), &serial, &tag), c.sibling);
    if (c.sibling) {
      EXPECT_EQ(serial, c.serial);
      EXPECT_EQ(tag, c.tag);
    }
  }
}

#if defined(__SANITIZE_ADDRESS__)
// The largest block asked of the allocator while watched.
std::atomic<bool> g_watching{false};
std::atomic<size_t> g_largest{0};

void NoteAllocation(const volatile void*, size_t size) {
  if (!g_watching.load()) return;
  size_t seen = g_largest.load();
  while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
  }
}
void NoteRelease(const volatile void*) {}
#endif

// A killed run's list of 10000 short records: its rollback asks for less memory than the
// list's size (a record holds 22 bytes at least; each costs an offset of 8).
TEST(RunListReading, ARollbackAsksMemoryByTheListsRecords) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the allocations are watched through the address sanitizer's hooks";
#else
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteRelease) != 0;
  ASSERT_TRUE(hooked);
  testsupport::TempDir dir;
  InstallerState state{};
  ASSERT_NO_FATAL_FAILURE(OpenRunLog(dir.Path(), state));
  // Names outside every folder the rollback may touch: each is read and passed over.
  for (int i = 0; i < 10000; ++i)
    ASSERT_EQ(InstallLogAddFile(&state, ("D:\\" + std::to_string(i)).c_str(), kNoRecord, false), 1);
  const size_t list_size = fs::file_size(dir / "run" / "_qblist");
  g_largest = 0;
  g_watching = true;
  RollbackWorker(&state, true);
  g_watching = false;
  EXPECT_LT(g_largest.load(), list_size) << "the list holds " << list_size << " bytes";
  InstallLogClose(&state);
#endif
}

// A killed run's list cut below its head (a power loss as it was made): the rollback reads the
// nothing it holds within the memory it asked for, and keeps the run as it is.
TEST(RunListReading, AListShorterThanItsHeadIsReadWithinItsMemory) {
  for (const size_t kept : {size_t{0}, size_t{1}, testing::kListHeadBytes - 1}) {
    SCOPED_TRACE(kept);
    testsupport::TempDir dir;
    InstallerState state{};
    ASSERT_NO_FATAL_FAILURE(OpenRunLog(dir.Path(), state));
    ASSERT_EQ(InstallLogAddFile(&state, "D:\\a", kNoRecord, false), 1);
    fs::resize_file(dir / "run" / "_qblist", kept);
    EXPECT_EQ(RollbackWorker(&state, true), 1) << "kept as it is";
    InstallLogClose(&state);
  }
}

}  // namespace
}  // namespace velna::install
