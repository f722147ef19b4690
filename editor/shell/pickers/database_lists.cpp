/*
 * Fills the skill and item list windows from fresh working copies, shows them modally and hands
 * back the window's Tag as a string. The Tag works in both directions: before the window opens it
 * holds the mode, and after it closes it holds the answer. Each picker copies the records, builds
 * one row per record through its row function, then blocks in ShowModal. The row functions read
 * the same working copies, so they can also refresh a single row after a record changes.
 */
#include "editor/shell/pickers/database_lists.h"

#include "editor/shell/editor_context.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/windows/frm_database_lists.h"
#include "editor/shell/windows/frm_main.h"
#include "engine/layer5/cls_layer5.h"
#include "platform/fs/game_folder.h"

namespace velna::editor {

namespace {

// Picture numbers in the skill list's image list; the item icons follow from 3 on.
constexpr int16_t kChosenMark = 1;
constexpr int16_t kUnchosenMark = 2;

// A list icon inside an image list of `count` pictures (from 1), else none.
int16_t IconOrNone(int32_t icon, int32_t count) {
  return icon >= 1 && icon <= count ? static_cast<int16_t>(icon) : 0;
}

std::string Signed(int16_t v) { return v >= 0 ? "+" + std::to_string(v) : std::to_string(v); }

void SetColumn(ListView::Item& row, size_t column, std::string text) {
  // Columns count from 1 but SubItems from 0, so column 3 is SubItems[2]. A short row grows first,
  // with empty text in the columns between.
  if (row.SubItems.size() < column) row.SubItems.resize(column);
  row.SubItems[column - 1] = std::move(text);
}

// The item icons' count: the skill list shows them after its two marks.
int32_t ItemIconCount(EditorContext& ctx) { return ctx.State.ItemIconLayer().TilesNumber(); }

}  // namespace

// PickSeveral wins over PickOne when both are set. Cancelled is written on every path, and a
// cancelled call also returns "CANCELED".
std::string FillSkillPickerList(EditorContext& ctx, std::string_view Caption, bool PickOne, bool PickSeveral,
                                bool& Cancelled) {
  frmSkill& f = ctx.Forms.Get<frmSkill>();
  // Open already: its working copy stays as it is.
  if (f.Visible()) {
    ctx.Log("FillSkillPickerList: the skill list is open already");
    Cancelled = true;
    return "CANCELED";
  }
  EditorState& s = ctx.State;
  // A count of 0 skips the resize and leaves old entries in the vector; EditSkillCount, not the
  // vector's size, then keeps them out of the list.
  if (s.SkillCount != 0) s.EditSkills.resize(static_cast<size_t>(s.SkillCount));
  for (size_t i = 0; i < s.Skills.size() && i < s.EditSkills.size(); ++i) s.EditSkills[i] = s.Skills[i];
  s.EditSkillCount = s.SkillCount;
  s.SkillPickerIndex = false;

  ListView& list = f.lvSkillsList;
  list.Clear();
  list.Sorted = false;
  int16_t icon = 1;
  if (PickSeveral) {
    // The mode must be in Tag before the rows are built, because SetSkillListRow reads it to
    // decide whether it may replace the mark icon.
    f.Tag = "2";
    icon = kUnchosenMark;
  } else {
    f.Tag = PickOne ? "999" : "";
  }
  for (int32_t i = 0; i < s.EditSkillCount && static_cast<size_t>(i) < s.EditSkills.size(); ++i) {
    list.Add("S" + std::to_string(i), s.EditSkills[static_cast<size_t>(i)].Name, icon);
    // Rows count from 1 and records from 0: record 0 goes to row 1. The row must already be added,
    // or the range check turns the call away.
    SetSkillListRow(ctx, i + 1, i);
  }
  f.cmdDelete.Enabled(list.Count() > 0);
  f.cmdModify.Enabled(list.Count() > 0);
  if (PickSeveral) {
    // Every marked name, all 256 of them.
    for (const std::string& name : s.SelectedSkillNames) {
      if (name.empty()) continue;
      // The marks are set by name, ignoring case, after all rows exist. A marked name that no
      // longer matches a skill gives row 0 and is passed over.
      const int32_t row = list.FindItem(name, [](std::string_view a, std::string_view b) {
        return fs::EqualsNoCase(a, b);
      });
      if (row) list.ListItems(row).SmallIcon = kChosenMark;
    }
  }
  list.Refresh();

  f.Caption(std::string(Caption));
  if (ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>()) == ModalResult::AlreadyVisible) {
    Cancelled = true;
    return "CANCELED";
  }
  // Hidden with the pick-one word still there: no skill was chosen.
  if (f.Tag == "999") f.Tag = "CANCELED";
  Cancelled = f.Tag == "CANCELED";
  return f.Tag;
}

// There is no Cancelled flag here, so "999" is the only sign of a cancelled pick. It is put into
// Tag up front and stays there unless the window replaces it.
std::string FillItemPickerList(EditorContext& ctx, std::string_view Caption, bool PickOne) {
  frmItem& f = ctx.Forms.Get<frmItem>();
  if (f.Visible()) {
    ctx.Log("FillItemPickerList: the item list is open already");
    return "999";
  }
  EditorState& s = ctx.State;
  if (s.ItemCount != 0) s.EditItems.resize(static_cast<size_t>(s.ItemCount));
  for (size_t i = 0; i < s.Items.size() && i < s.EditItems.size(); ++i) s.EditItems[i] = s.Items[i];
  s.EditItemCount = s.ItemCount;
  s.ItemPickerIndex = false;

  f.Tag = PickOne ? "999" : "";
  ListView& list = f.lvItemsList;
  list.Clear();
  list.Sorted = false;
  for (int32_t i = 0; i < s.EditItemCount && static_cast<size_t>(i) < s.EditItems.size(); ++i) {
    list.Add("I" + std::to_string(i), s.EditItems[static_cast<size_t>(i)].Name, 1);
    SetItemListRow(ctx, i + 1, i);
  }
  list.Refresh();

  f.Caption(std::string(Caption));
  f.Activate();
  if (ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>()) == ModalResult::AlreadyVisible) return "999";
  return f.Tag;
}

void SetSkillListRow(EditorContext& ctx, int32_t Row, int32_t Index) {
  frmSkill& f = ctx.Forms.Get<frmSkill>();
  const EditorState& s = ctx.State;
  // A row or record outside its range changes nothing, so a stale index is harmless to the list.
  if (Row < 1 || Row > f.lvSkillsList.Count() || Index < 0 || static_cast<size_t>(Index) >= s.EditSkills.size())
    return;
  const SkillRecord& r = s.EditSkills[static_cast<size_t>(Index)];
  ListView::Item& row = f.lvSkillsList.ListItems(Row);
  // In mark-several mode the icon is the mark.
  if (f.Tag != "2") row.SmallIcon = IconOrNone(r.IconIndex + 2, ItemIconCount(ctx) + 2);
  SetColumn(row, 1, r.Description);
  SetColumn(row, 2, std::to_string(r.ManaCost));
  static const char* const kAttributes[] = {"없음", "불", "얼음", "전기"};
  // An attribute of 4 or more leaves column 3 as it was, where an unknown item kind blanks its
  // column.
  if (r.Attribute < 4) SetColumn(row, 3, kAttributes[r.Attribute]);
  SetColumn(row, 4, std::to_string(r.Damage));
}

void SetItemListRow(EditorContext& ctx, int32_t Row, int32_t Index) {
  frmItem& f = ctx.Forms.Get<frmItem>();
  const EditorState& s = ctx.State;
  if (Row < 1 || Row > f.lvItemsList.Count() || Index < 0 || static_cast<size_t>(Index) >= s.EditItems.size())
    return;
  const ItemRecord& r = s.EditItems[static_cast<size_t>(Index)];
  ListView::Item& row = f.lvItemsList.ListItems(Row);
  row.SmallIcon = IconOrNone(r.IconIndex, ItemIconCount(ctx));
  static const char* const kKinds[] = {"포션", "무기", "갑옷", "반지", "목걸이", "부적", "유니크"};
  SetColumn(row, 1, r.Kind < 7 ? kKinds[r.Kind] : "");
  SetColumn(row, 2, std::to_string(r.Price));
  const int16_t stats[] = {r.Vital, r.Mana, r.Offense, r.Defense, r.ResistFire, r.ResistIce, r.ResistLightning};
  // The array's order is the column order: Vital lands in column 3 and ResistLightning in column
  // 9. Signed writes 5 as "+5", 0 as "+0" and -3 as "-3".
  for (size_t i = 0; i < 7; ++i) SetColumn(row, 3 + i, Signed(stats[i]));
  SetColumn(row, 10, r.Description);
}

}  // namespace velna::editor
