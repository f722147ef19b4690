#include "tools/demo/demo_fight.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/helpers/screen_layout_defaults.h"
#include "gamedata/database/items_file.h"
#include "gamedata/map/map_option.h"
#include "tools/demo/demo_faces.h"
#include "tools/demo/demo_gameplay.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/item_art.h"
#include "tools/demo/tile_art.h"

namespace velna::demo {
namespace {

using namespace fight_names;

// Drop modes: an item of the player's level, of a listed kind, a listed item.
constexpr uint8_t kDropByLevel = 0, kDropByKind = 1, kDropListed = 2;
constexpr size_t kInventoryWindow = 21, kSkillsWindow = 29;
constexpr int16_t kDockLeft = 3, kDockRight = 4;
// The knight is the arena's second NPC.
constexpr int32_t kKnightRecord = 1;

ItemRecord Item(const char* name, uint8_t kind, uint8_t level, int32_t price, int16_t picture,
                const char* description) {
  ItemRecord i;
  i.Name = name;
  i.Kind = kind;
  i.Level = level;
  i.Price = price;
  i.ImageIndex = picture;
  i.IconIndex = picture;
  i.Description = description;
  i.ItemSound = "coin.wav";
  return i;
}

SkillRecord Skill(const char* name, int16_t damage, uint8_t range, bool floating, const char* sound) {
  SkillRecord s;
  s.Name = name;
  s.Damage = damage;
  s.MotionLine = 1;
  s.CastSound = sound;
  s.CastTime = 2;
  s.Range = range;
  s.FloatImage = floating;
  s.MoveInterval = 1;
  s.HitImage = true;
  s.HitImages = {1, 2, 3, 4};
  s.HitSound = "hit.wav";
  s.FrameX = {2, 2, 2, 2};
  s.FrameY = {4, 4, 4, 4};
  s.FrameWidth = {4, 4, 4, 4};
  s.FrameHeight = {4, 4, 4, 4};
  s.IconIndex = 9;
  return s;
}

// A hostile scarecrow worth a level to a beginner.
NPCRecord& Scarecrow(NPCRecord& n, const char* skill, int16_t vital, int16_t offense) {
  n.Hostile = true;
  n.SkillName = skill;
  n.ImageLine = 1;
  n.Level = 3;
  n.Vital = n.CurrentVital = vital;
  n.Offense = offense;
  n.Defense = 0;
  n.Experience = 300;
  n.Money = 40;
  n.HitSound = "hit.wav";
  n.DeathSound = "death.wav";
  return n;
}

void Dock(GameInfoRecord& info, size_t component, int16_t container) {
  ScreenComponentRecord& c = info.Components[component];
  InitScreenLayoutDefaults(static_cast<int16_t>(component), c);
  c.InUse = 1;
  c.Container = container;
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// The items' numbers in the table written before the maps, joined by ";" as a drop list
// holds them.
std::string ItemNumbers(FolderWriter& out, std::initializer_list<const char*> names) {
  ItemTable table;
  if (!LoadItems(out.Game(), table)) {
    out.Fail(std::string(kArenaMap) + ": items.dat cannot be read");
    return "";
  }
  std::string list;
  for (const char* name : names) {
    for (size_t i = 0; i < table.Items.size(); ++i) {
      if (table.Items[i].Name != name) continue;
      list += (list.empty() ? "" : ";") + std::to_string(i);
      break;
    }
  }
  return list;
}

}  // namespace

void AddDemoFightItems(std::vector<ItemRecord>& items) {
  items.push_back(Item(kIronSword, 1, 3, 200, item_look::kIronSword, "허수아비 기사가 지니던 단단한 검입니다."));
  items.back().SkillName = "칼로 공격";
  items.back().MaxSkillUses = -1;
  items.back().DamageBonus = 5;
  items.push_back(Item(kIronArmour, 2, 2, 160, item_look::kIronArmour, "교관이 물려준 갑옷입니다."));
  items.back().Defense = 6;
  items.push_back(Item(kBigPotion, 0, 2, 40, item_look::kBigPotion, "생명력을 60 회복합니다."));
  items.back().Vital = 60;
}

void AddDemoFightSkills(std::vector<SkillRecord>& skills) {
  skills.push_back(Skill(kTackle, 3, 0, false, "swing.wav"));
  skills.push_back(Skill(kDart, 4, 8, true, "swing.wav"));
  skills.back().ImageLine = 1;
  // A shooter fires along a row as high as her arrow flying east or west; the arena's road is
  // two tiles high, so the arrow is too: a player anywhere on the road is in the archer's row.
  skills.back().FrameHeight[2] = skills.back().FrameHeight[3] = 8;
}

std::vector<EventRecord> DemoFightEvents() {
  const auto keep = [](size_t counter) {
    return "SETCNT P" + std::to_string(counter) + ", %1/%2/%3/%4/%5/%6\r\n";
  };
  return {
      {kHitHook, "허수아비를 때릴 때: 언제나 같은 피해", keep(fight_counters::kLastHit) + "DAMAGE " +
                                                       std::to_string(kTrainingDamage) + "\r\n"},
      {kHitTakenHook, "허수아비에게 맞을 때", keep(fight_counters::kLastHitTaken)},
      {kLevelUpHook, "레벨이 오를 때", "SETCNT P" + std::to_string(fight_counters::kLastLevel) + ", %1\r\n"},
  };
}

void SetDemoFightHooks(GameInfoRecord& info) {
  info.HitEvent = kHitHook;
  info.HitTakenEvent = kHitTakenHook;
  info.LevelUpEvent = kLevelUpHook;
  Dock(info, kInventoryWindow, kDockRight);
  // Both skins are side panels as tall as the screen: docked at the bottom, one would take
  // the whole map's height.
  Dock(info, kSkillsWindow, kDockLeft);
}

std::string BattleByTrainingScript(const char* untrained_notice, std::span<const int32_t> chasers, size_t trained) {
  const auto steer = [chasers](std::vector<std::string>& lines, int type) {
    for (int32_t slot : chasers) lines.push_back("MOVETYPE " + std::to_string(slot) + ", " + std::to_string(type));
  };
  std::vector<std::string> lines = {"IF GETCNT(P" + std::to_string(trained) + ") = 0 THEN",
                                    "SETHOSTILE FALSE"};
  steer(lines, movement::kRandomWalk);
  if (untrained_notice) lines.push_back("NOTICE " + Quote(untrained_notice) + ", 6");
  lines.emplace_back("ELSE");
  lines.emplace_back("SETHOSTILE TRUE");
  steer(lines, movement::kChase);
  lines.emplace_back("ENDIF");
  std::string script;
  for (const std::string& line : lines) script += line + "\r\n";
  return script;
}

void AddArenaDoor(MapPainter& town) {
  town.RoadExit(0, 30, 33, kToArena);
  town.AddEvent(kToArena, "서쪽 길: 훈련장",
                Script({"MOVEMAP arena, " + std::to_string(arena::kEntryX) + ", " + std::to_string(arena::kEntryY)}));
}

void WriteDemoArena(FolderWriter& out) {
  using namespace fight_counters;
  MapPainter m(30, 20, tile::kGrass);
  m.Floor(2, 9, 28, 2, tile::kPath);  // the road from the east gate; the west side is fenced
  m.Floor(3, 3, 20, 14, tile::kSand);
  for (int x = 1; x < 29; ++x) {
    m.Stand(x, 1, tile::kFence);
    m.Stand(x, 18, tile::kFence);
  }
  for (int y = 2; y < 18; ++y) {
    m.Stand(1, y, tile::kFence);
    if (y < 9 || y > 10) m.Stand(28, y, tile::kFence);
  }

  NPCRecord& instructor = m.Npc(kInstructor, kInstructorSheet, arena::kInstructorX, arena::kInstructorY, movement::kFacePlayer);
  instructor.SurveyEvent = kInstructorTalk;
  NPCRecord& knight =
      Scarecrow(m.Npc(kKnight, kKnightSheet, arena::kKnightX, arena::kKnightY, movement::kStill, 4), kTackle, 21, 5);
  knight.DeathEvent = kKnightDeath;
  knight.DropItem = "빨간 물약";
  knight.DropMode = kDropListed;
  knight.DropCount = 2;
  knight.ItemSpecList = ItemNumbers(out, {kIronSword, kBigPotion});
  NPCRecord& archer =
      Scarecrow(m.Npc(kArcher, kArcherSheet, arena::kArcherX, arena::kArcherY, movement::kStill, 4), kDart, 14, 6);
  archer.Range = 64;
  archer.DropMode = kDropByKind;
  archer.DropChance = 60;  // 51 and above: always
  archer.DropCount = 1;
  archer.ItemTypeList = "11;12";  // loot kinds: potions, armour
  NPCRecord& rat = m.Npc(kRat, "slime.bmp", arena::kRatX, arena::kRatY, movement::kStill);
  rat.Hostile = true;
  rat.SkillName = kTackle;  // every hostile NPC names a skill; with image line 0 it never uses it
  rat.Vital = rat.CurrentVital = 7;
  rat.Experience = 5;
  rat.Money = 3;
  rat.DropMode = kDropByLevel;
  rat.DropChance = 60;
  rat.DropCount = 1;

  m.RoadExit(59, 18, 21, kToTown);
  // The gifts, the borrowed body, then how to hold the sword and strike; a player who came
  // with the starting kit gets no second sword. The fight waits until the player, talking
  // again, says they are ready: one still equipping the sword is not chased meanwhile.
  const std::string talks = "P" + std::to_string(kTalks);
  const std::string begun = "P" + std::to_string(kFightBegun);
  const std::string answer = "P" + std::to_string(kReadyAnswer);
  m.AddEvent(kInstructorTalk, "교관과 대화",
             Script({"IF GETCNT(" + talks + ") = 0 THEN",
                     Say(face::kInstructor, kInstructor, "훈련장에 온 것을 환영하네.//이 갑옷과 물약, 여비를 받게."),
                     "IF EXISTITEM(낡은 검) = 0 THEN", "ADDITEM 낡은 검", "ENDIF",
                     std::string("ADDITEM ") + kIronArmour, std::string("ADDITEM ") + kBigPotion,
                     "ADDMONEY 100",
                     "SAVESTAT 1", "SETCLASS 2",
                     Say(face::kInstructor, kInstructor, "잠시 다른 몸을 빌려 주지.//어떤가, 낯설지?"), "LOADSTAT 1",
                     // Put back item by item, the bow comes back full.
                     BowFullLine(),
                     Say(face::kInstructor, kInstructor,
                         "이제 원래 모습일세. 싸우려면 무기를 손에 들어야 하네.//"
                         "V 키로 소지품 창을 열고 PgUp, PgDn으로 낡은 검을 골라//"
                         "Enter 키로 장착하게. 창은 V나 Esc로 닫네."),
                     Say(face::kInstructor, kInstructor,
                         "적 앞에서 스페이스 바를 누르면 공격하네.//"
                         "싸우는 동안 들판 사람들에게는 걸어가 부딪히면 말이 통하네.//"
                         "검을 들고 준비가 되면 다시 말을 걸게."),
                     "CNTOPS " + talks + ", +1",
                     "ELSEIF GETCNT(" + begun + ") = 0 THEN",
                     "SELECTION " + answer + ", " + Quote("[교관] 준비가 되었나?") + ", 2, " +
                         Quote("준비됐습니다") + ", " + Quote("아직입니다"),
                     "IF GETCNT(" + answer + ") = 1 THEN",
                     Say(face::kInstructor, kInstructor, "좋아, 허수아비들을 쓰러뜨려 보게!//그다음엔 동쪽 들판일세."),
                     "SETCNT " + begun + ", 1", "SETHOSTILE TRUE",
                     // The knight starts chasing the player.
                     "MOVETYPE " + std::to_string(8 + kKnightRecord) + ", 3",
                     "ELSE",
                     Say(face::kInstructor, kInstructor,
                         "천천히 하게. 그때까지는 들판의 몬스터도 덤비지 않을 걸세.//"
                         "준비가 되면 다시 말을 걸게."),
                     "ENDIF",
                     "ELSE",
                     Say(face::kInstructor, kInstructor, "방심하지 말게!"), "ENDIF"}));
  m.AddEvent(kArenaArrival, "훈련장에 들어올 때: 훈련이 시작되었으면 전투", BattleByTrainingScript());
  m.AddEvent(kKnightDeath, "허수아비 기사가 쓰러질 때",
             Script({"CNTOPS P" + std::to_string(kKnightDeaths) + ", +1",
                     "NOTICE " + Quote(std::string(kKnight) + "가 쓰러졌습니다!") + ", 3"}));
  m.AddEvent(kToTown, "동쪽 길: 마을", Script({"MOVEMAP town, 8, 62"}));

  MapObjectPart& o = m.Objects();
  o.MapEventHeader.MapLoadingEvent = kArenaArrival;
  o.StartPosition = {"", arena::kEntryX, arena::kEntryY, "", ""};
  o.MapOption = map_option::kRestoreNPCs | map_option::kShowTitle;
  o.MapChipFile = "mapchips.bmp";
  m.Save(out, kArenaMap, kArenaTitle);
}

}  // namespace velna::demo
