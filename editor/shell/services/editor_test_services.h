#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "editor/shell/forms/modal_host.h"
#include "editor/shell/services/editor_services.h"
#include "platform/audio/silent_audio.h"
#include "platform/sys/clock.h"
#include "platform/sys/instance_lock.h"
#include "platform/sys/local_time.h"
#include "platform/sys/process_start.h"
#include "platform/sys/settings_store.h"
#include "platform/ui/desktop.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_box.h"

namespace velna::editor {

// An instance lock held by nobody else, or by someone else when `taken`.
class FakeInstanceLock final : public sys::InstanceLock {
 public:
  bool TryAcquire(const std::string& program, const std::filesystem::path& folder) override {
    asked_program = program;
    asked_folder = folder;
    held = !taken;
    return held;
  }
  void Release() override { held = false; }
  std::string FailureReason() const override { return failure; }
  bool taken = false;
  bool held = false;
  std::string failure;
  std::string asked_program;
  std::filesystem::path asked_folder;
};

// Settings in memory, as the per-user store keeps them.
class MemorySettingsStore final : public sys::SettingsStore {
 public:
  std::optional<std::string> Get(const std::string& section, const std::string& key) override;
  bool Set(const std::string& section, const std::string& key, const std::string& value) override;
  bool Remove(const std::string& section, const std::string& key) override;
  std::map<std::pair<std::string, std::string>, std::string> values;
  bool refuse_writes = false;
};

// Every service as a double that answers from a script or records, and fails the test on
// anything unexpected (a box, a modal form or a dialogue nobody scripted).
struct EditorTestServices {
  EditorTestServices();
  EditorServices Services();

  ui::ScriptedMessageBoxes Boxes;
  ScriptedModalHost Modal;
  MemorySettingsStore Settings;
  ui::ScriptedFileDialogs FileDialogs;
  sys::RecordingProcessStarter Processes;
  ui::RecordingDesktop Desktop;
  audio::SilentAudio Sound;
  sys::FakeClock Clock;
  sys::FixedLocalTime LocalTime;
  FakeInstanceLock Lock;
};

}  // namespace velna::editor
