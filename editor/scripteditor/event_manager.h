#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/event_record.h"

namespace velna::fs {
class GameFolder;
}

namespace velna::editor {

class EditorState;

// The event window's working lists (the copies SelectEvent makes of the map's and the
// public events), the copy clipboard and the commits of Accept. Scope: true the map's
// events (tab 1), false the public ones.
class EventManager {
 public:
  explicit EventManager(EditorState& state) : s_(state) {}

  std::vector<EventRecord>& List(bool local);
  int32_t& Count(bool local);
  bool& Changed(bool local);
  const EventRecord* Entry(bool local, int32_t index);

  // Whether a name is taken in either working list, by the event lookup's rule; the entry
  // (scope, index) being edited is no clash with itself (index -1: none).
  bool NameTaken(std::string_view name, bool edited_local = true, int32_t edited_index = -1);

  // Appends an event; the list grows so its highest index is the new count. Its index.
  int32_t Append(bool local, const EventRecord& e);
  // Paste's name: the clipboard's, or "이벤트#" + the seconds since midnight when taken, with
  // "_2", "_3" ... while that is taken too.
  std::string PasteName(double seconds_since_midnight);
  // Appends the clipboard under PasteName; its index.
  int32_t Paste(bool local, double seconds_since_midnight);
  // Removes entry k; the later ones move down one place.
  void Delete(bool local, int32_t k);

  // The committed lists take the working ones. The public list is written to public.evt
  // first and only taken when the file was written; false (and `why`) otherwise.
  bool CommitPublic(const fs::GameFolder& game, std::string& why);
  void CommitLocal();

  EventRecord Clipboard;  // Name empty: nothing copied

 private:
  EditorState& s_;
};

// "이벤트#" + seconds as a single-precision number with up to seven significant digits.
std::string TimedEventName(double seconds_since_midnight);

}  // namespace velna::editor
