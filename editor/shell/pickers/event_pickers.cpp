/*
 * Opens the event and counter windows as modal pickers and turns the text they leave in Tag into a
 * checked index. SelectEvent first copies the local and public events into backup lists, which
 * fill the window, then preselects the current event and waits for the window to close.
 * SelectEventName wraps it for callers that link events by name, and FindEventByName looks for
 * name clashes in those same backup lists, so it depends on SelectEvent having filled them. Modes
 * and captions also travel through the Tags of controls, so they must be set before ShowModal.
 */
#include "editor/shell/pickers/event_pickers.h"

#include "editor/database/frm_counters.h"
#include "editor/shell/editor_context.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/files/history_file.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/recent_lists.h"
#include "editor/shell/windows/frm_main.h"
#include "editor/shell/windows/frm_set.h"
#include "gamedata/script/event_lookup.h"
#include "platform/qt/qt_picture_box.h"
#include "platform/ui/message_box.h"
#include "platform/ui/quoted_text.h"

namespace velna::editor {

namespace {

// A Tag that names an index of a list of `count` entries; nothing for any other text.
std::optional<int32_t> TagIndex(const std::string& tag, int32_t count) {
  // Nine digits at most keep the sum below within int32_t, as 999999999 still fits. An empty Tag
  // is no index.
  if (tag.empty() || tag.size() > 9) return std::nullopt;
  int32_t v = 0;
  for (char c : tag) {
    // A sign is refused like any other character, so "-1" reads as no choice. For "12", v goes 1,
    // then 12, and passes only when count is 13 or more.
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v >= count) return std::nullopt;
  return v;
}

void FillList(ListView& list, const std::vector<EventRecord>& events, int32_t count) {
  list.Clear();
  for (int32_t i = 0; i < count && static_cast<size_t>(i) < events.size(); ++i) {
    auto& row = list.Add("K" + std::to_string(i), events[static_cast<size_t>(i)].Name, 1);
    row.SubItems = {events[static_cast<size_t>(i)].Description};
  }
  list.Refresh();
}

// Gives the row from 1, or 0 when no event has the name, so the result serves as a condition too.
// Names are compared by the script's own rule.
int32_t FindName(ListView& list, std::string_view name) {
  return list.FindItem(name, [](std::string_view a, std::string_view b) { return script::EventNamesEqual(a, b); });
}

void ShowWindowOpenBox(EditorContext& ctx) {
  ctx.Boxes().Show(
      "지금 이벤트를 연결할 수 없습니다. 이벤트 창이 열린 상태에서 다시 이벤트 창을 열려고 했기 때문입니다.\r\n\r\n"
      "다른 경로로 시도해 주십시오.",
      ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kEditorTitle);
}

}  // namespace

// Visibility is asked only of a form that is already loaded.
bool EventWindowOpen(EditorContext& ctx) { return ctx.Forms.IsLoaded<frmSET>() && ctx.Forms.Get<frmSET>().Visible(); }

// The result is 0 on a cancel, which is also a valid index, so callers must look at Cancelled
// first. IsPublic is written only once the window has closed; the earlier exits leave it as the
// caller set it.
int32_t SelectEvent(EditorContext& ctx, std::string_view Prompt, bool SelectMode, bool& Cancelled, bool& IsPublic,
                    std::string_view Current) {
  EditorState& s = ctx.State;
  frmSET& f = ctx.Forms.Get<frmSET>();
  frmMain& main = ctx.Forms.Get<frmMain>();
  // The recent-events mark is spent by this call whatever happens.
  const bool reopening = !main.mnuEvent.Tag.empty();
  main.mnuEvent.Tag.clear();
  // Linking from inside the open window: its working lists, flags and selection are the
  // author's unsaved work, so nothing of the window is touched.
  if (f.Visible()) {
    ShowWindowOpenBox(ctx);
    Cancelled = true;
    return 0;
  }
  // The window's 확인 puts an edited event first in the recent events: whatever road opened
  // it, the list is the file's, and a file there unread is kept.
  ReadRecentList(ctx, s.SETHistory, kEventHistoryFileName, s.SETHistoryFile);

  // The backup lists are deep copies, so edits to them do not reach the live events. With a count
  // of 0 the old backup entries remain, and the backup count set below keeps them out of use.
  if (s.LocalEventCount > 0) s.BackupLocalEvents.resize(static_cast<size_t>(s.LocalEventCount));
  if (s.PublicEventCount > 0) s.BackupPublicEvents.resize(static_cast<size_t>(s.PublicEventCount));
  for (size_t i = 0; i < s.LocalEvents.size() && i < s.BackupLocalEvents.size(); ++i)
    s.BackupLocalEvents[i] = s.LocalEvents[i];
  for (size_t i = 0; i < s.PublicEvents.size() && i < s.BackupPublicEvents.size(); ++i)
    s.BackupPublicEvents[i] = s.PublicEvents[i];
  s.LocalEventsChanged = false;
  s.BackupLocalEventCount = s.LocalEventCount;
  s.PublicEventsChanged = false;
  s.BackupPublicEventCount = s.PublicEventCount;

  f.lvSET.Tag = SelectMode ? "SELECT" : "MODIFY";
  f.picLogo->Tag = std::string(Prompt);
  const bool tab1 = f.TabStrip.SelectedIndex() == 1;
  // Read before the lists are refilled, since filling clears them. It is put back only if the row
  // still exists: a remembered row 8 is dropped when the list now has 5.
  const int32_t remembered = tab1 ? f.lvSET.SelectedIndex() : f.lvPublicSET.SelectedIndex();
  FillList(f.lvSET, s.BackupLocalEvents, s.BackupLocalEventCount);
  FillList(f.lvPublicSET, s.BackupPublicEvents, s.BackupPublicEventCount);
  ListView& now = f.TabStrip.SelectedIndex() == 1 ? f.lvSET : f.lvPublicSET;
  if (remembered <= now.Count()) now.SelectedIndex(remembered);

  if (!Current.empty()) {
    // The local events are searched first, so a name found in both lists selects the local one.
    // The tab is switched along with the row, because the tab later decides which list the answer
    // belongs to.
    if (const int32_t i = FindName(f.lvSET, Current)) {
      f.TabStrip.SelectedIndex(1);
      f.lvSET.SelectedIndex(i);
      f.cmdModify.Tag = "FOCUSING";
    } else if (const int32_t j = FindName(f.lvPublicSET, Current)) {
      f.TabStrip.SelectedIndex(2);
      f.lvPublicSET.SelectedIndex(j);
      f.cmdModify.Tag = "FOCUSING";
    } else {
      ctx.Boxes().Show("지정한 이벤트가 없습니다 : " + ui::QuotedText(Current), ui::MsgIcon::Critical, ui::MsgButtons::Ok,
                       kEditorTitle);
      // A recent event that is gone: nothing was chosen.
      if (reopening) {
        Cancelled = true;
        return 0;
      }
      f.cmdModify.Tag.clear();
    }
  } else {
    f.cmdModify.Tag.clear();
  }
  f.ShowSelectedList();

  f.cmdCopy.Tag = std::string(Current);
  // Emptied just before showing, so a window closed without writing an index reads as a cancel and
  // not as the previous answer.
  f.Tag.clear();
  if (ctx.Modal().ShowModal(f, &main) == ModalResult::AlreadyVisible) {
    ShowWindowOpenBox(ctx);
    Cancelled = true;
    return 0;
  }
  // The tab open at closing tells which list was meant, and the index is checked against the live
  // count of that list, not the backup's.
  IsPublic = f.TabStrip.SelectedIndex() != 1;
  const int32_t count = IsPublic ? s.PublicEventCount : s.LocalEventCount;
  const auto index = TagIndex(f.Tag, count);
  if (!index) {
    Cancelled = true;
    f.Tag = "-1";
    return 0;
  }
  Cancelled = false;
  return *index;
}

// An ordinary cancel gives an empty name.
std::string SelectEventName(EditorContext& ctx, std::string_view Prompt, std::string_view Current) {
  bool cancelled = false, is_public = false;
  const int32_t index = SelectEvent(ctx, Prompt, true, cancelled, is_public, Current);
  // Refused while the event window is open: the caller's link stays as it was.
  if (cancelled) return EventWindowOpen(ctx) ? std::string(Current) : std::string();
  const auto& list = is_public ? ctx.State.PublicEvents : ctx.State.LocalEvents;
  // The count and the vector's size are separate values, so an index that passed the count is
  // checked again here before use.
  return static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Name : std::string();
}

// Looks through both backup lists, so a name in either one counts as taken. An empty Exclude
// excludes nothing.
bool FindEventByName(EditorContext& ctx, std::string_view Name, std::string_view Exclude) {
  const EditorState& s = ctx.State;
  auto walk = [&](const std::vector<EventRecord>& events, int32_t count) {
    for (int32_t i = 0; i < count && static_cast<size_t>(i) < events.size(); ++i) {
      const std::string& name = events[static_cast<size_t>(i)].Name;
      if (!script::EventNamesEqual(name, Name)) continue;
      // The event being renamed is no clash with itself.
      if (!Exclude.empty() && script::EventNamesEqual(name, Exclude)) continue;
      return true;
    }
    return false;
  };
  return walk(s.BackupLocalEvents, s.BackupLocalEventCount) || walk(s.BackupPublicEvents, s.BackupPublicEventCount);
}

// A cancel returns -1 here, not 0 as SelectEvent does.
int32_t SelectCounter(EditorContext& ctx, std::string_view Caption, bool SelectMode, bool& Cancelled, uint8_t& Scope) {
  frmCounters& f = ctx.Forms.Get<frmCounters>();
  f.lvCounters.Tag = SelectMode ? "SELECT" : "MODIFY";
  f.cmdAccept.Tag = std::string(Caption);
  // TagIndex refuses the minus sign, so this value stands for no choice until the window writes a
  // number.
  f.Tag = "-1";
  if (ctx.Modal().ShowModal(f, &ctx.Forms.Get<frmMain>()) == ModalResult::AlreadyVisible) {
    Cancelled = true;
    return -1;
  }
  const int32_t tab = f.TabStrip.SelectedIndex();
  // Scope follows the tab even when no counter was chosen, so it may change on a cancel; another
  // tab index leaves it alone.
  if (tab >= 1 && tab <= 2) Scope = static_cast<uint8_t>(tab);
  // The global counters are the most; a number past them is no counter.
  const auto number = TagIndex(f.Tag, 512);
  Cancelled = !number.has_value();
  if (!number) return -1;
  return *number;
}

}  // namespace velna::editor
