#pragma once

namespace velna {
class RandomSource;
namespace audio {
class AudioDevice;
}
namespace fs {
class FolderEntries;
}
namespace gfx {
class FontSystem;
}
namespace sys {
class Clock;
class InstanceLock;
class LocalTimeSource;
class SettingsStore;
class TerminationRequest;
}
namespace ui {
class MessageBoxService;
}
namespace window {
class GameWindow;
}
}  // namespace velna

namespace velna::runtime {

// The platform services a runtime is given. Production passes the SDL backends; tests pass
// doubles. None is owned by the context; all but Settings, Fonts, Random, LocalTime,
// Termination and Entries must be set.
struct RuntimeServices {
  sys::Clock* Clock = nullptr;
  window::GameWindow* Window = nullptr;
  audio::AudioDevice* Audio = nullptr;
  ui::MessageBoxService* MessageBoxes = nullptr;  // program title "Kestrovane Games Velna Runtime"
  sys::InstanceLock* InstanceLock = nullptr;
  sys::SettingsStore* Settings = nullptr;  // per-user settings; may be null
  gfx::FontSystem* Fonts = nullptr;        // null: one of the context's own
  RandomSource* Random = nullptr;          // null: one seeded once for this run
  sys::LocalTimeSource* LocalTime = nullptr;  // date and time of day; null: the machine's
  const sys::TerminationRequest* Termination = nullptr;  // SIGTERM / SIGINT; null: never asked
  const fs::FolderEntries* Entries = nullptr;  // how a download renames and removes; null: the system's
};

}  // namespace velna::runtime
