#include "editor/shell/run_game.h"

#include <filesystem>

#include "editor/distribution/kit_program_choice.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/windows/frm_main.h"
#include "gamedata/map/map_files.h"
#include "platform/sys/kit_programs.h"
#include "platform/sys/process_start.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace {

bool MapFileExists(EditorContext& ctx) {
  const auto path = MapFilePath(ctx.Game(), ctx.State.CurrentMapName);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

void Box(EditorContext& ctx, const std::string& text, ui::MsgIcon icon) {
  ctx.Boxes().Show(text, icon, ui::MsgButtons::Ok, kEditorTitle);
}

// The game folder went (moved or removed while open here): said as such, for the runtime's
// start or the choice of it would fail on it and blame the runtime. True when it went.
bool SayGameFolderGone(EditorContext& ctx) {
  std::error_code ec;
  if (std::filesystem::is_directory(ctx.Game().Root(), ec)) return false;
  Box(ctx, "게임 폴더를 찾을 수 없습니다.\r\n\r\n" + ctx.Game().Root().string() + "\r\n\r\n게임을 실행하지 않았습니다.",
      ui::MsgIcon::Critical);
  return true;
}

}  // namespace

std::vector<std::string> RuntimeArguments(bool Debugging, bool FullScreen, bool MouseCursor, bool SingleRun,
                                          std::string_view MapName) {
  std::vector<std::string> args;
  if (Debugging) args.emplace_back("/D");
  if (!FullScreen) args.emplace_back("/W");
  if (MouseCursor) args.emplace_back("/M");
  if (SingleRun) args.push_back("/S:" + std::string(MapName));
  return args;
}

void RunGame(EditorContext& ctx, bool SingleRun) {
  if (CheckCurrect(ctx)) return;
  frmMain& f = ctx.Forms.Get<frmMain>();
  if (SingleRun) {
    if (!f.mnuSingleRun->Enabled()) return;
    if (!ctx.State.MapOpen) {
      ctx.Log("a single run needs an open map");
      return;
    }
  }
  // Before the map's file is looked for: in a folder that went, none is found.
  if (SayGameFolderGone(ctx)) return;
  if (SingleRun && !MapFileExists(ctx)) {
    // The runtime reads the map from its file: a new map is saved first.
    const ui::MsgAnswer a = ctx.Boxes().Show(
        "[" + ui::QuotedText(ctx.State.CurrentMapTitle) + "]\r\n\r\n이 맵은 아직 저장되지 않았습니다. 저장한 뒤 실행하시겠습니까?",
        ui::MsgIcon::Question, ui::MsgButtons::YesNo, kEditorTitle);
    if (a != ui::MsgAnswer::Yes) return;
    if (!ctx.Calls.mnuSaveMap_Click(ctx) || !MapFileExists(ctx)) {
      Box(ctx, "맵을 저장하지 못해서 실행하지 않습니다.", ui::MsgIcon::Exclamation);
      return;
    }
  }
  const std::vector<std::string> args =
      RuntimeArguments(f.mnuDebugging->Checked(), f.mnuFullScreen->Checked(), f.mnuMouseCursor->Checked(), SingleRun,
                       ctx.State.CurrentMapName);
  // The kit's runtime, found as the game disk finds the one it ships.
  const KitProgramChoice runtime = ChooseRuntimeToRun(ctx.KitFolder(), ctx.Game().Root());
  if (!runtime.Chosen) {
    Box(ctx, runtime.Refusal, ui::MsgIcon::Critical);
    return;
  }
  // The runtime plays the folder of the file it was started by: it is started as the game
  // folder's own, from the very file the choice checked, so the game it plays is the one open
  // here wherever the kit lies, and nothing need stand in the game folder for it.
  const fs::Path& game = ctx.Game().Root();
  std::string error;
  if (!ctx.Services.Processes->StartOpened(runtime.Checked.Fd(), game / sys::kRuntimeProgram, args, game, error) &&
      !SayGameFolderGone(ctx))
    Box(ctx, "실행 파일을 시작할 수 없습니다 : " + GameFileName(ctx, runtime.Found) + "\r\n\r\n" + error,
        ui::MsgIcon::Critical);
}

}  // namespace velna::editor
