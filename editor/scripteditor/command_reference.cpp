/*
 * Lets the user pick a command or function in the browser dialog and shows its help page in the
 * text viewer.
 */
#include "editor/scripteditor/command_reference.h"

#include "editor/scripteditor/frm_browse_trigger.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/pickers/frm_help.h"
#include "editor/shell/windows/frm_main.h"
#include "gamedata/script/help_files.h"

namespace velna::editor {

void mnuTriggers_Click(EditorContext& ctx) {
  const std::string key = BrowseTriggerDialog(ctx);
  // Nothing was chosen, so no viewer opens.
  if (key.empty()) return;
  // A marked key names a function.
  const bool function = key[0] == '#' || key[0] == '$' || key[0] == '?';
  // The mark is not part of the function's name: "#Abc" is looked up as "Abc".
  const std::string page = function ? script::FunctionHelpFile(key.substr(1)) : script::CommandHelpFile(key);
  const auto path = script::HelpPagePath(ctx.Game(), page);
  // If the game has no such page, the path in the editor's own "helps" folder is used.
  ShowTextFileInViewer(ctx, path ? path->string() : (ctx.EditorFolder() / "helps" / page).string(),
                       &ctx.Forms.Get<frmMain>(), false);
}

}  // namespace velna::editor
