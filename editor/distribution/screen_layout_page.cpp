/*
 * Connects the screen page's tabs, buttons, context menu and mouse input to one live component
 * table inside the settings model. Pointer moves with no button held choose the component, and the
 * left button only turns later moves into drags of that choice. Dialog edits, resets and
 * successful loads change the table first and then recompose the preview. Composing clears the
 * selection, so a handler has to use State.SelectedComponent before it calls ComposeScreenPreview.
 */
#include "editor/distribution/screen_layout_page.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

#include "editor/database/file_boxes.h"
#include "editor/distribution/frm_pos_set.h"
#include "editor/distribution/game_settings_model.h"
#include "editor/mapeditor/canvas/map_canvas.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/file_dialogue.h"
#include "editor/shell/forms/modal_host.h"
#include "gamedata/settings/screen_layout_file.h"
#include "platform/input/vk_codes.h"
#include "platform/ui/message_box.h"
#include "platform/ui/picture_box.h"

namespace velna::editor {

namespace {

constexpr const char* kLayoutFilter = "화면 설정 (*.scr)|*.scr|모든 파일 (*.*)|*.*";

// Halves go to the even neighbour.
int16_t RoundPixel(float v) {
  // nearbyint follows the current rounding mode, by default 2.5 to 2 and 3.5 to 4. The limits are
  // tested before the cast because converting an out-of-range double to int16_t is undefined.
  const double r = std::nearbyint(static_cast<double>(v));
  if (r < INT16_MIN) return INT16_MIN;
  if (r > INT16_MAX) return INT16_MAX;
  return static_cast<int16_t>(r);
}

// Mouse events arrive in twips while entries are stored in pixels. The fraction is kept for the
// hit test; only a drag rounds it.
float Pixels(float twips) { return twips / static_cast<float>(ui::kTwipsPerPixel); }

}  // namespace

ScreenLayoutPage::ScreenLayoutPage(EditorContext& ctx, Form& owner, GameSettingsModel& settings)
    : ctx_(ctx), owner_(owner), settings_(settings) {
  // Tabs count from 1, and the optional is dereferenced unchecked, so ScreenGroupOfTab must know
  // every number up to kScreenGroupCount.
  for (int16_t tab = 1; tab <= kScreenGroupCount; ++tab)
    tabScr.AddTab("G" + std::to_string(tab), std::string(ScreenGroupOfTab(tab)->Caption));
  tabScr.Click = [this] { tabScr_Click(); };
  lblHint.Caption("오른쪽 마우스 버튼을 누르시면 메뉴를 볼 수 있습니다.");
  cmdScrLoad.Click = [this] { cmdScrLoad_Click(); };
  cmdScrSave.Click = [this] { cmdScrSave_Click(); };

  mnuEdit = &mnuPop.Add("mnuEdit", "편집(&E)...");
  mnuPop.AddSeparator();
  mnuHoldX = &mnuPop.Add("mnuHoldX", "&X축 잠금", "F1");
  mnuHoldY = &mnuPop.Add("mnuHoldY", "&Y축 잠금", "F2");
  mnuPop.AddSeparator();
  mnuDefault = &mnuPop.Add("mnuDefault", "기본값(&D)");
  mnuPop.AddSeparator();
  mnuPartDefault = &mnuPop.Add("mnuPartDefault", "현재 화면 기본값(&A)");
  mnuAllDefault = &mnuPop.Add("mnuAllDefault", "전부 기본값");
  // The generator sits behind a shared_ptr so copies of the function continue one sequence. The
  // distribution needs cells to be at least 1, which PickPreviewFace checks before calling.
  RandomFace = [rng = std::make_shared<std::mt19937>(std::random_device{}())](int32_t cells) {
    return std::uniform_int_distribution<int32_t>(1, cells)(*rng);
  };
  mnuEdit->Click = [this] { mnuEdit_Click(); };
  mnuHoldX->Click = [this] { mnuHoldX_Click(); };
  mnuHoldY->Click = [this] { mnuHoldY_Click(); };
  mnuDefault->Click = [this] { mnuDefault_Click(); };
  mnuPartDefault->Click = [this] { mnuPartDefault_Click(); };
  mnuAllDefault->Click = [this] { mnuAllDefault_Click(); };
}

// Defined here because the header only forward-declares frmPosSet, and unique_ptr needs the
// complete type to delete it.
ScreenLayoutPage::~ScreenLayoutPage() = default;

ScreenComponentTable& ScreenLayoutPage::Components() { return settings_.Info().Components; }

std::optional<ScreenGroup> ScreenLayoutPage::ShownGroup() const {
  return ScreenGroupOfTab(static_cast<int16_t>(tabScr.SelectedIndex()));
}

// Entry 0 means no selection and is refused along with indexes past the table. The entry is
// written only after the dialog closed with its Tag set to "OK".
void ScreenLayoutPage::EditScreenComponent(int16_t Index) {
  if (Index < 1 || static_cast<size_t>(Index) >= Components().size()) return;
  if (!pos_set_) pos_set_ = std::make_unique<frmPosSet>(ctx_);
  frmPosSet& dialog = *pos_set_;
  ScreenComponentRecord& entry = Components()[static_cast<size_t>(Index)];
  dialog.Fill(entry, WindowSkin);
  // The dialog object is reused between calls, so an "OK" left from the previous run would make a
  // cancelled one count as accepted.
  dialog.Tag.clear();
  const bool shown = ctx_.Modal().ShowModal(dialog, &owner_) == ModalResult::Closed;
  const bool accepted = shown && dialog.Tag == "OK";
  // Read before the reset below, which may delete the dialog. The next edit then builds a new one.
  const PosSetValues values = dialog.Shown();
  if (dialog.Destroyed) pos_set_.reset();
  if (!accepted) return;
  // The dialog refused what the entry cannot hold before it closed.
  if (const auto refused = AcceptPosSet(entry, values, WindowSkin))
    ctx_.Boxes().Show(*refused, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
}

// Mouse moves ask for a shape each time; only a real change reaches ShowPointer.
void ScreenLayoutPage::SetPointer(int16_t shape) {
  if (shape == Pointer) return;
  Pointer = shape;
  if (ShowPointer) ShowPointer(shape);
}

void ScreenLayoutPage::SetToolTip(std::string tip) {
  ToolTip = std::move(tip);
  if (ShowToolTip) ShowToolTip(ToolTip);
}

void ScreenLayoutPage::tabScr_Click() { ComposeScreenPreview(); }

void ScreenLayoutPage::picPreview_DblClick() { mnuEdit_Click(); }

// A left press selects nothing itself: it relies on the entry and grab offset that earlier moves
// left in State. Any other button opens the menu.
void ScreenLayoutPage::MouseDown(int16_t Button, int16_t /*Shift*/, float X, float Y) {
  if (Button == ui::kLeftButton) {
    State.PreviewMouseDown = true;
    return;
  }
  const bool selected = State.SelectedComponent > 0;
  mnuEdit->Enabled(selected);
  mnuDefault->Enabled(selected);
  MenuItem* chosen = PopupMenu ? PopupMenu(mnuPop, X, Y) : nullptr;
  if (chosen && chosen->Enabled()) chosen->RunClick();
  // Cleared only after RunClick, since the edit and default handlers read the selection.
  State.SelectedComponent = 0;
}

void ScreenLayoutPage::MouseMove(int16_t /*Button*/, int16_t /*Shift*/, float X, float Y) {
  const float px = Pixels(X);
  const float py = Pixels(Y);
  if (!State.PreviewMouseDown) {
    SetPointer(kPointerDefault);
    auto group = ShownGroup();
    if (!group) return;
    // Only a changed selection needs a new tool tip and picture. Grabbed merely renews the offset
    // that a following drag subtracts.
    switch (HitTestScreenComponents(Components(), State, px, py, group->From, group->To)) {
      case ScreenHit::Selected:
        SetToolTip(Components()[static_cast<size_t>(State.SelectedComponent)].Name);
        PresentScreenPreview();
        break;
      case ScreenHit::Cleared:
        SetToolTip({});
        PresentScreenPreview();
        break;
      case ScreenHit::Grabbed:
      case ScreenHit::Nothing:
        break;
    }
    return;
  }
  if (State.SelectedComponent == 0) return;
  SetPointer(kPointerSizeAll);
  // Presenting moves the selection mark over the already composed picture; the component itself is
  // redrawn at its new place when the button is released.
  if (DragScreenComponent(Components(), State, RoundPixel(px), RoundPixel(py), State.SelectedComponent))
    PresentScreenPreview();
}

void ScreenLayoutPage::MouseUp(int16_t Button, int16_t /*Shift*/, float /*X*/, float /*Y*/) {
  if (Button != ui::kLeftButton) return;
  State.PreviewMouseDown = false;
  // The hourglass stays until the next move without the left button held, which restores the
  // default shape.
  SetPointer(kPointerHourglass);
  ComposeScreenPreview();
}

bool ScreenLayoutPage::KeyDown(int16_t KeyCode, bool Repeat) {
  if (KeyCode == input::vk::F1) {
    if (!Repeat) mnuHoldX_Click();
    return true;
  }
  // F2's virtual key code directly follows F1's.
  if (KeyCode == input::vk::F1 + 1) {
    if (!Repeat) mnuHoldY_Click();
    return true;
  }
  return false;
}

void ScreenLayoutPage::mnuEdit_Click() {
  if (State.SelectedComponent != 0) EditScreenComponent(State.SelectedComponent);
  ComposeScreenPreview();
}

void ScreenLayoutPage::mnuHoldX_Click() {
  mnuHoldX->Checked(!mnuHoldX->Checked());
  // The drag code reads State, not the menu, so the check mark and the flag must change together.
  State.HoldX = mnuHoldX->Checked();
}

void ScreenLayoutPage::mnuHoldY_Click() {
  mnuHoldY->Checked(!mnuHoldY->Checked());
  State.HoldY = mnuHoldY->Checked();
}

void ScreenLayoutPage::mnuDefault_Click() {
  // Equal bounds reset just the one entry.
  if (State.SelectedComponent > 0)
    ResetScreenComponents(Components(), State.SelectedComponent, State.SelectedComponent);
  ComposeScreenPreview();
}

void ScreenLayoutPage::mnuPartDefault_Click() {
  const auto answer = ctx_.Boxes().Show("현재 화면에 보이는 구성요소들을 기본값으로 되돌리겠습니다. 계속하겠습니까?",
                                        ui::MsgIcon::Question, ui::MsgButtons::OkCancel, kEditorTitle);
  // Composing runs whatever the answer, so cancelling also drops the selection.
  auto group = ShownGroup();
  if (answer == ui::MsgAnswer::Ok && group) ResetScreenComponents(Components(), group->From, group->To);
  ComposeScreenPreview();
}

void ScreenLayoutPage::mnuAllDefault_Click() {
  const auto answer = ctx_.Boxes().Show("모든 화면 구성 요소 설정을 기본값으로 되돌리겠습니다. 계속하겠습니까?",
                                        ui::MsgIcon::Question, ui::MsgButtons::OkCancel, kEditorTitle);
  if (answer != ui::MsgAnswer::Ok) {
    ComposeScreenPreview();
    return;
  }
  ctx_.Hourglass(true);
  ResetAllScreenComponents(Components());
  // Composing each group stores its skin-derived window sizes and measured text sizes.
  const int32_t shown = tabScr.SelectedIndex();
  // Every tab is visited because sizes are stored only for the group being composed; afterwards
  // the tab shown before is selected again.
  for (int32_t tab = 1; tab <= tabScr.Count(); ++tab) {
    tabScr.SelectedIndex(tab);
    tabScr_Click();
  }
  tabScr.SelectedIndex(shown);
  tabScr_Click();
  ctx_.Hourglass(false);
  ComposeScreenPreview();
}

void ScreenLayoutPage::cmdScrLoad_Click() {
  std::string name;
  if (!ShowGameFileDialog(ctx_, false, &owner_, "화면 설정 부르기", kLayoutFilter, ctx_.DatasFolder(), name, "scr")) return;
  const std::string file = "datas\\" + name;
  // Loads straight into the live table, so the preview must be recomposed for the new values to
  // show.
  const auto loaded = LoadScreenLayout(ctx_.Game(), file, Components());
  if (!loaded) {
    ShowReadFailed(ctx_, file, loaded);
    return;
  }
  ComposeScreenPreview();
}

void ScreenLayoutPage::cmdScrSave_Click() {
  std::string name;
  if (!ShowGameFileDialog(ctx_, true, &owner_, "현재 화면 설정 저장", kLayoutFilter, ctx_.DatasFolder(), name, "scr")) return;
  // A typed "main" becomes "main.scr", while "main.txt" keeps its own extension.
  if (std::filesystem::path(name).extension().empty()) name += ".scr";
  const std::string file = "datas\\" + name;
  const auto saved = SaveScreenLayout(ctx_.Game(), file, Components());
  if (!saved) ShowSaveFailed(ctx_, file, saved);
}

}  // namespace velna::editor
