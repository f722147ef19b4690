#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/gfx/font.h"
#include "runtime/core/script_texts.h"
#include "runtime/widgets/cls_lists.h"
#include "runtime/widgets/cls_tarvex_label.h"
#include "runtime/widgets/revealed_text.h"

namespace velna::runtime {

inline constexpr size_t kMenuLabelCount = 9;

// The in-game labels, lists and windows and what their owners keep between calls. Which
// window is open is InterfaceState's; the windows' surfaces and positions that the frame
// renderer blits are ScreenLayersState's.
struct WidgetState {
  // The DESCRIPT and CONVMSG boxes: their labels (CONVMSG's text, then the speaker) and the
  // typewriter. RevealPosition counts characters of RevealText; the countdown counts window
  // redraws until the next character.
  clsTarvexLabel DescriptLabel{"DESCRIPT's text label"};
  std::array<clsTarvexLabel, 2> ConvMsgLabels{clsTarvexLabel("CONVMSG's text label"),
                                              clsTarvexLabel("CONVMSG's speaker label")};
  bool DescriptDone = false;
  bool ConvMsgDone = false;
  RevealedText RevealText;
  int32_t RevealPosition = 0;
  int16_t RevealCountdown = 0;
  int16_t RevealDelay = 0;
  KeptText TypingSound;  // empty: silent typing
  // The fonts the boxes' labels were set up in: the typewriter builds them again at every
  // character, whatever an event run meanwhile did to the window's font.
  gfx::FontSpec DescriptFont;
  gfx::FontSpec ConvMsgFont;

  // The menu window: its title, its items (label k - 1 for item k), what cancel does.
  clsTarvexLabel MenuTitleLabel{"the menu's title label"};
  std::array<clsTarvexLabel, kMenuLabelCount> MenuLabels = NamedLabels<kMenuLabelCount>("the menu's item label");
  uint8_t MenuCancelItem = 0;
  bool MenuNoCancel = false;

  // The game menu (message window): rows shown, the highlighted row (1-based), the height
  // of one row picture, and the row chosen last (0 none).
  uint8_t MessageWindowRows = 0;
  uint8_t MessageWindowChoice = 1;
  int32_t MessageTileHeight = 0;
  uint8_t LastMessageWindowChoice = 0;

  // The balloon message over the map view.
  clsTarvexLabel BalloonLabel{"the balloon's label"};

  // The location label (map title) and what it was last laid out for.
  clsTarvexLabel LocationLabel{"the location label"};
  std::string LocationLabelCaption;
  gfx::FontSpec LocationLabelFont;

  // The menu pages' lists: skills, inventory, the shop's goods.
  clsLists SkillList;
  clsLists InventoryList;
  clsLists ShopList;
};

}  // namespace velna::runtime
