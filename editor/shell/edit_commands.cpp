/*
 * Keeps the edit menu and the toolbar in step with what is selected. UpdateEditCommands picks one
 * case in a fixed order: location mode, then area selection, then the tab with index 3, and
 * otherwise cut, copy, paste and delete all off. Both public functions sort the NPC selection the
 * same way, trying a single name first and only then asking whether anything is selected. Nothing
 * here listens for changes, so they must be called again when the mode, selection or clipboard
 * changes.
 */
#include "editor/shell/edit_commands.h"

#include <string>

#include "editor/shell/editor_context.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"

namespace velna::editor {

namespace {

void SetFour(frmMain& m, const std::string& cut, const std::string& copy, const std::string& del, bool enabled) {
  m.mnuCut->Caption(cut);
  m.mnuCopy->Caption(copy);
  m.mnuDelete->Caption(del);
  for (MenuItem* item : {m.mnuCut, m.mnuCopy, m.mnuDelete}) item->Enabled(enabled);
}

void SetPaste(frmMain& m, const std::string& caption, bool enabled) {
  m.mnuPaste->Caption(caption);
  m.mnuPaste->Enabled(enabled);
}

// The name of the one selected NPC; nullptr unless exactly one NPC is selected.
const std::string* SingleSelectedName(const EditorState& s) {
  if (s.SelectedNPCs.size() != 1) return nullptr;
  const int16_t n = s.SelectedNPCs.front();
  // NPC numbers count from 1, so number 1 is NPCs[0]. The test also turns away the -1 and -999
  // that stand for no selection.
  if (n < 1 || n > s.NPCCount || static_cast<size_t>(n) > s.NPCs.size()) return nullptr;
  // Points into the NPC list, so it holds only until that list changes.
  return &s.NPCs[static_cast<size_t>(n - 1)].Name;
}

bool NothingSelected(const EditorState& s) {
  return s.SelectedNPCs.empty() || s.SelectedNPCs.front() == -1 || s.SelectedNPCs.front() == -999;
}

}  // namespace

void UpdateEditCommands(EditorContext& ctx) {
  EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  clsLayer5& map = s.MapLayer();
  // Hidden first, because only the single-NPC case below shows it again.
  m.mnuWholeDel->Visible(false);

  if (m.mnuLocationMode->Checked()) {
    const int32_t hx = map.L5SelectedX(), hy = map.L5SelectedY();
    // The grid has two cells per map unit each way: a width of 50 allows hx from 0 to 99. Outside
    // it the tag counts as 0, an empty place.
    const bool inside = hx >= 0 && hy >= 0 && hx < 2 * map.WidthNumber() && hy < 2 * map.HeightNumber();
    const int16_t tag = inside ? map.GetTileTag(hx, hy, 2) : 0;
    if (tag == 0 || tag == -1) {
      SetFour(m, "잘라내기(&T) : ×", "복사(&C) : ×", "삭제(&X) : ×", false);
      // Paste and the other three exclude each other here: a cell holding a location can be copied
      // but not pasted on.
      SetPaste(m, "붙여넣기(&P) : (로케이션)", true);
    } else {
      SetFour(m, "잘라내기(&T) : (로케이션)", "복사(&C) (로케이션)", "삭제(&X) : (로케이션)", true);
      SetPaste(m, "붙여넣기(&P) : ×", false);
    }
  } else if (m.mnuAreaSelect->Checked()) {
    const bool selected = !map.VisibleOnCursor() && map.VisibleSelCursor();
    if (!selected) {
      SetFour(m, "잘라내기(&P) : ×", "복사(&C) : ×", "삭제(&D) : ×", false);
      // The area-file items are set only in this mode; in the others this function leaves them as
      // they were.
      m.mnuSaveArea->Enabled(false);
      m.mnuLoadArea->Enabled(true);
      for (MenuItem* a : m.mnuAreas) a->Enabled(true);
      const bool copied = s.AreaClipboard.Width != 0 || s.AreaClipboard.Height != 0;
      SetPaste(m, copied ? "붙여넣기(&P) : (영역)" : "붙여넣기(&P) : ×", copied);
    } else {
      SetFour(m, "잘라내기(&P) : (영역)", "복사(&C) : (영역)", "삭제(&P) : (영역)", true);
      m.mnuSaveArea->Enabled(true);
      m.mnuLoadArea->Enabled(false);
      for (MenuItem* a : m.mnuAreas) a->Enabled(false);
      SetPaste(m, "붙여넣기(&P) : ×", false);
    }
  } else if (m.TabStrip.SelectedIndex() == 3) {
    if (const std::string* name = SingleSelectedName(s)) {
      SetFour(m, "잘라내기(&T) :『" + *name + "』", "복사(&C) :『" + *name + "』", "삭제(&D) :『" + *name + "』", true);
      m.mnuWholeDel->Visible(true);
      m.mnuWholeDel->Caption("이 NPC『" + *name + "』와 같은 이름의 NPC 전부 선택(&W)");
    } else if (!NothingSelected(s)) {
      SetFour(m, "잘라내기(&T) : ×", "복사(&C) : ×", "삭제(&D) : (영역)", false);
      // Must follow SetFour, which has just disabled all three: a group can only be deleted.
      m.mnuDelete->Enabled(true);
    } else {
      SetFour(m, "잘라내기(&T) : ×", "복사(&C) : ×", "삭제(&D) : ×", false);
    }
    const bool held = s.NPCClipboard.NPCIndex != -999 && s.NPCClipboard.NPCIndex != -1;
    SetPaste(m, held ? "붙여넣기(&P) :『" + s.NPCClipboard.Name + "』" : std::string("붙여넣기(&P) : ×"), held);
  } else {
    SetFour(m, "잘라내기(&T) : ×", "복사(&C) : ×", "삭제(&X) : ×", false);
    SetPaste(m, "붙여넣기(&P) : ×", false);
  }

  const std::pair<const char*, MenuItem*> mirrors[] = {
      {"tbrCut", m.mnuCut}, {"tbrCopy", m.mnuCopy}, {"tbrPaste", m.mnuPaste}, {"tbrDelete", m.mnuDelete}};
  // Runs after the branches have settled the items; a key without a button is skipped.
  for (const auto& [key, item] : mirrors)
    if (ToolbarButton* b = m.Toolbar.Button(key)) b->Enabled(item->Enabled());
}

void UpdateNPCMenuCaptions(EditorContext& ctx) {
  const EditorState& s = ctx.State;
  frmMain& m = ctx.Forms.Get<frmMain>();
  if (const std::string* name = SingleSelectedName(s)) {
    m.mnuEditNPC->Caption("이 NPC『" + *name + "』편집(&E)...");
    m.mnuEditNPC->Enabled(true);
  } else if (!NothingSelected(s)) {
    m.mnuEditNPC->Caption("선택된 캐릭터들 전부 편집(&E)...");
    m.mnuEditNPC->Enabled(true);
  } else {
    m.mnuEditNPC->Caption("선택된 NPC가 없습니다");
    m.mnuEditNPC->Enabled(false);
  }
}

}  // namespace velna::editor
