/*
 * Fills the demo's item, skill, class, counter name, public event and delegate tables in memory
 * and saves each to its own file. Small builders make a record with common values, and the table
 * functions then adjust the newest one before adding the next. Records refer to each other by
 * name: classes name skills and items, and skills name events, so a name must be spelled alike in
 * every table. The record counts are taken last, after the other demo modules have appended their
 * own entries.
 */
#include "tools/demo/demo_database.h"

#include <algorithm>
#include <memory>
#include <string>

#include "gamedata/database/counter_names_file.h"
#include "gamedata/database/items_file.h"
#include "gamedata/database/player_classes_file.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/database/skills_file.h"
#include "gamedata/delegate/delegate_file.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_skill_frames.h"
#include "tools/demo/demo_gameplay.h"
#include "tools/demo/demo_introduction.h"
#include "tools/demo/demo_screen.h"
#include "tools/demo/demo_session.h"
#include "tools/demo/item_art.h"

namespace velna::demo {
namespace {

// A failed save is reported under its file name and doesn't stop the caller, so one run can report
// several broken files.
void Check(FolderWriter& out, const DataFileResult& r, const char* file) {
  if (!r) out.Fail(std::string(file) + ": " + r.message);
}

// One look number serves as both picture and icon, and each item made here gets the same sound.
// Bonuses, skills and the like keep the record's defaults until the caller sets them.
ItemRecord Item(const char* name, uint8_t kind, uint8_t weapon_type, uint8_t level, int32_t price, int16_t look,
                const char* description) {
  ItemRecord i;
  i.Name = name;
  i.Kind = kind;
  i.WeaponType = weapon_type;
  i.Level = level;
  i.Price = price;
  i.ImageIndex = look;
  i.IconIndex = look;
  i.Description = description;
  i.ItemSound = "coin.wav";
  return i;
}

ItemTable Items() {
  ItemTable t;
  // The lines below use v.back() to finish the item just pushed, so each group of settings has to
  // stay directly under its own push_back.
  auto& v = t.Items;
  v.push_back(Item("빨간 물약", 0, 0, 0, 20, item_look::kRedPotion, "생명력을 30 회복합니다."));
  v.back().Vital = 30;
  v.push_back(Item("낡은 검", 1, 0, 1, 50, item_look::kOldSword, "견습 기사의 검입니다."));
  v.back().SkillName = names::kBasicSkill;
  v.back().MaxSkillUses = -1;
  v.back().DamageBonus = 2;
  v.push_back(Item("사냥꾼의 창", 1, 1, 3, 120, item_look::kSpear, "멀리 찌를 수 있는 창입니다."));
  v.back().SkillName = names::kBasicSkill;
  v.back().MaxSkillUses = -1;
  v.back().DamageBonus = 4;
  v.back().SkillRange = 2;
  // The kit's armour fits a beginner: level 1.
  v.push_back(Item("가죽 갑옷", 2, 0, 1, 80, item_look::kLeatherArmour, "가벼운 갑옷입니다."));
  v.back().Defense = 3;
  v.push_back(Item("구리 반지", 3, 0, 4, 150, item_look::kCopperRing, "손가락에 꼭 맞는 반지입니다."));
  v.back().Mana = 5;
  v.push_back(Item("푸른 목걸이", 4, 0, 6, 300, item_look::kNecklace, "마나가 깃든 목걸이입니다."));
  v.back().Mana = 10;
  v.push_back(Item("보라 부적", 5, 0, 8, 400, item_look::kAmulet, "화염을 막아 줍니다."));
  v.back().ResistFire = 20;
  v.push_back(Item(names::kCaveKey, 6, 0, 0, 0, item_look::kCaveKey, "녹슨 열쇠입니다.//마을 북서쪽 집의 잠긴 문에 맞을 것 같습니다."));
  v.push_back(Item(names::kPracticeBow, 1, 4, 1, 30, item_look::kPracticeBow,
                   "화살이 세 대 들어가는 연습용 활입니다.//쏠 때마다 남은 화살을 알려 줍니다."));
  v.back().SkillName = names::kBasicSkill;
  v.back().MaxSkillUses = gameplay_names::kBowArrows;
  v.back().SkillRange = 6;
  v.back().NotEnoughText = "화살이 떨어졌습니다";
  v.back().NotEnoughSound = "basic.wav";
  AddDemoGameplayItems(v);
  AddDemoFightItems(v);
  // Taken after both Add calls, since they append to the same vector; an earlier count would leave
  // their items out.
  t.ItemCount = static_cast<int32_t>(v.size());
  return t;
}

// Sets what the demo's skills have in common: four hit images with the same frame box, the hit
// sound and the growth per level. Callers change what differs, such as the weapon type or the
// event, on the finished record.
SkillRecord Skill(const char* name, int16_t damage, int16_t mana, int16_t image_line, bool floating,
                  uint8_t range, const char* cast_sound, int16_t icon, const char* description) {
  SkillRecord s;
  s.Name = name;
  s.Damage = damage;
  s.ManaCost = mana;
  s.DamagePerLevel = 10;
  s.MotionLine = 1;
  s.CastSound = cast_sound;
  s.CastTime = 2;
  s.Range = range;
  s.FloatImage = floating;
  s.ImageLine = image_line;
  s.MoveInterval = 1;
  s.HitImage = true;
  s.HitImages = {1, 2, 3, 4};
  s.HitSound = "hit.wav";
  s.FrameX = {2, 2, 2, 2};
  s.FrameY = {4, 4, 4, 4};
  s.FrameWidth = {4, 4, 4, 4};
  s.FrameHeight = {4, 4, 4, 4};
  s.IconIndex = icon;
  s.Description = description;
  return s;
}

SkillTable Skills() {
  SkillTable t;
  t.Skills.push_back(Skill(names::kBasicSkill, 4, 0, 0, false, 1, "swing.wav", 9, "손에 든 무기로 공격합니다."));
  t.Skills.back().WeaponType = 0;
  t.Skills.push_back(Skill(names::kFireSkill, 12, 4, 1, true, 8, "fire.wav", 10, "불덩이를 날립니다."));
  t.Skills.back().Attribute = 1;
  // This has to match the name of a public event; PublicEvents makes one from the same constant.
  t.Skills.back().EventName = names::kFireEvent;
  t.Skills.push_back(Skill(names::kLightSkill, 0, 2, 0, false, 0, "levelup.wav", 11, "주위를 밝히는 빛을 부릅니다."));
  t.Skills.back().Radiate = true;
  t.Skills.back().AllWays = true;
  t.Skills.back().EventName = names::kLightEvent;
  AddDemoFightSkills(t.Skills);
  // Comes after the fight skills are added, so that the vector it receives holds those too.
  AddDemoSkillFrames(t.Skills);
  t.SkillCount = static_cast<int32_t>(t.Skills.size());
  return t;
}

std::unique_ptr<PlayerClassTable> Classes() {
  auto classes = std::make_unique<PlayerClassTable>();
  // Every class gets its defaults first. Running this after the changes below would wipe out the
  // knight and the borrowed body.
  for (size_t i = 0; i < kPlayerClassCount; ++i) SetDefaultPlayerClass((*classes)[i], i, names::kPlayerSheet);
  // A reference into the table on the heap, so the settings below go straight into what is
  // returned.
  PlayerRecord& knight = (*classes)[0];
  knight.Name = "견습 기사";
  knight.FaceIndex = 1;
  knight.MaxVital = knight.Vital = 40;
  knight.MaxMana = knight.Mana = 10;
  knight.Offense = 5;
  knight.Defense = 3;
  knight.Skills[0] = names::kBasicSkill;
  knight.Skills[1] = names::kFireSkill;
  knight.Skills[2] = names::kLightSkill;
  knight.SkillShortcuts[0] = names::kLightSkill;
  // Items are given by name, so these strings must equal the ones in Items letter for letter;
  // renaming an item there means renaming it here.
  knight.Inventory[0] = "빨간 물약";
  knight.Inventory[1] = "낡은 검";
  knight.Inventory[2] = names::kPracticeBow;
  knight.HitSound = "hit.wav";
  knight.DeathSound = "death.wav";
  knight.Sight = 4;
  // The body the instructor lends for a moment: a class of its own look, so the change shows.
  (*classes)[1].ImageFile = fight_names::kLentBodySheet;
  // A new character starts with the first level's requirement, as the class window sets it.
  knight.ExpRemaining = knight.ExpTable[1];
  return classes;
}

EventRecord Event(const char* name, const char* description, std::string script) {
  // The script comes in by value and is moved on, so the long texts built by the callers aren't
  // copied a second time here.
  return {name, description, std::move(script)};
}

// What the death menu is, said before it opens; its title stays above it as a notice until
// a new or loaded game clears it.
std::string DeathScript() {
  // The neighbouring literals join before the first plus, so the title is added to one complete
  // string. The description comes before the notice in the script.
  return "DESCRIPT \"눈앞이 캄캄해집니다... 쓰러지고 말았습니다.//곧 뜨는 메뉴에서 고르세요: 새 게임은 처음부터,//"
         "불러오기는 저장한 곳에서, 끝내기는 게임을 마칩니다.//(화살표 키로 고르고 Enter. Esc로는 닫히지 않습니다)\", 1\r\n"
         "NOTICE \"" + std::string(kDeathMenuTitle) + "\", 0, 1, 2\r\n";
}

// The help of F1: a page a box, every key the demo binds, named as the key settings name them.
// F1 over a page runs once the page is closed, in the help's own run: the help is up already,
// so that run does nothing rather than start the pages again inside the first.
std::string HelpScript() {
  // The counter goes back to 0 inside the IF block. After ENDIF, a second run that skipped the
  // pages would still clear it while the first is showing them. The pages are put between quotes
  // as they are, without escaping.
  const std::string shown = "P" + std::to_string(counters::kHelpShown);
  std::string script = "IF GETCNT(" + shown + ") = 0 THEN\r\nSETCNT " + shown + ", 1\r\n";
  for (const char* page : kHelpPages) script += std::string("DESCRIPT \"") + page + "\", 1\r\n";
  return script + "SETCNT " + shown + ", 0\r\nENDIF\r\n";
}

// One script line that counts in a global counter.
std::string Count(size_t counter) { return "CNTOPS P" + std::to_string(counter) + ", +1\r\n"; }

// Most entries either play a sound or add one to a counter. The bell does more: it counts the ring
// and then names the echo event in a TIMER line, so the echo is counted by its own event and not
// by the bell's script.
PublicEventTable PublicEvents() {
  PublicEventTable t;
  t.PublicEvents = {
      // The town's arrival tells the morning once the town shows.
      Event(names::kNewGameEvent, "새 게임을 시작할 때",
            "' 새 게임: 마을 광장에서 시작합니다\r\n"
            "SETCNT P" + std::to_string(introduction::kNewMorning) + ", 1\r\n"
            "MOVEMAP town, 76, 60\r\n"),
      // The player stays where they fell: the menu that follows starts anew, loads or quits.
      Event(names::kDeathEvent, "플레이어가 쓰러졌을 때", DeathScript()),
      Event(names::kLevelUpEvent, "레벨이 오를 때", "PLAYFX levelup.wav\r\n"),
      Event(names::kKillEvent, "적을 쓰러뜨렸을 때", "PLAYFX coin.wav\r\n"),
      Event(names::kFireEvent, "화염구가 맞았을 때", "PLAYFX fire.wav\r\n"),
      Event(names::kKeyEvent1, "키 이벤트 1: 도움말", HelpScript()),
      Event(names::kTimerEvent, "95 프레임마다", Count(counters::kTimeTicks)),
      Event(names::kShotHook, "스킬을 쏘기 전에", Count(counters::kShots) + BowArrowsLeftLines()),
      Event(names::kBellEvent, "종탑의 종이 울릴 때", Count(counters::kBells) + "TIMER " + names::kEchoEvent + ", -5\r\n"),
      Event(names::kEchoEvent, "종소리의 메아리", Count(counters::kEchoes)),
      Event(names::kLightEvent, "빛의 구슬을 쓸 때", Count(counters::kLightOrbs)),
  };
  // Name i goes with counter kKeyEvent5 + i, so the four counters must stay in a row: i = 3 is key
  // event 8 and uses kKeyEvent5 + 3. WriteDemoDatabase labels them by the same sum.
  for (size_t i = 0; i < 4; ++i)
    t.PublicEvents.push_back(Event(names::kKeyEvents5To8[i], "키 이벤트", Count(counters::kKeyEvent5 + i)));
  // The records of the other modules are moved in behind the ones above, group by group.
  for (EventRecord& e : DemoScreenEvents()) t.PublicEvents.push_back(std::move(e));
  for (EventRecord& e : DemoGameplayEvents()) t.PublicEvents.push_back(std::move(e));
  for (EventRecord& e : DemoSessionEvents()) t.PublicEvents.push_back(std::move(e));
  for (EventRecord& e : DemoFightEvents()) t.PublicEvents.push_back(std::move(e));
  // Has to follow the last push_back, or the saved count falls short of the list.
  t.PublicEventCount = static_cast<int32_t>(t.PublicEvents.size());
  return t;
}

// Stat sets that grow with the player's level, stronger for each tier.
DelegateTable Delegates() {
  DelegateTable t;
  for (int32_t tier = 1; tier <= kDelegateTiers; ++tier) {
    for (int32_t level = 1; level <= kDelegateLevels; ++level) {
      // The result of Find is used unchecked, so the table must have a record for each level and
      // tier that the two loops reach, both counted from 1.
      DelegateRecord& d = *t.Find(level, tier);
      // Whole-number division gives 3, 2 and 2 for tiers 1 to 3; from tier 4 on it is 0.
      d.PassCount = static_cast<uint8_t>(tier >= 4 ? 0 : 3 - tier / 2);
      d.Experience = 4 * level * tier;
      d.Money = 2 * level * tier;
      // The cap is applied before the cast, so the value fits 16 bits however far the levels go.
      // Level 10 in tier 3 gives 8 * 30 + 10 = 250 here, 32 for offense and 30 / 2 + 1 = 16 for
      // defense.
      d.Vital = static_cast<int16_t>(std::min(9999, 8 * level * tier + 10));
      d.Offense = static_cast<int16_t>(std::min(9999, level * tier + 2));
      d.Defense = static_cast<int16_t>(std::min(9999, level * tier / 2 + 1));
      // Both intervals shrink as the tier rises: tier 1 has 26 and 5, tier 4 has 14 and 2. The
      // move interval reaches 0 at tier 6, so these formulas suit at most five tiers.
      d.AttackInterval = 30 - 4 * tier;
      d.Range = static_cast<int16_t>(1 + tier / 2);
      d.MoveInterval = static_cast<int16_t>(6 - tier);
    }
  }
  return t;
}

}  // namespace

// Saves the six tables one after another, each from a table built just for that save. The files
// don't depend on each other's success, but the names inside them do have to agree.
void WriteDemoDatabase(FolderWriter& out) {
  const fs::GameFolder& game = out.Game();
  Check(out, SaveItems(game, Items()), "items.dat");
  Check(out, SaveSkills(game, Skills()), "Skills.dat");
  // The temporary owner returned by Classes lives until the end of this statement, long enough for
  // the save to read the table.
  Check(out, SavePlayerClasses(game, *Classes()), "initchar.dat");
  // This variable has the same name as the namespace, yet counters::kBells and the like still
  // work, because a name before :: is looked up among namespaces and types only.
  auto counters = std::make_unique<CounterNameTable>();
  // Each counter first gets its default name, so the ones that aren't renamed below still have one
  // in the file.
  for (size_t i = 0; i < counters->size(); ++i) (*counters)[i] = DefaultCounterName(i);
  (*counters)[0] = "촌장과 이야기함";
  (*counters)[1] = "처치한 몬스터 수";
  (*counters)[2] = "동굴 상자를 열었음";
  (*counters)[3] = "잠긴 집을 열었음";
  (*counters)[counters::kGuardBumps] = "경비병과 부딪힌 횟수";
  (*counters)[counters::kVillagerBumps] = "마을 사람이 부딪혀 온 횟수";
  (*counters)[counters::kBellTower] = "종탑 앞을 밟은 횟수";
  (*counters)[counters::kBells] = "종이 울린 횟수";
  (*counters)[counters::kEchoes] = "메아리 횟수";
  (*counters)[counters::kWestWind] = "서풍 표석이 깨어난 횟수";
  (*counters)[counters::kTimeTicks] = "시간 흐름 횟수";
  for (size_t i = 0; i < 4; ++i) (*counters)[counters::kKeyEvent5 + i] = "키 이벤트 " + std::to_string(5 + i) + " 횟수";
  (*counters)[counters::kShots] = "발사 횟수";
  (*counters)[counters::kLightOrbs] = "빛의 구슬 횟수";
  (*counters)[counters::kHelpShown] = "도움말을 보는 중";
  (*counters)[gameplay_counters::kBowShots] = "연습용 활에서 쏜 화살";
  // Runs after the names above, so where both name the same counter, this call has the last word.
  NameScreenCounters(*counters);
  Check(out, SaveCounterNames(game, *counters), "counters.dat");
  Check(out, SavePublicEvents(game, PublicEvents()), "public.evt");
  Check(out, SaveDelegates(game, Delegates()), "delegate.dat");
}

}  // namespace velna::demo
