// A termination signal while the real editor starts, during its start's wait on the game's
// Temp, or in a second editor refused on a game another holds: the editor ends by its own way
// out and leaves every file of the game as it was. Its end steps own only what a done start
// read; an editor that never read the game has nothing of it to write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/fs/checked_open.h"
#include "platform/sys/instance_lock.h"
#include "platform/sys/kit_programs.h"
#include "tests/support/process_end.h"
#include "tests/support/program_in_folder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_contents.h"
#include "tests/editor/shell/authors_game.h"

namespace velna::editor {
namespace {

namespace sfs = std::filesystem;

constexpr int kBound = 120000;  // ms; against a hang only (a cold start at load 30+)

// The places that differ, for a failure's message.
std::string Differences(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
  std::string said;
  for (const auto& [place, what] : before) {
    const auto now = after.find(place);
    if (now == after.end())
      said += place + " went; ";
    else if (now->second != what)
      said += place + " changed; ";
  }
  for (const auto& [place, what] : after)
    if (!before.count(place)) said += place + " came; ";
  return said;
}

// The editor's wait status once it ended, or nullopt when it did not end within the bound.
std::optional<int> EndOf(pid_t editor) {
  const bool ended = testsupport::EndsWithin(editor, kBound);
  if (!ended) ::kill(editor, SIGKILL);
  int status = 0;
  ::waitpid(editor, &status, 0);
  return ended ? std::optional<int>(status) : std::nullopt;
}

// /proc/locks marks a process that waits for a lock with "->".
bool WaitsForLock(pid_t pid, ino_t inode) {
  std::ifstream locks("/proc/locks");
  const std::string who = " " + std::to_string(pid) + " ";
  const std::string what = ":" + std::to_string(inode) + " ";
  for (std::string line; std::getline(locks, line);)
    if (line.find("->") != std::string::npos && line.find(who) != std::string::npos &&
        line.find(what) != std::string::npos)
      return true;
  return false;
}

// Temp locked as a running build (or another editor's start) holds it.
fs::FileHandle HoldTemp(const sfs::path& temp) {
  fs::FileHandle held(::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (held.IsOpen() && ::flock(held.Fd(), LOCK_EX) != 0) held = fs::FileHandle();
  return held;
}

// Until the editor waits for Temp's lock (true); false once it has ended, or `went_on` says it
// went past the wait, or the bound passed.
bool UntilItWaitsForTemp(pid_t editor, const sfs::path& temp, const std::function<bool()>& went_on = {}) {
  struct stat st {};
  if (::stat(temp.c_str(), &st) != 0) return false;
  const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBound);
  while (!WaitsForLock(editor, st.st_ino)) {
    if (testsupport::EndsWithin(editor, 0) || (went_on && went_on()) || std::chrono::steady_clock::now() > bound)
      return false;
    std::this_thread::yield();
  }
  return true;
}

// The names the editor opened in the watched folder since the last call (`opens` non-blocking).
std::vector<std::string> Opened(int opens) {
  std::vector<std::string> names;
  alignas(inotify_event) char events[64 * 1024];
  for (ssize_t n; (n = ::read(opens, events, sizeof events)) > 0;) {
    for (char* at = events; at < events + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(at);
      if (e->len > 0) names.emplace_back(e->name);
      at += sizeof(inotify_event) + e->len;
    }
  }
  return names;
}

// A signal at each step of the start, sent as the step opens its file (the preloaded library
// sends it then, so the step is hit whatever the machine's load). Caught before: the end steps
// ran on what the start had not read yet (mapchips.inf became 4 zero bytes, a default
// bookmark.inf came), or on what it had read once the start was over (bookmark.inf came).
TEST(StartSignal, ASignalAtEachStepOfTheStartLeavesTheGameAsItWas) {
  const struct {
    const char* step;
    std::string opens;  // the file whose open is the step
    int signal;
    bool temp;  // the game has a Temp to sweep
  } steps[] = {
      {"the single-instance check", "", SIGTERM, false},
      {"the sweep of Temp", "Temp", SIGINT, true},
      {"the settings' read", "kestrovane-games-velna.ini", SIGTERM, false},
      {"the main window's bookmarks", "bookmark.inf", SIGINT, false},
      {"the character sheets", "hero.bmp", SIGTERM, false},
      {"the map-chip sheet", "mapchips.bmp", SIGTERM, false},
      {"the map-chip information", "mapchips.inf", SIGINT, false},
      {"the database", "items.dat", SIGTERM, false},
      {"the macros", "macros.dat", SIGTERM, false},
      {"the tips", "tips.txt", SIGINT, false},
      {"the start count", ".kestrovane-games-velna.ini.lock", SIGTERM, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    AuthorsGame a;
    if (s.temp) a.StaleStagingInTemp();
    a.user.Write("kestrovane-games-velna.ini", "");  // the user's settings, read as the start begins
    ASSERT_TRUE(sfs::file_size(a.game / "mapchips.inf") > 4u) << "the author's map-chip information";
    ASSERT_FALSE(sfs::exists(a.game / "bookmark.inf"));
    const auto before = testsupport::TreeContents(a.game.Path());
    const std::string opens =
        s.opens.empty() ? sys::InstanceLockFileName(std::string(sys::kEditorProgram), a.game.Path()) : s.opens;
    const pid_t editor = a.StartEditor({
        "LD_PRELOAD=" VELNA_SIGNAL_AT_OPEN,
        // The preloaded library comes before the sanitizer's own in the test build.
        "ASAN_OPTIONS=verify_asan_link_order=0",
        "VELNA_SIGNAL_AT_OPEN=" + opens,
        "VELNA_SIGNAL_NUMBER=" + std::to_string(s.signal),
    });
    ASSERT_GT(editor, 0);
    const auto status = EndOf(editor);
    ASSERT_TRUE(status) << "the editor did not end";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
        << "not its own way out: " << (WIFSIGNALED(*status) ? "signal " : "status ")
        << (WIFSIGNALED(*status) ? WTERMSIG(*status) : WEXITSTATUS(*status));
    EXPECT_EQ(Differences(before, testsupport::TreeContents(a.game.Path())), "");
  }
}

// The signal comes while the start waits for Temp's lock another process holds. Caught
// before: the start went on with the signal noted and its end steps wrote the empty state.
TEST(StartSignal, ASignalDuringTheWaitOnAHeldTempLeavesTheGameAsItWas) {
  AuthorsGame a;
  a.StaleStagingInTemp();
  const fs::FileHandle held = HoldTemp(a.game / "Temp");
  ASSERT_TRUE(held.IsOpen());
  const auto before = testsupport::TreeContents(a.game.Path());
  const pid_t editor = a.StartEditor();
  ASSERT_GT(editor, 0);
  const bool waited = UntilItWaitsForTemp(editor, a.game / "Temp");
  ::kill(editor, SIGTERM);
  const auto status = EndOf(editor);
  EXPECT_TRUE(waited) << "the editor never waited for Temp";
  ASSERT_TRUE(status) << "the editor still waited on Temp's lock after SIGTERM";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
  EXPECT_EQ(Differences(before, testsupport::TreeContents(a.game.Path())), "");
}

// The start's wait on Temp is a wait: while another process holds the lock the editor goes no
// further (a lock tried without waiting would fail, skip the sweep and go on to read the game),
// and once the lock is free the start sweeps and goes on.
TEST(StartSignal, TheStartWaitsForAHeldTempUntilItIsFree) {
  AuthorsGame a;
  a.StaleStagingInTemp();
  fs::FileHandle held = HoldTemp(a.game / "Temp");
  ASSERT_TRUE(held.IsOpen());
  const fs::FileHandle opens(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
  ASSERT_GE(::inotify_add_watch(opens.Fd(), a.game.Path().c_str(), IN_OPEN), 0);
  const pid_t editor = a.StartEditor();
  ASSERT_GT(editor, 0);
  // Until it waits, or reads the game as though Temp were free.
  bool read_on = false;
  const auto reads_the_game = [&] {
    for (const std::string& name : Opened(opens.Fd())) read_on |= name == "mapchips.inf";
    return read_on;
  };
  const bool waited = UntilItWaitsForTemp(editor, a.game / "Temp", reads_the_game);
  reads_the_game();
  EXPECT_TRUE(waited) << "the editor did not wait for Temp's lock";
  EXPECT_FALSE(read_on) << "read the game while Temp was held";
  EXPECT_TRUE(sfs::exists(a.game / "Temp/velnatmp~diskAb12Cd")) << "swept without the lock";

  // Free: the start sweeps, then reads the game.
  held = fs::FileHandle();
  pollfd ready{opens.Fd(), POLLIN, 0};
  while (!reads_the_game() && ::poll(&ready, 1, kBound) == 1) {
  }
  ::kill(editor, SIGTERM);
  const auto status = EndOf(editor);
  EXPECT_TRUE(read_on) << "the start did not go on once Temp was free";
  EXPECT_FALSE(sfs::exists(a.game / "Temp/velnatmp~diskAb12Cd")) << "the stale staging was not swept";
  EXPECT_TRUE(sfs::exists(a.game / "Temp/mine.txt"));
  ASSERT_TRUE(status) << "the editor did not end on SIGTERM";
}

// A second editor on a game another editor has open is refused with its box, and SIGTERM
// while the box shows ends it: it never read the game and writes nothing into it. Caught
// before: its end steps wrote the game's end files from the empty state.
TEST(StartSignal, ARefusedSecondEditorEndedBySigtermWritesNothing) {
  AuthorsGame a;
  // The first editor's hold on the game, as its start takes it.
  const auto first = sys::MakeFileInstanceLockIn(a.user.Path());
  ASSERT_TRUE(first->TryAcquire(std::string(sys::kEditorProgram), a.game.Path()));
  const auto before = testsupport::TreeContents(a.game.Path());
  // The second's check of the lock is its refusal's moment: its box comes next.
  const fs::FileHandle opens(::inotify_init1(IN_CLOEXEC));
  ASSERT_GE(::inotify_add_watch(opens.Fd(), a.user.Path().c_str(), IN_OPEN), 0);
  const pid_t editor = a.StartEditor();
  ASSERT_GT(editor, 0);
  pollfd opened{opens.Fd(), POLLIN, 0};
  const bool checked = ::poll(&opened, 1, kBound) == 1;
  ::kill(editor, SIGTERM);
  const auto status = EndOf(editor);
  EXPECT_TRUE(checked) << "the second editor never checked the lock";
  ASSERT_TRUE(status) << "the refused editor did not end on SIGTERM";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "refused: " << *status;
  EXPECT_EQ(Differences(before, testsupport::TreeContents(a.game.Path())), "");
}

}  // namespace
}  // namespace velna::editor
