/*
 * Builds the market map, the town road that leads to it, and the scripts behind its people and its
 * save stone. The ground is painted first, then characters and locations are given event names,
 * and events under those same names are added before the map is saved. The inn's price is one
 * constant, so what the script says, tests and charges stays in step.
 */
#include "tools/demo/demo_shop.h"

#include <string>

#include "gamedata/map/map_option.h"
#include "tools/demo/demo_faces.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/tile_art.h"

namespace velna::demo {
namespace {

using namespace market_names;

std::string Num(int32_t v) { return std::to_string(v); }

}  // namespace

// The outer IF takes answer 1, the inner one turns away a guest who has less than the price: with
// 19 the refusal is shown, with 20 the price is taken and 0 is left. Payment, INN and the stay
// count all sit in the inner ELSE, so a night refused or declined costs nothing.
std::string InnScript() {
  using namespace market_counters;
  const std::string price = "은 " + Num(market::kInnPrice);
  // left serves twice below: PUTCNT stores the money in P73 after the payment, and %P73 in the
  // message shows it.
  const std::string answer = "P" + Num(kInnAnswer), left = "P" + Num(kMoneyLeft);
  // INN itself neither charges nor says anything: the script asks, takes the price and tells
  // what the night did.
  return Script({Say(face::kInnkeeper, kInnkeeper, "어서 오세요. 하룻밤 푹 쉬고 가세요.//숙박비는 " + price + "입니다."),
                 "SELECTION " + answer + ", \"[" + kInnkeeper + "] 묵으시겠어요?\", 2, \"묵겠습니다 (" + price +
                     ")\", \"그만두겠습니다\"",
                 "IF GETCNT(" + answer + ") = 1 THEN",
                 "IF GETMONEY() < " + Num(market::kInnPrice) + " THEN",
                 Say(face::kInnkeeper, kInnkeeper, "숙박비 " + price + "이 모자라시네요.//돈을 모아 다시 오세요."),
                 "ELSE",
                 "SUBTRACTMONEY " + Num(market::kInnPrice),
                 "INN",
                 "CNTOPS P" + Num(kInnStays) + ", +1",
                 "PUTCNT GETMONEY() = " + left,
                 "DESCRIPT \"하룻밤 푹 쉬었습니다.//생명력과 마나가 모두 회복되었습니다.//숙박비로 " + price +
                     "을 냈습니다. 남은 돈은 은 %" + left + "입니다.\", 1",
                 "ENDIF",
                 "ELSE",
                 Say(face::kInnkeeper, kInnkeeper, "그럼 또 들러 주세요."),
                 "ENDIF"});
}

void AddMarketDoor(MapPainter& town) {
  // Locations count in half tiles: 38 to 41 covers tiles 19 and 20.
  for (int hx = 38; hx <= 41; ++hx) town.Location(hx, 0, kToMarket, "");
  town.AddEvent(kToMarket, "북쪽 길: 시장",
                Script({"MOVEMAP market, " + Num(market::kEntryX) + ", " + Num(market::kEntryY)}));
}

void WriteDemoMarket(FolderWriter& out) {
  using namespace market_counters;
  MapPainter m(20, 15, tile::kGrass);
  m.Floor(9, 0, 2, 15, tile::kPath);
  m.Floor(2, 5, 16, 8, tile::kCobble);
  m.House(2, 1, 6, 3);
  m.House(12, 1, 6, 3);
  for (int x = 1; x < 19; ++x) {
    // Leaves tiles 9 and 10 open, where the path meets the south exit.
    if (x < 9 || x > 10) m.Stand(x, 14, tile::kFence);
  }
  m.Stand(4, 7, tile::kCrate);
  m.Stand(6, 7, tile::kBarrel);
  m.Stand(15, 7, tile::kCrate);
  m.Stand(market::kStoneX, market::kStoneY, tile::kRuneStone);
  m.Stand(3, 11, tile::kLamp);

  m.Npc(kShopkeeper, "merchant.bmp", market::kShopkeeperX, market::kShopkeeperY, movement::kStill).SurveyEvent = kShopTalk;
  m.Npc(kJunkDealer, "villager.bmp", market::kJunkDealerX, market::kJunkDealerY, movement::kFacePlayer).SurveyEvent =
      kSellTalk;
  m.Npc(kInnkeeper, "elder.bmp", market::kInnkeeperX, market::kInnkeeperY, movement::kFacePlayer).SurveyEvent = kInnTalk;
  m.Npc(kHawker, "villager.bmp", market::kHawkerX, market::kHawkerY, movement::kRandomWalk);

  // A tile is two by two locations, so the stone at tile (15, 11) takes columns 30 and 31 and rows
  // 22 and 23.
  for (int hx = 2 * market::kStoneX; hx < 2 * market::kStoneX + 2; ++hx) {
    for (int hy = 2 * market::kStoneY; hy < 2 * market::kStoneY + 2; ++hy) m.Location(hx, hy, "", kSaveStone);
  }
  // Row 29 is the last half-tile row of a map 15 tiles high; 18 to 21 match the gap in the fence.
  for (int hx = 18; hx <= 21; ++hx) m.Location(hx, 29, kMarketExit, "");

  m.AddEvent(kShopTalk, "가게 주인과 대화",
             Script({Say(face::kShopkeeper, kShopkeeper, "어서 오세요! 천천히 둘러보세요."),
                     "STORE 빨간 물약, 파란 물약, 화살 묶음, 등불 반지"}));
  m.AddEvent(kSellTalk, "고물상과 대화",
             Script({Say(face::kJunkDealer, kJunkDealer, "쓸 만한 물건이 있으면 사 드리지."), "SELLSTORE"}));
  m.AddEvent(kInnTalk, "여관 주인과 대화: 숙박비를 받고 생명력과 마나를 채웁니다", InnScript());
  // The count goes up before SAVEGAME, so it already includes this use when the game is saved.
  m.AddEvent(kSaveStone, "저장석: 1번 칸에 저장합니다",
             Script({"CNTOPS P" + Num(kSaves) + ", +1", "SAVEGAME 1",
                     "DESCRIPT \"" + std::string(kSavedText) + "\", 0"}));
  m.AddEvent(kMarketExit, "남쪽 출구",
             Script({"MOVEMAP town, " + Num(market::kTownX) + ", " + Num(market::kTownY)}));

  MapObjectPart& o = m.Objects();
  o.StartPosition = {"", market::kEntryX, market::kEntryY, "", ""};
  o.MapOption = map_option::kRestoreNPCs | map_option::kShowTitle;
  o.MapChipFile = "mapchips.bmp";
  m.Save(out, kMarketMap, kMarketTitle);
}

}  // namespace velna::demo
