// The main window's life: loading, painting, closing. Closing it ends the editor.
#include <string>

#include "editor/mapeditor/canvas/map_canvas.h"
#include "editor/mapeditor/documents/map_document.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_end.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/files/bookmark_file.h"
#include "editor/shell/recent_lists.h"
#include "editor/shell/window_positions.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_view_windows.h"
#include "engine/directdraw/cls_direct_draw.h"
#include "engine/keys/cls_di_key.h"
#include "engine/layer5/cls_layer5.h"
#include "editor/shell/main_keys.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

void frmMain::Form_Load() {
  // Qt's tool buttons are flat until the pointer is over them already: no restyling.
  // The floor is the first edited layer; its click handler applies it.
  cmbCurrentLayer.ListIndex(0);
  ctx_.Calls.FillTemplateTree(ctx_);
  ctx_.Calls.FillNPCTree(ctx_);
  KeyPreview = true;
  ctx_.State.DIKey().Initialze(ctx_.Kit.Keys());
  std::string why;
  const FileHold found = ReadOwnGameFile(ctx_, kBookmarkFileName, [&](const fs::Path& path) {
    return ReadBookmarkFile(path, ctx_.State.PaletteBookmarks, &why);
  });
  KeepHold(ctx_, ctx_.State.BookmarkFile, found, why);
}

void frmMain::Form_Activate() { ctx_.Calls.frmMain_Form_Activate(ctx_); }

void frmMain::Form_KeyDown(int16_t& KeyCode, int16_t Shift) { frmMain_KeyDown(ctx_, KeyCode, Shift); }

void frmMain::Form_Paint() {
  clsDirectDraw& primary = ctx_.State.PrimarySurface();
  if (primary.IsLost()) primary.Restore();
}

void frmMain::picTiles_Paint() {
  if (Canvas) Canvas->picTiles_Paint();
}

void frmMain::Form_Resize() { ctx_.Calls.frmMain_Form_Resize(ctx_); }

void frmMain::Form_QueryUnload(bool& /*Cancel*/, int16_t /*UnloadMode*/) {
  SaveWindowPositions(ctx_);
  clsLayer5& view = ctx_.State.MapLayer();
  SetRecentPosition(ctx_, ctx_.State.CurrentMapName, view.GetPrintX(), view.GetPrintY());
}

void frmMain::Form_Unload(bool& Cancel) {
  if (CheckCurrect(ctx_)) {
    Cancel = true;
    return;
  }
  // Written here, not again by an end that comes during the box below.
  ctx_.State.EndStepsRun = true;
  const std::string failed = WriteFilesAtEnd(ctx_);
  if (!failed.empty()) {
    ctx_.Log("not written at exit: " + failed);
    ctx_.Boxes().Show("다음 파일을 저장하지 못했습니다.\r\n\r\n" + failed, ui::MsgIcon::Exclamation,
                      ui::MsgButtons::Ok, "Kestrovane Games Velna");
  }
  throw sys::ProgramEnd(0, "the main window closed");
}

}  // namespace velna::editor
