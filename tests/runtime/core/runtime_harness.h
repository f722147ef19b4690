#pragma once
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/silent_audio.h"
#include "platform/sys/clock.h"
#include "platform/sys/instance_lock.h"
#include "platform/sys/local_time.h"
#include "platform/sys/termination.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "tests/runtime/core/fake_game_window.h"
#include "tests/support/stand_in_volume.h"
#include "tests/support/temp_dir.h"

namespace velna::runtime::testing {

// A runtime on doubles: fake clock and window, the local time fixed at 14 May 2026 15:07:00,
// silent audio, scripted boxes titled as the runtime's, a real instance lock in a folder of
// the test's own, and a game folder with game.inf (start map "town.map"), maps/town.map,
// mapchips.bmp and two sounds. The parts later work builds are replaced by tracers, so
// start-up runs to the main loop.
struct RuntimeHarness {
  // `lock_folder` empty: a folder of its own.
  explicit RuntimeHarness(bool write_game = true, std::filesystem::path lock_folder = {});
  // Every frame is composed, and none whose inputs had not changed may differ from the one
  // before (a frame the runtime would have left as it was).
  ~RuntimeHarness();
  RuntimeHarness(const RuntimeHarness&) = delete;
  RuntimeHarness& operator=(const RuntimeHarness&) = delete;

  // The game folder's files.
  void WriteGameInf(const std::string& start_map, int16_t windowed_only = 0, const std::string& title = "시험");
  void WriteFile(std::string_view name, std::string_view bytes) const;

  // Replaces the start-up parts with tracers (LoadGameResources still loads the sounds).
  void TraceStartParts();
  // Replaces the per-frame parts with tracers; RenderFrame counts frames, notes when each
  // was drawn and after how many pumps, and ends the loop after `frames` of them.
  void TraceFrameParts(int frames);

  // The back buffer a loop presents, as start-up makes it in a window.
  void MakeBackBuffer();

  // RuntimeMain with the command line; the exit code it ended with.
  int Run(std::string_view command_line);

  testsupport::TempDir game;
  testsupport::TempDir lock_dir;
  std::filesystem::path lock_folder;
  sys::FakeClock clock{1000};
  // A Korean system's clock texts: "오전" / "오후" and "-" between month and day.
  sys::FixedLocalTime local_time{{2026, 5, 14, 15, 7, 0}, {"오전", "오후", "-"}};
  FakeGameWindow window{clock};
  audio::SilentAudio audio;
  ui::ScriptedMessageBoxes boxes{"Kestrovane Games Velna Runtime"};
  sys::ManualTermination termination;  // Request() stands for SIGTERM
  testsupport::StandInVolume volume;   // the system's folder calls unless told to fold case
  std::unique_ptr<sys::InstanceLock> lock;
  std::ostringstream log;
  std::vector<std::string> trace;
  std::unique_ptr<RuntimeContext> ctx;
  int frames_drawn = 0;
  std::vector<int64_t> frame_ticks;   // the clock at each frame drawn
  std::vector<int> pumps_per_frame;   // pumps between one frame drawn and the next

  // Whether the window shows the back buffer's picture.
  bool ShowsBackBuffer() const;
};

// A lock on the harness's game folder from "another instance".
std::unique_ptr<sys::InstanceLock> OtherInstanceLock(const RuntimeHarness& h);

}  // namespace velna::runtime::testing
