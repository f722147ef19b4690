/*
 * Lets the user rename counters or pick one, working on copies of the names until OK is pressed.
 * Form_Load makes the rows once, and Form_Activate refills them and the copies from the editor
 * state at each opening. Renames change the copies and set a flag for their list; cmdAccept_Click
 * asks about each flagged list, then writes global names to their file and local names to the open
 * map's state. The opener reads the outcome from Tag after the form hides, so Tag is set before
 * each Hide.
 */
#include "editor/database/frm_counters.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <optional>

#include "editor/database/file_boxes.h"
#include "editor/database/list_label_edit.h"
#include "editor/database/unread_files.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/dialog_keys.h"
#include "editor/shell/forms/window_fit.h"
#include "editor/shell/windows/form_parts.h"
#include "platform/input/vk_codes.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace {

namespace vk = input::vk;

constexpr int16_t kGlobalIcon = 1;
constexpr int16_t kLocalIcon = 2;

// An empty string counts as blank too, since the search finds nothing in it.
bool IsBlankText(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// Bytes from 0x80 up belong to multi-byte characters such as Korean letters, so these count as
// part of a word.
bool IsWordChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}

// The name begins with the text as a whole word, letter case aside.
bool BeginsWithWord(std::string_view name, std::string_view text) {
  // An empty search text matches no name, so Find ends in its not-found box.
  if (text.empty() || name.size() < text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (Lower(name[i]) != Lower(text[i])) return false;
  // The word must end where the text ends: "gold" finds "Gold 2" but not "Golden". A text that
  // itself ends in a non-word character needs no such break, so "hp:" finds "hp:max".
  return name.size() == text.size() || !IsWordChar(static_cast<unsigned char>(name[text.size()])) ||
         !IsWordChar(static_cast<unsigned char>(text.back()));
}

}  // namespace

frmCounters::frmCounters(EditorContext& ctx) : Form(ctx.Kit, "frmCounters", Qt::Dialog), ctx_(ctx) {
  MakeWidgets();
  KeyPreview = true;
  TabStrip.Click = [this] { TabStrip_Click(); };
  lvCounters.DblClick = [this] { List_DblClick(); };
  lvPublicCounters.DblClick = [this] { List_DblClick(); };
  cmdAccept.Click = [this] { cmdAccept_Click(); };
  cmdCancel.Click = [this] { cmdCancel_Click(); };
}

frmCounters::~frmCounters() {
  // Focus can still move while the child widgets are being destroyed, and by then the members that
  // the focus handler uses would be gone.
  for (auto& c : connections_) QObject::disconnect(c);
}

void frmCounters::MakeWidgets() {
  resize(460, 430);
  TabStrip.AddTab("Local", "지역 카운터(&L)");
  TabStrip.AddTab("Public", "전역 카운터(&P)");
  // The lists start below the tabs as the toolkit draws them, and end where designed.
  const int grow = FitTabRowHeight(*AddTabStrip(ctx_.Kit, this, TabStrip, {120, 120, 6600, 330}));
  for (ListView* l : {&lvCounters, &lvPublicCounters}) l->ColumnHeaders = {"이름", "설명"};
  QTreeWidget* local = AddListView(ctx_.Kit, this, lvCounters, {120, 480, 6600, 4500});
  QTreeWidget* global = AddListView(ctx_.Kit, this, lvPublicCounters, {120, 480, 6600, 4500});
  // Only the top edge moves down by grow; the bottom edge stays, so the lists do not run into the
  // find row.
  for (QTreeWidget* list : {local, global}) list->setGeometry(list->geometry().adjusted(0, grow, 0, 0));
  // The first tab's list shows until a tab is chosen.
  lvPublicCounters.Visible(false);
  lblFind.Caption("카운터 찾기(&F) :");
  AddLabel(this, lblFind, {120, 5120, 1500, 300});
  QLineEdit* find = AddTextBox(ctx_.Kit, this, txtFind, {1650, 5060, 2100, 330});
  cmdAccept.Caption("확인");
  cmdCancel.Caption("취소");
  AddButton(ctx_.Kit, this, cmdAccept, {3900, 5580, 1300, 420});
  AddButton(ctx_.Kit, this, cmdCancel, {5400, 5580, 1300, 420});

  local_widget_ = local;
  public_widget_ = global;
  find_widget_ = find;
  connections_.push_back(FollowCurrentRow(lvCounters, *local, &ctx_.Kit));
  connections_.push_back(FollowCurrentRow(lvPublicCounters, *global, &ctx_.Kit));
  local_edit_ = new ListLabelEdit(lvCounters, *local, &ctx_.Kit);
  public_edit_ = new ListLabelEdit(lvPublicCounters, *global, &ctx_.Kit);
  local_edit_->AfterLabelEdit = [this](int32_t row, std::string& s, bool& c) { lvCounters_AfterLabelEdit(row, s, c); };
  public_edit_->AfterLabelEdit = [this](int32_t row, std::string& s, bool& c) {
    lvPublicCounters_AfterLabelEdit(row, s, c);
  };
  // The tab is looked up at each call, not when the function is set, so one function serves both
  // lists.
  StartRename = [this] { (TabStrip.SelectedIndex() == 1 ? local_edit_ : public_edit_)->StartEdit(); };
  FocusList = [this] { (TabStrip.SelectedIndex() == 1 ? local_widget_ : public_widget_)->setFocus(); };
  SelectFindText = [find] { find->selectAll(); };
  // The focus decides what Enter and Esc do.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // The signal comes for every focus move in the application. Comparing with the remembered
    // state calls a handler only when the focus enters or leaves: going from the find box to a
    // button runs txtFind_LostFocus once, and the next move between buttons runs nothing.
    connections_.push_back(QObject::connect(app, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) {
      ctx_.Kit.Run([this] {
        const bool local = HasFocusWithin(local_widget_);
        if (local != local_focused_) {
          local_focused_ = local;
          local ? lvCounters_GotFocus() : lvCounters_LostFocus();
        }
        const bool find_now = HasFocusWithin(find_widget_);
        if (find_now != find_focused_) {
          find_focused_ = find_now;
          find_now ? txtFind_GotFocus() : txtFind_LostFocus();
        }
      });
    }));
  }
}

void frmCounters::Form_Load() {
  // Counter i sits in row i + 1, so L0 is row 1. The texts stay empty until Form_Activate fills
  // them.
  for (int i = 0; i < kLocalCounterCount; ++i) lvCounters.Add("L" + std::to_string(i), {}, kLocalIcon);
  for (size_t i = 0; i < kGlobalCounterCount; ++i) lvPublicCounters.Add("P" + std::to_string(i), {}, kGlobalIcon);
}

void frmCounters::Form_Activate() {
  const EditorState& s = ctx_.State;
  for (int i = 0; i < kLocalCounterCount; ++i) {
    // The edits go to this copy, so leaving the window by Cancel does not touch the names in the
    // editor state.
    EditLocalNames[static_cast<size_t>(i)] = s.LocalCounterNames[static_cast<size_t>(i)];
    lvCounters.ListItems(i + 1).Text = EditLocalNames[static_cast<size_t>(i)];
  }
  for (size_t i = 0; i < kGlobalCounterCount; ++i) {
    EditGlobalNames[i] = s.GlobalCounterNames[i];
    lvPublicCounters.ListItems(static_cast<int32_t>(i) + 1).Text = EditGlobalNames[i];
  }
  lvCounters.Refresh();
  lvPublicCounters.Refresh();
  LocalNamesChanged = false;
  GlobalNamesChanged = false;
  // Besides showing the right list, this rebuilds the caption, as the opener's title or the
  // current map may differ from the last opening.
  TabStrip_Click();
}

void frmCounters::TabStrip_Click() {
  lvCounters.Visible(false);
  lvPublicCounters.Visible(false);
  // The opener's title is kept in this button's Tag, so it has to be set before the form is
  // activated.
  const std::string& title = cmdAccept.Tag;
  if (TabStrip.SelectedIndex() == 1) {
    lvCounters.Visible(true);
    Caption(title + " [지역] -『" + ctx_.State.CurrentMapName + "』");
  } else {
    lvPublicCounters.Visible(true);
    Caption(title + " [전역]");
  }
}

void frmCounters::lvCounters_AfterLabelEdit(int32_t Row, std::string& NewString, bool& Cancel) {
  // A blank name is refused, and neither the copy nor the flag changes. Rows count from 1, hence
  // the lower bound and the Row - 1 below.
  if (Row < 1 || Row > kLocalCounterCount || IsBlankText(NewString)) {
    Cancel = true;
    return;
  }
  EditLocalNames[static_cast<size_t>(Row - 1)] = NewString;
  LocalNamesChanged = true;
}

void frmCounters::lvPublicCounters_AfterLabelEdit(int32_t Row, std::string& NewString, bool& Cancel) {
  if (Row < 1 || Row > static_cast<int32_t>(kGlobalCounterCount) || IsBlankText(NewString)) {
    Cancel = true;
    return;
  }
  EditGlobalNames[static_cast<size_t>(Row - 1)] = NewString;
  GlobalNamesChanged = true;
}

void frmCounters::List_DblClick() {
  // Outside MODIFY a double-click picks the counter as OK would. The mode word is read from the
  // local list's Tag for both lists.
  if (lvCounters.Tag != "MODIFY") cmdAccept_Click();
}

void frmCounters::lvCounters_GotFocus() { CancelIsActive = false; }
void frmCounters::lvCounters_LostFocus() { CancelIsActive = true; }

// Selecting the old text lets typing replace it. With AcceptIsDefault off, Form_KeyDown offers
// DialogKeys no default button while the search text is being typed.
void frmCounters::txtFind_GotFocus() {
  if (SelectFindText) SelectFindText();
  AcceptIsDefault = false;
}

void frmCounters::txtFind_LostFocus() { AcceptIsDefault = true; }

bool frmCounters::Renaming() const {
  return (local_edit_ && local_edit_->Editing()) || (public_edit_ && public_edit_->Editing());
}

void frmCounters::Form_KeyDown(int16_t& KeyCode, int16_t Shift) {
  // An in-place rename takes its own Enter, Esc and Space.
  if (Renaming()) return;
  const bool in_list = HasFocusWithin(TabStrip.SelectedIndex() == 1 ? local_widget_ : public_widget_);
  // Enter in the find box searches and Space in the shown list renames. These two are tested
  // before DialogKeys, and the zero marks the key as used.
  if (KeyCode == vk::Return && find_focused_) {
    KeyCode = 0;
    Find();
  } else if (KeyCode == vk::Space && in_list) {
    KeyCode = 0;
    if (StartRename) StartRename();
  } else {
    DialogKeys(*this, KeyCode, Shift, AcceptIsDefault ? &cmdAccept : nullptr, CancelIsActive ? &cmdCancel : nullptr);
  }
}

void frmCounters::Find() {
  ListView& list = ShownList();
  const std::string text = txtFind.Text();
  // The search starts at row 1 each time, so repeating it selects the same first match.
  for (int32_t r = 1; r <= list.Count(); ++r) {
    if (BeginsWithWord(list.ListItems(r).Text, text)) {
      list.SelectedIndex(r);
      if (FocusList) FocusList();
      return;
    }
  }
  ctx_.Boxes().Show("카운터를 찾을 수 없습니다 :『" + ui::QuotedText(text) + "』", ui::MsgIcon::Exclamation, ui::MsgButtons::Ok,
                    kEditorTitle);
  if (SelectFindText) SelectFindText();
}

void frmCounters::cmdCancel_Click() {
  Tag = "-1";
  Hide();
}

// Global names are settled before local ones, as saving them can fail and must then stop
// everything else. With no changes no question is asked and the selected counter is answered
// directly.
void frmCounters::cmdAccept_Click() {
  using ui::MsgAnswer;
  auto ask = [this](const char* text) {
    return ctx_.Boxes().Show(text, ui::MsgIcon::Question, ui::MsgButtons::YesNoCancel, kEditorTitle);
  };
  EditorState& s = ctx_.State;
  // Holds the latest answer. It stays empty when no question was asked, and an empty optional does
  // not equal No, so a plain pick goes on to the end.
  std::optional<MsgAnswer> r;
  bool cancelled = false;
  if (GlobalNamesChanged) {
    r = ask("전역 카운터 이름이 수정되었습니다. 저장하시겠습니까?");
    if (*r == MsgAnswer::Cancel) cancelled = true;
    if (*r == MsgAnswer::Yes) {
      const auto saved = SaveCounterNames(ctx_.Game(), EditGlobalNames);
      if (!saved) {
        // Nothing is taken over; the window and its edits stay.
        ShowSaveFailed(ctx_, kCounterNamesFileName, saved);
        return;
      }
      // Taken over only after the file was written, so the state never holds global names from
      // here that failed to save.
      s.GlobalCounterNames = EditGlobalNames;
      FileWritten(s, kCounterNamesFileName);
    }
  }
  if (LocalNamesChanged) {
    r = ask("지역 카운터 이름이 수정되었습니다. 저장하시겠습니까?");
    // The form stays open with its edits, and Tag is not set.
    if (*r == MsgAnswer::Cancel) return;
  }
  if (r == MsgAnswer::No) {
    // No answer to the opener: as a cancel.
    Tag = "-1";
    Hide();
    return;
  }
  if (cancelled) return;
  // Without renames this writes back what Form_Activate copied.
  s.LocalCounterNames = EditLocalNames;
  // The names reach the map file when the map is saved: closing it must ask.
  if (LocalNamesChanged && s.MapOpen) s.MapChanged = true;
  const int32_t row = ShownList().SelectedIndex();
  // Rows count from 1 and counters from 0, so row 5 answers "4". An index of 0 would give "-1",
  // the same as a cancel.
  Tag = std::to_string(row - 1);
  Hide();
}

}  // namespace velna::editor
