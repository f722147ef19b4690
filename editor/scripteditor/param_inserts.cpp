/*
 * Lets the author choose a value in one of the editor's pickers and types it over the script box's
 * selection in the form a command argument takes. A handler runs in three steps: check that the
 * picker may open, wait for the choice, then format it and hand it to Put. The pickers report a
 * cancel differently (a sentinel string, -1 or a flag), so the test before Put has to match the
 * picker that was called.
 */
#include "editor/scripteditor/param_inserts.h"

#include "editor/scripteditor/frm_edit_set.h"
#include "editor/scripteditor/script_box.h"
#include "editor/shell/char_images.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/pickers/database_lists.h"
#include "editor/shell/pickers/event_pickers.h"
#include "editor/shell/pickers/frm_open_mid_and_wav.h"
#include "editor/shell/pickers/map_position_picker.h"
#include "editor/shell/pickers/sheet_picks.h"
#include "editor/shell/windows/frm_database_lists.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

namespace {

void Put(frmEditSET& f, const std::string& text) { f.txtTrigger().ReplaceSelection(text); }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// `what` must end in a space, because it is pasted twice directly in front of the next word of the
// message.
void AlreadyOpen(EditorContext& ctx, const char* what) {
  ctx.Boxes().Show(std::string(what) + "등록정보창에서 연 이벤트창에서 다시 " + what +
                       "등록정보창을 열 수 없습니다.\r\n다른 경로로 다시 시도해 주십시오",
                   ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
}

// Shows the message itself, so a caller just returns on false.
bool MapOpen(EditorContext& ctx) {
  if (ctx.State.MapOpen) return true;
  ctx.Boxes().Show("맵이 열리지 않았습니다", ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
  return false;
}

// Opened as every opener opens it, so it lists the kind its mode word asks for.
void InsertSound(EditorContext& ctx, frmEditSET& f, const char* mode, const char* caption) {
  const std::string name = OpenSoundList(ctx, mode, caption, &f);
  // Either value means there is no file to insert; without this test a quoted "-1" would land in
  // the script as a name.
  if (name == "-1" || name.empty()) return;
  Put(f, " " + Quoted(name));
}

}  // namespace

void InsertSkillParam(EditorContext& ctx, frmEditSET& f) {
  // A form that is loaded but hidden does not block the picker. IsLoaded goes first so that Get is
  // asked only for a form that is loaded.
  if (ctx.Forms.IsLoaded<frmSkill>() && ctx.Forms.Get<frmSkill>().Visible()) return AlreadyOpen(ctx, "스킬 ");
  bool cancelled = false;
  const std::string name = FillSkillPickerList(ctx, "삽입할 스킬을 선택해 주십시오", true, false, cancelled);
  if (name == "CANCELED") return;
  Put(f, " " + Quoted(name));
}

void InsertItemParam(EditorContext& ctx, frmEditSET& f) {
  if (ctx.Forms.IsLoaded<frmItem>() && ctx.Forms.Get<frmItem>().Visible()) {
    AlreadyOpen(ctx, "아이템 ");
    f.txtTrigger().SetFocus();
    return;
  }
  const std::string name = FillItemPickerList(ctx, "삽입할 아이템을 선택해 주십시오", true);
  // "999" is the item picker's answer for no choice. The focus goes back to the script either way.
  if (name != "999") Put(f, " " + Quoted(name));
  f.txtTrigger().SetFocus();
}

void InsertFaceParam(EditorContext& ctx, frmEditSET& f) {
  const int32_t face = PickFace(ctx, "삽입할 얼굴을 선택하십시오.");
  // A face is a bare number: face 12 is typed as " 12", without quotes.
  if (face != -1) Put(f, " " + std::to_string(face));
  f.txtTrigger().SetFocus();
}

void InsertMidiParam(EditorContext& ctx, frmEditSET& f) { InsertSound(ctx, f, "MIDW", "미디 파일을 선택해 주십시오"); }
void InsertMp3Param(EditorContext& ctx, frmEditSET& f) { InsertSound(ctx, f, "MP3", "MP3 파일을 선택해 주십시오"); }
void InsertWaveParam(EditorContext& ctx, frmEditSET& f) { InsertSound(ctx, f, "WAVW", "웨이브 파일을 선택해 주십시오"); }

void InsertCounterParam(EditorContext& ctx, frmEditSET& f) {
  bool cancelled = false;
  uint8_t scope = 0;
  // The scope comes back beside the number and picks the letter: scope 1 with number 5 types "L5",
  // with no space in front.
  const int32_t number = SelectCounter(ctx, "삽입할 카운터를 선택하십시오", true, cancelled, scope);
  if (cancelled) return;
  // Only the two scopes have letters; any other inserts nothing.
  if (scope == 1) Put(f, "L" + std::to_string(number));
  if (scope == 2) Put(f, "P" + std::to_string(number));
}

void InsertCharImageParam(EditorContext& ctx, frmEditSET& f) {
  bool cancelled = false;
  const int32_t index = ChooseCharImage(ctx, "삽입할 캐릭터 이미지를 선택하십시오", true, cancelled);
  const auto& names = ctx.State.Sheets.CharImageNames;
  // The index is checked at both ends because it subscripts the name list directly below.
  if (cancelled || index < 0 || static_cast<size_t>(index) >= names.size()) return;
  Put(f, Quoted(names[static_cast<size_t>(index)]));
}

void InsertCharacterNameParam(EditorContext& ctx, frmEditSET& f) {
  if (!MapOpen(ctx)) return;
  EditorState& s = ctx.State;
  std::string map = s.CurrentMapName;
  int32_t x = 0, y = 0;
  // In this pick mode x carries the character's number, not a column, and y is not used.
  if (!ctx.Calls.SelectMapPosition(ctx, &f, map, x, y, kPickCharacter, true, s.SelectedPosX, s.SelectedPosY)) return;
  // Character k is NPC k - 1; 0 is none.
  if (x < 1 || x > s.NPCCount || static_cast<size_t>(x) > s.NPCs.size()) return;
  Put(f, Quoted(s.NPCs[static_cast<size_t>(x) - 1].Name));
}

void InsertMapPositionParam(EditorContext& ctx, frmEditSET& f, uint8_t Mode) {
  EditorState& s = ctx.State;
  if (Mode == 1 && !MapOpen(ctx)) return;
  // Mode 1 starts from the open map and leaves its name out of the inserted text; otherwise the
  // name starts empty and is typed in front of the coordinates.
  std::string map = Mode == 1 ? s.CurrentMapName : std::string();
  int32_t x = 0, y = 0;
  if (!ctx.Calls.SelectMapPosition(ctx, &f, map, x, y, kPickCharPos, Mode == 1, s.SelectedPosX, s.SelectedPosY)) return;
  const std::string at = "," + std::to_string(x) + "," + std::to_string(y);
  Put(f, Mode == 1 ? at : " " + Quoted(map) + at);
}

}  // namespace velna::editor
