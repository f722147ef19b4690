// Ending on a termination signal: the signal reaches the toolkit's loop, and the editor ends
// as File > 종료 does without asking anything.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>
#include <array>
#include <filesystem>
#include <fstream>

#include "editor/shell/editor_end.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/macros_tips.h"
#include "editor/shell/termination_signal.h"
#include "platform/fs/files.h"
#include "platform/sys/program_end.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/mapeditor/canvas/canvas_fixture.h"

namespace velna::editor {
namespace {

void RunLoopOnce() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

bool SameHandler(int signal, const struct sigaction& before) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler == before.sa_handler;
}

TEST(TerminationSignal, EachSignalRunsTheHandlerOnTheLoopAndTheOldHandlersReturn) {
  struct sigaction term_before {}, int_before {};
  sigaction(SIGTERM, nullptr, &term_before);
  sigaction(SIGINT, nullptr, &int_before);
  {
    int calls = 0;
    TerminationSignal watch([&calls] { ++calls; });
    ASSERT_TRUE(watch.Installed());
    TerminationSignal second([] {});
    EXPECT_FALSE(second.Installed()) << "one at a time";
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
      const int before = calls;
      std::raise(signal);
      EXPECT_EQ(calls, before) << "nothing runs inside the signal handler";
      RunLoopOnce();
      EXPECT_EQ(calls, before + 1) << signal;
    }
    RunLoopOnce();
    EXPECT_EQ(calls, 4);
  }
  EXPECT_TRUE(SameHandler(SIGTERM, term_before));
  EXPECT_TRUE(SameHandler(SIGINT, int_before));
}

using EndOnSignal = testing::CanvasFixture;

// The editor's kit holds an end with status 0, as File > 종료 gives.
void ExpectEndedAsFileExit(EditorContext& ctx) {
  ASSERT_TRUE(ctx.Kit.EndPending());
  try {
    ctx.Kit.RethrowPending();
    ADD_FAILURE() << "no end";
  } catch (const sys::ProgramEnd& end) {
    EXPECT_EQ(end.ExitCode(), 0);
  }
}

TEST_F(EndOnSignal, EndsAsFileExitWithoutAQuestionLeavingTheChangedMapUnsaved) {
  const auto map_file = h.dir / "maps" / "small.map";
  const auto map_before = fs::ReadWholeFile(map_file);
  Map().SetLayer1(3, 3, 7);
  s().MapChanged = true;  // File > 종료 would ask whether to save it
  std::filesystem::remove(h.dir / "mapchips.inf");
  auto watch = EndOnTerminationSignals(*h.ctx);
  ASSERT_TRUE(watch->Installed());
  std::raise(SIGTERM);
  RunLoopOnce();
  ASSERT_NO_FATAL_FAILURE(ExpectEndedAsFileExit(*h.ctx));
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty()) << "nothing asked, nothing reported";
  EXPECT_TRUE(std::filesystem::exists(h.dir / "mapchips.inf")) << "the end's files are written";
  EXPECT_EQ(fs::ReadWholeFile(map_file), map_before) << "the map is not saved unasked";
  EXPECT_NE(h.Log().find("small.map"), std::string::npos) << "the lost changes are logged";
}

// While the editor reads a large file its loop does not run: the read itself looks for the
// signal between its chunks and stops there, keeping nothing half-read; the editor then ends
// with the end steps it takes for a signal between handlers.
TEST_F(EndOnSignal, ASignalDuringAReadEndsTheEditorWithItsEndSteps) {
  h.dir.Write("macros.dat", "a 1\r\nb 2\r\n");
  for (const char* name : {"mapchips.inf", "bookmark.inf"}) std::filesystem::remove(h.dir / name);
  auto& settings = h.doubles.Settings.values;
  settings.erase({"Positions", "Main_WindowState"});
  auto watch = EndOnTerminationSignals(*h.ctx);
  ASSERT_TRUE(watch->Installed());
  std::raise(SIGTERM);  // the loop is not run: the editor is busy
  h.ctx->Kit.Run([this] { LoadMacros(*h.ctx); });
  ASSERT_NO_FATAL_FAILURE(ExpectEndedAsFileExit(*h.ctx));
  EXPECT_TRUE(h.ctx->State.MacroNames.empty());
  EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
  for (const char* name : {"mapchips.inf", "bookmark.inf"})
    EXPECT_TRUE(std::filesystem::exists(h.dir / name)) << name << ": the end's files are written";
  EXPECT_TRUE(settings.count({"Positions", "Main_WindowState"})) << "the window positions are kept";
}

// The start is done where its loads end: a signal while the start-up tip shows (in the main
// window's first activation, after every file the end writes was read) ends the editor with
// its end steps, as a signal a moment later would. Caught before: the start was done only
// once the tip had closed, so that signal wrote nothing, not even the window positions.
TEST(EndOnSignalAtStart, ASignalWhileTheStartUpTipShowsEndsWithTheEndSteps) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    testing::EditorHarness h;
    auto& settings = h.doubles.Settings.values;
    settings[{"Settings", "Tip_Dialogue"}] = "Always";
    for (const char* name : {"mapchips.inf", "bookmark.inf", "recentxy.dat"})
      ASSERT_FALSE(std::filesystem::exists(h.dir / name)) << name;
    auto watch = EndOnTerminationSignals(*h.ctx);
    ASSERT_TRUE(watch->Installed());
    bool shown = false;
    h.doubles.Modal.Expect("frmTip", [&shown, signal](Form& tip) {
      shown = true;
      std::raise(signal);
      RunLoopOnce();  // the tip's own loop serves the signal
      tip.Hide();
    });
    h.Start();
    ASSERT_TRUE(shown) << "no start-up tip";
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAsFileExit(*h.ctx));
    EXPECT_TRUE(h.doubles.Boxes.Shown().empty());
    for (const char* name : {"mapchips.inf", "bookmark.inf", "recentxy.dat"})
      EXPECT_TRUE(std::filesystem::exists(h.dir / name)) << name << ": the end's files are written";
    EXPECT_TRUE(settings.count({"Positions", "Main_WindowState"})) << "the window positions are kept";
  }
}

// A signal while a first-start notice shows (the first or the second) ends the editor with its
// end steps there; the rest of the main window's activation is not done after them. Caught
// before: it went on to open the last map and to write the map list again (cutting what
// followed its records), and the second notice came.
TEST(EndOnSignalAtStart, ASignalWhileAFirstStartNoticeShowsLeavesTheRestOfTheActivationUndone) {
  for (const size_t notice : {1u, 2u}) {
    SCOPED_TRACE(notice == 1 ? "the first notice" : "the second notice");
    testing::EditorHarness h;
    testing::WriteMap(h.dir, "town.map", "마을", 20, 15);
    std::array<HistoryRecord, 5> history{HistoryRecord{"마을", "town.map"}};
    ASSERT_TRUE(WriteHistoryFile(fs::GameFolder(h.dir.Path()), "historys.dat", history));
    {
      std::ofstream more(h.dir / "historys.dat", std::ios::binary | std::ios::app);
      more << "the author's own bytes";
    }
    const auto list_before = fs::ReadWholeFile(h.dir / "historys.dat");
    auto& settings = h.doubles.Settings.values;
    settings.erase({"Settings", "Notice_Unicode"});
    auto watch = EndOnTerminationSignals(*h.ctx);
    ASSERT_TRUE(watch->Installed());
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    h.doubles.Boxes.Expect(ui::MsgAnswer::Ok);
    const auto signal = [] {
      std::raise(SIGHUP);
      RunLoopOnce();  // the box's own loop serves the signal
    };
    auto& boxes = h.doubles.Boxes;
    if (notice == 1)
      boxes.WhileNextShows(signal);
    else
      boxes.WhileNextShows([&boxes, &signal] { boxes.WhileNextShows(signal); });
    h.Start();
    ASSERT_NO_FATAL_FAILURE(ExpectEndedAsFileExit(*h.ctx));
    EXPECT_EQ(boxes.Shown().size(), notice) << "no notice after the end";
    EXPECT_TRUE(std::filesystem::exists(h.dir / "bookmark.inf")) << "the end's files are written";
    EXPECT_EQ(h.ctx->State.CurrentMapName, "") << "the last map was opened after the end";
    EXPECT_EQ(fs::ReadWholeFile(h.dir / "historys.dat"), list_before) << "the map list was written after the end";
    EXPECT_FALSE(settings.count({"Settings", "Notice_Unicode"})) << "the notices were not all seen";
  }
}

}  // namespace
}  // namespace velna::editor
