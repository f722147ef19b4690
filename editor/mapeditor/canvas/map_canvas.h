#pragma once
#include <cstdint>
#include <functional>

#include "platform/ui/picture_box.h"

namespace velna::editor {

class EditorContext;
class frmMain;

// The canvas pointer's shapes.
inline constexpr int16_t kPointerDefault = 0;
inline constexpr int16_t kPointerSizeAll = 5;
inline constexpr int16_t kPointerHourglass = 11;

// The map canvas's mouse: the main window's picTiles events turned into edits by mode
// (location mode, area selection, tab, tool, road/wall view, template). It listens on
// picTiles ahead of the map view, so a release reads the drag before the view ends it.
class MapCanvas final : public ui::PictureBoxEvents {
 public:
  explicit MapCanvas(EditorContext& ctx);
  ~MapCanvas() override;
  MapCanvas(const MapCanvas&) = delete;
  MapCanvas& operator=(const MapCanvas&) = delete;

  void picTiles_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
  void picTiles_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void picTiles_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
  void picTiles_Click();
  void picTiles_DblClick();
  void picTiles_Paint();

  // The held buttons and the cell already handled in this left drag (kept in the editor's
  // state, which a freshly opened map resets).
  bool& LeftButtonDown;
  bool& RightButtonDown;
  bool& CellHandled;
  // Where inside a floating area the author grabbed it.
  int16_t AreaGrabOffsetX = 0;
  int16_t AreaGrabOffsetY = 0;

  // The canvas pointer now shown, and how one is shown (the window sets the widget's).
  int16_t Pointer() const { return pointer_; }
  void SetPointer(int16_t shape);
  std::function<void(int16_t)> ShowPointer;

  // ui::PictureBoxEvents
  void MouseDown(int16_t Button, int16_t Shift, float X, float Y) override { picTiles_MouseDown(Button, Shift, X, Y); }
  void MouseMove(int16_t Button, int16_t Shift, float X, float Y) override { picTiles_MouseMove(Button, Shift, X, Y); }
  void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override { picTiles_MouseUp(Button, Shift, X, Y); }

 private:
  void AreaSelectPress(int16_t Button);
  void DragFloatingArea();
  void DispatchLeftDrag(int16_t Shift);
  void SelectNPCsInDrag(int16_t Shift);
  void EndRightDrag();

  friend void BindMapCanvas(EditorContext& ctx, frmMain& main);
  EditorContext& ctx_;
  ui::PictureBox* box_ = nullptr;
  int16_t pointer_ = kPointerDefault;
};

// Puts the canvas on the main window's picTiles (before the map view binds it) with the
// widget's pointer; the window keeps it.
void BindMapCanvas(EditorContext& ctx, frmMain& main);

// Clears the whole canvas to black, the background the map view leaves beyond a map smaller
// than the canvas (a map drawn before, larger, would otherwise stay there).
void ClearMapCanvas(EditorContext& ctx);

}  // namespace velna::editor
