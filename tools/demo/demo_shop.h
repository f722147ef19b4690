#pragma once
#include <cstdint>
#include <string>

#include "tools/demo/folder_writer.h"
#include "tools/demo/map_painter.h"

namespace velna::demo {

// The market north of the town: a shop that sells potions, arrows and a ring, a junk dealer
// who buys, an inn that charges for a night, a save stone (SAVEGAME 1) and a hawker walking about. The market keeps
// its NPCs as they were left (the map's restore option).
namespace market_names {
inline constexpr const char* kMarketMap = "market.map";
inline constexpr const char* kMarketTitle = "시장";
inline constexpr const char* kShopkeeper = "가게 주인";
inline constexpr const char* kJunkDealer = "고물상";
inline constexpr const char* kInnkeeper = "여관 주인";
inline constexpr const char* kHawker = "장꾼";
inline constexpr const char* kShopTalk = "가게";
inline constexpr const char* kSellTalk = "고물상과 대화";
inline constexpr const char* kInnTalk = "여관";
inline constexpr const char* kSaveStone = "저장석";
inline constexpr const char* kToMarket = "시장으로";
inline constexpr const char* kMarketExit = "시장 출구";
// What the save stone says once it has saved.
inline constexpr const char* kSavedText = "게임을 저장했습니다.//지금까지의 여행이 돌에 새겨졌습니다.";
}  // namespace market_names

namespace market_counters {
inline constexpr size_t kInnStays = 70;   // nights spent at the inn
inline constexpr size_t kSaves = 71;      // times the save stone was used
inline constexpr size_t kInnAnswer = 72;  // the answer to "stay?" (1 yes, 2 no)
inline constexpr size_t kMoneyLeft = 73;  // the money left after a night, as the inn says it
}  // namespace market_counters

// Where the market's characters stand (tiles) and where the player comes in (fine cells).
namespace market {
inline constexpr int32_t kEntryX = 38, kEntryY = 48;
inline constexpr int32_t kShopkeeperX = 5, kShopkeeperY = 6;
inline constexpr int32_t kJunkDealerX = 14, kJunkDealerY = 6;
inline constexpr int32_t kInnkeeperX = 5, kInnkeeperY = 10;
inline constexpr int32_t kHawkerX = 12, kHawkerY = 10;
inline constexpr int32_t kStoneX = 15, kStoneY = 11;
// Where the player stands in the town when coming back.
inline constexpr int32_t kTownX = 78, kTownY = 10;
// What a night at the inn costs.
inline constexpr int32_t kInnPrice = 20;
}  // namespace market

// The innkeeper's talk: the price, a question, and on a yes with the money the night (INN),
// paid and told; too little money or a no leaves everything as it was.
std::string InnScript();

// The town's north road leads to the market.
void AddMarketDoor(MapPainter& town);
void WriteDemoMarket(FolderWriter& out);

}  // namespace velna::demo
