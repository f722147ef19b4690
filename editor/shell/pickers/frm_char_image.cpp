/*
 * Lets the user pick a character sheet from a thumbnail grid and try out its frames in a preview.
 * The grid belongs to the shared CharLayer, whose selection is the one source for the chosen
 * image; this form keeps just the preview's direction, frame and line. A click or key in the grid
 * resets that state and redraws, while keys in the preview change it and redraw. The result leaves
 * through Tag, set before the window hides. Form_Load must have prepared PreviewSurface before
 * anything is drawn on it.
 */
#include "editor/shell/pickers/frm_char_image.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>

#include "editor/shell/editor_context.h"
#include "editor/shell/pickers/picture_box_keys.h"
#include "editor/shell/windows/form_parts.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/input/vk_codes.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/qt/qt_scroll_bar.h"

namespace velna::editor {

namespace {

constexpr int32_t kCell = 64;        // one frame of a character sheet
constexpr int32_t kDirBlock = 256;   // four frames of one direction
// Compared with the whole shift mask, so Ctrl together with Shift does not count as Ctrl.
constexpr int16_t kCtrlOnly = 2;

const char* DirectionName(int32_t d) {
  switch (d) {
    case 1: return "남쪽";
    case 2: return "북쪽";
    case 3: return "서쪽";
    default: return "동쪽";
  }
}

}  // namespace

// The image-line bar writes its value into the line box.
class frmCharImage::LineBar final : public ui::ScrollBarEvents {
 public:
  // Registers itself with the bar for as long as it lives. The form owns it through line_bar_, so
  // it is gone, and unregistered, before the form's base class is destroyed.
  explicit LineBar(frmCharImage& form) : form_(form) { form_.vsImageLine->AddSink(this); }
  ~LineBar() override { form_.vsImageLine->RemoveSink(this); }
  LineBar(const LineBar&) = delete;
  LineBar& operator=(const LineBar&) = delete;
  void Change() override { form_.txtImageLine.Text(std::to_string(form_.vsImageLine->Value())); }

 private:
  frmCharImage& form_;
};

frmCharImage::frmCharImage(EditorContext& ctx) : Form(ctx.Kit, "frmCharImage", Qt::Dialog), ctx_(ctx) {
  Caption("캐릭터 이미지");
  resize(870, 500);
  picChars = AddPictureBox(ctx.Kit, this, "picChars", {120, 120, 7680, 7140});
  vsChars = AddScrollBar(ctx.Kit, this, "vsChars", true, {7800, 120, 255, 7140});
  fraPreview.Caption("미리보기(&P) - 화살표키 : 이동, 방향전환 , 스페이스바 : 멈춤");
  // The preview's caption takes two lines above it.
  AddLabel(this, fraPreview, {8160, 120, 4200, 510});
  picCharImage = AddPictureBox(ctx.Kit, this, "picCharImage", {8160, 660, 4200, 3960});
  lblImageLine.Caption("출력 이미지 줄 (Ctrl + ↑/↓) :");
  AddLabel(this, lblImageLine, {8160, 4740, 2700, 255});
  AddTextBox(ctx.Kit, this, txtImageLine, {10920, 4710, 600, 300})->setFocusPolicy(Qt::NoFocus);
  vsImageLine = AddScrollBar(ctx.Kit, this, "vsImageLine", true, {11520, 4710, 255, 300});
  lblImageLineUnit.Caption("번째 줄");
  AddLabel(this, lblImageLineUnit, {11880, 4740, 900, 255});
  // The preview is large enough that its texts stay clear of the character.
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(ctx.Kit, this, cmdAccept, {9360, 6840, 1400, 420});
  AddButton(ctx.Kit, this, cmdCancel, {10860, 6840, 1400, 420});

  // The bars and the line box pass the focus on, so the keys reach the grid or the preview.
  vsChars->setFocusPolicy(Qt::NoFocus);
  vsImageLine->setFocusPolicy(Qt::NoFocus);
  picChars->setFocusPolicy(Qt::StrongFocus);
  picCharImage->setFocusPolicy(Qt::StrongFocus);

  picChars->Click = [this] { SelectionChanged(); };
  picChars->DblClick = [this] { Accept(); };
  // Both boxes redraw on demand: the preview is composed afresh from the current state, and the
  // grid is refreshed by its layer.
  picCharImage->Paint = [this] { DrawPreview(); };
  picChars->Paint = [this] { DrawGrid(); };
  grid_keys_ = std::make_unique<PictureBoxKeys>(*picChars, [this](int16_t k, int16_t) { picChars_KeyDown(k); });
  preview_keys_ =
      std::make_unique<PictureBoxKeys>(*picCharImage, [this](int16_t k, int16_t s) { picCharImage_KeyDown(k, s); });
  line_bar_ = std::make_unique<LineBar>(*this);
  KeyPreview = true;
  cmdAccept.Click = [this] { Accept(); };
  // Cancel answers "-1", whereas the close box leaves Tag empty; an opener has to treat both as no
  // choice.
  cmdCancel.Click = [this] {
    Tag = "-1";
    Hide();
  };
}

// Defined here, where PictureBoxKeys, LineBar and clsCharacters are complete types; the header
// only declares them, and unique_ptr needs the full type to delete.
frmCharImage::~frmCharImage() = default;

void frmCharImage::Form_Load() {
  InitializeSurfaceArgs a;
  a.What = "the character sheet preview";
  // The control reports twips, the surface is sized in pixels.
  a.Width = static_cast<int32_t>(picCharImage->Width()) / ui::kTwipsPerPixel;
  a.Height = static_cast<int32_t>(picCharImage->Height()) / ui::kTwipsPerPixel;
  a.TransparentColor = ctx_.State.Engine.ColorKey;
  PreviewSurface.InitializeSurface(&ctx_.DirectDraw, a);
  PreviewSurface.SettingFont(gfx::FontSpec{});
  PreviewSurface.SettingForeColor(0xFFFFFF);
  // White letters on the black preview, not on boxes of their own.
  PreviewSurface.SettingFontTransparent(true);
}

// The selection may have changed while the window was hidden, so activation redraws the grid and
// starts the preview anew.
void frmCharImage::Form_Activate() {
  DrawGrid();
  SelectionChanged();
}

void frmCharImage::DrawGrid() {
  if (ctx_.State.Sheets.CharLayer) ctx_.State.Sheets.CharLayer->Refresh();
}

void frmCharImage::Form_QueryUnload(bool& /*Cancel*/, int16_t UnloadMode) {
  if (UnloadMode == vbFormControlMenu) Tag.clear();
}

void frmCharImage::Form_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  if (KeyCode != input::vk::Escape) return;
  KeyCode = 0;
  // Goes through the button rather than setting Tag here, so Esc and a click share one cancel
  // path.
  cmdCancel.UserClick();
}

// The layer counts thumbnails from 1, with 0 for none: selection 3 gives image 2, and 0 gives -1.
// An index is returned only if it lies below the image count and has both a loaded surface and a
// name, so callers can index those vectors without checking again.
int32_t frmCharImage::SelectedImage() const {
  const auto& sheets = ctx_.State.Sheets;
  if (!sheets.CharLayer) return -1;
  const int32_t n = sheets.CharLayer->SelectedIndex() - 1;
  const auto& surfaces = ctx_.State.Engine.CharImageSurfaces;
  if (n < 0 || n > sheets.CharImageCount - 1 || static_cast<size_t>(n) >= surfaces.size() || !surfaces[n] ||
      static_cast<size_t>(n) >= sheets.CharImageNames.size())
    return -1;
  return n;
}

int32_t frmCharImage::ImageLine() const { return vsImageLine->Value(); }

void frmCharImage::SelectionChanged() {
  PreviewCharacter.reset();
  const int32_t n = SelectedImage();
  if (n >= 0) {
    EditorState& s = ctx_.State;
    clsDirectDraw* sheet = s.Engine.CharImageSurfaces[static_cast<size_t>(n)].get();
    PreviewCharacter = std::make_unique<clsCharacters>(s.Engine);
    PreviewCharacter->Initialize("챠이미지임시", "", &s.MapLayer(), 0, 0, sheet, false, 4, 3, 2, 5, 0);
    PreviewDirection = 1;
    PreviewFrame = 0;
    // One line per 64 pixels of height: a 256 pixel sheet has 4 lines, and one lower than 64 still
    // gets 1. The maximum is set before the value.
    vsImageLine->Max(std::max(1, sheet->Height() / kCell));
    vsImageLine->Value(1);
    // Written directly, so the box reads 1 without relying on the bar to report a change.
    txtImageLine.Text("1");
  }
  DrawPreview();
}

// Composes the picture off screen, then copies it to the control in one step. It also decides
// whether the accept button is enabled, which Accept relies on.
void frmCharImage::DrawPreview() {
  PreviewSurface.BltColorFill(0, 0, 0, 0, 0);
  const int32_t n = SelectedImage();
  if (n < 0) {
    PreviewSurface.DrawText(5, 5, "(캐릭터가 아닙니다)");
    cmdAccept.Enabled(false);
  } else {
    const clsDirectDraw& sheet = *ctx_.State.Engine.CharImageSurfaces[static_cast<size_t>(n)];
    PreviewSurface.BLT(sheet, PreviewSurface.Width() / 2 - kCell / 2, PreviewSurface.Height() / 2 - kCell / 2, kCell,
                       kCell, PreviewFrame * kCell + (PreviewDirection - 1) * kDirBlock, (ImageLine() - 1) * kCell,
                       true);
    PreviewSurface.DrawText(5, 5, "파일 이름  : " + ctx_.State.Sheets.CharImageNames[static_cast<size_t>(n)]);
    PreviewSurface.DrawText(5, 20, "인덱스      : " + std::to_string(n));
    PreviewSurface.DrawText(5, 35, "카운터      : " + std::to_string(PreviewFrame));
    PreviewSurface.DrawText(5, 55, DirectionName(PreviewDirection));
    cmdAccept.Enabled(true);
  }
  clsDirectDraw& screen = ctx_.State.PrimarySurface();
  // The primary surface is shared, so it is pointed at this control's window before the copy.
  screen.ClippingHwnd(picCharImage->hWnd());
  screen.BLT(PreviewSurface, 0, 0, PreviewSurface.Width(), PreviewSurface.Height(), 0, 0, false, 0, 0, true, true);
}

void frmCharImage::picCharImage_KeyDown(int16_t KeyCode, int16_t Shift) {
  const bool ctrl = Shift == kCtrlOnly;
  // A plain arrow turns the character and also moves one frame on, wrapping from 3 to 0, so
  // holding the key makes it walk.
  auto turn = [this](int32_t direction) {
    PreviewDirection = direction;
    PreviewFrame = static_cast<uint8_t>((PreviewFrame + 1) % 4);
  };
  switch (KeyCode) {
    case input::vk::Down:
      if (!ctrl) {
        turn(1);
      } else if (ImageLine() >= vsImageLine->Max()) {
        ctx_.Beep();
      } else {
        vsImageLine->Value(ImageLine() + 1);
      }
      break;
    case input::vk::Up:
      if (!ctrl) {
        turn(2);
      } else if (ImageLine() <= 1) {
        ctx_.Beep();
      } else {
        vsImageLine->Value(ImageLine() - 1);
      }
      break;
    case input::vk::Left: turn(3); break;
    case input::vk::Right: turn(4); break;
    // Space stops the walk at frame 0 and returns the keys to the grid; Space in the grid brings
    // them back here.
    case input::vk::Space:
      PreviewFrame = 0;
      MoveFocus(picChars);
      break;
    default: break;
  }
  DrawPreview();
}

void frmCharImage::picChars_KeyDown(int16_t KeyCode) {
  if (KeyCode == input::vk::Space) {
    MoveFocus(picCharImage);
    return;
  }
  // Other keys may have moved the selection, so the preview restarts even if it did not move.
  SelectionChanged();
}

void frmCharImage::Accept() {
  // A double click on the grid gets here without the button, so the button's state is checked to
  // keep an invalid thumbnail from being accepted.
  if (!cmdAccept.Enabled()) return;
  const auto& layer = ctx_.State.Sheets.CharLayer;
  Tag = std::to_string((layer ? layer->SelectedIndex() : 0) - 1);
  Hide();
}

void frmCharImage::MoveFocus(QWidget* to) {
  FocusTarget = to;
  to->setFocus();
}

}  // namespace velna::editor
