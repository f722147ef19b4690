#pragma once
#include <cstdint>
#include <utility>

#include "tools/demo/folder_writer.h"

namespace velna::demo {

// The demo's start position: the town square, in fine cells of the body box.
inline constexpr const char* kStartMap = "town.map";
inline constexpr int32_t kStartX = 76;
inline constexpr int32_t kStartY = 60;

// The runtime captions the demo words itself: the item window's message lines (which keys
// act on the chosen row; the window's skin says which keys choose it), the stat and
// resistance names in Korean, and the weapon's equip line spelt as Korean writes it.
inline constexpr std::pair<uint8_t, const char*> kDemoCaptions[] = {
    {1, "Enter: 쓰기/장착  Space: 정보//Delete: 버리기  V: 닫기"},
    {2, "고른 물건을 Enter로 삽니다.//Space: 정보  Esc: 나가기"},
    {3, "고른 물건을 Enter로 팝니다.//Space: 정보  Esc: 나가기"},
    {6, "불"},
    {7, "얼음"},
    {8, "번개"},
    {11, "생명력"},
    {12, "마력"},
    {13, "공격력"},
    {14, "방어력"},
    {15, "시야"},
    {16, "없음"},
    {17, "최대"},
    {26, "을(를) 장착합니다."},
};
// The notice line's screen component, which the level-up balloon uses.
inline constexpr int16_t kNoticeComponent = 7;

// game.inf: the captions above and screen layout, the title, start position, sounds and the
// event hooks, written with the settings codec.
void WriteDemoSettings(FolderWriter& out);

}  // namespace velna::demo
