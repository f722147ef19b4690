#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/directdraw/cls_direct_draw.h"
#include "runtime/core/script_texts.h"

namespace velna::runtime {

struct ScreenPosition {
  int32_t X = 0;
  int32_t Y = 0;
};

// What the in-game interface and the screen commands set up and the frame renderer lays
// over the field each frame: the screen modes, the visual scene, and the windows composed
// on surfaces of their own. The flags that say which window is open are InterfaceState's.
struct ScreenLayersState {
  // Screen modes (SCREENCOMPONENT): no frame picture; the field blanked and no panels
  // (mode 2); black bars above and below (mode 3).
  bool MainSkinHidden = false;
  bool PanelsHidden = false;
  bool LetterboxOn = false;
  // The mode last asked for, and the mode of the last switch that ran to its end (saved
  // with the game).
  uint8_t ScreenMode = 0;
  uint8_t AppliedScreenMode = 0;

  // The visual scene (shown while InterfaceState::VisualSceneShown): over the map with the
  // colour key while VisualSceneTransparent, else alone.
  bool VisualSceneTransparent = false;
  KeptText VisualSceneName;  // the last picture shown (FADETO fades to its palette)
  std::unique_ptr<clsDirectDraw> VisualSceneSurface;

  // The DESCRIPT and CONVMSG boxes' skins are drawn here while MsgWindowShown.
  int32_t MsgWindowX = 0;
  int32_t MsgWindowY = 0;
  bool MsgWindowShown = false;

  // The menu window: its frame, where it stands, its title and items.
  std::unique_ptr<clsDirectDraw> MenuWindowSurface;
  ScreenPosition MenuWindowPos;
  bool MenuTitleShown = false;
  uint8_t MenuItemCount = 0;

  // The game menu / message window (InterfaceState::SystemMenuOpen).
  std::unique_ptr<clsDirectDraw> MessageWindowSurface;
  ScreenPosition MessageWindowPos;
};

}  // namespace velna::runtime
