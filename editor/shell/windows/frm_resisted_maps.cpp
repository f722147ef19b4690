/*
 * Lists the files of the map registry and lets the user choose or delete one. The list is refilled
 * from the folder on each activation, and the buttons are enabled only while it has rows. Choosing
 * and closing record the answer in Tag, "1" or "2", and hide the window, leaving the caller to
 * read the selected row. Deleting works on the file first and then on the row.
 */
#include "editor/shell/windows/frm_resisted_maps.h"

#include <QLineEdit>
#include <QPushButton>

#include "editor/mapeditor/documents/registered_maps.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/dialog_keys.h"
#include "editor/shell/windows/form_parts.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace {

constexpr int16_t kMapIcon = 1, kOtherIcon = 2;

}  // namespace

frmResistedMaps::frmResistedMaps(EditorContext& ctx) : Form(ctx.Kit, "frmResistedMaps", Qt::Dialog), ctx_(ctx) {
  Caption("등록된 맵들");
  resize(8400 / 15, 6000 / 15);
  FormKit& kit = ctx.Kit;
  QLineEdit* path = AddTextBox(kit, this, txtPath, {1020, 120, 7200, 330});
  path->setReadOnly(true);
  StaticText(this, "경로(&P)", {120, 165, 900, 300}, path);
  lblTotal.Caption("총 [----] 개 맵이 등록됨");
  AddLabel(this, lblTotal, {120, 540, 5000, 300});
  lvMapsList.ColumnHeaders = {"이름", "파일이름", "타일크기", "날짜"};
  AddListView(kit, this, lvMapsList, {120, 900, 8100, 4080});
  chkNoBackup.Caption("맵 백업 없음 (&B)");
  AddCheckBox(kit, this, chkNoBackup, {120, 5160, 2400, 300});
  cmdDelete.Caption("삭제 (&D)");
  cmdAccept.Caption("커맨드");
  cmdCancel.Caption("닫기");
  cmdCancel.Tag = "2";
  AddButton(kit, this, cmdDelete, {2640, 5100, 1400, 420});
  AddButton(kit, this, cmdAccept, {5280, 5100, 1400, 420})->setDefault(true);
  AddButton(kit, this, cmdCancel, {6800, 5100, 1400, 420});
  KeyPreview = true;
  txtPath.Text((ctx.Game().Root() / "maps").string());
  // Selection indexes count from 1, and 0 means that no row is selected.
  cmdAccept.Click = [this] {
    // A choice needs a row: without one the dialogue stays.
    if (lvMapsList.SelectedIndex() == 0) return;
    Tag = "1";
    Hide();
  };
  cmdCancel.Click = [this] {
    Tag = "2";
    Hide();
  };
  cmdDelete.Click = [this] { cmdDelete_Click(); };
  // A double click stands in for the accept button, so it does nothing when that button is hidden.
  lvMapsList.DblClick = [this] {
    if (cmdAccept.Visible()) cmdAccept.UserClick();
  };
  // Headers report columns from 1 and ClickSort counts from 0, so the first header sorts by 0.
  lvMapsList.ColumnClick = [this](int32_t column) { lvMapsList.ClickSort(column - 1); };
}

void frmResistedMaps::Form_Activate() { FillMapsList(); }

void frmResistedMaps::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
  DialogKeys(*this, KeyCode, Shift, &cmdAccept, &cmdCancel);
}

// Rebuilds the rows from the registry. Both kinds of row keep the file name in sub-item 1, which
// cmdDelete_Click relies on to find the file.
void frmResistedMaps::FillMapsList() {
  const MapRegistry registry(ctx_.Game());
  txtPath.Text(registry.MapsFolder().string());
  const std::vector<RegisteredMap> maps = registry.List();
  // The rows come in the folder's order; a header click sorts them again.
  lvMapsList.Sorted = false;
  lvMapsList.Clear();
  lblTotal.Caption("총 [" + std::to_string(maps.size()) + "] 개 맵이 등록됨");
  for (const RegisteredMap& m : maps) {
    if (m.IsMap) {
      auto& row = lvMapsList.Add(m.FileName, m.Description, kMapIcon);
      row.SubItems = {m.FileName, std::to_string(m.Width) + "," + std::to_string(m.Height), m.Date};
    } else {
      // A file that is not a map has no size or date to show, so it gets crosses and the other
      // icon, but it can still be selected and deleted.
      auto& row = lvMapsList.Add(m.FileName, std::string(kNotAMap), kOtherIcon);
      row.SubItems = {m.FileName, "×", "×"};
    }
  }
  // The first row is selected only if nothing is, so accept and delete have a row to work on.
  if (!maps.empty() && lvMapsList.SelectedIndex() == 0) lvMapsList.SelectedIndex(1);
  cmdDelete.Enabled(!maps.empty());
  cmdAccept.Enabled(!maps.empty());
  lvMapsList.Refresh();
}

void frmResistedMaps::cmdDelete_Click() {
  const int32_t index = lvMapsList.SelectedIndex();
  if (index == 0) return;
  const ListView::Item& row = lvMapsList.ListItems(index);
  const std::string description = row.Text, file = row.SubItem(1);
  const MapRegistry registry(ctx_.Game());
  // A ticked box, value 1, means no backup. The question then warns that the map cannot be
  // restored and uses the critical icon.
  const bool backup = chkNoBackup.Value() != 1;
  const std::string question =
      backup ? "[" + description + "]\r\n이 맵을 삭제하겠습니다. 계속 하시겠습니까?\r\n\r\n삭제된 맵은 " +
                   GameFileName(ctx_, registry.MapBackupFolder()) + "으로 백업됩니다"
             : "[" + description + "]\r\n이 맵을 삭제하겠습니다. 계속 하시겠습니까?\r\n\r\n\r\n\r\n\r\n"
               "(주의 : 백업 파일을 만들지 않도록 설정되었습니다. 지워졌다 하더라도 복구할 수 없습니다)";
  if (ctx_.Boxes().Show(question, backup ? ui::MsgIcon::Exclamation : ui::MsgIcon::Critical, ui::MsgButtons::YesNo,
                        kEditorTitle) != ui::MsgAnswer::Yes)
    return;
  // An empty result means success; otherwise it holds the reason, which is logged and shown, and
  // the row stays.
  const std::string why = registry.Delete(file, backup, *ctx_.Services.LocalTime);
  if (!why.empty()) {
    ctx_.Log("map " + file + " not deleted: " + why);
    ctx_.Boxes().Show("[" + ui::QuotedText(description) + "]\r\n맵을 삭제하지 못했습니다. 파일은 그대로 있습니다.\r\n\r\n" + why,
                      ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
    return;
  }
  // The row goes only after the registry reports success, without reading the folder again. When
  // the last one goes, both buttons are switched off, as FillMapsList does for an empty folder.
  lvMapsList.Remove(index);
  if (lvMapsList.Count() == 0) {
    cmdDelete.Enabled(false);
    cmdAccept.Enabled(false);
  }
  lvMapsList.Refresh();
}

}  // namespace velna::editor
