/*
 * Backs the settings double with a map in memory, keyed by section and key, and gives out a table
 * of pointers to the doubles one test object holds. Those pointers lead to members, so the object
 * must stay in place and outlive whatever uses the table.
 */
#include "editor/shell/services/editor_test_services.h"

namespace velna::editor {

std::optional<std::string> MemorySettingsStore::Get(const std::string& section, const std::string& key) {
  auto it = values.find({section, key});
  if (it == values.end()) return std::nullopt;
  return it->second;
}

bool MemorySettingsStore::Set(const std::string& section, const std::string& key, const std::string& value) {
  if (refuse_writes) return false;
  values[{section, key}] = value;
  return true;
}

bool MemorySettingsStore::Remove(const std::string& section, const std::string& key) {
  if (refuse_writes) return false;
  // Removing a key that is not there succeeds as well; only refuse_writes gives false.
  values.erase({section, key});
  return true;
}

EditorTestServices::EditorTestServices() : Boxes("Kestrovane Games Velna") {
  // An author who has seen the first-start notice and turned the tip of the day off; tests of
  // the first start remove these.
  Settings.values[{"Settings", "Notice_Unicode"}] = "Viewed";
  Settings.values[{"Settings", "Tip_Dialogue"}] = "X";
}

EditorServices EditorTestServices::Services() {
  // Fonts stays null, the one pointer allowed to. Urls, Pump, Hourglass and Beep all lead to the
  // same Desktop.
  EditorServices s;
  s.MessageBoxes = &Boxes;
  s.Modal = &Modal;
  s.Settings = &Settings;
  s.FileDialogs = &FileDialogs;
  s.Processes = &Processes;
  s.Urls = &Desktop;
  s.SoundPreview = &Sound;
  s.Clock = &Clock;
  s.LocalTime = &LocalTime;
  s.Pump = &Desktop;
  s.Hourglass = &Desktop;
  s.Beep = &Desktop;
  s.Lock = &Lock;
  return s;
}

}  // namespace velna::editor
