#pragma once
#include "platform/gfx/font.h"
#include "tools/demo/canvas.h"

namespace velna::demo {

// The skins (folder "skins") that carry captions. The captions are drawn here with the
// kit's own font code, beside where the runtime writes each value (the program's default
// screen layout, which the demo keeps).
namespace skin_size {
inline constexpr int32_t kMenuWidth = 160;
inline constexpr int32_t kMenuItem = 24;  // the height of one of the six item pictures
inline constexpr int32_t kSideWidth = 220, kSideHeight = 480;
inline constexpr int32_t kItemInfoWidth = 400, kItemInfoHeight = 200;
}  // namespace skin_size

// The game menu's six rows in picture order: new game, save, load, the two extra entries
// (naming the player, a pause for everyone) and quit.
inline constexpr const char* kMenuCaptions[6] = {"새 게임", "저장하기", "불러오기", "이름 짓기", "잠시 쉬기", "끝내기"};

// The key hint along the bottom of the inventory window (which the shop pages share).
inline constexpr const char* kInventoryKeysHint = "PgUp, PgDn: 고르기    Esc: 닫기";

Canvas MakeMenuSkin(gfx::FontSystem& fonts, bool highlighted);  // menua.bmp / menub.bmp
Canvas MakeCharInfoSkin(gfx::FontSystem& fonts);                // charinfo.bmp
Canvas MakeInventorySkin(gfx::FontSystem& fonts);               // invntry.bmp
Canvas MakeItemInfoSkin(gfx::FontSystem& fonts);                // iteminfo.bmp
Canvas MakeSkillsSkin(gfx::FontSystem& fonts);                  // Skills.bmp

}  // namespace velna::demo
