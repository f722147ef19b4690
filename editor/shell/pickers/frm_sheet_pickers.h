#pragma once
#include <memory>
#include <string>

#include "editor/shell/forms/form.h"

namespace velna {
class clsLayer5;
}

namespace velna::qt {
class QtPictureBox;
class QtScrollBar;
}  // namespace velna::qt

namespace velna::editor {

class EditorContext;
class EditorState;
class PictureBoxKeys;

// A window that picks one cell of a picture sheet. The view start-up binds to its picture
// box does the grid, the clicks, the arrow keys and the scrolling; the window only ends the
// choice: its Tag gets the chosen cell's number (from 1) or "" for a cancel, and it hides.
// The close box is a cancel too and only hides the window, so the view keeps its selection
// and scroll position for the next choice.
class TileSheetPicker : public Form {
 public:
  using ViewOf = clsLayer5& (EditorState::*)();
  TileSheetPicker(EditorContext& ctx, std::string name, const char* caption, const char* picture, const char* hscroll,
                  const char* vscroll, ViewOf view);
  ~TileSheetPicker() override;

  qt::QtPictureBox* Picture = nullptr;
  qt::QtScrollBar* HScroll = nullptr;  // null when the window has none
  qt::QtScrollBar* VScroll = nullptr;

  // The picker's own events, as the controls raise them.
  void Picture_DblClick();
  void Picture_KeyDown(int16_t KeyCode);
  void Picture_Paint();
  void Form_QueryUnload(bool& Cancel, int16_t UnloadMode) override;

 private:
  void Choose();
  void Cancel();

  EditorContext& ctx_;
  ViewOf view_;
  std::unique_ptr<PictureBoxKeys> keys_;
};

class frmFaces : public TileSheetPicker {
 public:
  explicit frmFaces(EditorContext& ctx);
};
class frmItemImages : public TileSheetPicker {
 public:
  explicit frmItemImages(EditorContext& ctx);
};
class frmItemIcons : public TileSheetPicker {
 public:
  explicit frmItemIcons(EditorContext& ctx);
};
class frmSkillImages : public TileSheetPicker {
 public:
  explicit frmSkillImages(EditorContext& ctx);
};

}  // namespace velna::editor
