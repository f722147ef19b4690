/*
 * Builds a runtime context on test doubles and, unless told not to, a small game folder for it to
 * run on. A test may then swap entries of the context's call table for tracers, which append to
 * one shared trace, so the order of calls across start-up, frames and window pumps can be compared
 * as a single list. Tracers go in before Run, which drives the real main function and turns its
 * ending exception into an exit code. The destructor adds a last check on the frames drawn.
 */
#include "tests/runtime/core/runtime_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "gamedata/settings/game_settings_file.h"
#include "platform/gfx/bmp.h"
#include "platform/sys/program_end.h"
#include "runtime/screen/render_frame.h"
#include "runtime/sound/sound_effects.h"
#include "runtime/startup/runtime_main.h"
#include "tests/support/sound_samples.h"

namespace velna::runtime::testing {

// The default lock folder lies inside lock_dir, and the lock is made from lock_folder. Members are
// initialized in the order they are declared, so the header must keep lock_dir, lock_folder and
// lock in that order.
RuntimeHarness::RuntimeHarness(bool write_game, std::filesystem::path lock_folder_in)
    : lock_folder(lock_folder_in.empty() ? lock_dir.Path() / "locks" : std::move(lock_folder_in)),
      lock(sys::MakeFileInstanceLockIn(lock_folder)) {
  if (write_game) {
    WriteGameInf("town.map");
    std::filesystem::create_directories(game.Path() / "maps");
    std::filesystem::create_directories(game.Path() / "sounds");
    WriteFile("maps/town.map", "a map");
    gfx::PaletteEntries pal{};
    for (int i = 0; i < 256; ++i) pal[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i), 0};
    pal[7] = {0, 255, 0, 0};
    // All 64 pixels of the 8 by 8 picture use index 7, the entry overridden just above.
    const std::vector<uint8_t> px(64, 7);
    game.Write("mapchips.bmp", gfx::WriteBmp8(8, 8, px, pal));
    WriteFile("sounds/Boom.wav", testsupport::AsText(testsupport::WavHead(1, 1, 8000, 8, 0)));
    WriteFile("sounds/loop.WAV", testsupport::AsText(testsupport::WavHead(1, 1, 8000, 8, 0)));
  }
  // The services are pointers to the harness's own members. These are declared before ctx and so
  // are destroyed after it; a new service should keep to that order.
  RuntimeServices s;
  s.Clock = &clock;
  s.Window = &window;
  s.Audio = &audio;
  s.MessageBoxes = &boxes;
  s.InstanceLock = lock.get();
  s.LocalTime = &local_time;
  s.Termination = &termination;
  s.Entries = &volume;
  ctx = std::make_unique<RuntimeContext>(s);
  ctx->LogStream = &log;
  ctx->Render.CheckRest = true;
}

// Reads ctx, so a test must not reset it or move it away.
RuntimeHarness::~RuntimeHarness() {
  EXPECT_EQ(ctx->Render.RestBroken, 0) << "a frame left as it was would have shown another picture";
}

// A failed save marks the test failed but returns only from this method, as ASSERT_TRUE does; the
// constructor that called it goes on.
void RuntimeHarness::WriteGameInf(const std::string& start_map, int16_t windowed_only, const std::string& title) {
  SystemCaptionTable captions{};
  GameInfoRecord info;
  info.Title = title;
  info.StartPosition.MapName = start_map;
  info.WindowedOnly = windowed_only;
  ASSERT_TRUE(SaveGameSettings(fs::GameFolder(game.Path()), captions, info));
}

void RuntimeHarness::WriteFile(std::string_view name, std::string_view bytes) const { game.Write(name, bytes); }

// Flags are traced as digits in parameter order, so StartNewGame with true, false, true leaves
// "StartNewGame 101".
void RuntimeHarness::TraceStartParts() {
  RuntimeCalls& c = ctx->Calls;
  c.LoadGameResources = [this](RuntimeContext& x) {
    trace.push_back("LoadGameResources");
    LoadSoundList(x);
  };
  c.StartNewGame = [this](RuntimeContext&, bool skip, bool session, bool keep) {
    trace.push_back(std::string("StartNewGame ") + (skip ? "1" : "0") + (session ? "1" : "0") + (keep ? "1" : "0"));
  };
  c.EnterMap = [this](RuntimeContext&, const std::string& name, bool a, bool b, bool d, bool e) {
    trace.push_back("EnterMap " + name + " " + (a ? "1" : "0") + (b ? "1" : "0") + (d ? "1" : "0") + (e ? "1" : "0"));
  };
  c.EnterCurrentCell = [this](RuntimeContext&) { trace.push_back("EnterCurrentCell"); };
  c.StartMaster = [this](RuntimeContext&) { trace.push_back("StartMaster"); };
  c.JoinMaster = [this](RuntimeContext&, const std::string& address) {
    trace.push_back("JoinMaster " + address);
    return false;
  };
  c.RunEvent = [this](RuntimeContext&, const std::string& event, const RunEventArgs&) {
    trace.push_back("RunEvent " + event);
    return true;
  };
  c.DrawPlayerMark = [this](RuntimeContext&) { trace.push_back("DrawPlayerMark"); };
}

void RuntimeHarness::TraceFrameParts(int frames) {
  RuntimeCalls& c = ctx->Calls;
  window.TraceInto(&trace);
  c.ApplyRemoteCommands = [this](RuntimeContext&) { trace.push_back("ApplyRemoteCommands"); };
  c.ReadListKeys = [this](RuntimeContext&) { trace.push_back("ReadListKeys"); };
  c.CheckCharacterContacts = [this](RuntimeContext&) {
    trace.push_back("CheckCharacterContacts");
    return true;
  };
  c.CheckPositionEvents = [this](RuntimeContext&) { trace.push_back("CheckPositionEvents"); };
  c.ProcessSkills = [this](RuntimeContext&, std::vector<int16_t>& finished) {
    trace.push_back("ProcessSkills");
    finished.assign(1, -1);
  };
  c.RemoveSkills = [this](RuntimeContext&, const std::vector<int16_t>&) { trace.push_back("RemoveSkills"); };
  c.ProcessTimers = [this](RuntimeContext&) { trace.push_back("ProcessTimers"); };
  c.ProcessPlayerInput = [this](RuntimeContext&) { trace.push_back("ProcessPlayerInput"); };
  c.ProcessSecondTick = [this](RuntimeContext&) { trace.push_back("ProcessSecondTick"); };
  // The pump count is taken when the tracer is installed and kept in the closure, so the first
  // entry counts pumps from then on. With 5 pumps at installation and 7 at the first frame, 2 is
  // noted and 7 becomes the new base.
  c.RenderFrame = [this, frames, pumps_before = window.pumps.size()](RuntimeContext& x, bool skip) mutable {
    trace.push_back("RenderFrame");
    frame_ticks.push_back(clock.Peek());
    pumps_per_frame.push_back(static_cast<int>(window.pumps.size() - pumps_before));
    pumps_before = window.pumps.size();
    RenderFrame(x, skip);  // the shell's own: counts and presents
    // The frame is drawn before the count is checked, so at least one is drawn even for a limit of
    // 0. The count is not reset by another TraceFrameParts call, so a later limit must include the
    // frames already drawn.
    if (++frames_drawn >= frames) x.Run.QuitRequested = true;
  };
}

bool RuntimeHarness::ShowsBackBuffer() const {
  const clsDirectDraw* back = ctx->Screen.BackBuffer.get();
  if (!back || !back->Surface()) return false;
  const auto bytes = back->Surface()->Bytes();
  // Comparing with both ends also compares sizes, so a window that was never presented to does not
  // match a filled buffer. Only pixel bytes are compared, not the palette.
  return std::equal(bytes.begin(), bytes.end(), window.picture.begin(), window.picture.end());
}

void RuntimeHarness::MakeBackBuffer() {
  ctx->Screen.BackBuffer = std::make_unique<clsDirectDraw>();
  InitializeSurfaceArgs back;
  back.Width = 640;
  back.Height = 480;
  ASSERT_TRUE(ctx->Screen.BackBuffer->InitializeSurface(&ctx->DirectDraw, back));
}

// Only ProgramEnd is turned into an exit code; any other exception passes on to the test.
int RuntimeHarness::Run(std::string_view command_line) {
  try {
    RuntimeMain(*ctx, command_line, game.Path());
  } catch (const sys::ProgramEnd& end) {
    return end.ExitCode();
  }
}

// Uses the harness's lock folder and game path so that both locks contend for the same game. Call
// it while the harness's runtime does not hold its lock, or the expectation here fails.
std::unique_ptr<sys::InstanceLock> OtherInstanceLock(const RuntimeHarness& h) {
  auto other = sys::MakeFileInstanceLockIn(h.lock_folder);
  EXPECT_TRUE(other->TryAcquire("velnarun", h.game.Path()));
  return other;
}

}  // namespace velna::runtime::testing
