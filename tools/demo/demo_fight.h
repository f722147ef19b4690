#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gamedata/database/item_record.h"
#include "gamedata/database/skill_record.h"
#include "gamedata/settings/game_info_record.h"
#include "records/event_record.h"
#include "tools/demo/folder_writer.h"
#include "tools/demo/map_painter.h"

namespace velna::demo {

// What the demo shows of fighting: the training ground west of the town, where an
// instructor gives armour, a potion and money (and lends the second class's body for a
// moment: SAVESTAT, SETCLASS, LOADSTAT) and a sword, says how to hold it, and starts the
// training when the player, asked again, says they are ready: hostile mode on, the knight
// chasing. The scarecrow knight hits in close combat and drops listed items and a death event; a scarecrow archer that
// shoots from afar and drops items of listed kinds; a rat that drops items of the player's
// level. The player's hits always do kTrainingDamage (the hit hook's DAMAGE); the hooks
// keep their parameters %1 to %6 in global counters.
namespace fight_names {
inline constexpr const char* kArenaMap = "arena.map";
inline constexpr const char* kArenaTitle = "훈련장";
inline constexpr const char* kInstructor = "교관";
inline constexpr const char* kKnight = "허수아비 기사";
inline constexpr const char* kArcher = "허수아비 궁수";
inline constexpr const char* kRat = "훈련장 쥐";
inline constexpr const char* kTackle = "몸통 박치기";  // range 0: close combat
inline constexpr const char* kDart = "나무 화살";      // flies 8 tiles
inline constexpr const char* kIronSword = "철 검";
inline constexpr const char* kIronArmour = "철 갑옷";
inline constexpr const char* kBigPotion = "큰 물약";
inline constexpr const char* kHitHook = "허수아비 때림";
inline constexpr const char* kHitTakenHook = "허수아비에게 맞음";
inline constexpr const char* kLevelUpHook = "훈련 성과";
inline constexpr const char* kInstructorTalk = "교관과 대화";
inline constexpr const char* kKnightDeath = "기사 쓰러짐";
inline constexpr const char* kToArena = "훈련장으로";
inline constexpr const char* kToTown = "마을로 돌아감";
inline constexpr const char* kArenaArrival = "훈련장 도착";
// The sheets of the ground's own figures and of the body the instructor lends.
inline constexpr const char* kInstructorSheet = "instructor.bmp";
inline constexpr const char* kKnightSheet = "scarecrow_knight.bmp";
inline constexpr const char* kArcherSheet = "scarecrow_archer.bmp";
inline constexpr const char* kLentBodySheet = "lancer.bmp";
inline constexpr int16_t kTrainingDamage = 7;
}  // namespace fight_names

namespace fight_counters {
inline constexpr size_t kLastHit = 60;       // the hit hook's %1/%2/%3/%4/%5/%6
inline constexpr size_t kLastHitTaken = 61;  // the hit-taken hook's %1/%2/%3/%4/%5/%6
inline constexpr size_t kLastLevel = 62;     // the level the last level-up reached (%1)
inline constexpr size_t kKnightDeaths = 63;  // the knight's death event
inline constexpr size_t kTalks = 64;         // the instructor's gifts were given
inline constexpr size_t kFightBegun = 65;    // the player said they were ready: the fight is on
inline constexpr size_t kReadyAnswer = 66;   // the answer to "ready?" (1 yes, 2 not yet)
}  // namespace fight_counters

// Where the arena's characters stand (tiles) and where the player comes in (fine cells; its
// body box six rows lower, in the middle of the road, clear of the fence beside the gate).
namespace arena {
inline constexpr int32_t kEntryX = 104, kEntryY = 34;
inline constexpr int32_t kInstructorX = 26, kInstructorY = 7;
inline constexpr int32_t kKnightX = 14, kKnightY = 13;
inline constexpr int32_t kArcherX = 12, kArcherY = 9;
inline constexpr int32_t kRatX = 4, kRatY = 16;
}  // namespace arena

void AddDemoFightItems(std::vector<ItemRecord>& items);
void AddDemoFightSkills(std::vector<SkillRecord>& skills);
// The three hooks above.
std::vector<EventRecord> DemoFightEvents();
// The hit, hit-taken and level-up hooks; the inventory window docks right, the skills
// window left.
void SetDemoFightHooks(GameInfoRecord& info);
// A map's loading lines: battle mode on once the global counter `trained` is set (by
// default: the player told the instructor they were ready), off before (then, with a notice,
// the player is sent to the instructor). The chasers, by character slot, chase only a
// trained player; before, they wander and leave the way free.
std::string BattleByTrainingScript(const char* untrained_notice = nullptr, std::span<const int32_t> chasers = {},
                                   size_t trained = fight_counters::kFightBegun);
// The town's west road leads to the arena.
void AddArenaDoor(MapPainter& town);
void WriteDemoArena(FolderWriter& out);

}  // namespace velna::demo
