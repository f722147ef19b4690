#pragma once
#include <cstdint>
#include <string>

namespace velna::runtime {

// The game's own cursor and mouse (ENABLEMOUSE).
struct MouseControlState {
  bool On = false;
  int16_t CursorCell = 0;
  int16_t HotX = 0;
  int16_t HotY = 0;
  int16_t X = 0;  // back-buffer pixels, as last drawn
  int16_t Y = 0;
};

// Which in-game windows are open; read by the window's key handler, the main loop and the
// drawing.
struct InterfaceState {
  uint8_t MenuPage = 0;  // 0 none, 1 skills, 2 inventory, 3 store, 4 sell
  bool MenuWindowOpen = false;
  bool MenuAnswered = false;
  bool MenuCancelled = false;
  int16_t MenuSelected = 0;  // 1-based
  bool SystemMenuOpen = false;
  bool ModalMenuActive = false;
  bool InfoPanelOpen = false;
  bool DescriptShown = false;
  bool ConvMsgShown = false;
  bool KeyWaitActive = false;
  bool VisualSceneShown = false;
  bool BalloonShown = false;
  bool BalloonHidden = false;
  int16_t BalloonTimer = 0;  // seconds left
  bool NoticeFlag = false;
  int16_t ChatScrollTimer = 0;
  uint8_t InputKind = 0;  // what the open text prompt is for: 1 chat
  bool InputBoxShown = false;  // a text prompt is open: typed letters are not game keys
  bool ItemInfoShown = false;  // the item information box is shown on a menu page
  // Pixels by which docked windows narrowed the map's clip on each side.
  int16_t ViewCutLeft = 0;
  int16_t ViewCutRight = 0;
  int16_t ViewCutTop = 0;
  int16_t ViewCutBottom = 0;
  MouseControlState MouseControl;
};

}  // namespace velna::runtime
