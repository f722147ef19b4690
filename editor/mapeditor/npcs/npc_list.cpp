/*
 * Fills a modal window with a row for each placed NPC and lets the author bring one of them into
 * view on the map. mnuNPCs_Click calls Activate first, which rebuilds the rows from EditorState,
 * and then shows the window over the main one. From then on a row's Tag is the link back:
 * cmdTrace_Click turns it into an index into Engine.Characters, and cmdAccept_Click hands it to
 * the window's own Tag. Double-click, the trace button and Space in the list end in
 * cmdTrace_Click.
 */
#include "editor/mapeditor/npcs/npc_list.h"

#include <QTreeWidget>

#include "editor/database/list_label_edit.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/windows/form_parts.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/characters/cls_characters.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/input/vk_codes.h"
#include "platform/qt/qt_scroll_bar.h"

namespace velna::editor {

namespace {

constexpr int16_t kRowIcon = 1;

}  // namespace

std::string MoveTypeLabel(int32_t MoveType) {
  static const char* const kLabels[] = {"이동안함", "안절부절함", "무작위 이동", "추격",
                                        "도망",     "이동 패턴",   "플레이어쪽 바라봄"};
  return MoveType >= 0 && MoveType < 7 ? kLabels[MoveType] : "";
}

frmNPCs::frmNPCs(EditorContext& ctx) : Form(ctx.Kit, "frmNPCs", Qt::Dialog), ctx_(ctx) {
  Caption("등록된 NPC들");
  resize(760, 400);
  lvNPCsList.ColumnHeaders = {"이름", "인덱스", "이미지", "공격가능", "이동성향"};
  QTreeWidget* list = AddListView(ctx.Kit, this, lvNPCsList, {120, 120, 11040, 5000});
  const int widths[] = {4410, 1235, 2117, 1235, 2293};
  // The widths are scaled down by 15, so 4410 becomes a column of 294.
  for (int c = 0; c < 5; ++c) list->setColumnWidth(c, widths[c] / 15);
  cmdTrace.Caption("보기(&T)");
  cmdAccept.Caption("닫기");
  AddButton(ctx.Kit, this, cmdTrace, {8400, 5280, 1300, 420});
  AddButton(ctx.Kit, this, cmdAccept, {9860, 5280, 1300, 420});
  cmdTrace.Click = [this] { cmdTrace_Click(); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  lvNPCsList.DblClick = [this] { cmdTrace_Click(); };
  lvNPCsList.ColumnClick = [this](int32_t column) { lvNPCsList_ColumnClick(column); };
  list_widget_ = list;
  KeyPreview = true;
}

void frmNPCs::Form_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  if (KeyCode == input::vk::Space && HasFocusWithin(list_widget_)) {
    // KeyCode is a reference and is zeroed to use the key up, so the handler gets the constant;
    // passing KeyCode on would hand it 0 and trace nothing.
    KeyCode = 0;
    lvNPCsList_KeyDown(input::vk::Space);
  } else if (KeyCode == input::vk::Escape) {
    KeyCode = 0;
    // "닫기" is the cancel button; on a map without NPCs it is disabled and Esc closes the
    // window as its close box does.
    if (cmdAccept.Enabled())
      cmdAccept_Click();
    else
      Unload(vbFormControlMenu);
  }
}

void frmNPCs::Activate() {
  const EditorState& s = ctx_.State;
  lvNPCsList.Clear();
  // The list is cleared before this test, so a map without NPCs shows no rows left from an earlier
  // showing.
  if (s.NPCCount == 0) {
    cmdAccept.Enabled(false);
    cmdTrace.Enabled(false);
    return;
  }
  cmdAccept.Enabled(true);
  cmdTrace.Enabled(true);
  for (int32_t i = 1; i <= s.NPCCount && static_cast<size_t>(i) <= s.NPCs.size(); ++i) {
    const NPCRecord& r = s.NPCs[static_cast<size_t>(i - 1)];
    ListView::Item& row = lvNPCsList.Add({}, r.Name, kRowIcon);
    // Sorting moves rows about, so the Tag and not the row's position identifies the NPC. The
    // first NPC has Tag "1", because character 0 is the test character, but its index column reads
    // 0번.
    row.Tag = std::to_string(i);
    row.SubItems = {std::to_string(i - 1) + "번", r.ImageFile, r.Hostile ? "가능" : "불가", MoveTypeLabel(r.MoveType)};
  }
  // The sort settings stay while the window lives.
  lvNPCsList.Sort();
  lvNPCsList.SelectedIndex(1);
  lvNPCsList.Refresh();
}

void frmNPCs::cmdTrace_Click() {
  const ListView::Item* row = lvNPCsList.SelectedItem();
  if (!row) return;
  auto& chars = ctx_.State.Engine.Characters;
  const size_t n = static_cast<size_t>(std::stoi(row->Tag));
  // The number is checked against the characters as they are now, since the rows date from the
  // last Activate.
  if (n >= chars.size() || !chars[n]) return;
  chars[n]->SetFocus();
  clsLayer5& map = ctx_.State.MapLayer();
  // The scroll bars and a shown navigator follow the view, as a walk-test step leaves them.
  frmMain& m = ctx_.Forms.Get<frmMain>();
  map.SkipScroll(true);
  if (m.hsTiles) m.hsTiles->Value(map.GetPrintX());
  if (m.vsTiles) m.vsTiles->Value(map.GetPrintY());
  map.SkipScroll(false);
  map.Refresh(false);
  ctx_.Calls.SyncNavigatorView(ctx_);
}

void frmNPCs::cmdAccept_Click() {
  const ListView::Item* row = lvNPCsList.SelectedItem();
  Tag = row ? row->Tag : std::string();
  Hide();
}

void frmNPCs::lvNPCsList_ColumnClick(int32_t Column) {
  lvNPCsList.ClickSort(Column - 1);
}

void frmNPCs::lvNPCsList_KeyDown(int16_t KeyCode) {
  if (KeyCode == input::vk::Space) cmdTrace_Click();
}

void mnuNPCs_Click(EditorContext& ctx) {
  frmNPCs& f = ctx.Forms.Get<frmNPCs>();
  // A second call while the window is up would rebuild the rows under the author and nest another
  // modal showing.
  if (f.Visible()) return;
  f.Activate();
  ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>());
}

}  // namespace velna::editor
