// The game disk's staging folder: what a killed build left goes with the next build or the
// editor's start, a termination signal amid the staging ends it between two blocks, and a
// game file's holes stay holes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/distribution/make_disk.h"
#include "editor/distribution/staging_folder.h"
#include "editor/shell/editor_end.h"
#include "platform/fs/checked_open.h"
#include "platform/sys/termination_signals.h"
#include "platform/ui/message_box.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/elf_program.h"
#include "tests/support/process_end.h"
#include "tests/support/program_in_folder.h"

namespace velna::editor {
namespace {

namespace sfs = std::filesystem;

// An editor over a game in its own folder, with the kit's builder and runtime there.
struct StagingGame {
  StagingGame() {
    testsupport::WriteProgramFile(h.dir / "packager/packager", testsupport::KitBuilderProgram());
    testsupport::WriteProgramFile(h.dir / "velnarun");
    h.dir.Write("maps/a.map", "m");
    h.dir.Write("game.inf", "g");
    sfs::create_directories(h.dir / "sounds");
  }
  MakeDiskRequest Request() const {
    MakeDiskRequest r;
    r.GameName = "Quest";
    r.Destination = dest.Path().string();
    r.FallbackFolder = dest.Path();
    return r;
  }
  sys::RecordingProcessStarter& processes() { return h.doubles.Processes; }
  // The names in the game's Temp folder, sorted; empty when it is not there.
  std::vector<std::string> InTemp() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : sfs::directory_iterator(h.dir / "Temp", ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::EditorHarness h;
  testsupport::TempDir dest;
};

// A staging folder as a build killed amid its staging leaves it: another process makes it in
// `temp`, copies into it, and is ended by SIGKILL.
sfs::path KilledBuildsStaging(const sfs::path& temp) {
  int ready[2], never[2];
  if (::pipe(ready) != 0 || ::pipe(never) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    std::optional<StagingFolder> staging = StagingFolder::Make(temp);
    if (staging) std::ofstream(staging->Path() / "half.map") << std::string(4096, 'h');
    const std::string path = staging ? staging->Path().string() : std::string();
    [[maybe_unused]] const ssize_t w = ::write(ready[1], path.data(), path.size());
    ::close(ready[1]);
    char c;
    [[maybe_unused]] const ssize_t r = ::read(never[0], &c, 1);  // ended here by the signal
    ::_exit(0);
  }
  ::close(ready[1]);
  std::string path(4096, '\0');
  const ssize_t n = ::read(ready[0], path.data(), path.size());
  ::close(ready[0]);
  path.resize(n > 0 ? static_cast<size_t>(n) : 0);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(never[0]);
  ::close(never[1]);
  return path;
}

TEST(MakeDiskStaging, AKilledBuildsStagingGoesWithTheNextBuildAndALiveOneStays) {
  StagingGame t;
  t.h.Start();
  const sfs::path temp = t.h.dir / "Temp";
  // Another editor's build, still staging: its folder is held.
  std::optional<StagingFolder> live = StagingFolder::Make(temp);
  ASSERT_TRUE(live);
  const sfs::path killed = KilledBuildsStaging(temp);
  ASSERT_FALSE(killed.empty());
  ASSERT_TRUE(sfs::exists(killed / "half.map"));
  EXPECT_EQ(killed.filename().string().rfind("velnatmp~disk", 0), 0u) << "the kit's mark on it";
  t.h.dir.Write("Temp/mine.txt", "the author's");

  sfs::path staged_in;
  t.processes().while_running = [&](const sys::RecordingProcessStarter::Started&) {
    for (const auto& name : t.InTemp())
      if (name.rfind("velnatmp~disk", 0) == 0 && t.h.dir / "Temp" / name != live->Path()) staged_in = name;
  };
  const MakeDiskRequest request = t.Request();
  EXPECT_TRUE(BuildGameDisk(*t.h.ctx, request, [](bool) {}));
  ASSERT_EQ(t.processes().started.size(), 1u);
  EXPECT_NE(staged_in, killed.filename()) << "a fresh folder";
  EXPECT_EQ(t.InTemp(), (std::vector<std::string>{"mine.txt", live->Path().filename().string()}))
      << "the killed build's staging went; the live one and the author's file stay";
  live.reset();
  EXPECT_EQ(t.InTemp(), std::vector<std::string>{"mine.txt"});
}

TEST(MakeDiskStaging, TheEditorsStartRemovesAKilledBuildsStagingAndTheTempItMade) {
  StagingGame t;
  const sfs::path killed = KilledBuildsStaging(t.h.dir / "Temp");
  ASSERT_TRUE(sfs::exists(killed / "half.map"));
  t.h.Start();
  EXPECT_FALSE(sfs::exists(t.h.dir / "Temp")) << "it held nothing else";

  // A Temp with the author's own files keeps them.
  const sfs::path again = KilledBuildsStaging(t.h.dir / "Temp");
  t.h.dir.Write("Temp/mine.txt", "the author's");
  RemoveStaleStaging(t.h.dir / "Temp");
  EXPECT_FALSE(sfs::exists(again));
  EXPECT_EQ(t.InTemp(), std::vector<std::string>{"mine.txt"});
}

// A staging folder another user's build left is that user's to remove: the start's sweep and
// a build's leave it (and so the Temp it keeps), run as root too. Caught before: an editor run
// as root removed another user's staging.
TEST(MakeDiskStaging, OnlyStagingOfTheEditorsOwnUserIsSwept) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  constexpr uid_t kOtherUser = 54321;
  const struct {
    const char* what;
    std::function<void(const sfs::path&)> sweep;
  } sweeps[] = {
      {"the editor's start", [](const sfs::path& temp) { RemoveStaleStaging(temp); }},
      {"a build", [](const sfs::path& temp) { ASSERT_TRUE(StagingFolder::Make(temp)); }},
  };
  for (const auto& sweep : sweeps) {
    SCOPED_TRACE(sweep.what);
    testsupport::TempDir folder;
    const sfs::path temp = folder / "Temp";
    const sfs::path theirs = KilledBuildsStaging(temp);
    ASSERT_FALSE(theirs.empty());
    for (const sfs::path& p : {theirs, theirs / "half.map"})
      ASSERT_EQ(::lchown(p.c_str(), kOtherUser, kOtherUser), 0) << p << ": " << std::strerror(errno);
    // The editor's own user's killed build comes after: its making sweeps once already.
    const sfs::path mine = KilledBuildsStaging(temp);
    ASSERT_FALSE(mine.empty());
    sweep.sweep(temp);
    EXPECT_TRUE(sfs::exists(theirs / "half.map")) << "another user's staging was removed";
    EXPECT_FALSE(sfs::exists(mine)) << "the editor's own user's stale staging stays";
  }
}

// What a killed build's staging holds below the depth a build stages was put there by no
// build: the start's removal never walks into it, so a nest of any depth costs the start
// nothing. A termination signal before the removal leaves it all for a later start.
TEST(MakeDiskStaging, TheStartsRemovalGoesOnlyAsDeepAsABuildStagesAndHearsASignal) {
  StagingGame t;
  const sfs::path temp = t.h.dir / "Temp";
  const sfs::path killed = KilledBuildsStaging(temp);
  ASSERT_FALSE(killed.empty());
  std::string nest = "maps";
  for (int level = 0; level < 100; ++level) nest += "/d";
  sfs::create_directories(killed / nest);
  std::ofstream(killed / "maps/a.map") << "staged";
  {
    sys::TerminationSignals ending;
    ASSERT_TRUE(ending.Installed());
    ::raise(SIGTERM);
    RemoveStaleStaging(temp);
    EXPECT_TRUE(sfs::exists(killed / "half.map")) << "nothing removed after the signal";
    EXPECT_TRUE(sfs::exists(killed / "maps/a.map"));
  }
  RemoveStaleStaging(temp);
  EXPECT_FALSE(sfs::exists(killed / "half.map"));
  EXPECT_FALSE(sfs::exists(killed / "maps/a.map")) << "what a build stages goes";
  EXPECT_TRUE(sfs::exists(killed / nest)) << "the nest below it was never walked";
}

// The editor's start waits for Temp's lock while another process holds it, and a termination
// signal ends that wait: the real editor ends by its own way out. Once the lock is free, the
// removal takes it as before.
TEST(MakeDiskStaging, TheStartsWaitOnAHeldTempEndsOnASignal) {
  testsupport::TempDir folder;
  const sfs::path temp = folder / "Temp";
  const sfs::path killed = KilledBuildsStaging(temp);
  ASSERT_FALSE(killed.empty());
  fs::FileHandle held(::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_EQ(::flock(held.Fd(), LOCK_EX), 0);
  // The editor's open of Temp, to lock it, is the moment it starts to wait.
  const fs::FileHandle opens(::inotify_init1(IN_CLOEXEC));
  ASSERT_GE(::inotify_add_watch(opens.Fd(), temp.c_str(), IN_OPEN), 0);

  const pid_t editor = testsupport::StartInFolder(VELNA_EDITOR_PROGRAM, folder.Path());
  ASSERT_GT(editor, 0);
  pollfd opened{opens.Fd(), POLLIN, 0};
  const bool waits = ::poll(&opened, 1, 120000) == 1;  // a bound against a hang only
  ::kill(editor, SIGTERM);
  const bool ended = testsupport::EndsWithin(editor, 120000);
  if (!ended) ::kill(editor, SIGKILL);
  int status = 0;
  ::waitpid(editor, &status, 0);
  EXPECT_TRUE(waits) << "the editor never came to Temp";
  ASSERT_TRUE(ended) << "the editor still waited on Temp's lock after SIGTERM";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(sfs::exists(killed / "half.map")) << "nothing removed without the lock";

  held = fs::FileHandle();
  RemoveStaleStaging(temp);
  EXPECT_FALSE(sfs::exists(temp)) << "the lock free, the killed build's staging and its Temp went";
}

// Which Temp folder stays after a build: one the author had, empty or not, stays; one made
// for the build, or one that held nothing but what a killed build left, goes. The windows
// come back once the staging is gone.
TEST(MakeDiskStaging, OnlyTheAuthorsTempFolderStaysAndTheWindowsComeBackAfterTheStaging) {
  struct Row {
    const char* what;
    bool had_temp;      // an empty Temp before the build
    bool killed_build;  // a killed build's staging in it
    bool temp_stays;
  } const rows[] = {
      {"no Temp", false, false, false},
      {"an empty Temp", true, false, true},
      {"a Temp with a killed build's staging only", false, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    StagingGame t;
    t.h.Start();
    const sfs::path temp = t.h.dir / "Temp";
    if (r.had_temp) sfs::create_directories(temp);
    if (r.killed_build) {
      ASSERT_FALSE(KilledBuildsStaging(temp).empty());
    }
    std::optional<std::vector<std::string>> when_back;
    const MakeDiskRequest request = t.Request();
    EXPECT_TRUE(BuildGameDisk(*t.h.ctx, request, [&](bool on) {
      if (!on) when_back = t.InTemp();
    }));
    ASSERT_EQ(t.processes().started.size(), 1u);
    ASSERT_TRUE(when_back);
    EXPECT_EQ(*when_back, std::vector<std::string>{}) << "no staging left as the windows come back";
    EXPECT_EQ(sfs::exists(temp), r.temp_stays);
  }
}

// A termination signal (SIGTERM, as a logout sends it) comes as the staging begins, with a
// large file to stage: the copy ends at its next block, the install builder never runs, and
// nothing staged stays.
TEST(MakeDiskStaging, ATerminationSignalAmidTheStagingEndsItBetweenBlocks) {
  StagingGame t;
  t.h.Start();
  {
    std::ofstream big(t.h.dir / "sounds/big.wav", std::ios::binary);
    big << std::string(size_t{32} << 20, 'd');  // data, no holes: every block is read
  }
  sys::TerminationSignals ending;
  ASSERT_TRUE(ending.Installed());
  std::vector<bool> busy;
  const MakeDiskRequest request = t.Request();
  EXPECT_THROW(BuildGameDisk(*t.h.ctx, request,
                             [&](bool on) {
                               busy.push_back(on);
                               if (on) ::raise(SIGTERM);
                             }),
               sys::EndedDuringRead);
  EXPECT_TRUE(t.processes().started.empty()) << "no build after the end was asked for";
  EXPECT_FALSE(sfs::exists(t.h.dir / "Temp")) << "what was staged goes";
  EXPECT_EQ(busy, (std::vector<bool>{true, false})) << "the windows come back on the way out";
}

// The display's end while the install builder runs never comes back to the build: its end steps
// end the install builder and remove the staging there, once; a build that is over leaves
// them nothing to undo.
TEST(MakeDiskStaging, TheDisplaysEndAmidTheBuildEndsTheBuilderAndRemovesTheStaging) {
  StagingGame t;
  t.h.Start();
  bool staged = false;
  t.processes().while_running = [&](const sys::RecordingProcessStarter::Started&) {
    staged = t.InTemp().size() == 1;
    EndAsDisplayWent(*t.h.ctx);
    EXPECT_EQ(t.processes().ends_of_waited, 1);
    EXPECT_FALSE(sfs::exists(t.h.dir / "Temp")) << "the staging goes before the toolkit's exit";
  };
  EXPECT_TRUE(BuildGameDisk(*t.h.ctx, t.Request(), [](bool) {}));
  EXPECT_TRUE(staged);
  EXPECT_EQ(t.processes().ends_of_waited, 1);
  EndAsDisplayWent(*t.h.ctx);
  EXPECT_EQ(t.processes().ends_of_waited, 1) << "nothing under way";
}

// However a build ends without the display's end (built, the install builder not run, a
// game file refused, an exception out of the wait), it leaves nothing for a later display's
// end to undo: what it named for that reached its own memory, which is gone.
TEST(MakeDiskStaging, ABuildThatIsOverLeavesTheDisplaysEndNothingToUndo) {
  const struct {
    const char* how;
    void (*arrange)(StagingGame& t);
  } rows[] = {
      {"built", [](StagingGame&) {}},
      {"the install builder not run",
       [](StagingGame& t) {
         t.processes().succeed = false;
         t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
       }},
      {"a game file refused",
       [](StagingGame& t) {
         sfs::create_symlink("gone", t.h.dir / "maps/gone.map");
         t.h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
       }},
      {"an exception out of the wait",
       [](StagingGame& t) {
         t.processes().while_running = [](const sys::RecordingProcessStarter::Started&) {
           throw std::runtime_error("out of the wait");
         };
       }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.how);
    StagingGame t;
    t.h.Start();
    r.arrange(t);
    bool set_while_building = false;
    const auto run = std::move(t.processes().while_running);
    t.processes().while_running = [&](const sys::RecordingProcessStarter::Started& started) {
      set_while_building = static_cast<bool>(t.h.ctx->State.UndoUnfinishedWork);
      if (run) run(started);
    };
    try {
      BuildGameDisk(*t.h.ctx, t.Request(), [](bool) {});
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(set_while_building, !t.processes().started.empty() && t.processes().succeed);
    ASSERT_FALSE(t.h.ctx->State.UndoUnfinishedWork) << "left set: the display's end would reach the build's memory";
    EndAsDisplayWent(*t.h.ctx);
    EXPECT_EQ(t.processes().ends_of_waited, 0);
  }
}

// A sparse game file is staged with its holes, where the game's file system keeps them.
TEST(MakeDiskStaging, AGameFilesHolesStayHoles) {
  StagingGame t;
  t.h.Start();
  constexpr off_t kSize = off_t{64} << 20;
  const sfs::path sparse = t.h.dir / "sounds/sparse.wav";
  {
    const fs::FileHandle f(::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    ASSERT_TRUE(f.IsOpen());
    ASSERT_EQ(::pwrite(f.Fd(), "head", 4, 0), 4);
    ASSERT_EQ(::pwrite(f.Fd(), "middle", 6, kSize / 2), 6);
    ASSERT_EQ(::ftruncate(f.Fd(), kSize), 0);
  }
  struct stat source {};
  ASSERT_EQ(::stat(sparse.c_str(), &source), 0);
  if (source.st_blocks * 512 >= kSize / 2) GTEST_SKIP() << "this file system keeps no holes";

  struct stat staged {};
  std::string head(4, '\0'), middle(6, '\0'), tail(1, 'x');
  t.processes().while_running = [&](const sys::RecordingProcessStarter::Started&) {
    for (const auto& name : t.InTemp()) {
      const sfs::path copy = t.h.dir / "Temp" / name / "sounds/sparse.wav";
      ASSERT_EQ(::stat(copy.c_str(), &staged), 0);
      std::ifstream in(copy, std::ios::binary);
      in.read(head.data(), 4);
      in.seekg(kSize / 2);
      in.read(middle.data(), 6);
      in.seekg(kSize - 1);
      in.read(tail.data(), 1);
    }
  };
  const MakeDiskRequest request = t.Request();
  EXPECT_TRUE(BuildGameDisk(*t.h.ctx, request, [](bool) {}));
  ASSERT_EQ(t.processes().started.size(), 1u);
  EXPECT_EQ(staged.st_size, kSize);
  EXPECT_LT(staged.st_blocks * 512, kSize / 8) << "the holes are holes in the copy";
  EXPECT_EQ(head, "head");
  EXPECT_EQ(middle, "middle");
  EXPECT_EQ(tail, std::string(1, '\0'));
}

}  // namespace
}  // namespace velna::editor
