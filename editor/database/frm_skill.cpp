#include "editor/database/frm_skill.h"

#include <algorithm>

#include "editor/database/file_boxes.h"
#include "editor/database/list_row_keys.h"
#include "editor/database/unread_files.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/dialog_keys.h"
#include "editor/shell/shared_services.h"
#include "editor/shell/windows/form_parts.h"
#include "gamedata/database/database_file_names.h"
#include "gamedata/database/skills_file.h"
#include "platform/fs/game_folder_writes.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

frmSkill::frmSkill(EditorContext& ctx) : Form(ctx.Kit, "frmSkill", Qt::Dialog), ctx_(ctx) {
  Caption("스킬 설정");
  resize(600, 420);
  lvSkillsList.ColumnHeaders = {"이름", "설명", "마나", "속성", "데미지"};
  lvSkillsList.CheckedIcon = kChosenMark;
  lvSkillsList.UncheckedIcon = kUnchosenMark;
  AddListView(ctx.Kit, this, lvSkillsList, {120, 120, 8760, 5160});
  cmdNew.Caption("추가 (&N)...");
  cmdDelete.Caption("삭제 (&D)");
  cmdModify.Caption("수정 (&M)...");
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(ctx.Kit, this, cmdNew, {120, 5400, 1300, 420});
  AddButton(ctx.Kit, this, cmdDelete, {1500, 5400, 1300, 420});
  AddButton(ctx.Kit, this, cmdModify, {2880, 5400, 1300, 420});
  AddButton(ctx.Kit, this, cmdAccept, {6200, 5400, 1300, 420});
  AddButton(ctx.Kit, this, cmdCancel, {7580, 5400, 1300, 420});
  cmdNew.Click = [this] { cmdNew_Click(); };
  cmdModify.Click = [this] { cmdModify_Click(); };
  cmdDelete.Click = [this] { cmdDelete_Click(); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  lvSkillsList.DblClick = [this] { lvSkillsList_DblClick(); };
  lvSkillsList.ColumnClick = [this](int32_t column) { lvSkillsList_ColumnClick(column); };
  // 확인 and 취소 are the default and cancel buttons: the window hears Enter and Esc itself.
  KeyPreview = true;
}

void frmSkill::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
  DialogKeys(*this, KeyCode, Shift, &cmdAccept, &cmdCancel);
}

void frmSkill::Form_Load() {
  // The two marks are drawn by the list as its boxes; the icons follow them.
  ImageList1.assign(2, nullptr);
  FillTileImageList(ctx_, ImageList1);
  lvSkillsList.SmallIcons = &ImageList1;
  lvSkillsList.SmallIconsMask = ctx_.State.Engine.ColorKey;
  lvSkillsList.Refresh();
}

void frmSkill::cmdNew_Click() {
  ctx_.State.SkillPickerIndex = true;
  ctx_.Calls.ShowSkillModify(ctx_, "1");
  if (lvSkillsList.Count() > 0) {
    cmdDelete.Enabled(true);
    cmdModify.Enabled(true);
  }
}

void frmSkill::cmdModify_Click() {
  ctx_.State.SkillPickerIndex = true;
  if (!lvSkillsList.SelectedItem()) return;
  ctx_.Calls.ShowSkillModify(ctx_, "2");
}

void frmSkill::cmdDelete_Click() {
  EditorState& s = ctx_.State;
  s.SkillPickerIndex = true;
  const int32_t row = lvSkillsList.SelectedIndex();
  if (row == 0) return;
  const ListView::Item& item = lvSkillsList.ListItems(row);
  const int32_t index = RowKeyIndex(item.Key);
  // The base skill stands for every unknown skill name: it goes by its place, not its name.
  if (index == 0) {
    ctx_.Boxes().Show("[" + ui::QuotedText(item.Text) + "]\r\n\r\n이 스킬은 기본 스킬입니다. 절대로 삭제할 수 없습니다.",
                      ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    return;
  }
  if (ctx_.Boxes().Show("[" + ui::QuotedText(item.Text) + "]\r\n이 스킬을 삭제하시겠습니까?", ui::MsgIcon::Question,
                        ui::MsgButtons::OkCancel, kEditorTitle) == ui::MsgAnswer::Cancel)
    return;
  EraseRecord(s.EditSkills, s.EditSkillCount, index);
  RemoveKeyedRow(lvSkillsList, row, 'S', index);
  if (s.EditSkillCount == 0) {
    cmdDelete.Enabled(false);
    cmdModify.Enabled(false);
  }
}

bool frmSkill::TakeMarks() {
  EditorState& s = ctx_.State;
  s.SelectedSkillNames.fill({});
  size_t next = 0;
  for (const ListView::Item& row : lvSkillsList.All()) {
    if (row.SmallIcon != kChosenMark) continue;
    if (next == s.SelectedSkillNames.size()) {
      ctx_.Boxes().Show(
          "스킬 수가 256개 이상입니다. 한 캐릭터는 스킬을 256개 이상 소지할 수 없습니다. 선택한 스킬을 다시 재설정 "
          "하십시오",
          ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
      return false;
    }
    s.SelectedSkillNames[next++] = row.Text;
  }
  return true;
}

bool frmSkill::Save() {
  EditorState& s = ctx_.State;
  // A file refused at start-up is replaced only by a list the author changed and chose to
  // save; an untouched list holds nothing of it.
  if (!s.SkillPickerIndex && FileUnread(s, kSkillsFileName)) return true;
  if (s.EditSkillCount > 0) {
    SkillTable table{s.EditSkillCount, s.EditSkills};
    table.Skills.resize(static_cast<size_t>(s.EditSkillCount));
    const DataFileResult saved = SaveSkills(ctx_.Game(), table);
    if (!saved) {
      // The live table and the file keep the old skills; the window and its edits stay.
      ShowSaveFailed(ctx_, kSkillsFileName, saved);
      return false;
    }
    // Copied into the live table in place: its records stay where readers hold them.
    s.Skills.resize(table.Skills.size());
    std::copy(table.Skills.begin(), table.Skills.end(), s.Skills.begin());
    s.SkillCount = s.EditSkillCount;
    FileWritten(s, kSkillsFileName);
    return true;
  }
  // An empty list is no file at all.
  if (const fs::GameChange removed = fs::RemoveGameFile(ctx_.Game(), kSkillsFileName); !removed) {
    ShowSaveFailed(ctx_, kSkillsFileName, DataFileResult::Fail(DataFileResult::Status::SaveFailed, "not removed: " + removed.Why));
    return false;
  }
  s.SkillCount = 0;
  s.Skills.assign(1, SkillRecord{});
  FileWritten(s, kSkillsFileName);
  return true;
}

void frmSkill::cmdAccept_Click() {
  if (Tag == "2" && !TakeMarks()) return;
  if (ctx_.State.SkillPickerIndex) {
    const ui::MsgAnswer a = ctx_.Boxes().Show("스킬 설정이 수정되었습니다. 저장하시겠습니까?", ui::MsgIcon::Question,
                                              ui::MsgButtons::YesNoCancel, kEditorTitle);
    if (a == ui::MsgAnswer::Cancel) return;
    if (a == ui::MsgAnswer::No) {
      // No choice made while picking one; the marks still go to the class editor.
      if (Tag == "999") Tag = "CANCELED";
      Hide();
      return;
    }
  }
  if (!Save()) return;
  const ListView::Item* row = lvSkillsList.SelectedItem();
  if (row)
    Tag = row->Text;
  else
    Tag = Tag == "999" ? "CANCELED" : std::string();
  Hide();
}

void frmSkill::cmdCancel_Click() {
  Tag = "CANCELED";
  Hide();
}

void frmSkill::Form_QueryUnload(bool& /*Cancel*/, int16_t UnloadMode) {
  if (UnloadMode == vbFormControlMenu) Tag = "CANCELED";
}

void frmSkill::lvSkillsList_DblClick() {
  if (Tag == "999") return cmdAccept_Click();
  if (Tag == "2") {
    ListView::Item* row = lvSkillsList.SelectedItem();
    if (!row) return;
    row->SmallIcon = row->SmallIcon == kChosenMark ? kUnchosenMark : kChosenMark;
    lvSkillsList.Refresh();
    return;
  }
  cmdModify_Click();
}

void frmSkill::lvSkillsList_ColumnClick(int32_t Column) { lvSkillsList.ClickSort(Column - 1); }

}  // namespace velna::editor
