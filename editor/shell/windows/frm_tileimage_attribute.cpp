/*
 * Edits the attributes of map chips: name, primary layer and two partner chips.
 * ShowTileimageAttribute fills the controls from a prepared form and opens the window modally. The
 * partner boxes are read-only; an event filter turns a click on them into a chip pick, and the
 * pictures draw whatever number their box holds. Save checks the name first, then writes the shown
 * values into the tables of EditorState for each chip in the palette's selection.
 */
#include "editor/shell/windows/frm_tileimage_attribute.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include <charconv>

#include "editor/mapeditor/canvas/map_chip_commands.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/box_text_check.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/box_text_qt.h"
#include "editor/shell/forms/dialog_keys.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/map_chip_info.h"
#include "editor/shell/pickers/map_position_picker.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/text/cp949.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace {

int32_t Number(const std::string& text) {
  int32_t v = 0;
  // Reads the leading digits: "12a" gives 12. Empty text, text that starts with no number and a
  // number too big for 32 bits give 0, which PaintChip draws as a blank box.
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  return r.ec == std::errc() ? v : 0;
}

std::string Separator() {
  std::string s;
  // The line character takes several bytes in UTF-8, so it is appended as a string and not as a
  // repeated char.
  for (int i = 0; i < 32; ++i) s += "─";
  return s;
}

bool IsSeparator(const std::string& row) { return row.rfind("─", 0) == 0; }

// The tables hold at least every chip of the palette's sheet; a new entry has no layer.
void GrowChipTables(EditorState& s, int32_t tiles) {
  // One more than the highest chip number, because chips count from 1 and index the tables
  // directly: 100 tiles with a count of 80 give size 101 and a new count of 100. The tables only
  // grow, so existing entries stay.
  const size_t size = static_cast<size_t>(std::max(tiles, s.MapChipCount)) + 1;
  if (s.MapChipPrimaryLayer.size() < size) s.MapChipPrimaryLayer.resize(size, 255);
  if (s.MapChipNames.size() < size) s.MapChipNames.resize(size);
  if (s.MapChipEachX.size() < size) s.MapChipEachX.resize(size, 0);
  if (s.MapChipEachY.size() < size) s.MapChipEachY.resize(size, 0);
  s.MapChipCount = static_cast<int32_t>(size) - 1;
}

}  // namespace

int32_t PrimaryLayerOfRow(int32_t Row) {
  // The cases follow the order in which the constructor adds the rows, where 1, 3 and 7 are
  // separators. A row added or moved there must be matched here.
  switch (Row) {
    case 0: return 255;
    case 2: return 0;
    case 4: return 1;
    case 5: return 2;
    case 6: return 3;
    case 8: return 4;
    default: return -1;
  }
}

// The partner boxes take no typing: a click picks the partner.
class frmTileimageAttribute::ClickFilter final : public QObject {
 public:
  explicit ClickFilter(frmTileimageAttribute& form) : form_(form) {}
  QLineEdit* x = nullptr;
  QLineEdit* y = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // False is returned on every path, so the box still gets its own mouse events; the filter only
    // listens.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    if (watched == x) form_.txtEachX_Click();
    if (watched == y) form_.txtEachY_Click();
    return false;
  }

 private:
  frmTileimageAttribute& form_;
};

frmTileimageAttribute::frmTileimageAttribute(EditorContext& ctx)
    : Form(ctx.Kit, "frmTileimageAttribute", Qt::Dialog), ctx_(ctx), clicks_(std::make_unique<ClickFilter>(*this)) {
  Caption("타일이미지 속성 - [미설정타일]");
  resize(5400 / 15, 4200 / 15);
  FormKit& kit = ctx.Kit;
  lblInfo.Caption("타일이미지 인덱스 [19] X:- Y:-");
  AddLabel(this, lblInfo, {1320, 180, 3900, 300});
  picTileImage = AddPictureBox(kit, this, "picTileImage", {120, 120, 1080, 1080});
  // The labels' access keys go to the control after them.
  QLineEdit* name = AddTextBox(kit, this, txtName, {2700, 555, 2520, 330});
  KeepBoxText(*name);
  StaticText(this, "이름 (&N)", {1320, 600, 1300, 300}, name);
  for (const std::string& row : {std::string("(기본 속성 없음)"), Separator(), std::string("1 - 바닥 "), Separator(),
                                 std::string("2 - 개체 (▧ : 높이 없음) "), std::string("2 - 개체 (◇ : 지정 위치) "),
                                 std::string("2 - 개체 (▽ : 한칸 아래)"), Separator(), std::string("3 - 천정")})
    cmbPrimaryLayer.AddItem(row);
  StaticText(this, "기본레이어 (&L)", {1320, 1020, 1300, 300},
             AddComboBox(kit, this, cmbPrimaryLayer, {2700, 975, 2520, 330}));
  clicks_->x = AddTextBox(kit, this, txtEachX, {1260, 1515, 1200, 330});
  StaticText(this, "&X에 대응 :", {120, 1560, 1100, 300}, clicks_->x);
  picEachX = AddPictureBox(kit, this, "picEachX", {1260, 1905, 720, 720});
  clicks_->y = AddTextBox(kit, this, txtEachY, {3900, 1515, 1200, 330});
  StaticText(this, "&Y에 대응 :", {2760, 1560, 1100, 300}, clicks_->y);
  picEachY = AddPictureBox(kit, this, "picEachY", {3900, 1905, 720, 720});
  // Typing is blocked but the boxes stay enabled, so they still receive the click that the filter
  // waits for.
  for (QLineEdit* e : {clicks_->x, clicks_->y}) {
    e->setReadOnly(true);
    e->installEventFilter(clicks_.get());
  }
  cmdSave.Caption("저장 (&S)");
  cmdCance.Caption("취소(&C)");
  AddButton(kit, this, cmdSave, {2520, 3480, 1300, 420})->setDefault(true);
  AddButton(kit, this, cmdCance, {3900, 3480, 1300, 420});
  // The default and cancel buttons are a dialog's: this window hears Enter and Esc itself.
  KeyPreview = true;
  cmbPrimaryLayer.Click = [this] { cmbPrimaryLayer_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdCance.Click = [this] { cmdCance_Click(); };
  // The chip number is read at each paint, not stored here, so the pictures follow the Tag and the
  // boxes.
  picTileImage->Paint = [this] { PaintChip(picTileImage, Number(Tag)); };
  picEachX->Paint = [this] { PaintChip(picEachX, Number(txtEachX.Text())); };
  picEachY->Paint = [this] { PaintChip(picEachY, Number(txtEachY.Text())); };
}

// Defined in this file because unique_ptr needs the complete ClickFilter to delete it. The filter
// is taken off while it still exists, before the members are destroyed.
frmTileimageAttribute::~frmTileimageAttribute() {
  for (QLineEdit* e : {clicks_->x, clicks_->y})
    if (e) e->removeEventFilter(clicks_.get());
}

void frmTileimageAttribute::Fill(const ChipAttributeForm& f) {
  Caption(f.Caption);
  txtName.Text(f.Name);
  txtEachX.Text(f.EachX);
  txtEachY.Text(f.EachY);
  cmbPrimaryLayer.ListIndex(f.PrimaryRow);
  lblInfo.Caption(f.Info);
  Tag = f.Tag;
}

void frmTileimageAttribute::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
  DialogKeys(*this, KeyCode, Shift, &cmdSave, &cmdCance);
}

void frmTileimageAttribute::cmbPrimaryLayer_Click() {
  const int32_t row = cmbPrimaryLayer.ListIndex();
  // A separator is no layer: choosing one puts back the row for the layer stored for the palette's
  // selected chip. Any other row stands as chosen.
  if (row < 0 || !IsSeparator(cmbPrimaryLayer.List(row))) return;
  EditorState& s = ctx_.State;
  const int32_t chip = s.MapChipLayer().SelectedIndex(false, -1, -1);
  // 255, no layer, stands in for a chip outside the tables.
  uint8_t code = 255;
  if (chip >= 1 && chip <= s.MapChipCount && static_cast<size_t>(chip) < s.MapChipPrimaryLayer.size())
    code = s.MapChipPrimaryLayer[static_cast<size_t>(chip)];
  SelectLayerInCombo(ctx_, code, &cmbPrimaryLayer, true);
}

void frmTileimageAttribute::PickPartner(TextBox& box) {
  std::string map = "D";
  int32_t x = 0, y = 0, view_x = -1, view_y = -1;
  // For a chip pick x carries the chip's number, and y is not used. Without a pick the box keeps
  // its old partner.
  if (SelectMapPosition(ctx_, this, map, x, y, kPickMapChip, true, view_x, view_y)) box.Text(std::to_string(x));
}

void frmTileimageAttribute::txtEachX_Click() { PickPartner(txtEachX); }
void frmTileimageAttribute::txtEachY_Click() { PickPartner(txtEachY); }

void frmTileimageAttribute::cmdSave_Click() {
  EditorState& s = ctx_.State;
  // Both name checks come before the first write, so a refused name leaves the tables as they were
  // and the window open.
  if (!BoxTextsFit(ctx_, *this, {{txtName, "타일이미지 이름"}})) return;
  // The names file holds CP949 text: a name without that form would not come back.
  if (!text::ToCp949(txtName.Text())) {
    ctx_.Boxes().Show("이름에 쓸 수 없는 글자가 있습니다 : " + ui::QuotedText(txtName.Text()), ui::MsgIcon::Critical,
                      ui::MsgButtons::Ok, kEditorTitle);
    return;
  }
  clsLayer5& palette = s.MapChipLayer();
  // Must come before the loop, which indexes the tables by chip number and relies on MapChipCount
  // as its only upper bound.
  GrowChipTables(s, palette.TilesNumber());
  const int32_t layer = PrimaryLayerOfRow(cmbPrimaryLayer.ListIndex());
  // Every chip of the selection takes the shown partners, as it takes the name and layer.
  const auto each_x = static_cast<int16_t>(Number(txtEachX.Text()));
  const auto each_y = static_cast<int16_t>(Number(txtEachY.Text()));
  // Walks the selected rectangle cell by cell: SelectedX 2 with DragWidth 3 visits columns 2, 3
  // and 4. A cell whose number is outside 1 to MapChipCount is skipped.
  for (int32_t y = palette.SelectedY(); y < palette.SelectedY() + palette.DragHeight(); ++y) {
    for (int32_t x = palette.SelectedX(); x < palette.SelectedX() + palette.DragWidth(); ++x) {
      const int32_t k = palette.SelectedIndex(false, x, y);
      if (k < 1 || k > s.MapChipCount) continue;
      s.MapChipNames[static_cast<size_t>(k)] = txtName.Text();
      s.MapChipEachX[static_cast<size_t>(k)] = each_x;
      s.MapChipEachY[static_cast<size_t>(k)] = each_y;
      // With a separator or no row chosen the layer is -1, and each chip keeps its own layer while
      // name and partners are still written.
      if (layer >= 0) s.MapChipPrimaryLayer[static_cast<size_t>(k)] = static_cast<uint8_t>(layer);
    }
  }
  TellChipChangeNotWritten(ctx_);
  Hide();
}

void frmTileimageAttribute::cmdCance_Click() { Hide(); }

void frmTileimageAttribute::PaintChip(qt::QtPictureBox* box, int32_t Chip) {
  EditorState& s = ctx_.State;
  clsLayer5& palette = s.MapChipLayer();
  clsDirectDraw& primary = s.PrimarySurface();
  // The three pictures share one primary surface, so the clipping is set to this box's window
  // before anything is drawn.
  primary.ClippingHwnd(box->hWnd());
  // The box is measured in twips and the surface in pixels: at 15 twips to a pixel, 1080 becomes
  // 72.
  const int32_t w = static_cast<int32_t>(box->Width()) / ui::kTwipsPerPixel;
  const int32_t h = static_cast<int32_t>(box->Height()) / ui::kTwipsPerPixel;
  if (Chip < 1 || Chip > palette.TilesNumber()) {
    primary.BltColorFill(0, 0, w, h, 0);
    return;
  }
  // Narrowed only after the range check above has turned away numbers off the sheet.
  const auto i = static_cast<int16_t>(Chip);
  // The 32 by 32 source tile is stretched to the box's pixel size.
  primary.BLT(palette.GetTileImageSurface(), 0, 0, 32, 32, palette.GetTileImageX(i), palette.GetTileImageY(i), false, w,
              h, true, true);
}

void ShowTileimageAttribute(EditorContext& ctx, const ChipAttributeForm& Form) {
  frmTileimageAttribute& f = ctx.Forms.Get<frmTileimageAttribute>();
  // Filling comes before ShowModal, so the first paint already finds the new chip and partner
  // numbers.
  f.Fill(Form);
  ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>());
}

}  // namespace velna::editor
