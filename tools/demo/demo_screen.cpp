/*
 * Draws the demo's weather pictures and builds the public events that switch the weather and count
 * key, key-up and click use. The pictures come from Scatter with fixed arguments, not a running
 * random state, so a flake can be found again in the next frame. Events, counter names and
 * settings hooks are built by separate functions that meet only through the header's constants, so
 * a new event needs an entry in each.
 */
#include "tools/demo/demo_screen.h"

#include <string>

#include "tools/demo/canvas.h"
#include "tools/demo/demo_palette.h"

namespace velna::demo {
namespace {

using namespace colour;

// Slanted streaks; the picture wraps from bottom to top as it scrolls, so a streak cut at
// the bottom edge goes on at the top.
Canvas MakeRain() {
  Canvas c(kScreenWidth, kScreenHeight, kKey);
  for (int i = 0; i < 260; ++i) {
    const int32_t x = static_cast<int32_t>(Scatter(i, 0, 71) % kScreenWidth);
    const int32_t y = static_cast<int32_t>(Scatter(i, 1, 71) % kScreenHeight);
    const uint8_t tone = i % 3 ? Cube(3, 4, 5) : Cube(4, 5, 5);
    // A streak is 9 pixels tall and leans one pixel right every 3 rows. Both coordinates wrap:
    // from (639, 476) it runs down to row 479 and goes on in rows 0 to 4, at columns 0 and 1.
    for (int32_t s = 0; s < 9; ++s) c.Dot((x + s / 3) % kScreenWidth, (y + s) % kScreenHeight, tone);
  }
  return c;
}

// Frame n of falling snow: the flakes of frame 0 moved down 4 pixels a frame, with a sway.
Canvas MakeSnow(int n) {
  Canvas c(kScreenWidth, kScreenHeight, kKey);
  for (int i = 0; i < 220; ++i) {
    // i shifts the phase, so the flakes do not all sway together. The step can push x to 640,
    // which the remainder in Fill brings back to 0.
    const int32_t sway = (n + i) % 4 < 2 ? 0 : 1;
    const int32_t x = static_cast<int32_t>(Scatter(i, 2, 53) % kScreenWidth) + sway;
    // The fall wraps too: a flake at row 478 in frame 0 is at row 2 in frame 1.
    const int32_t y = static_cast<int32_t>((Scatter(i, 3, 53) + static_cast<uint32_t>(4 * n)) % kScreenHeight);
    c.Fill(x % kScreenWidth, y, i % 5 ? 2 : 3, i % 5 ? 2 : 3, i % 4 ? kWhite : Grey(20));
  }
  return c;
}

std::string CountUpLine(size_t counter) { return "CNTOPS P" + std::to_string(counter) + ", +1\r\n"; }

}  // namespace

void WriteDemoWeatherPictures(FolderWriter& out) {
  out.Put(std::string("vscenes\\") + screen_names::kRain, MakeRain());
  for (int n = 0; n < 4; ++n)
    out.Put(std::string("vscenes\\") + screen_names::kSnow + "0" + std::to_string(n) + ".bmp", MakeSnow(n));
}

std::vector<EventRecord> DemoScreenEvents() {
  using namespace screen_names;
  const std::string weather[3] = {
      std::string("WEATHERFX 1, ") + kSnow + "\r\n",
      std::string("WEATHERFX 0, ") + kRain + ", 8\r\n",
      "WEATHERFX 0, 맑음.bmp\r\n",  // no such picture: the weather stops
  };
  std::vector<EventRecord> events;
  // One index picks the name, counter and weather together: i = 1 gives the rain event, counter 34
  // and rain.bmp.
  for (size_t i = 0; i < 3; ++i)
    events.push_back({kKeyEvents2To4[i], "키 이벤트 " + std::to_string(i + 2) + ": 날씨",
                      CountUpLine(screen_counters::kKeyEvent2 + i) + weather[i]});
  events.push_back({kKeyUpEvent, "키를 뗄 때마다 (%1: 키 코드)", CountUpLine(screen_counters::kKeyUps)});
  events.push_back({kClickEvent, "마우스를 누를 때 (ENABLEMOUSE 뒤)", CountUpLine(screen_counters::kClicks)});
  return events;
}

void NameScreenCounters(CounterNameTable& names) {
  for (size_t i = 0; i < 3; ++i) names[screen_counters::kKeyEvent2 + i] = "키 이벤트 " + std::to_string(i + 2) + " 횟수";
  names[screen_counters::kKeyUps] = "키를 뗀 횟수";
  names[screen_counters::kClicks] = "클릭 횟수";
}

void SetDemoScreenHooks(GameInfoRecord& info) {
  info.KeyEvent2 = screen_names::kKeyEvents2To4[0];
  info.KeyEvent3 = screen_names::kKeyEvents2To4[1];
  info.KeyEvent4 = screen_names::kKeyEvents2To4[2];
  info.KeyUpEvent = screen_names::kKeyUpEvent;
  info.ClickEvent = screen_names::kClickEvent;
}

}  // namespace velna::demo
