/*
 * Fills the editor state's macro and tip lists from two text files found through the game folder.
 * Each load first resets its list, then replaces it whole if the file could be read, so nothing
 * from an earlier load survives a failure.
 */
#include "editor/shell/macros_tips.h"

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/files/macro_tip_files.h"
#include "editor/shell/files/text_lines.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

void LoadMacros(EditorContext& ctx) {
  EditorState& s = ctx.State;
  s.MacroNames.clear();
  s.MacroBodies.clear();
  const auto path = ctx.Game().Find(kMacroFileName);
  const auto bytes = path ? ReadEditorFile(ctx, *path, kMaxTextFileBytes) : std::nullopt;
  if (!bytes) return;
  std::vector<std::string> bad;
  MacroTable t = ParseMacros(SplitTextLines(*bytes), bad);
  // One box per bad line, shown before the good macros are stored: while a box is open the lists
  // are still empty.
  for (const std::string& line : bad)
    ctx.Boxes().Show("매크로가 잘못되었습니다 - " + ui::QuotedText(line), ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
  s.MacroNames = std::move(t.Names);
  s.MacroBodies = std::move(t.Bodies);
}

std::string GetMacroBody(EditorContext& ctx, std::string_view Name) {
  return FindMacroBody(ctx.State.MacroNames, ctx.State.MacroBodies, Name);
}

void LoadTips(EditorContext& ctx) {
  EditorState& s = ctx.State;
  // Set before the early returns, so Tips has an element 0 even when no file is read.
  s.Tips.assign(1, TipRecord{});
  const auto path = ctx.Game().Find(kTipFileName);
  // Starts true because a path that is not found skips the read, which could otherwise clear it.
  bool missing = true;
  const auto bytes = path ? ReadEditorFile(ctx, *path, kMaxTextFileBytes, &missing) : std::nullopt;
  if (!bytes && !missing) return;  // named in its own box
  if (!bytes) {
    const std::string where = GameFileName(ctx, ctx.EditorFolder() / "helps" / "release" / "tips.txt");
    ctx.Boxes().Show("팁 파일이 없습니다. 팁을 표시할 수 없습니다.\r\n\r\n" + where, ui::MsgIcon::Exclamation,
                     ui::MsgButtons::Ok, kEditorTitle);
    return;
  }
  s.Tips = ParseTips(SplitTextLines(*bytes));
}

}  // namespace velna::editor
