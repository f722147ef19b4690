/*
 * Runs the runtime from a command line to its exit code inside a harness whose window, audio,
 * message boxes and game folder the tests arrange and read back. A test prepares files and
 * callbacks, queues an answer for each box it expects, and then calls Run; the trace, the boxes
 * shown and the context tell what happened. Ends the player asked for give 0, refused or failed
 * starts give 1. The order of the start matters throughout: a start that fails early must not have
 * reached the later steps, and one that got further must put back what it changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/characters/cls_characters.h"
#include "platform/audio/audio_device.h"
#include "runtime/core/runtime_titles.h"
#include "runtime/session/master_start.h"
#include "runtime/sound/music.h"
#include "runtime/startup/command_line.h"
#include "runtime/startup/runtime_main.h"
#include "tests/runtime/core/runtime_harness.h"
#include "tests/support/sound_samples.h"
#include "tests/runtime/kept_texts.h"

namespace velna::runtime {
namespace {

using testing::OtherInstanceLock;
using testing::RuntimeHarness;

const std::string kTitle(kRuntimeTitle);

// What every end must have put back.
void ExpectShutdownRan(RuntimeHarness& h) {
  // This fits tests that leave the volume alone before the run. The first test below starts from
  // 20000 and so checks the volume itself.
  EXPECT_EQ(h.audio.GetVolume(), audio::kVolumeMax) << "the volume found at start is back";
  EXPECT_FALSE(h.ctx->Run.InstanceLockHeld);
  // A second lock on the same name and folder can be taken only if the runtime's own is gone,
  // which the flag above would not prove.
  auto again = sys::MakeFileInstanceLockIn(h.lock_folder);
  EXPECT_TRUE(again->TryAcquire("velnarun", h.game.Path())) << "the lock was let go";
}

TEST(StartupTest, RunsFramesThenQuitsAndPutsBackWhatItChanged) {
  RuntimeHarness h;
  h.audio.Open();
  // Set through the same audio object the runtime uses, so it is also the first entry of
  // VolumeSets below.
  h.audio.SetVolume(20000);  // what the player had before the game
  h.TraceStartParts();
  h.TraceFrameParts(5);
  const int code = h.Run("/W");

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(h.boxes.Shown().empty());
  const std::vector<std::string> start(h.trace.begin(), h.trace.begin() + 3);
  EXPECT_EQ(start, (std::vector<std::string>{"LoadGameResources", "StartNewGame 100", "EnterCurrentCell"}));
  EXPECT_EQ(h.frames_drawn, 5);
  EXPECT_EQ(h.window.present_ticks.size(), 1u) << "five frames of one still picture are shown once";
  // The caption set for loading comes first and is replaced by the game's own title.
  EXPECT_EQ(h.window.captions, (std::vector<std::string>{"로딩 중", "시험"}));
  EXPECT_FALSE(h.window.created_full_screen);
  EXPECT_TRUE(h.window.shown);
  EXPECT_EQ(h.window.cursor_changes, (std::vector<bool>{false, true})) << "hidden at start, shown at the end";
  EXPECT_TRUE(h.ctx->Sound.BgmHooked == false) << "unhooked at the end";
  // The volume was raised to the maximum for the game and put back afterwards.
  EXPECT_EQ(h.audio.VolumeSets(), (std::vector<int32_t>{20000, audio::kVolumeMax, 20000}));
  EXPECT_FALSE(h.ctx->Run.InstanceLockHeld);
  EXPECT_EQ(h.ctx->Sound.SoundFiles.size(), 2u);
  EXPECT_EQ(testing::Texts(h.ctx->Sound.PlayingSounds), (std::vector<std::string>{""}));
  EXPECT_EQ(h.ctx->Run.GamePath, h.game.Path());
  EXPECT_EQ(h.ctx->Session.NetPlayers[0].Slot, 0);
  // Without a session the player still holds slot 0 of the net players, and the next entry is
  // marked free.
  EXPECT_EQ(h.ctx->Session.NetPlayers[1].Slot, kFreeNetSlot);
}

// Without "/W" the window is made full screen. The pictures then stay 8-bit and need a palette,
// which is why the palette file, the palette handed to the window and the colour key are all
// checked here. The option is typed in lower case on purpose: case does not matter.
TEST(StartupTest, FullScreenShowsAnEightBitBufferThroughThePaletteOfMapchips) {
  RuntimeHarness h;
  h.TraceStartParts();
  h.TraceFrameParts(1);
  EXPECT_EQ(h.Run("/m"), 0);
  EXPECT_TRUE(h.window.created_full_screen);
  EXPECT_EQ(h.ctx->Run.PaletteFile, "mapchips.bmp");
  EXPECT_EQ(h.window.last_format, gfx::PixelFormat::Indexed8);
  EXPECT_EQ(h.window.last_palette[3], (gfx::PaletteEntry{3, 0, 252, 0}));
  EXPECT_EQ(h.ctx->Screen.Palette[200].red, 200) << "the screen palette read at the end of start-up";
  EXPECT_EQ(h.ctx->Engine.ColorKey, 7u) << "the entry nearest to pure green";
  EXPECT_TRUE(h.window.cursor_changes.empty()) << "\"/M\" keeps the cursor";
}

TEST(StartupTest, AWindowedOnlyGameRunsInAWindowWithoutTheOption) {
  RuntimeHarness h;
  // The -1 is what marks the game as windowed only. The empty command line then behaves as "/W"
  // does: no palette file is taken and the window gets 32-bit pictures.
  h.WriteGameInf("town.map", -1);
  h.TraceStartParts();
  h.TraceFrameParts(1);
  EXPECT_EQ(h.Run(""), 0);
  EXPECT_FALSE(h.window.created_full_screen);
  EXPECT_EQ(h.ctx->Run.PaletteFile, "");
  EXPECT_EQ(h.window.last_format, gfx::PixelFormat::Rgb32);
}

TEST(StartupTest, ASecondInstanceOnTheSameFolderIsRefused) {
  RuntimeHarness h;
  // Kept in a variable so that the lock is held for the whole run.
  auto first = OtherInstanceLock(h);
  h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(h.Run("/W"), 1);
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_EQ(h.boxes.Shown()[0].text, "이미 런타임이 실행중입니다!");
  EXPECT_EQ(h.boxes.Shown()[0].title, kTitle);
  EXPECT_EQ(h.boxes.Shown()[0].icon, ui::MsgIcon::Critical);
  EXPECT_EQ(h.window.creates, 0);
  // The other holder has to let go first, or the attempt below would fail whatever the refused run
  // had done.
  first->Release();
  auto again = sys::MakeFileInstanceLockIn(h.lock_folder);
  EXPECT_TRUE(again->TryAcquire("velnarun", h.game.Path())) << "the refused one took no lock";
}

TEST(StartupTest, TwoRuntimesOfTwoGamesRunInOneProcess) {
  RuntimeHarness a;
  // One lock folder for both: only the game folders tell the two locks apart.
  RuntimeHarness b(true, a.lock_folder);
  a.TraceStartParts();
  b.TraceStartParts();
  a.TraceFrameParts(2);
  b.TraceFrameParts(3);
  // b runs to its end while a holds its lock.
  a.ctx->Calls.EnterCurrentCell = [&](RuntimeContext&) { EXPECT_EQ(b.Run("/W"), 0); };
  EXPECT_EQ(a.Run("/W"), 0);
  EXPECT_EQ(a.frames_drawn, 2);
  EXPECT_EQ(b.frames_drawn, 3);
  EXPECT_TRUE(a.boxes.Shown().empty());
  EXPECT_TRUE(b.boxes.Shown().empty());
}

// The question mark counts even inside the value of another option: "/S:wh?t.map" gives the help,
// not the box for a missing map. No game folder content is needed and no window is made, so the
// check comes before both.
TEST(StartupTest, AQuestionMarkAnywhereShowsTheHelpAndEnds) {
  for (const char* line : {"?", "/W /S:wh?t.map", "/?"}) {
    SCOPED_TRACE(line);
    RuntimeHarness h(false);  // no game at all
    h.boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_EQ(h.Run(line), 0);
    ASSERT_EQ(h.boxes.Shown().size(), 1u);
    // Unbroken paragraphs: the box breaks them at its own width.
    EXPECT_EQ(h.boxes.Shown()[0].text, OptionHelpText());
    EXPECT_EQ(h.boxes.Shown()[0].end_code, 0) << "the help is no failure";
    EXPECT_EQ(h.boxes.Shown()[0].icon, ui::MsgIcon::Information);
    EXPECT_EQ(h.boxes.Shown()[0].title, kTitle);
    EXPECT_EQ(h.window.creates, 0);
  }
}

// From a terminal without a display the help is printed, as a command-line help is.
TEST(StartupTest, WithoutADisplayTheHelpIsPrinted) {
  RuntimeHarness h(false);
  h.boxes.SetCanShow(false);
  ::testing::internal::CaptureStdout();
  const int code = h.Run("/?");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(h.boxes.Shown().empty());
  // The terminal gets the wrapped text, unlike the box, and with plain line feeds, so the carriage
  // returns are taken out before comparing.
  std::string expected = WrappedOptionHelpText();
  std::erase(expected, '\r');
  EXPECT_EQ(out, expected);
}

TEST(StartupTest, WithoutAStartMapTheMessageShowsAndTheGameEnds) {
  RuntimeHarness h;
  h.WriteGameInf("");
  h.TraceStartParts();
  h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(h.Run("/W"), 1);
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_EQ(h.boxes.Shown()[0].text, NoStartMapText());
  EXPECT_EQ(h.boxes.Shown()[0].icon, ui::MsgIcon::Critical);
  EXPECT_EQ(h.boxes.Shown()[0].title, kTitle);
  EXPECT_EQ(h.boxes.Shown()[0].end_code, 1) << "a signal while it is up ends the failed start with 1 too";
  EXPECT_FALSE(h.ctx->Run.ModalSuspend);
  // The start map is checked after loading and before the new game, so the trace stops at its
  // first entry.
  EXPECT_EQ(h.trace, (std::vector<std::string>{"LoadGameResources"})) << "no new game, no map";
  EXPECT_EQ(h.window.cursor_changes, (std::vector<bool>{false, true}));
  ExpectShutdownRan(h);
  // The comparison above takes its text from the same function as the runtime, so the wording
  // itself is pinned here.
  EXPECT_TRUE(NoStartMapText().starts_with("시작 맵 정보가 없습니다.\r\n\r\ngame.inf 파일이 없거나 손상되었습니다.\r\n\r\n\r\n(옛 버전"));
}

TEST(StartupTest, AMissingGameInfReadsEmptyAndIsNotCreated) {
  RuntimeHarness h;
  // The harness has written a game.inf, so it is removed first. A missing file reads as empty
  // settings, hence the same box as for an empty start map, and reading must not leave a new file
  // behind.
  std::filesystem::remove(h.game / "game.inf");
  h.TraceStartParts();
  h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(h.Run("/W"), 1);
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_EQ(h.boxes.Shown()[0].text, NoStartMapText());
  EXPECT_FALSE(std::filesystem::exists(h.game / "game.inf"));
}

// A hundred bytes of 0x01 are no valid settings. The refusal goes to the log, the start goes on
// with empty settings and so ends at the start map box, and the file keeps its 100 bytes.
TEST(StartupTest, ADamagedGameInfIsRefusedAndEndsWithTheStartMapMessage) {
  RuntimeHarness h;
  h.WriteFile("game.inf", std::string(100, '\x01'));
  h.TraceStartParts();
  h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(h.Run("/W"), 1);
  EXPECT_EQ(h.boxes.Shown()[0].text, NoStartMapText());
  EXPECT_NE(h.log.str().find("game.inf refused"), std::string::npos);
  EXPECT_EQ(h.game.Read("game.inf").size(), 100u) << "left as it was";
}

// A name with a folder in it is refused even when it leads back into maps, as "../maps/town.map"
// does, and "/S" without a value counts as an empty name. The box repeats the name as typed,
// backslashes included. It comes before any window is made.
TEST(StartupTest, ASingleRunMapMustBeOneFileInsideMaps) {
  struct Case {
    const char* line;
    const char* shown_name;
  };
  const Case cases[] = {
      {"/S:nomap.map", "nomap.map"},
      {"/S:..\\game.inf", "..\\game.inf"},
      {"/S:../maps/town.map", "../maps/town.map"},
      {"/S:maps\\town.map", "maps\\town.map"},
      {"/S:/etc/passwd", "/etc/passwd"},
      {"/S", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    RuntimeHarness h;
    h.TraceStartParts();
    h.boxes.Expect(ui::MsgAnswer::Ok);
    EXPECT_EQ(h.Run(c.line), 1);
    ASSERT_EQ(h.boxes.Shown().size(), 1u);
    EXPECT_EQ(h.boxes.Shown()[0].text, std::string("맵이 없습니다 : ") + c.shown_name);
    EXPECT_EQ(h.boxes.Shown()[0].icon, ui::MsgIcon::Critical);
    EXPECT_EQ(h.window.creates, 0);
  }
}

// A maps folder that is a link out of the game: the single run's map is not looked up
// there, and the one box of the end names the link (no missing-map box after it).
TEST(StartupTest, ASingleRunMapBehindALinkOutOfTheGameIsRefusedAndNamed) {
  RuntimeHarness h;
  h.TraceStartParts();
  testsupport::TempDir outside;
  // The folder is moved, not emptied, so its files can still be reached through the link: what is
  // refused is the link, not an absent map.
  std::filesystem::rename(h.game / "maps", outside / "maps");
  std::filesystem::create_directory_symlink(outside / "maps", h.game / "maps");
  h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(h.Run("/W /S:town.map"), 1);
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_EQ(h.boxes.Shown()[0].text,
            "게임 폴더 밖을 가리키는 링크는 쓰지 않습니다 : " + (h.game / "maps").string() + " -> " +
                (outside / "maps").string());
}

TEST(StartupTest, ASingleRunEntersTheMapPlacesThePlayerAndRunsItsLoadingEvent) {
  RuntimeHarness h;
  h.TraceStartParts();
  h.TraceFrameParts(1);
  // Takes the place of the traced loader, so the trace below begins with StartNewGame. It adds the
  // one character that the start later places on the map as slot 0.
  h.ctx->Calls.LoadGameResources = [&](RuntimeContext& x) {
    x.Engine.Characters.push_back(std::make_unique<clsCharacters>(x.Engine));
  };
  // Gives the start position and the loading event that a real map would bring, so the checks
  // below can follow them to the player and to RunEvent. The four digits in the trace are the
  // flags in order: "1000" means only the first was true.
  h.ctx->Calls.EnterMap = [&](RuntimeContext& x, const std::string& name, bool a, bool b, bool c, bool d) {
    h.trace.push_back("EnterMap " + name + " " + (a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0") + (d ? "1" : "0"));
    x.Map.MapStartPosition.X = 30;
    x.Map.MapStartPosition.Y = 44;
    x.Map.MapEventHeader.MapLoadingEvent = "입구";
  };
  EXPECT_EQ(h.Run("/w /s:TOWN.map"), 0);
  const std::vector<std::string> start(h.trace.begin(), h.trace.begin() + 3);
  EXPECT_EQ(start, (std::vector<std::string>{"StartNewGame 100", "EnterMap TOWN.map 1000", "RunEvent 입구"}));
  EXPECT_TRUE(h.ctx->Run.SingleRun);
  // The map from the command line replaces the start map of the settings, in the case it was
  // typed.
  EXPECT_EQ(h.ctx->Game.GameInfo.StartPosition.MapName, "TOWN.map");
  clsCharacters& player = *h.ctx->Engine.Characters[0];
  EXPECT_EQ(player.X(), 30);
  EXPECT_EQ(player.Y(), 44);
  EXPECT_TRUE(player.Visible());
}

// Both "/T" and "/J" are given, and the trace ends with StartMaster: the master option wins and no
// join is tried. The failure has no box here, yet the shutdown steps still run.
TEST(StartupTest, AMasterThatDidNotStartEndsWithoutAMessage) {
  RuntimeHarness h;
  h.TraceStartParts();
  EXPECT_EQ(h.Run("/W /T /J:host"), 1);
  EXPECT_TRUE(h.boxes.Shown().empty());
  EXPECT_EQ(h.trace.back(), "StartMaster");
  EXPECT_TRUE(h.ctx->Run.WaitKeyRelease);
  ExpectShutdownRan(h);
}

TEST(StartupTest, AFailedJoinEndsWithoutAMessage) {
  RuntimeHarness h;
  h.TraceStartParts();
  EXPECT_EQ(h.Run("/W /J:Host.lan"), 1);
  EXPECT_TRUE(h.boxes.Shown().empty());
  // The option letter may be in either case, but the host name is passed on as typed.
  EXPECT_EQ(h.trace.back(), "JoinMaster Host.lan");
}

TEST(StartupTest, AMasterStartOpensTheSessionAndPlays) {
  RuntimeHarness h;
  h.TraceStartParts();
  h.TraceFrameParts(3);
  // The real StartMaster replaces the traced one, so a session is truly opened. It listens on
  // loopback, and port 0 lets the system pick a free port, so test runs side by side do not
  // collide.
  h.ctx->Calls.StartMaster = &StartMaster;
  h.ctx->Session.NetListenHost = "127.0.0.1";
  h.ctx->Session.NetPort = 0;  // a port of the system's choosing
  EXPECT_EQ(h.Run("/W /T"), 0);
  EXPECT_EQ(h.ctx->Session.NetRole, "1");
  EXPECT_TRUE(h.ctx->Session.NetConnected);
  EXPECT_NE(std::find(h.trace.begin(), h.trace.end(), "StartNewGame 011"), h.trace.end());
  EXPECT_TRUE(h.boxes.Shown().empty());
}

TEST(StartupTest, ClosingTheWindowEndsThroughTheShutdownSteps) {
  RuntimeHarness h;
  h.TraceStartParts();
  // A thousand frames is a limit the run must not reach: the close has to end it. The count is
  // expected between 4 and 9, so play had begun and stopped soon after the request.
  h.TraceFrameParts(1000);
  h.window.At(1200, [](window::WindowEvents& e) { e.OnCloseRequested(); });
  h.boxes.Expect(ui::MsgAnswer::Ok);  // "종료하겠습니다." in a window
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_TRUE(h.ctx->Run.QuitRequested);
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_EQ(h.boxes.Shown()[0].text, "종료하겠습니다.");
  EXPECT_GT(h.frames_drawn, 3);
  EXPECT_LT(h.frames_drawn, 10);
  EXPECT_EQ(h.window.cursor_changes, (std::vector<bool>{false, true}));
  ExpectShutdownRan(h);
}

// SIGTERM ends the game as its quit command does: no question (a close of the window asks),
// the shutdown steps run and the exit code is 0.
TEST(StartupTest, ATerminationSignalEndsTheGameWithoutAskingThroughTheShutdownSteps) {
  RuntimeHarness h;
  h.TraceStartParts();
  h.TraceFrameParts(1000);
  // No answer is queued for a box, in contrast to the close above, since none may be shown.
  h.window.At(1200, [&h](window::WindowEvents&) { h.termination.Request(); });
  EXPECT_EQ(h.Run("/W"), 0);
  EXPECT_TRUE(h.ctx->Run.QuitRequested);
  EXPECT_TRUE(h.boxes.Shown().empty());
  EXPECT_LT(h.frames_drawn, 10);
  EXPECT_EQ(h.window.cursor_changes, (std::vector<bool>{false, true}));
  ExpectShutdownRan(h);
}

TEST(StartupTest, WithoutSoundTheGameEndsWithTheSoundSystemBox) {
  RuntimeHarness h;
  h.audio.FailOpen(true);
  h.TraceStartParts();
  h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(h.Run("/W"), 1);
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_EQ(h.boxes.Shown()[0].text, "사운드 시스템 오류입니다");
  // Sound is opened before the resources are loaded, so a failure there leaves the trace empty.
  EXPECT_TRUE(h.trace.empty()) << "nothing loaded";
}

TEST(StartupTest, AWindowThatCannotBeMadeEndsWithABox) {
  RuntimeHarness h;
  h.window.FailCreate(true);
  h.TraceStartParts();
  h.boxes.Expect(ui::MsgAnswer::Ok);
  EXPECT_EQ(h.Run("/W"), 1);
  ASSERT_EQ(h.boxes.Shown().size(), 1u);
  EXPECT_EQ(h.boxes.Shown()[0].title, kTitle);
  // The window, too, comes before loading. Only the title of the box is checked, not its text.
  EXPECT_TRUE(h.trace.empty());
}

TEST(StartupTest, MusicRepeatsUnlessTheOptionSaysNot) {
  for (bool no_repeat : {false, true}) {
    SCOPED_TRACE(no_repeat ? "/K" : "no /K");
    RuntimeHarness h;
    h.WriteFile("sounds/theme.mid", testsupport::AsText(testsupport::MidiNotes(1, 48)));
    h.TraceStartParts();
    h.TraceFrameParts(10);
    // The music is started through an event during the start, as a game would do it: this callback
    // calls RunEvent, and the one below plays the tune.
    h.ctx->Calls.EnterCurrentCell = [](RuntimeContext& x) { x.Calls.RunEvent(x, "start music", {}); };
    h.ctx->Calls.RunEvent = [](RuntimeContext& x, const std::string&, const RunEventArgs&) {
      PlayBgm(x, "theme.mid");
      return true;
    };
    // Ends the tune in the middle of the run, which has ten frames so that the end can be noticed.
    // Repeating then makes a second start, 1 + 1 = 2; with "/K" the count stays at 1.
    h.window.At(1100, [&](window::WindowEvents&) { h.audio.EndMusic(); });
    EXPECT_EQ(h.Run(no_repeat ? "/W /K" : "/W"), 0);
    EXPECT_EQ(h.audio.MusicStarts(), no_repeat ? 1 : 2);
  }
}

}  // namespace
}  // namespace velna::runtime
