/*
 * Edits the working copies of the map's and the public events and hands them over on commit. List,
 * Count and Changed choose the fields of EditorState by scope, and the other methods go through
 * them, apart from the commits. The count, not the vector's size, says how many events are valid,
 * since a list may hold spare elements. Paste and Delete set the changed flag; Append leaves that
 * to its caller.
 */
#include "editor/scripteditor/event_manager.h"

#include <algorithm>
#include <cstdio>

#include "editor/database/unread_files.h"
#include "editor/shell/state/editor_state.h"
#include "gamedata/database/database_file_names.h"
#include "gamedata/database/public_events_file.h"
#include "gamedata/script/event_lookup.h"

namespace velna::editor {

std::vector<EventRecord>& EventManager::List(bool local) { return local ? s_.BackupLocalEvents : s_.BackupPublicEvents; }
int32_t& EventManager::Count(bool local) { return local ? s_.BackupLocalEventCount : s_.BackupPublicEventCount; }
bool& EventManager::Changed(bool local) { return local ? s_.LocalEventsChanged : s_.PublicEventsChanged; }

// Tests the count as well as the size, so a spare element is never handed out. The pointer holds
// only until the list next grows or shrinks.
const EventRecord* EventManager::Entry(bool local, int32_t index) {
  auto& list = List(local);
  if (index < 0 || index >= Count(local) || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

bool EventManager::NameTaken(std::string_view name, bool edited_local, int32_t edited_index) {
  for (bool local : {true, false}) {
    const auto& list = List(local);
    for (int32_t i = 0; i < Count(local) && static_cast<size_t>(i) < list.size(); ++i) {
      // With the default index of -1 no entry matches, so every one is compared.
      if (local == edited_local && i == edited_index) continue;
      if (script::EventNamesEqual(list[static_cast<size_t>(i)].Name, name)) return true;
    }
  }
  return false;
}

// With 2 events the new one gets index 2, the count becomes 3 and the list has at least 4
// elements.
int32_t EventManager::Append(bool local, const EventRecord& e) {
  auto& list = List(local);
  int32_t& count = Count(local);
  const int32_t index = count;
  ++count;
  // One spare element beyond the last event, as the working lists have always had.
  if (list.size() < static_cast<size_t>(count) + 1) list.resize(static_cast<size_t>(count) + 1);
  list[static_cast<size_t>(index)] = e;
  return index;
}

std::string TimedEventName(double seconds_since_midnight) {
  char text[32];
  // Going through float limits the precision: 45296.789 is written as 45296.79.
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(static_cast<float>(seconds_since_midnight)));
  return std::string("이벤트#") + text;
}

std::string EventManager::PasteName(double seconds_since_midnight) {
  if (!NameTaken(Clipboard.Name)) return Clipboard.Name;
  const std::string base = TimedEventName(seconds_since_midnight);
  std::string name = base;
  // The plain name counts as the first, so numbering starts at 2. The loop ends because the lists
  // are finite.
  for (int n = 2; NameTaken(name); ++n) name = base + "_" + std::to_string(n);
  return name;
}

int32_t EventManager::Paste(bool local, double seconds_since_midnight) {
  // A copy, so the clipboard keeps its own name for the next paste.
  EventRecord e = Clipboard;
  e.Name = PasteName(seconds_since_midnight);
  Changed(local) = true;
  return Append(local, e);
}

void EventManager::Delete(bool local, int32_t k) {
  auto& list = List(local);
  int32_t& count = Count(local);
  if (k < 0 || k >= count || static_cast<size_t>(k) >= list.size()) return;
  Changed(local) = true;
  --count;
  // With none left the old element stays; the count of 0 makes it invalid.
  if (count > 0) list.erase(list.begin() + k);
}

bool EventManager::CommitPublic(const fs::GameFolder& game, std::string& why) {
  PublicEventTable table;
  table.PublicEventCount = s_.BackupPublicEventCount;
  // The table has at least one element, even for a count of 0.
  const auto n = static_cast<size_t>(std::max(table.PublicEventCount, 1));
  table.PublicEvents.assign(n, EventRecord{});
  // Copies just the counted events; spare elements do not reach the file.
  for (size_t i = 0; i < static_cast<size_t>(table.PublicEventCount) && i < s_.BackupPublicEvents.size(); ++i)
    table.PublicEvents[i] = s_.BackupPublicEvents[i];
  const DataFileResult saved = SavePublicEvents(game, table);
  if (!saved) {
    why = saved.message;
    return false;
  }
  // Reached only after a successful save, so a failure leaves the committed list and its count as
  // they were.
  s_.PublicEventCount = table.PublicEventCount;
  s_.PublicEvents = std::move(table.PublicEvents);
  FileWritten(s_, kPublicEventsFileName);
  return true;
}

void EventManager::CommitLocal() {
  s_.LocalEventCount = s_.BackupLocalEventCount;
  // The same rule as for the public list: no events still means one blank element.
  const auto n = static_cast<size_t>(std::max(s_.LocalEventCount, 1));
  std::vector<EventRecord> events(n);
  for (size_t i = 0; i < static_cast<size_t>(s_.LocalEventCount) && i < s_.BackupLocalEvents.size(); ++i)
    events[i] = s_.BackupLocalEvents[i];
  s_.LocalEvents = std::move(events);
}

}  // namespace velna::editor
