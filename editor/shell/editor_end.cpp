#include "editor/shell/editor_end.h"

#include <utility>

#include "editor/shell/editor_context.h"
#include "editor/shell/files/bookmark_file.h"
#include "editor/shell/forms/form.h"
#include "editor/shell/map_chip_info.h"
#include "editor/shell/termination_signal.h"
#include "editor/shell/windows/frm_main.h"
#include "platform/sys/program_end.h"
#include "platform/sys/termination_signals.h"

namespace velna::editor {

std::string WriteFilesAtEnd(EditorContext& ctx) {
  std::string failed;
  if (!SaveMapChipInfo(ctx)) failed += "mapchips.inf\r\n";
  std::string why;
  if (Owned(ctx.State.BookmarkFile) && !WriteBookmarkFile(ctx.Game(), kBookmarkFileName, ctx.State.PaletteBookmarks, &why)) {
    ctx.Log("not written: " + why);
    failed += std::string(kBookmarkFileName) + "\r\n";
  }
  return failed;
}

void RunUnattendedEnd(EditorContext& ctx, std::string_view why) {
  if (ctx.State.EndStepsRun) return;
  ctx.State.EndStepsRun = true;
  // Its steps read the settings: a read must not take them for the end's own interruption.
  sys::TerminationSignals::EndTakenUp();
  // A refused editor, or one ended before its start has read the game, owns nothing of it:
  // what it holds is empty or half-read, and written it would replace the author's files.
  if (!ctx.State.StartDone) {
    ctx.Log(std::string(why) + " during the start: nothing written");
    return;
  }
  if (ctx.Forms.IsLoaded<frmMain>()) {
    bool cancel = false;
    ctx.Forms.Get<frmMain>().Form_QueryUnload(cancel, vbFormCode);
  }
  if (ctx.State.MapOpen && ctx.State.MapChanged)
    ctx.Log(std::string(why) + ": the changes to " + ctx.State.CurrentMapName + " were not saved");
  if (const std::string failed = WriteFilesAtEnd(ctx); !failed.empty()) ctx.Log("not written at exit: " + failed);
}

void EndOnTermination(EditorContext& ctx) {
  const bool started = ctx.State.StartDone;
  RunUnattendedEnd(ctx, "ended by a signal");
  throw sys::ProgramEnd(0, started ? "ended by a signal" : "ended by a signal during the start");
}

std::unique_ptr<TerminationSignal> EndOnTerminationSignals(EditorContext& ctx) {
  return std::make_unique<TerminationSignal>([&ctx] { ctx.Kit.Run([&ctx] { EndOnTermination(ctx); }); });
}

void EndAsDisplayWent(EditorContext& ctx) {
  RunUnattendedEnd(ctx, "ended as its display went");
  if (auto undo = std::exchange(ctx.State.UndoUnfinishedWork, nullptr)) undo();
}

std::unique_ptr<qt::DisplayEnd> EndOnDisplayEnd(EditorContext& ctx) {
  return std::make_unique<qt::DisplayEnd>([&ctx] { EndAsDisplayWent(ctx); });
}

}  // namespace velna::editor
