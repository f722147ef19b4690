/*
 * Runs the event manager window over the working lists held in Events, with one list view per tab.
 * Each row carries a key "K" plus its index in the working list, and the handlers go from the
 * selected row through that key to the record, so rows may be sorted without touching the data.
 * Edits stay in the working lists until accept commits them. The window hides when it is done and
 * leaves its answer in Tag, an index or "-1". Activation and tab clicks both pass through
 * ShowSelectedList, which brings the caption, the visible list and the buttons into line.
 */
#include "editor/shell/windows/frm_set.h"

#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "editor/database/list_row_keys.h"
#include "editor/scripteditor/frm_edit_set.h"
#include "editor/scripteditor/script_box.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_file_read.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/forms/window_fit.h"
#include "editor/shell/recent_lists.h"
#include "editor/shell/windows/form_parts.h"
#include "gamedata/script/event_lookup.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/sys/local_time.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace {

constexpr const char* kSetTitle = "SET";
constexpr const char* kNoMap = "맵이 열리지 않았습니다";

std::string Two(int32_t v) {
  // Sixteen bytes hold any 32-bit number with its sign and terminator; 7 becomes "07".
  char text[16];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(v));
  return text;
}

}  // namespace

std::string NewScriptComment(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
  // Turns the 24-hour clock into a 12-hour one in which 0 and 12 both read 12: hour 0 gives "오전
  // 12시", hour 13 gives "오후 01시".
  const int32_t twelve = hour % 12 == 0 ? 12 : hour % 12;
  return "    ' -- " + std::to_string(year) + "년 " + Two(month) + "월 " + Two(day) + "일 " +
         (hour < 12 ? "오전 " : "오후 ") + Two(twelve) + "시 " + Two(minute) + "분 " + Two(second) + "초" +
         " 에 작성 시작 --";
}

frmSET::frmSET(EditorContext& ctx) : Form(ctx.Kit, "frmSET", Qt::Dialog), Events(ctx.State), ctx_(ctx) {
  Caption(kSetTitle);
  FormKit& kit = ctx.Kit;
  picLogo = AddPictureBox(kit, this, "picLogo", {120, 120, 8100, 600});
  // The local tab has to be added first, because LocalTab() takes tab 1 for it.
  TabStrip.AddTab("Local", "지역 이벤트(&L)");
  TabStrip.AddTab("Public", "전역 이벤트(&P)");
  // The lists start below the tabs as the toolkit draws them, and end where designed.
  const int grow = FitTabRowHeight(*AddTabStrip(kit, this, TabStrip, {120, 780, 8100, 330}));
  for (ListView* l : {&lvSET, &lvPublicSET}) {
    l->ColumnHeaders = {"이름", "설명"};
    QTreeWidget* list = AddListView(kit, this, *l, {120, 1110, 8100, 4200});
    list->setGeometry(list->geometry().adjusted(0, grow, 0, 0));
    list->setColumnWidth(0, 200);
    // The list counts header columns from 1 and ColumnClick from 0, hence the minus one.
    l->ColumnClick = [this, l](int32_t column) { ColumnClick(*l, column - 1); };
    l->DblClick = [this] { List_DblClick(); };
  }
  TabStrip.Click = [this] { TabStrip_Click(); };
  const struct {
    CommandButton* b;
    const char* caption;
    Twips at;
  } buttons[] = {{&cmdNew, "추가 (&N)...", {120, 5460, 1300, 420}},   {&cmdModify, "수정 (&M)...", {1480, 5460, 1300, 420}},
                 {&cmdCopy, "복사(&C)", {2840, 5460, 1100, 420}},      {&cmdPaste, "붙여넣기(&P)", {4000, 5460, 1300, 420}},
                 {&cmdDelete, "삭제(&D)", {5360, 5460, 1100, 420}},    {&cmdSave, "저장(&S)", {120, 6000, 1300, 420}},
                 {&cmdAccept, "확인", {5560, 6000, 1250, 420}},        {&cmdCancel, "취소", {6970, 6000, 1250, 420}}};
  for (const auto& b : buttons) {
    b.b->Caption(b.caption);
    AddButton(kit, this, *b.b, b.at);
  }
  resize(560, 440);
  cmdNew.Click = [this] { cmdNew_Click(); };
  cmdModify.Click = [this] { cmdModify_Click(); };
  cmdCopy.Click = [this] { cmdCopy_Click(); };
  cmdPaste.Click = [this] { cmdPaste_Click(); };
  cmdDelete.Click = [this] { cmdDelete_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
  picLogo->DblClick = [this] { picLogo_DblClick(); };
  // Comes last because it needs the tabs, the lists and the logo to exist.
  ShowSelectedList();
}

int32_t frmSET::KeyIndex(const ListView::Item& item) { return RowKeyIndex(item.Key); }

int32_t frmSET::GetIndexFromBackup(std::string_view EventName, bool* PublicEvent) {
  const EditorState& s = ctx_.State;
  return script::GetIndexFromBackup(EventName, s.BackupLocalEvents, s.BackupLocalEventCount, s.BackupPublicEvents,
                                    s.BackupPublicEventCount, PublicEvent);
}

void frmSET::RefreshEventButtons() {
  // Modify, delete and copy depend on the shown list, paste only on the clipboard. Whatever
  // changes the row count, the tab or the clipboard must therefore call this again.
  const bool any = ShownList().Count() > 0;
  cmdModify.Enabled(any);
  cmdDelete.Enabled(any);
  cmdCopy.Enabled(any);
  cmdPaste.Enabled(!Events.Clipboard.Name.empty());
}

void frmSET::ShowSelectedList() {
  if (picLogo) picLogo->raise();
  const std::string prefix = picLogo ? picLogo->Tag : std::string();
  if (LocalTab()) {
    Caption(prefix + " [지역] -『" + ctx_.State.CurrentMapName + "』");
    lvSET.Visible(true);
    lvPublicSET.Visible(false);
  } else {
    Caption(prefix + " [전역]");
    lvPublicSET.Visible(true);
    lvSET.Visible(false);
  }
  RefreshEventButtons();
}

void frmSET::TabStrip_Click() { ShowSelectedList(); }

void frmSET::Form_Activate() {
  RefreshEventButtons();
  TabStrip_Click();
  if (cmdModify.Tag == "FOCUSING") {
    // The mark is cleared before the editor opens: closing that modal window can activate this one
    // again, and a mark still set would open the editor once more.
    cmdModify.Tag.clear();
    cmdModify_Click();
  }
}

void frmSET::Form_QueryUnload(bool& Cancel, int16_t UnloadMode) {
  // The close box is Cancel: the window stays made and answers "-1".
  if (UnloadMode == vbFormControlMenu) {
    Cancel = true;
    cmdCancel_Click();
  }
}

// `e` is read only when is_new is false, so a new event may pass nullptr. The Tag tells the editor
// which case it has, "1" for new and "2" for an existing event.
void frmSET::OpenScriptEditor(bool is_new, const EventRecord* e) {
  frmEditSET& edit = ctx_.Forms.Get<frmEditSET>();
  edit.Tag = is_new ? "1" : "2";
  edit.txtEventName.Text(is_new ? "새 이벤트" : e->Name);
  edit.Caption(std::string(kSetTitle) + " -『" + edit.txtEventName.Text() + "』");
  edit.txtEventDesc.Text(is_new ? std::string() : e->Description);
  if (is_new) {
    // With no clock service the comment is built from a default LocalDateTime.
    const sys::LocalDateTime t = ctx_.Services.LocalTime ? ctx_.Services.LocalTime->Now() : sys::LocalDateTime{};
    edit.txtTrigger().SetText(NewScriptComment(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second));
  } else {
    edit.txtTrigger().SetText(e->Script);
  }
  // Both openings colour the script at activation, the new event's comment line too.
  edit.txtEventDesc.Tag.clear();
  ctx_.Modal().ShowModal(edit, this);
}

void frmSET::cmdNew_Click() {
  // Local events belong to a map, so they need an open one; public events can be added at any
  // time.
  if (LocalTab() && !ctx_.State.MapOpen) {
    ctx_.Boxes().Show(kNoMap, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    return;
  }
  Events.Changed(LocalTab()) = true;
  OpenScriptEditor(true, nullptr);
  RefreshEventButtons();
}

void frmSET::cmdModify_Click() {
  const bool local = LocalTab();
  Events.Changed(local) = true;
  const ListView::Item* row = ShownList().SelectedItem();
  if (!row) return;
  const EventRecord* e = Events.Entry(local, KeyIndex(*row));
  if (!e) return;
  // The editor is filled from a copy, so the record stays valid whatever happens to the working
  // list while the modal window is up.
  const EventRecord copy = *e;
  OpenScriptEditor(false, &copy);
}

void frmSET::cmdCopy_Click() {
  const ListView::Item* row = ShownList().SelectedItem();
  if (!row) return;
  // The clipboard takes the whole record, not a row, so an event copied on one tab can be pasted
  // on the other, even after the source is deleted.
  if (const EventRecord* e = Events.Entry(LocalTab(), KeyIndex(*row))) Events.Clipboard = *e;
  RefreshEventButtons();
}

void frmSET::cmdPaste_Click() {
  const bool local = LocalTab();
  if (Events.Clipboard.Name.empty()) return;
  // A map event pasted with no map open would be lost with the next map.
  if (local && !ctx_.State.MapOpen) {
    ctx_.Boxes().Show(kNoMap, ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
    return;
  }
  const sys::LocalDateTime t = ctx_.Services.LocalTime ? ctx_.Services.LocalTime->Now() : sys::LocalDateTime{};
  // Paste receives the time as seconds since midnight: 13:05:09 gives 46800 + 300 + 9 = 47109.
  const int32_t index = Events.Paste(local, t.Hour * 3600.0 + t.Minute * 60.0 + t.Second);
  ListView& list = ShownList();
  // The name is read back from the new list entry rather than from the clipboard, so the row shows
  // the name the entry really has. The key ties the row to that entry.
  auto& row = list.Add("K" + std::to_string(index), Events.List(local)[static_cast<size_t>(index)].Name, 1);
  row.SubItems = {Events.Clipboard.Description};
  list.Refresh();
  RefreshEventButtons();
}

void frmSET::cmdDelete_Click() {
  ListView& list = ShownList();
  const int32_t selected = list.SelectedIndex();
  // Rows count from 1, so a value below 1 means that nothing is selected.
  if (selected < 1) return;
  const std::string name = list.ListItems(selected).Text;
  if (ctx_.Boxes().Show("[" + ui::QuotedText(name) + "]\r\n이 이벤트를 삭제하시겠습니까?", ui::MsgIcon::Question, ui::MsgButtons::OkCancel,
                        kSetTitle) != ui::MsgAnswer::Ok)
    return;
  // Row number and list index differ once the view is sorted: row 1 may carry "K5". The record is
  // deleted by the index, 5, and the row by its position, 1, so the index has to be read while the
  // row still exists.
  const int32_t k = KeyIndex(list.ListItems(selected));
  Events.Delete(LocalTab(), k);
  RemoveKeyedRow(list, selected, 'K', k);
  RefreshEventButtons();
}

void frmSET::cmdSave_Click() {
  if (!ctx_.State.MapOpen) return;
  // Saving here leaves the changed mark as it was.
  const bool changed = ctx_.State.MapChanged;
  ctx_.Calls.mnuSaveMap_Click(ctx_);
  ctx_.State.MapChanged = changed;
}

// Asks about the public list first and the local one second, then commits, works out the answer
// and updates the recent list. A public file that can't be written stops everything before the
// local question, with the window still open.
void frmSET::cmdAccept_Click() {
  EditorState& s = ctx_.State;
  auto ask = [this](const char* text) {
    return ctx_.Boxes().Show(text, ui::MsgIcon::Question, ui::MsgButtons::YesNoCancel, kSetTitle);
  };
  // Holds the last answer given, so the local question replaces the public one. When nothing has
  // changed it stays empty, equals no answer, and accept goes straight on to the chosen row.
  std::optional<ui::MsgAnswer> answer;
  bool public_cancel = false;
  bool public_no = false;
  if (s.PublicEventsChanged) {
    answer = ask("전역 이벤트 설정이 수정되었습니다. 저장하시겠습니까?");
    if (*answer == ui::MsgAnswer::Cancel) public_cancel = true;
    if (*answer == ui::MsgAnswer::No) public_no = true;
    if (*answer == ui::MsgAnswer::Yes) {
      std::string why;
      if (!Events.CommitPublic(ctx_.Game(), why)) {
        ctx_.Log(why);
        ctx_.Boxes().Show("전역 이벤트 파일을 저장하지 못했습니다 : " + GameFileName(ctx_, ctx_.FilePath("public.evt")),
                          ui::MsgIcon::Critical, ui::MsgButtons::Ok, kEditorTitle);
        return;
      }
    }
  }
  if (s.LocalEventsChanged) {
    answer = ask("지역 이벤트 설정이 수정되었습니다. 저장하시겠습니까?");
    if (*answer == ui::MsgAnswer::Cancel) return;
  }
  // Reached with No when the last question was declined: the window closes without a choice. With
  // No for the public events and Yes for the local ones the code goes on, and public_no remembers
  // the first answer.
  if (answer == ui::MsgAnswer::No) {
    Tag = "-1";
    Hide();
    return;
  }
  if (public_cancel) return;
  Events.CommitLocal();
  if (s.LocalEventsChanged) s.MapChanged = true;
  ListView& shown = ShownList();
  // The count and selection tests come first because the else branch dereferences SelectedItem().
  // A public row is not returned after public_no, since its index refers to a working list that
  // was not committed.
  if (shown.Count() == 0 || shown.SelectedIndex() < 1 || (!LocalTab() && public_no))
    Tag = "-1";
  else
    Tag = std::to_string(KeyIndex(*shown.SelectedItem()));
  if (s.LocalEventsChanged && lvSET.SelectedItem())
    UpdateRecentList(ctx_, s.SETHistory, s.CurrentMapName, lvSET.SelectedItem()->Text, kEventHistoryFileName,
                     kEventHistoryCount, s.SETHistoryFile);
  // Public events have no map, so "+전역+" takes the place of the map name in the recent list.
  if (s.PublicEventsChanged && lvPublicSET.SelectedItem())
    UpdateRecentList(ctx_, s.SETHistory, "+전역+", lvPublicSET.SelectedItem()->Text, kEventHistoryFileName,
                     kEventHistoryCount, s.SETHistoryFile);
  Hide();
}

void frmSET::cmdCancel_Click() {
  Tag = "-1";
  Hide();
}

void frmSET::List_DblClick() {
  // As a picker a double-click chooses the event; in the other mode it opens the event for
  // editing.
  if (lvSET.Tag != "SELECT")
    cmdModify_Click();
  else
    cmdAccept_Click();
}

// Sorts the rows of one view and keeps their keys, so the working list stays in its own order and
// KeyIndex still finds the right record.
void frmSET::ColumnClick(ListView& list, int32_t column) {
  bool& descending = descending_[&list == &lvSET ? 0 : 1];
  descending = !descending;
  // The rows and the selected key are copied out because Clear() empties the view before they are
  // added back.
  std::vector<ListView::Item> rows(list.All().begin(), list.All().end());
  const std::string selected = list.SelectedItem() ? list.SelectedItem()->Key : std::string();
  auto field = [column](const ListView::Item& r) -> const std::string& { return column == 0 ? r.Text : r.SubItem(1); };
  // The stable sort keeps equal rows in their previous order: sorting by name and then by
  // description leaves equal descriptions ordered by name. Descending swaps the operands instead
  // of negating the result, because equal rows must compare false both ways.
  std::stable_sort(rows.begin(), rows.end(), [&](const ListView::Item& a, const ListView::Item& b) {
    return descending ? field(b) < field(a) : field(a) < field(b);
  });
  list.Clear();
  int32_t reselect = 0;
  for (auto& r : rows) {
    auto& added = list.Add(r.Key, r.Text, r.SmallIcon);
    added.SubItems = r.SubItems;
    // Count() just after the add is the new row's number, counted from 1; 0 means that no row was
    // selected before.
    if (r.Key == selected) reselect = list.Count();
  }
  list.Refresh();
  if (reselect > 0) list.SelectedIndex(reselect);
}

void frmSET::picLogo_DblClick() {
  ctx_.Boxes().Show(std::string(kSetTitle) + "\r\n버전 1.0\r\n\r\n" + kSetTitle +
                        " 는 프로그래밍 언어에 가까운 이벤트 개발 환경입니다. 기능키의 단축 명령을 익힌 사람에게는 "
                        "마우스로 고르는 도구보다 빠릅니다. 명령은 인수를 받으며 일부 인수는 생략하면 기본값을 "
                        "씁니다. 모든 명령은 입력하는 동안 검사되므로 게임을 실행하는 중에 스크립트가 멈추지 "
                        "않으며, 편집기 위쪽에는 지금 명령의 완전한 형식이 늘 보입니다.",
                    ui::MsgIcon::Information, ui::MsgButtons::Ok, std::string(kSetTitle) + " 를 말한다");
}

}  // namespace velna::editor
