// The real editor under an X server, as an author uses it: a map open, a tile renamed in 맵 칩
// 속성 and kept there, the dialogue open again (or closed, and a game disk being built). Then
// the editor is ended every way a desktop, a terminal or a shell ends a program: each end
// writes what the author did (mapchips.inf) and the end's files (bookmark.inf), leaves no
// staging of a build behind, and no sanitizer report. Caught before: a hang-up, a log-out's
// SIGTERM and SIGHUP back to back, a closed terminal and the display's end all lost it; the
// display's end amid a build left its staging in Temp; opening 대표 NPC over a delegate.dat
// that links to another game's emptied that game's file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fs/files.h"
#include "tests/editor/shell/authors_game.h"
#include "tests/support/process_end.h"
#include "tests/support/program_in_folder.h"
#include "tests/support/sanitizer_report.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_server.h"

namespace velna::editor {
namespace {

namespace sfs = std::filesystem;

constexpr const char* kXdotoolProgram = "/usr/bin/xdotool";
constexpr int kEndBound = 120000;  // ms; against a hang only (a cold start at load 30+)

// The author's session at the editor on `display`, each step waited for as the author sees it:
// the map "arena.map" opened, the first tile renamed "meadow" and kept (Return on 저장), and
// 맵 칩 속성 shown again with the new name, so the editor has taken every key. Then, as `then`
// says, that dialogue stays, or it is closed and the item database editor shows, or 게임
// 디스크 작성 builds a setup with what it proposes until the install builder's window shows,
// or 캐릭터 > 대표 NPC is chosen and the box that refuses its file shows (the map is open, so
// only a box bears the editor's bare title). False with what the script said when a step did
// not come within its bound.
enum class Then { kDialogueOpen, kDatabaseEditor, kDiskBuild, kDelegateRefused };
bool AuthorsSession(const std::string& display, Then then, std::string& said) {
  const std::string x = std::string("DISPLAY=") + display + " LC_ALL=C.UTF-8 /usr/bin/timeout 120 " + kXdotoolProgram;
  const std::string script =
      "set -e\n"
      "w=$(" + x + " search --sync --onlyvisible --name 'Kestrovane Games Velna' | head -n 1)\n" +
      x + " windowfocus --sync \"$w\" key ctrl+o\n" +
      x + " search --sync --onlyvisible --name '^맵 열기$' >/dev/null\n" +
      x + " key Return\n" +
      // The navigator shows once the map is open; it may take the focus as it comes.
      x + " search --sync --onlyvisible --name '^맵 전체 보기$' >/dev/null\n" +
      x + " windowfocus --sync \"$w\" key F12\n"
      "d=$(" + x + " search --sync --onlyvisible --name '^맵 칩 속성' | head -n 1)\n" +
      x + " windowfocus --sync \"$d\" key alt+n ctrl+a type meadow\n" +
      x + " key Return\n" +
      x + " windowfocus --sync \"$w\" key F12\n" +
      "d=$(" + x + " search --sync --onlyvisible --name '^맵 칩 속성 - \\[meadow\\]' | head -n 1)\n" +
      (then == Then::kDatabaseEditor
           ? x + " windowfocus --sync \"$d\" key Escape\n" + x + " windowfocus --sync \"$w\" key alt+a\n" + x +
                 " key p\n" + x + " key i\n" + x + " search --sync --onlyvisible --name '^아이템 등록정보$' >/dev/null\n"
           : std::string()) +
      (then == Then::kDiskBuild ? x + " windowfocus --sync \"$d\" key Escape\n" +
                        x + " windowfocus --sync \"$w\" key alt+f\n" +
                        x + " key d\n"
                        "m=$(" + x + " search --sync --onlyvisible --name '^게임 디스크 작성$' | head -n 1)\n" +
                        x + " windowfocus --sync \"$m\" key Return\n" +
                        x + " search --sync --onlyvisible --name '^설치화일 만들기$' >/dev/null\n"
                  : std::string()) +
      (then == Then::kDelegateRefused ? x + " windowfocus --sync \"$d\" key Escape\n" + x +
                                            " windowfocus --sync \"$w\" key alt+c\n" + x + " key l\n" + x +
                                            " search --sync --onlyvisible --name '^Kestrovane Games Velna$' >/dev/null\n"
                                      : std::string());
  const std::string out = (sfs::temp_directory_path() / ("velna-session-" + std::to_string(getpid()))).string();
  const int status = std::system(("{\n" + script + "} >'" + out + "' 2>&1").c_str());
  if (const auto bytes = fs::ReadWholeFile(out)) said.assign(bytes->begin(), bytes->end());
  sfs::remove(out);
  return status == 0;
}

// Whether the game's Temp holds a game-disk build's staging.
bool HoldsStaging(const sfs::path& temp) {
  std::error_code ec;
  for (const auto& e : sfs::directory_iterator(temp, ec))
    if (e.path().filename().string().starts_with("velnatmp~disk")) return true;
  return false;
}

bool FileHolds(const sfs::path& file, const std::string& part) {
  const auto bytes = fs::ReadWholeFile(file);
  return bytes && std::string(bytes->begin(), bytes->end()).find(part) != std::string::npos;
}

struct EditorRun {
  pid_t editor = -1;
  testsupport::TerminalRun terminal;
};

TEST(UnattendedEnd, EveryWayTheEditorEndsWritesWhatTheAuthorDid) {
  if (access(kXdotoolProgram, X_OK) != 0) GTEST_SKIP() << "no xdotool here";
  const auto display_end = [](EditorRun&, testsupport::OwnXServer& x) { x.End(); };
  const struct {
    const char* way;
    bool in_terminal;
    Then then;
    std::function<void(EditorRun&, testsupport::OwnXServer&)> end;
    int status;  // the editor's exit status
  } ways[] = {
      {"a termination", false, Then::kDialogueOpen, [](EditorRun& r, auto&) { kill(r.editor, SIGTERM); }, 0},
      {"a hang-up", false, Then::kDialogueOpen, [](EditorRun& r, auto&) { kill(r.editor, SIGHUP); }, 0},
      {"a log-out: SIGTERM and SIGHUP back to back", false, Then::kDialogueOpen,
       [](EditorRun& r, auto&) {
         kill(r.editor, SIGTERM);
         kill(r.editor, SIGHUP);
       },
       0},
      {"Ctrl-\\ at its terminal", false, Then::kDialogueOpen, [](EditorRun& r, auto&) { kill(r.editor, SIGQUIT); }, 0},
      // Its shell is hung up and ends; the kernel then hangs up the program it ran.
      {"a closed terminal", true, Then::kDialogueOpen, [](EditorRun& r, auto&) { close(r.terminal.terminal); }, 0},
      {"a termination amid a game-disk build", false, Then::kDiskBuild, [](EditorRun& r, auto&) { kill(r.editor, SIGTERM); }, 0},
      // delegate.dat a link to the one another game of the author's holds: the window's
      // opening refuses it, and nothing there changes.
      {"a termination, 대표 NPC refused as its file leads out", false, Then::kDelegateRefused,
       [](EditorRun& r, auto&) { kill(r.editor, SIGTERM); }, 0},
      // The toolkit ends the editor with status 1 when its display goes.
      {"the display's end, a dialogue open", false, Then::kDialogueOpen, display_end, 1},
      {"the display's end, a database editor open", false, Then::kDatabaseEditor, display_end, 1},
      {"the display's end amid a game-disk build", false, Then::kDiskBuild, display_end, 1},
  };
  // The program a terminal's shell ran outlives the shell: its status comes here.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    testsupport::OwnXServer x(1024, 768);
    if (x.Display() < 0) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
    AuthorsGame a;
    a.PastTheFirstStart();
    // A desktop's locale: the window names are the author's words.
    // The install builder's scratch goes to the user's folder, as its setup does.
    std::vector<std::string> env = {"DISPLAY=" + x.Name(), "QT_QPA_PLATFORM=xcb", "LANG=C.UTF-8",
                                          "TEMP=" + a.user.Path().string(),
                                          testsupport::DesktopLeakSuppressions(a.user.Path().string())};
    const sfs::path errors = a.user / "errors.txt";
    // The display's end writes before the toolkit's exit() is called, not in it.
    const std::vector<std::string> at_exit = {
        "LD_PRELOAD=" VELNA_FILES_AT_EXIT, "ASAN_OPTIONS=verify_asan_link_order=0",
        "VELNA_FILES_AT_EXIT=" + (a.game / "bookmark.inf").string() + ":" + (a.game / "Temp").string()};
    if (w.status == 1) env.insert(env.end(), at_exit.begin(), at_exit.end());
    testsupport::TempDir other_game;
    const std::string shared(47175, '\x05');
    if (w.then == Then::kDelegateRefused) {
      other_game.Write("delegate.dat", shared);
      sfs::remove(a.game / "delegate.dat");
      sfs::create_symlink(other_game / "delegate.dat", a.game / "delegate.dat");
    }
    ASSERT_FALSE(FileHolds(a.game / "mapchips.inf", "meadow"));
    EditorRun r;
    if (w.in_terminal) {
      r.terminal = a.StartEditorInTerminal(env);
      ASSERT_GT(r.terminal.shell, 0);
    } else {
      r.editor = a.StartEditor(env, errors);
      ASSERT_GT(r.editor, 0);
    }
    std::string said;
    const bool done = AuthorsSession(x.Name(), w.then, said);
    if (w.in_terminal) r.editor = testsupport::FirstChild(r.terminal.shell);
    const bool staged = HoldsStaging(a.game / "Temp");
    if (done) w.end(r, x);
    const bool ended = r.editor > 0 && testsupport::EndsWithin(r.editor, kEndBound);
    if (!ended && r.editor > 0) kill(r.editor, SIGKILL);
    int status = -1;
    if (r.editor > 0) waitpid(r.editor, &status, 0);
    if (w.in_terminal) {
      if (r.terminal.terminal >= 0) close(r.terminal.terminal);
      waitpid(r.terminal.shell, nullptr, 0);
    }
    ASSERT_TRUE(done) << "the author's session did not go through: " << said;
    ASSERT_TRUE(ended) << "the editor did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == w.status)
        << (WIFSIGNALED(status) ? "killed by signal " : "status ")
        << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
    EXPECT_TRUE(FileHolds(a.game / "mapchips.inf", "meadow")) << "the renamed tile was lost";
    EXPECT_TRUE(sfs::exists(a.game / "bookmark.inf")) << "the end's files were not written";
    if (w.then == Then::kDelegateRefused) {
      EXPECT_EQ(fs::ReadWholeFile(other_game / "delegate.dat"), std::vector<uint8_t>(shared.begin(), shared.end()))
          << "the file the link leads to changed";
      EXPECT_TRUE(FileHolds(errors, "delegate.dat: the link " + (a.game / "delegate.dat").string()))
          << "the refusal names the link";
    }
    EXPECT_EQ(staged, w.then == Then::kDiskBuild) << "the build was not under way as it ended";
    EXPECT_FALSE(HoldsStaging(a.game / "Temp")) << "the build's staging stayed";
    if (!w.in_terminal) {
      EXPECT_EQ(testsupport::SanitizerReport(errors), "");
    }
    if (w.status == 1) {
      EXPECT_TRUE(FileHolds(errors, "velnamk at exit(1): " + (a.game / "bookmark.inf").string() + " is there\n"))
          << "the toolkit's exit came before the end's files";
      EXPECT_TRUE(FileHolds(errors, "velnamk at exit(1): " + (a.game / "Temp").string() + " is missing\n"))
          << "the toolkit's exit came before the staging went";
    }
  }
}

}  // namespace
}  // namespace velna::editor
