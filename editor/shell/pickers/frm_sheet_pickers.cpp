/*
 * Builds the windows that pick a cell from a picture sheet. TileSheetPicker holds all the
 * behaviour; the derived windows only supply names, a caption and the EditorState method that
 * yields their layer. The picture box passes paint, double click and keys to the handlers, which
 * refresh that layer or end the choice through Choose or Cancel.
 */
#include "editor/shell/pickers/frm_sheet_pickers.h"

#include "editor/shell/editor_context.h"
#include "editor/shell/pickers/picture_box_keys.h"
#include "editor/shell/windows/form_parts.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/input/vk_codes.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"

namespace velna::editor {

TileSheetPicker::TileSheetPicker(EditorContext& ctx, std::string name, const char* caption, const char* picture,
                                 const char* hscroll, const char* vscroll, ViewOf view)
    : Form(ctx.Kit, std::move(name), Qt::Dialog), ctx_(ctx), view_(view) {
  Caption(caption);
  // Ten 64-pixel cells across fit without scrolling.
  resize(668, 430);
  Picture = AddPictureBox(ctx.Kit, this, picture, {120, 120, 9600, 5760});
  // A null bar name means the window has no such bar, and its pointer stays null.
  if (vscroll) VScroll = AddScrollBar(ctx.Kit, this, vscroll, true, {9720, 120, 255, 5760});
  if (hscroll) HScroll = AddScrollBar(ctx.Kit, this, hscroll, false, {120, 5880, 9600, 255});
  // The bars never hold the focus, so the keys always reach the view.
  for (qt::QtScrollBar* bar : {HScroll, VScroll})
    if (bar) bar->setFocusPolicy(Qt::NoFocus);
  Picture->setFocusPolicy(Qt::StrongFocus);
  Picture->DblClick = [this] { Picture_DblClick(); };
  Picture->Paint = [this] { Picture_Paint(); };
  keys_ = std::make_unique<PictureBoxKeys>(*Picture, [this](int16_t k, int16_t) { Picture_KeyDown(k); });
}

// Defined here, where PictureBoxKeys is a complete type; the header only declares it, and the
// unique_ptr must be able to delete it.
TileSheetPicker::~TileSheetPicker() = default;

void TileSheetPicker::Picture_DblClick() { Choose(); }

void TileSheetPicker::Picture_KeyDown(int16_t KeyCode) {
  if (KeyCode == input::vk::Return) Choose();
  if (KeyCode == input::vk::Escape) Cancel();
}

// view_ is a pointer to a member function, so the layer is fetched from State on each call and no
// reference to it is kept.
void TileSheetPicker::Picture_Paint() { (ctx_.State.*view_)().Refresh(); }

void TileSheetPicker::Form_QueryUnload(bool& /*Cancel*/, int16_t UnloadMode) {
  if (UnloadMode == vbFormControlMenu) Tag.clear();
}

void TileSheetPicker::Choose() {
  // The number is read from the layer's current selection, and Tag is written before Hide so that
  // the answer is ready once the window is gone.
  Tag = std::to_string((ctx_.State.*view_)().SelectedIndex());
  Hide();
}

void TileSheetPicker::Cancel() {
  Tag.clear();
  Hide();
}

frmFaces::frmFaces(EditorContext& ctx)
    : TileSheetPicker(ctx, "frmFaces", "얼굴윈도우", "picFaces", nullptr, "vsFaces", &EditorState::FaceLayer) {}

frmItemImages::frmItemImages(EditorContext& ctx)
    : TileSheetPicker(ctx, "frmItemImages", "아이템 이미지 윈도우", "picItemImages", nullptr, "vsItemImages",
                      &EditorState::ItemImageLayer) {}

frmItemIcons::frmItemIcons(EditorContext& ctx)
    : TileSheetPicker(ctx, "frmItemIcons", "아이콘", "picItemIcons", nullptr, "vsItemIcons",
                      &EditorState::ItemIconLayer) {}

frmSkillImages::frmSkillImages(EditorContext& ctx)
    : TileSheetPicker(ctx, "frmSkillImages", "스킬 그림", "picSkillImages", "hsSkillImages", "vsSkillImages",
                      &EditorState::SkillImageLayer) {}

}  // namespace velna::editor
