#include "tools/demo/demo_gameplay.h"

#include <string>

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

}  // namespace

void AddDemoGameplayItems(std::vector<ItemRecord>& items) {
  using namespace gameplay_names;
  items.push_back(Item(kBluePotion, 0, 25, kBluePotionPicture, "마나를 10 회복합니다."));
  items.back().Mana = 10;
  items.push_back(Item(kSightRing, 3, 90, 5, "어둠 속에서 더 멀리 보입니다."));
  items.back().Sight = 2;
  // The practice bow is weapon type 4: these arrows give it its three shots back.
  items.push_back(Item(kArrows, 0, 15, 3, "연습용 활의 화살을 채웁니다."));
  items.back().Recharge = true;
  items.back().WeaponType = 4;
  items.push_back(Item(kTownMap, 6, 0, 8, "마을의 길이 그려진 지도입니다."));
  items.back().UseEvent = kMapEvent;
  items.push_back(Item(kPebble, 2, 0, 4, "반들반들한 조약돌입니다. 버릴 수 없습니다."));
  items.back().Defense = 1;
}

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
      {kStartingKitEvent, "새 게임의 장비", kit},
  };
}

void SetDemoGameplayHooks(GameInfoRecord& info) {
  info.GetEvent = gameplay_names::kGetHook;
  info.ChangeEvent = gameplay_names::kChangeHook;
}

}  // namespace velna::demo
