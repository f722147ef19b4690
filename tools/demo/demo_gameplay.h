#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/database/item_record.h"
#include "gamedata/settings/game_info_record.h"
#include "records/event_record.h"

namespace velna::demo {

// What the demo shows of the inventory, equipment and stats: a second potion that stacks, a
// sight ring, arrows that recharge the practice bow, a town map with a use event and a
// pebble that cannot be sold or dropped; the get and change hooks, each counting in a global
// counter and keeping its last parameters; and the starting kit, which the first arrival in
// the town of each game hands over.
namespace gameplay_names {
inline constexpr const char* kBluePotion = "파란 물약";
inline constexpr const char* kSightRing = "등불 반지";
inline constexpr const char* kArrows = "화살 묶음";
// The practice bow holds this many arrows; a bundle of arrows fills it again.
inline constexpr int16_t kBowArrows = 3;
inline constexpr const char* kTownMap = "마을 지도";
inline constexpr const char* kPebble = "조약돌";
inline constexpr const char* kGetHook = "아이템 획득";
inline constexpr const char* kChangeHook = "능력치 변화";
inline constexpr const char* kMapEvent = "지도 펼치기";
inline constexpr const char* kArrowsEvent = "화살 채우기";
inline constexpr const char* kStartingKitEvent = "모험 준비";
// What the starting kit holds, in order (the red potion twice: it stacks), the practice bow
// with the arrows that refill it.
inline constexpr std::array<const char*, 9> kStartingKit = {"빨간 물약", "빨간 물약", "파란 물약",
                                                            "낡은 검",   "가죽 갑옷", "등불 반지",
                                                            "연습용 활", "화살 묶음", "마을 지도"};
}  // namespace gameplay_names

namespace gameplay_counters {
inline constexpr size_t kGets = 50;        // the get hook ran
inline constexpr size_t kLastGet = 51;     // the item it was asked about
inline constexpr size_t kChanges = 52;     // the change hook ran
inline constexpr size_t kLastChange = 53;  // its four texts: stat/difference/old/new
inline constexpr size_t kMapReads = 54;    // the town map's use event
inline constexpr size_t kKitGiven = 55;    // 1 once the starting kit is in the bag
inline constexpr size_t kBowShots = 56;    // arrows shot from the practice bow since it was last full
}  // namespace gameplay_counters

// Appends the items above to the demo's item table.
void AddDemoGameplayItems(std::vector<ItemRecord>& items);
// The public events above: the two hooks, the map's use event and the starting kit (one
// ADDITEM line a piece).
std::vector<EventRecord> DemoGameplayEvents();
// Lines of the shot hook: a shot of the practice bow says how many arrows are left in it.
std::string BowArrowsLeftLines();
// A script line that counts the practice bow as full again (the bow is as the item table
// makes it: after a bundle of arrows, and after the player record is put back).
std::string BowFullLine();
// The settings' get and change hooks.
void SetDemoGameplayHooks(GameInfoRecord& info);

}  // namespace velna::demo
