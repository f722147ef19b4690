// The game information window's pages: event links, start position, sounds, the caption list
// and the key list.
#include <filesystem>

#include "editor/database/file_boxes.h"
#include "editor/distribution/frm_capture_key.h"
#include "editor/distribution/frm_game_info.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/file_dialogue.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/pickers/frm_open_mid_and_wav.h"
#include "editor/shell/shared_services.h"
#include "engine/keys/key_define.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

// The position picker's character-position mode.
constexpr int32_t kPositionKind = 2;

// Anything but OK counts as a no, so callers can return at once without changing a thing.
bool Ask(EditorContext& ctx, const std::string& text) {
  return ctx.Boxes().Show(text, ui::MsgIcon::Question, ui::MsgButtons::OkCancel, kEditorTitle) == ui::MsgAnswer::Ok;
}

// A name saved without an extension gets the set's own.
std::string WithExtension(std::string name, std::string_view ext) {
  // "mine" becomes "mine.cap", while "mine.txt" stays as typed. The test looks at the last dot, so
  // "v1.2" counts as having the extension ".2" and gets nothing added.
  if (std::filesystem::path(name).extension().empty()) name += "." + std::string(ext);
  return name;
}

}  // namespace

// Serves the buttons listed in links_; another button is ignored. cmdKeyEvent is not in that list
// and has its own handler, because it stands for eight events.
void frmGameInfo::LinkEvent(CommandButton& Button) {
  for (const Link& l : links_) {
    if (l.Button != &Button) continue;
    LinkEventToButton(ctx_, l.Prompt, Button, false);
    RefreshEventLabels();
    return;
  }
}

void frmGameInfo::cmdKeyEvent_Click() {
  // One button serves all eight key events, so its Tag may still hold the name of another number.
  // It is filled from the selected event before the picker runs, and the result is copied back
  // afterwards, straight into the record.
  if (std::string* field = KeyEventField(Rows.Value(1))) cmdKeyEvent.Tag = *field;
  LinkEventToButton(ctx_, std::to_string(Rows.Value(1)) + "번 키 이벤트를 선택하십시오", cmdKeyEvent, false);
  if (std::string* field = KeyEventField(Rows.Value(1))) *field = cmdKeyEvent.Tag;
  ShowKeyEvent();
}

// The picker works on copies. Map name, X and Y are taken over together when it reports a choice;
// otherwise the old position stays whole.
void frmGameInfo::cmdStartPos_Click() {
  std::string map = cmdStartPos.Tag;
  int32_t x = StartX, y = StartY;
  if (ctx_.Calls.SelectMapPosition(ctx_, this, map, x, y, kPositionKind, false, ctx_.State.SelectedPosX,
                                   ctx_.State.SelectedPosY)) {
    cmdStartPos.Tag = map;
    StartX = x;
    StartY = y;
  }
  ShowStartPosition();
}

void frmGameInfo::cmdSelectFX_Click(int16_t Index) {
  const std::string answer = OpenSoundList(ctx_, "WAVW", "웨이브 파일을 선택해 주십시오", this);
  // The answer "-1" means no sound and is stored as an empty name, which makes RefreshSoundButtons
  // disable the play button.
  cmdHearFX[static_cast<size_t>(Index)]->Tag = answer == "-1" ? std::string() : answer;
  RefreshSoundButtons();
}

void frmGameInfo::cmdHearFX_Click(int16_t Index) {
  const std::string& name = cmdHearFX[static_cast<size_t>(Index)]->Tag;
  if (name.empty()) return;
  // A new play cuts the last one off.
  ctx_.Sounds.StopWaves();
  // A missing file or a failed play goes to the log only; a preview does not interrupt the work
  // with a box.
  const auto path = ctx_.Game().Find("sounds\\" + name);
  if (!path) {
    ctx_.Log("sound preview: no file sounds\\" + name);
    return;
  }
  if (!ctx_.Sounds.PlayWave(*path)) ctx_.Log("sound preview: " + ctx_.Sounds.Error());
}

void frmGameInfo::chkWindowedOnly_Click() {
  // The notice is for a user switching the option on. Switching it off, or a change made while
  // LoadSettings is still filling the controls, passes without it.
  if (chkWindowedOnly.Value() != 1 || !Settings.Loaded) return;
  ctx_.Boxes().Show(
      "이 옵션을 켜 놓으면 만든 게임을 실행할 때 항상 창 모드로 실행됩니다. 창 모드에서는 16만색 이상의 색상을 "
      "사용할 수 있으나 팔레트 관련 트리거는 아무 효과도 볼 수 없습니다.\r\n\r\n창 모드로 실행하시려면 이 체크를 켜 "
      "놓으십시오.",
      ui::MsgIcon::Information, ui::MsgButtons::Ok, kEditorTitle);
}

void frmGameInfo::lvSysCap_AfterLabelEdit(int32_t Row, std::string& NewString, bool& /*Cancel*/) {
  // Rows count from 1, so row 1 is caption 0; a row outside the shown captions is dropped before
  // it can index the array.
  if (Row < 1 || Row > kShownCaptionCount) return;
  // Row 36 is caption 35. The box only informs: the new text is stored below in either case.
  if (Row == 36) {
    ctx_.Boxes().Show(
        "참고 : 이 캡션을 바꾸기 전에 저장한 게임은 다시 불러도 새로 바뀐 내용이 적용되지 않으며, 부르는 즉시 저장한 "
        "시점의 착용중 표시 문구로 대체됩니다.",
        ui::MsgIcon::Information, ui::MsgButtons::Ok, kEditorTitle);
  }
  Settings.Captions()[static_cast<size_t>(Row - 1)] = NewString;
}

void frmGameInfo::cmdOriginal_Click() {
  ListView::Item* row = lvSysCap.SelectedItem();
  if (!row) return;
  if (!Ask(ctx_, "『" + row->Text + "』\r\n\r\n이 캡션을 기본값으로 변경하시겠습니까?")) return;
  // The reset happens in Settings, and the row is then filled from there, so the list shows what
  // will be saved.
  const auto index = static_cast<uint8_t>(lvSysCap.SelectedIndex() - 1);
  Settings.ResetCaption(index);
  row->Text = Settings.Captions()[index];
  lvSysCap.Refresh();
}

void frmGameInfo::cmdAllOriginal_Click() {
  if (!Ask(ctx_, "모든 캡션들을 기본값으로 되돌리겠습니다. 계속하겠습니까?")) return;
  Settings.ResetAllCaptions();
  RefreshCaptionList();
}

void frmGameInfo::cmdLoadCapt_Click() {
  std::string name;
  if (!ShowGameFileDialog(ctx_, false, this, "캡션 설정 부르기", "캡션 (*.cap)|*.cap|모든 파일 (*.*)|*.*",
                          ctx_.DatasFolder(), name, "cap"))
    return;
  // The dialogue's name is taken relative to the datas folder.
  const auto loaded = Settings.LoadCaptionSet(ctx_.Game(), "datas\\" + name);
  if (!loaded) {
    // The captions stay as they were.
    ShowReadFailed(ctx_, "datas\\" + name, loaded);
    return;
  }
  RefreshCaptionList();
}

void frmGameInfo::cmdSaveCapt_Click() {
  std::string name;
  if (!ShowGameFileDialog(ctx_, true, this, "현재 캡션 설정 저장", "캡션 파일 (*.cap)|*.cap|모든 파일 (*.*)|*.*",
                          ctx_.DatasFolder(), name, "cap"))
    return;
  const std::string file = "datas\\" + WithExtension(name, "cap");
  // Writes the captions as they stand in the window's copy, so edits not yet accepted into
  // game.inf are in the set too.
  const auto saved = Settings.SaveCaptionSet(ctx_.Game(), file);
  if (!saved) ShowSaveFailed(ctx_, file, saved);
}

// Fixes the order the key procedures rely on: action a sits in row a + 1. It has to run before
// RefreshKeyList, which fills rows that exist and adds none.
void frmGameInfo::MakeKeyRows() {
  for (int a = 0; a < kKeyActionCount; ++a)
    lvKeyDefine.Add("K" + std::to_string(a), KeyActionName(std::to_string(a)), 2);
  lvKeyDefine.Refresh();
}

// Does not redraw the list; callers do that once after their last row, which spares a redraw for
// each row in RefreshKeyList.
void frmGameInfo::ShowKeyRow(uint8_t action) {
  lvKeyDefine.ListItems(action + 1).SubItems = {KeyNameOf(action, Settings.Key(action))};
}

void frmGameInfo::RefreshKeyList() {
  Settings.RefreshKeys();
  for (uint8_t a = 0; a < kKeyActionCount; ++a) ShowKeyRow(a);
  lvKeyDefine.Refresh();
}

// Asks for a key for the selected row, where row 1 is action 0. Without a selected row nothing
// happens.
void frmGameInfo::CaptureSelectedKey() {
  const int32_t row = lvKeyDefine.SelectedIndex();
  if (row < 1) return;
  const auto action = static_cast<uint8_t>(row - 1);
  // Some actions are kept as scan codes; the flag passed is true for the others.
  const auto code = CaptureKey(ctx_, !IsScanCodeAction(action), this);
  // A capture that ends without a code stores -1 for the action and does not leave the former key
  // in place.
  Settings.SetKey(action, code ? *code : int16_t{-1});
  ShowKeyRow(action);
  lvKeyDefine.Refresh();
}

void frmGameInfo::cmdKeyDefineDefault_Click() {
  ListView::Item* row = lvKeyDefine.SelectedItem();
  if (!row) return;
  if (!Ask(ctx_, "『" + row->Text + "』\r\n\r\n이 키를 기본값으로 변경하시겠습니까?")) return;
  const auto action = static_cast<uint8_t>(lvKeyDefine.SelectedIndex() - 1);
  Settings.ResetKey(action);
  // A single reset touches one row, so only that row is filled again.
  ShowKeyRow(action);
  lvKeyDefine.Refresh();
}

void frmGameInfo::cmdKeyDefineAllDefault_Click() {
  if (!Ask(ctx_, "모든 키 설정을 기본값으로 되돌리겠습니다. 계속하겠습니까?")) return;
  // Every row may have changed, so the whole list is rebuilt from Settings.
  Settings.ResetAllKeys();
  RefreshKeyList();
}

void frmGameInfo::cmdLoadKey_Click() {
  std::string name;
  if (!ShowGameFileDialog(ctx_, false, this, "키 설정 파일 부르기", "키 설정 (*.key)|*.key|모든 파일 (*.*)|*.*",
                          ctx_.DatasFolder(), name, "key"))
    return;
  const auto loaded = Settings.LoadKeySet(ctx_.Game(), "datas\\" + name);
  if (!loaded) {
    // The list is not refreshed after a failed read; it keeps showing the rows it had.
    ShowReadFailed(ctx_, "datas\\" + name, loaded);
    return;
  }
  RefreshKeyList();
}

void frmGameInfo::cmdSaveKey_Click() {
  std::string name;
  if (!ShowGameFileDialog(ctx_, true, this, "현재 키 설정 저장", "키 설정 파일 (*.key)|*.key|모든 파일 (*.*)|*.*",
                          ctx_.DatasFolder(), name, "key"))
    return;
  // The extension is settled first, so the file written and the name in a failure message are the
  // same.
  const std::string file = "datas\\" + WithExtension(name, "key");
  const auto saved = Settings.SaveKeySet(ctx_.Game(), file);
  if (!saved) ShowSaveFailed(ctx_, file, saved);
}

}  // namespace velna::editor
