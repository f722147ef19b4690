#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "gamedata/settings/game_info_record.h"

namespace velna::editor {

// The game's screen in pixels: the preview's extent and the free windows' area.
inline constexpr int32_t kScreenWidth = 640;
inline constexpr int32_t kScreenHeight = 480;

// v held to the range an entry's 16-bit fields can store.
int16_t Clamp16(int32_t v);

// One tab of the screen page: the entries it draws, hit-tests and resets.
struct ScreenGroup {
  int16_t From;
  int16_t To;
  std::string_view Caption;
};
inline constexpr int16_t kScreenGroupCount = 8;
// Tab 1 .. 8; nullopt for any other.
std::optional<ScreenGroup> ScreenGroupOfTab(int16_t Tab);

// The screen page's editing state, held by the game information window while it is loaded.
struct ScreenLayoutState {
  int16_t SelectedComponent = 0;  // 0: none
  int32_t DragOffsetX = 0;
  int32_t DragOffsetY = 0;
  bool PreviewMouseDown = false;
  // Origin and extent of the shown group's window; the composition sets them.
  float PreviewOriginX = 0;
  float PreviewOriginY = 0;
  int32_t PreviewAreaWidth = 640;
  int32_t PreviewAreaHeight = 480;
  bool FreeWindowArea = false;
  bool HoldX = false;  // mnuHoldX checked
  bool HoldY = false;  // mnuHoldY checked
};

// What a hit test changed, so the window knows whether to retitle the tool tip and present.
enum class ScreenHit { Nothing, Grabbed, Selected, Cleared };

// Selects the lowest entry of From..To whose rectangle holds (X, Y), edges included; on the
// already selected entry takes the grab offset instead.
ScreenHit HitTestScreenComponents(const ScreenComponentTable& Components, ScreenLayoutState& State, float X, float Y,
                                  int16_t From, int16_t To);

// Moves entry Index to the pointer less the grab offset, kept inside its area and off the
// locked axes. A docked window (Container set, free area off) stays. False when nothing was
// touched (then there is nothing to present).
bool DragScreenComponent(ScreenComponentTable& Components, ScreenLayoutState& State, int16_t X, int16_t Y,
                         int16_t Index);

// Program defaults for From..To, left with InUse 0 (applied again on every load).
void ResetScreenComponents(ScreenComponentTable& Components, int16_t From, int16_t To);

// Every entry to its defaults; the 50 components are stored with InUse -1, the others keep
// theirs.
void ResetAllScreenComponents(ScreenComponentTable& Components);

}  // namespace velna::editor
