#pragma once
#include <cstdint>
#include <vector>

#include "gamedata/database/counter_names_file.h"
#include "gamedata/settings/game_info_record.h"
#include "records/event_record.h"
#include "tools/demo/folder_writer.h"

namespace velna::demo {

// The game's screen, which the full-screen pictures cover.
inline constexpr int32_t kScreenWidth = 640;
inline constexpr int32_t kScreenHeight = 480;
// The runtime's letterbox (screen mode 3) keeps this many rows black at the top and the
// bottom; a picture shown in it keeps them black too.
inline constexpr int32_t kLetterboxBar = 80;

// What the demo shows of the screen: weather pictures, and public events on the window's
// key events 2 to 4, the key-up hook and the click hook. Each event counts in a global
// counter that tests read; the key events also switch the weather.
namespace screen_names {
inline constexpr const char* kRain = "rain.bmp";  // one picture, scrolled
inline constexpr const char* kSnow = "snow";      // snow00.bmp to snow03.bmp, played
inline constexpr const char* kKeyEvents2To4[3] = {"눈 내리기", "비 내리기", "날씨 멈춤"};
inline constexpr const char* kKeyUpEvent = "키를 뗄 때";
inline constexpr const char* kClickEvent = "마우스 클릭";
}  // namespace screen_names

namespace screen_counters {
inline constexpr size_t kKeyEvent2 = 33;  // keys 2 to 4: 33 to 35
inline constexpr size_t kKeyUps = 36;
inline constexpr size_t kClicks = 37;
}  // namespace screen_counters

// vscenes\rain.bmp and vscenes\snow00.bmp to snow03.bmp.
void WriteDemoWeatherPictures(FolderWriter& out);
// The public events above.
std::vector<EventRecord> DemoScreenEvents();
// Their counters' names.
void NameScreenCounters(CounterNameTable& names);
// The settings' key events 2 to 4, key-up and click hooks.
void SetDemoScreenHooks(GameInfoRecord& info);

}  // namespace velna::demo
