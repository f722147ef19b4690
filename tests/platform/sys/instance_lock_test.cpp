// The single-instance lock: keyed by program and folder, held per lock object, released on
// Release, on destruction and when the holding process dies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/sys/instance_lock.h"
#include "tests/support/temp_dir.h"

namespace velna::sys {
namespace {

using testsupport::TempDir;

// Lock files go into `runtime` and the folders being locked into `games`, so the two never mix.
// Both are made before the constructor's body runs, and they outlive the locks, which are locals
// of each test.
class InstanceLockTest : public ::testing::Test {
 protected:
  InstanceLockTest() {
    std::filesystem::create_directory(games / "a");
    std::filesystem::create_directory(games / "b");
  }
  // Each call gives a separate lock object over the same runtime folder, so two of them in one
  // process compete for a lock.
  std::unique_ptr<InstanceLock> Make() { return MakeFileInstanceLockIn(runtime.Path()); }
  TempDir runtime;
  TempDir games;
};

TEST_F(InstanceLockTest, SecondHolderOfOneProgramAndFolderIsRefused) {
  auto first = Make();
  auto second = Make();
  ASSERT_TRUE(first->TryAcquire("velnarun", games / "a"));
  EXPECT_TRUE(first->TryAcquire("velnarun", games / "a"));  // already held by this object
  EXPECT_FALSE(second->TryAcquire("velnarun", games / "a"));
  EXPECT_EQ(second->FailureReason(), "");  // refused because of the holder, not a fault
}

// Each later lock shares one half of the first one's key, the program or the folder, and all three
// are held at once.
TEST_F(InstanceLockTest, OtherFoldersAndOtherProgramsAreIndependent) {
  auto game_a = Make();
  auto game_b = Make();
  auto editor_a = Make();
  EXPECT_TRUE(game_a->TryAcquire("velnarun", games / "a"));
  EXPECT_TRUE(game_b->TryAcquire("velnarun", games / "b"));
  EXPECT_TRUE(editor_a->TryAcquire("velnamk", games / "a"));
}

TEST_F(InstanceLockTest, EverySpellingOfOneFolderMeetsTheSameLock) {
  std::filesystem::create_directory_symlink(games / "a", games / "link");
  auto holder = Make();
  ASSERT_TRUE(holder->TryAcquire("velnarun", games / "a"));
  // Joining paths with `/` does not tidy them, so the dots and the trailing slash reach TryAcquire
  // as written.
  const std::filesystem::path spellings[] = {
      games.Path() / "a/", games.Path() / "./a", games.Path() / "b/../a", games / "link"};
  for (const auto& p : spellings) {
    auto other = Make();
    EXPECT_FALSE(other->TryAcquire("velnarun", p)) << p;
  }
}

TEST_F(InstanceLockTest, ReleasedOrDestroyedLockCanBeRetaken) {
  auto first = Make();
  ASSERT_TRUE(first->TryAcquire("velnarun", games / "a"));
  first->Release();
  auto second = Make();
  ASSERT_TRUE(second->TryAcquire("velnarun", games / "a"));
  second.reset();
  // The object that called Release can be used again, here once the second holder is destroyed.
  EXPECT_TRUE(first->TryAcquire("velnarun", games / "a"));
}

TEST_F(InstanceLockTest, AskingForAnotherFolderLetsGoOfTheFirst) {
  auto moving = Make();
  ASSERT_TRUE(moving->TryAcquire("velnarun", games / "a"));
  ASSERT_TRUE(moving->TryAcquire("velnarun", games / "b"));
  auto other = Make();
  EXPECT_TRUE(other->TryAcquire("velnarun", games / "a"));
  // Still refused, since `moving` gave up only "a" and holds "b".
  EXPECT_FALSE(other->TryAcquire("velnarun", games / "b"));
}

TEST_F(InstanceLockTest, ProcessThatDiesHoldingTheLockLetsItGo) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    // Made after the fork, so that the child alone holds the lock and its death is what frees it.
    auto lock = MakeFileInstanceLockIn(runtime.Path());
    char ok = lock->TryAcquire("velnarun", games / "a") ? '1' : '0';
    if (write(ready[1], &ok, 1) != 1) _exit(2);
    for (;;) pause();  // held until killed
  }
  // With the parent's write end closed, a child that dies early makes the read below return 0
  // instead of blocking for ever.
  close(ready[1]);
  char ok = 0;
  // Waits until the child has tried the lock; without this the refusal below would race with the
  // child's start.
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, '1');

  auto lock = Make();
  EXPECT_FALSE(lock->TryAcquire("velnarun", games / "a"));
  kill(child, SIGKILL);
  int status = 0;
  // kill only sends the signal; once the child is reaped it has surely ended and its descriptors
  // are closed.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(lock->TryAcquire("velnarun", games / "a"));
}

TEST_F(InstanceLockTest, UnsafeRuntimeFolderIsAFaultNotAnotherInstance) {
  auto open_dir = runtime / "open";
  std::filesystem::create_directory(open_dir);
  // The mode given at creation is narrowed by the umask, so chmod sets it exactly.
  chmod(open_dir.c_str(), 0777);
  auto target = runtime / "target";
  std::filesystem::create_directory(target);
  // Private in itself, so the case through `link` can fail only for being a link.
  chmod(target.c_str(), 0700);
  std::filesystem::create_directory_symlink(target, runtime / "link");

  const struct {
    std::filesystem::path folder;
    const char* reason;
  } cases[] = {
      {open_dir, "is open to other users"},
      {runtime / "link", "is not a folder"},
      {runtime / "missing/deeper", "No such file or directory"},
  };
  for (const auto& c : cases) {
    auto lock = MakeFileInstanceLockIn(c.folder);
    EXPECT_FALSE(lock->TryAcquire("velnarun", games / "a")) << c.folder;
    // A fault gives a reason, while a lock held by another leaves it empty. "missing/deeper" fails
    // because its parent is absent too; "fresh" below lacks only its last level and is made.
    EXPECT_NE(lock->FailureReason().find(c.reason), std::string::npos) << lock->FailureReason();
  }
  // A missing private folder is made, closed to others.
  auto fresh = runtime / "fresh";
  auto lock = MakeFileInstanceLockIn(fresh);
  ASSERT_TRUE(lock->TryAcquire("velnarun", games / "a"));
  struct stat st {};
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(InstanceLockFileName, NamesTheProgramAndHashesTheFolder) {
  TempDir games;
  auto a = InstanceLockFileName("velnarun", games.Path());
  EXPECT_EQ(a.rfind("velnarun-", 0), 0u) << a;
  // 9 characters of "velnarun-", 16 of hash and 5 of ".lock" make 30, whatever the folder's
  // length.
  EXPECT_EQ(a.size(), std::string("velnarun-").size() + 16 + std::string(".lock").size()) << a;
  EXPECT_NE(a, InstanceLockFileName("velnarun", games / "other"));
  // A slash in the program's name would otherwise lead the lock file out of its folder.
  EXPECT_EQ(InstanceLockFileName("../x/y", games.Path()).find('/'), std::string::npos);
}

}  // namespace
}  // namespace velna::sys
