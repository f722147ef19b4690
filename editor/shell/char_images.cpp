/*
 * Turns a sheet's file name into its index, and runs the modal image picker, whose answer comes
 * back as text. The two fail differently: the name look-up shows a message and falls back to 0,
 * while the picker gives -1 and sets Cancelled.
 */
#include "editor/shell/char_images.h"

#include <algorithm>

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "gamedata/script/command_params.h"
#include "platform/fs/game_names.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

int16_t GetCharImageIndex(EditorContext& ctx, std::string_view FileName) {
  const CharacterSheets& sheets = ctx.State.Sheets;
  const auto first = sheets.CharImageNames.begin();
  // Clamped to the list's real size, so a larger count cannot lead the search past the end.
  const auto last = first + std::clamp<ptrdiff_t>(sheets.CharImageCount, 0, std::ssize(sheets.CharImageNames));
  // The sheet the game folder opens for the name: its exact spelling, else another.
  const auto found = fs::FindGameName(first, last, FileName);
  if (found != last) return static_cast<int16_t>(found - first);
  ctx.Boxes().Show("존재하지 않는 이미지 파일입니다 : " + std::string(FileName) +
                       "\r\n\r\n임시적으로 0번 캐릭터 이미지로 대체합니다",
                   ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
  return 0;
}

int32_t ChooseCharImage(EditorContext& ctx, std::string_view Caption, bool SelectMode, bool& Cancelled) {
  frmCharImage& f = ctx.Forms.Get<frmCharImage>();
  // The Tag carries the mode in and the answer out; left unchanged, its letters fail the digit
  // test and count as a cancel.
  f.Tag = SelectMode ? "SELECT" : "NORMAL";
  f.Caption(std::string(Caption));
  if (ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>()) == ModalResult::AlreadyVisible) {
    // Cancelled is only ever set to true here, so the caller must clear it first.
    Cancelled = true;
    return -1;
  }
  // The Tag names an image, or the picker was left without one.
  int32_t index = -1;
  // At most nine digits, so the value fits 32 bits and stoi cannot overflow.
  bool number = !f.Tag.empty() && f.Tag.size() <= 9;
  for (char c : f.Tag) number = number && c >= '0' && c <= '9';
  if (number) index = std::stoi(f.Tag);
  if (!number || index >= ctx.State.Sheets.CharImageCount) {
    Cancelled = true;
    return -1;
  }
  return index;
}

bool IsNotIntegerText(std::string_view Text) { return script::IsNotIntegerText(Text); }

}  // namespace velna::editor
