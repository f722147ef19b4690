/*
 * Shows the working item list as a table and lets the user add, change, delete and save items. The
 * add and modify commands open frmModifyItem on EditItems, while delete edits it here; all three
 * raise ItemPickerIndex as the changed flag. Accepting asks about changes, then Save writes the
 * working copy to disk and only afterwards carries it into the live table. The Tag left by the
 * opener decides whether a double click picks or edits.
 */
#include "editor/database/frm_item.h"

#include <QTreeWidget>
#include <algorithm>

#include "editor/database/file_boxes.h"
#include "editor/database/frm_modify_item.h"
#include "editor/database/list_row_keys.h"
#include "editor/database/unread_files.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/windows/form_parts.h"
#include "gamedata/database/database_file_names.h"
#include "gamedata/database/items_file.h"
#include "platform/fs/game_folder_writes.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

frmItem::frmItem(EditorContext& ctx) : Form(ctx.Kit, "frmItem", Qt::Dialog), ctx_(ctx) {
  Caption("아이템 등록정보");
  resize(720, 440);
  lvItemsList.ColumnHeaders = {"이름",   "종류",    "가격",      "생명력",    "마법력",    "공격력",
                               "방어력", "불 저항", "얼음 저항", "전기 저항", "설명"};
  list_widget_ = AddListView(ctx.Kit, this, lvItemsList, {120, 120, 10560, 5400});
  const int widths[] = {2646, 882, 1235, 794, 794, 794, 794, 1411, 1411, 1411, 14112};
  // Widths are given in units of which 15 make a pixel; integer division drops the rest, so 2646
  // becomes 176 and 14112 becomes 940. The loop bound must match both the widths and the column
  // headers.
  for (int c = 0; c < 11; ++c) list_widget_->setColumnWidth(c, widths[c] / 15);
  cmdNew.Caption("추가 (&N)...");
  cmdModify.Caption("수정 (&M)...");
  cmdDelete.Caption("삭제 (&D)");
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(ctx.Kit, this, cmdNew, {120, 5700, 1300, 420});
  AddButton(ctx.Kit, this, cmdModify, {1500, 5700, 1300, 420});
  AddButton(ctx.Kit, this, cmdDelete, {2880, 5700, 1300, 420});
  AddButton(ctx.Kit, this, cmdAccept, {8000, 5700, 1300, 420});
  AddButton(ctx.Kit, this, cmdCancel, {9380, 5700, 1300, 420});
  cmdNew.Click = [this] { cmdNew_Click(); };
  cmdModify.Click = [this] { cmdModify_Click(); };
  cmdDelete.Click = [this] { cmdDelete_Click(); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  lvItemsList.DblClick = [this] { lvItemsList_DblClick(); };
  lvItemsList.ColumnClick = [this](int32_t column) { lvItemsList_ColumnClick(column); };
}

void frmItem::Form_Load() {
  FillTileImageList(ctx_, ImageList1);
  lvItemsList.SmallIcons = &ImageList1;
  lvItemsList.SmallIconsMask = ctx_.State.Engine.ColorKey;
  lvItemsList.Refresh();
}

void frmItem::Activate() {
  // Row 1 is the fallback selection, and a remembered row that still exists replaces it. With 5
  // rows, a remembered 3 is selected again, while 0 (none) or 6 leaves row 1.
  const int32_t remembered = lvItemsList.SelectedIndex();
  const bool rows = lvItemsList.Count() > 0;
  if (rows) lvItemsList.SelectedIndex(1);
  cmdAccept.Enabled(rows);
  cmdDelete.Enabled(rows);
  cmdModify.Enabled(rows);
  if (remembered >= 1 && remembered <= lvItemsList.Count()) lvItemsList.SelectedIndex(remembered);
  if (list_widget_ && isVisible()) list_widget_->setFocus();
}

void frmItem::OpenEditor(const char* mode, const std::string& caption) {
  frmModifyItem& editor = ctx_.Forms.Get<frmModifyItem>();
  if (editor.Visible()) return;
  // The mode has to be in Tag before Activate, which reads it to choose between a blank item and
  // the selected record.
  editor.Tag = mode;
  editor.Caption(caption);
  editor.Activate();
  ctx_.Modal().ShowModal(editor, this);
  // The edit may have added the first row, so the buttons are set again from the row count.
  Activate();
}

void frmItem::cmdNew_Click() {
  ctx_.State.ItemPickerIndex = true;
  OpenEditor("1", "아이템 등록");
}

void frmItem::cmdModify_Click() {
  ctx_.State.ItemPickerIndex = true;
  const ListView::Item* row = lvItemsList.SelectedItem();
  if (!row) return;
  OpenEditor("2", "아이템 수정 - " + row->Text);
}

void frmItem::cmdDelete_Click() {
  EditorState& s = ctx_.State;
  s.ItemPickerIndex = true;
  const int32_t row = lvItemsList.SelectedIndex();
  if (row == 0) return;
  const ListView::Item& item = lvItemsList.ListItems(row);
  if (ctx_.Boxes().Show("[" + ui::QuotedText(item.Text) + "]\r\n이 아이템을 삭제하시겠습니까?", ui::MsgIcon::Question,
                        ui::MsgButtons::OkCancel, kEditorTitle) == ui::MsgAnswer::Cancel)
    return;
  // The list can be sorted, so the record number comes from the key and not from the row: row 1
  // with key I5 stands for record 5. It is read before the row is removed.
  const int32_t index = RowKeyIndex(item.Key);
  EraseRecord(s.EditItems, s.EditItemCount, index);
  // Drop lists of NPCs keep their item numbers: the author's own to mend.
  RemoveKeyedRow(lvItemsList, row, 'I', index);
  // OK stays as it is, so an emptied list can still be accepted; Save then removes the file.
  if (s.EditItemCount == 0) {
    cmdDelete.Enabled(false);
    cmdModify.Enabled(false);
  }
}

bool frmItem::Save() {
  EditorState& s = ctx_.State;
  // A file refused at start-up is replaced only by a list the author changed and chose to
  // save; an untouched list holds nothing of it.
  if (!s.ItemPickerIndex && FileUnread(s, kItemsFileName)) return true;
  if (s.EditItemCount > 0) {
    ItemTable table{s.EditItemCount, s.EditItems};
    // The vector may be longer than the count; only the counted records go to the file.
    table.Items.resize(static_cast<size_t>(s.EditItemCount));
    // The live table is touched only after a successful write, so a failure leaves the items in
    // use as they were.
    const DataFileResult saved = SaveItems(ctx_.Game(), table);
    if (!saved) {
      ShowSaveFailed(ctx_, kItemsFileName, saved);
      return false;
    }
    // Copied into the live table in place: its records stay where readers hold them.
    s.Items.resize(table.Items.size());
    std::copy(table.Items.begin(), table.Items.end(), s.Items.begin());
    s.ItemCount = s.EditItemCount;
    FileWritten(s, kItemsFileName);
    return true;
  }
  // An empty list is no file at all.
  if (const fs::GameChange removed = fs::RemoveGameFile(ctx_.Game(), kItemsFileName); !removed) {
    ShowSaveFailed(ctx_, kItemsFileName, DataFileResult::Fail(DataFileResult::Status::SaveFailed, "not removed: " + removed.Why));
    return false;
  }
  s.ItemCount = 0;
  s.Items.assign(1, ItemRecord{});
  FileWritten(s, kItemsFileName);
  return true;
}

// Cancel keeps the window open, No closes it without writing or changing Tag, and Yes goes on to
// Save. An unchanged list reaches Save without a question, and a failed save leaves the window
// open.
void frmItem::cmdAccept_Click() {
  if (ctx_.State.ItemPickerIndex) {
    const ui::MsgAnswer a = ctx_.Boxes().Show("아이템 설정이 수정되었습니다. 저장하시겠습니까?", ui::MsgIcon::Question,
                                              ui::MsgButtons::YesNoCancel, kEditorTitle);
    if (a == ui::MsgAnswer::Cancel) return;
    if (a == ui::MsgAnswer::No) {
      Hide();
      return;
    }
  }
  if (!Save()) return;
  if (const ListView::Item* row = lvItemsList.SelectedItem()) Tag = row->Text;
  Hide();
}

void frmItem::cmdCancel_Click() { Hide(); }

void frmItem::lvItemsList_DblClick() {
  if (Tag == "999")
    cmdAccept_Click();
  else
    cmdModify_Click();
}

void frmItem::lvItemsList_ColumnClick(int32_t Column) { lvItemsList.ClickSort(Column - 1); }

}  // namespace velna::editor
