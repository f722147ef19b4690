#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velna::runtime {

class RuntimeContext;

// The menu window: a framed box in the middle of the screen with an optional title and up
// to nine items, one highlighted. Callers open the window (MenuWindowOpen,
// MenuAnswered := false), let frames run until MenuAnswered and read MenuSelected and
// MenuCancelled.

// Text and shadow colours of the title and the items (RGB longs). The other items' shadow
// is 0x8000801, not 0x800080.
inline constexpr uint32_t kMenuTitleColor = 0x80FF;
inline constexpr uint32_t kMenuTitleShadow = 0x4080;
inline constexpr uint32_t kMenuSelectedColor = 0xFFC0C0;
inline constexpr uint32_t kMenuSelectedShadow = 0xFF0000;
inline constexpr uint32_t kMenuItemColor = 0x808080;
inline constexpr uint32_t kMenuItemShadow = 0x8000801;

// Re-creates the window's frame for a content area of Width x Height pixels (20 pixels of
// frame around it), cut from the nine parts of the selection skin.
void BuildMenuFrame(RuntimeContext& ctx, int32_t Width, int32_t Height);
// Gives every item label its colours for the current selection and redraws their texts.
void RefreshMenuSelection(RuntimeContext& ctx);

// After ShowMenuWindow: holds the window open and modal, running frames until the player
// answers or the game quits, then closes it. True when answered.
bool RunModalMenu(RuntimeContext& ctx);

// The menu window. Items are item 1, 2, ... (the list ends at the first empty one; nine at
// most are shown); unless NoMark each is given the mark prefix, written back into Items.
// CancelItem 0 is the last item. Result 0 ready, -1 no item (nothing built), 2 larger than
// the screen.
int32_t ShowMenuWindow(RuntimeContext& ctx, std::vector<std::string>& Items, const std::string& Title,
                       uint8_t CancelItem, bool NoCancel, bool NoMark, bool KeepSelection);
// Gives the open menu's item labels new captions.
void SetMenuItemCaptions(RuntimeContext& ctx, const std::vector<std::string>& Items);
// Gives the open menu's first item the one-line caption Head + Tail, cut to the window: where
// it would pass the window's edge, Head loses its end to "..." and Tail stays whole.
void SetFittedFirstItem(RuntimeContext& ctx, std::string_view Head, std::string_view Tail);
void RefreshMenuTitleLabel(RuntimeContext& ctx);
void RefreshMenuLabel(RuntimeContext& ctx, int16_t Index);
void MenuWindowKeyDown(RuntimeContext& ctx, int16_t KeyCode);

}  // namespace velna::runtime
