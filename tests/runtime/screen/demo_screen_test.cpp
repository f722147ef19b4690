// The demo game headless on the fake clock, from a scripted timeline: the screenshot key
// held three frames and pressed again within the second, then a chat line typed in Korean.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/keys/key_define.h"
#include "platform/fs/files.h"
#include "platform/gfx/bmp.h"
#include "platform/gfx/bmp24.h"
#include "platform/input/vk_codes.h"
#include "platform/text/cp949.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/screen/render_frame.h"
#include "runtime/screen/screenshot.h"
#include "runtime/screen/window_input.h"
#include "tests/runtime/core/demo_harness.h"
#include "runtime/screen/weather.h"
#include "tools/demo/demo_screen.h"

namespace velna::runtime {
namespace {

// The run has to outlast both shots, the second at frame 20, and the last scripted window event at
// 2240 on the fake clock, or the chat checks would look at a line not yet sent.
constexpr int kScreenFrames = 60;

// Draws a frame and writes it into the folder VELNA_FRAME_DUMP names, when it names one.
void DumpFrame(RuntimeContext& ctx, const std::string& name) {
  // An unset variable gives null and an empty one names no folder; either way nothing is drawn or
  // written, so a plain run is the same with or without these calls.
  const char* folder = std::getenv("VELNA_FRAME_DUMP");
  if (!folder || !*folder) return;
  // Composed anew with the present skipped, because callers change the state, such as the weather,
  // after the run has ended.
  RenderFrame(ctx, true);
  fs::WriteFileAtomic(std::filesystem::path(folder) / (name + ".bmp"),
                      gfx::WriteBmp24(*ctx.Screen.BackBuffer->Surface(), ctx.Screen.Palette));
}

// Names come back in the order the game folder lists them, and the test compares them in that
// order, the plain name before the one with "_2".
std::vector<std::string> DemoShots(const testing::RuntimeHarness& h) {
  std::vector<std::string> shots;
  // Twelve digits of date and time and ".bmp" make 16 characters, so a bitmap with a shorter name
  // is not taken for a shot.
  for (const std::string& name : h.game.List())
    if (name.ends_with(".bmp") && name.size() >= 16) shots.push_back(name);
  return shots;
}

TEST(DemoScreen, OneShotAKeyPressAndAKoreanChatLineInTheLog) {
  testing::DemoHarness h(7);
  ASSERT_TRUE(h.made) << (h.made.Errors.empty() ? "" : h.made.Errors.front());
  // The local time is fixed, so both shots fall in one second: 2026-03-09 21:05:07 gives
  // 260309210507, and the second has to take the suffix "_2".
  h.local_time.time = {2026, 3, 9, 21, 5, 7};
  RuntimeContext& ctx = *h.ctx;

  int frame = 0;
  std::shared_ptr<gfx::Surface> at_first_shot;
  size_t shots_seen = 0;
  auto key = [&h](int dik, bool down) { h.window.keys.SetKey(dik, down); };
  // The wrapper keeps a copy of the hook it replaces and calls it between the key changes and the
  // count of files.
  ctx.Calls.RenderFrame = [&, real = ctx.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    ++frame;
    // The application key is down for frames 10 to 12, and again at 20.
    if (frame == 10 || frame == 20) key(kScreenshotKey, true);
    // Held for three frames the key must still make one shot; the release is what lets the press
    // at frame 20 make another.
    if (frame == 13 || frame == 21) key(kScreenshotKey, false);
    real(x, skip);
    const size_t shots = DemoShots(h).size();
    // True in the one frame in which the first file appears. The picture is copied, since later
    // frames draw over the back buffer.
    if (shots == 1 && shots_seen == 0) at_first_shot = gfx::CopySurface(*x.Screen.BackBuffer->Surface());
    shots_seen = shots;
    if (frame >= kScreenFrames) x.Run.QuitRequested = true;
  };
  // The chat key, the text as the input method commits it, Enter.
  const int chat_vk = DefaultKeyCode(static_cast<uint8_t>(binding::kChat));
  h.window.At(2000, [chat_vk](window::WindowEvents& e) { e.OnKeyDown(chat_vk, 0); });
  h.window.At(2040, [chat_vk](window::WindowEvents& e) { e.OnKeyUp(chat_vk, 0); });
  // The syllable being composed must not reach the line: the log and the chat list are checked for
  // the committed text alone.
  h.window.At(2100, [](window::WindowEvents& e) { e.OnTextEditing("안"); });
  h.window.At(2150, [](window::WindowEvents& e) { e.OnTextInput("안녕하세요"); });
  h.window.At(2200, [](window::WindowEvents& e) { e.OnKeyDown(input::vk::Return, 0); });
  h.window.At(2240, [](window::WindowEvents& e) { e.OnKeyUp(input::vk::Return, 0); });

  EXPECT_EQ(h.Run(""), 0);
  EXPECT_TRUE(h.boxes.Shown().empty()) << h.boxes.Shown().front().text;

  EXPECT_EQ(DemoShots(h), (std::vector<std::string>{"260309210507.bmp", "260309210507_2.bmp"}));
  DumpFrame(ctx, "demo chat");
  gfx::Bmp8 shot;
  ASSERT_EQ(gfx::ReadBmp8(h.game.Read("260309210507.bmp"), shot), gfx::BmpError::None);
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  bool same = true;
  // The bitmap stores its rows from the bottom up, so screen row 0 is row 479 of the file,
  // starting at index 306560. Both loops stop at the first difference.
  for (int32_t y = 0; y < 480 && same; ++y)
    for (int32_t x = 0; x < 640 && same; ++x)
      same = shot.bottom_up[static_cast<size_t>(479 - y) * 640 + static_cast<size_t>(x)] == at_first_shot->GetPixel(x, y);
  EXPECT_TRUE(same) << "the file holds the back buffer";
  EXPECT_EQ(shot.colors, ctx.Screen.Palette);

  const auto log = h.game.Read("chat.log");
  const std::string bytes(log.begin(), log.end());
  const std::string line = *text::ToCp949("안녕하세요") + "\r\n";
  // Without this a short log would make the subtraction below wrap around and substr throw. The
  // expected line is 12 bytes: five syllables of two bytes each in CP949, then CR and LF.
  ASSERT_GE(bytes.size(), line.size());
  EXPECT_EQ(bytes.substr(bytes.size() - line.size()), line) << "a chat line of kind 0 has no prefix";
  // In memory the line keeps its kind as a leading digit, which the log leaves out.
  EXPECT_EQ(ctx.Chat.ChatLines[0], "0안녕하세요");
  EXPECT_FALSE(ctx.Ui.InputBoxShown);
}

// Key events 2 to 4 and the key-up hook run the demo's events, which count; the weather
// pictures they name are in vscenes.
TEST(DemoScreen, TheWindowsKeyEventsAndHooksRunTheirEvents) {
  testing::DemoHarness h(7);
  ASSERT_TRUE(h.made);
  RuntimeContext& ctx = *h.ctx;
  int frame = 0;
  ctx.Calls.RenderFrame = [&frame, real = ctx.Calls.RenderFrame](RuntimeContext& x, bool skip) {
    real(x, skip);
    if (++frame >= 20) x.Run.QuitRequested = true;
  };
  int64_t at = 1100;
  for (int key = 0; key < 3; ++key) {
    // The first window event key is F1, so the offset of 1 starts at key event 2. The presses come
    // at 1100, 1200 and 1300, each let go 40 later.
    const int vk = DefaultKeyCode(static_cast<uint8_t>(binding::kFirstWindowEventKey + 1 + key));
    h.window.At(at, [vk](window::WindowEvents& e) { e.OnKeyDown(vk, 0); });
    h.window.At(at + 40, [vk](window::WindowEvents& e) { e.OnKeyUp(vk, 0); });
    at += 100;
  }
  EXPECT_EQ(h.Run(""), 0);
  const auto& counters = ctx.Game.GlobalCounters;
  // Counters are held as text, hence the comparison with "1" and not a number.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(counters[demo::screen_counters::kKeyEvent2 + i], "1") << i;
  EXPECT_EQ(counters[demo::screen_counters::kKeyUps], "3");
  EXPECT_EQ(counters[demo::screen_counters::kClicks], "0") << "no click without the game's mouse";

  EXPECT_TRUE(LoadWeatherFrames(ctx, demo::screen_names::kSnow));
  EXPECT_EQ(ctx.Weather.WeatherFrames.size(), 4u);
  DumpFrame(ctx, "demo snow");
  // The last argument is how many rows the picture moves down in a frame, here 8.
  EXPECT_TRUE(LoadWeatherImage(ctx, demo::screen_names::kRain, 8));
  DumpFrame(ctx, "demo rain");
}

}  // namespace
}  // namespace velna::runtime
