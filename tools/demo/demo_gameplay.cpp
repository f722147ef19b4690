#include "tools/demo/demo_gameplay.h"

#include <string>

#include "tools/demo/demo_database.h"
#include "tools/demo/item_art.h"

namespace velna::demo {
namespace {

ItemRecord Item(const char* name, uint8_t kind, int32_t price, int16_t picture, const char* description) {
  ItemRecord i;
  i.Name = name;
  i.Kind = kind;
  i.Price = price;
  i.ImageIndex = picture;
  i.IconIndex = picture;
  i.Description = description;
  i.ItemSound = "coin.wav";
  return i;
}

std::string CountUpStep(size_t counter) { return "CNTOPS P" + std::to_string(counter) + ", +1\r\n"; }

std::string BowShots() { return "P" + std::to_string(gameplay_counters::kBowShots); }

// The shot hook's %1 for the weapon's own attack.
constexpr const char* kWeaponAttackShot = "1";

}  // namespace

void AddDemoGameplayItems(std::vector<ItemRecord>& items) {
  using namespace gameplay_names;
  items.push_back(Item(kBluePotion, 0, 25, item_look::kBluePotion, "마나를 10 회복합니다."));
  items.back().Mana = 10;
  items.push_back(Item(kSightRing, 3, 90, item_look::kSightRing, "어둠 속에서 더 멀리 보입니다."));
  items.back().Sight = 2;
  // The practice bow is weapon type 4: these arrows give it its three shots back.
  items.push_back(Item(kArrows, 0, 15, item_look::kArrows, "손에 든 연습용 활에 화살 세 대를 다시 채웁니다."));
  items.back().Recharge = true;
  items.back().WeaponType = 4;
  // The fill itself is the runtime's; the event only counts the bow as full again.
  items.back().UseEvent = kArrowsEvent;
  items.push_back(Item(kTownMap, 6, 0, item_look::kTownMap, "마을의 길이 그려진 지도입니다."));
  items.back().UseEvent = kMapEvent;
  items.push_back(Item(kPebble, 2, 0, item_look::kPebble, "반들반들한 조약돌입니다. 버릴 수 없습니다."));
  items.back().Defense = 1;
}

// The runtime keeps a weapon's uses where nothing shows them, so the demo counts the bow's
// shots beside it: the shot hook runs for exactly the shots that use one up.
std::string BowArrowsLeftLines() {
  using namespace gameplay_names;
  std::string lines = std::string("IF !(%1) = ") + kWeaponAttackShot + " THEN\r\nIF ARMOR(1) = " + names::kPracticeBow +
                      " THEN\r\nCNTOPS " + BowShots() + ", +1\r\n";
  for (int16_t shot = 1; shot < kBowArrows; ++shot) {
    lines += std::string(shot == 1 ? "IF" : "ELSEIF") + " GETCNT(" + BowShots() + ") = " + std::to_string(shot) +
             " THEN\r\nNOTICE \"남은 화살: " + std::to_string(kBowArrows - shot) + "/" + std::to_string(kBowArrows) +
             "\", 2\r\n";
  }
  return lines + "ELSE\r\nNOTICE \"마지막 화살입니다. 소지품 창(V)에서 화살 묶음을 쓰면 다시 채웁니다.\", 3\r\n"
                 "ENDIF\r\nENDIF\r\nENDIF\r\n";
}

std::string BowFullLine() { return "SETCNT " + BowShots() + ", 0"; }

std::vector<EventRecord> DemoGameplayEvents() {
  using namespace gameplay_names;
  using namespace gameplay_counters;
  std::string kit;
  for (const char* item : kStartingKit) kit += std::string("ADDITEM ") + item + "\r\n";
  return {
      {kGetHook, "아이템을 얻을 때", CountUpStep(kGets) + "SETCNT P" + std::to_string(kLastGet) + ", %1\r\n"},
      {kChangeHook, "능력치가 바뀔 때",
       CountUpStep(kChanges) + "SETCNT P" + std::to_string(kLastChange) + ", %1/%2/%3/%4\r\n"},
      {kMapEvent, "마을 지도를 펼칠 때", CountUpStep(kMapReads)},
      // The fill fits only the bow in hand (the same weapon type: no other item has it).
      {kArrowsEvent, "화살 묶음을 쓸 때: 손에 든 활이 다시 가득 찹니다",
       std::string("IF ARMOR(1) = ") + names::kPracticeBow + " THEN\r\n" + BowFullLine() + "\r\nENDIF\r\n"},
      {kStartingKitEvent, "새 게임의 장비", kit},
  };
}

void SetDemoGameplayHooks(GameInfoRecord& info) {
  info.GetEvent = gameplay_names::kGetHook;
  info.ChangeEvent = gameplay_names::kChangeHook;
}

}  // namespace velna::demo
