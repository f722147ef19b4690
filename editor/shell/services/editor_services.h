#pragma once

namespace velna {
namespace audio {
class AudioDevice;
}
namespace gfx {
class FontSystem;
}
namespace sys {
class Clock;
class InstanceLock;
class LocalTimeSource;
class ProcessStarter;
class SettingsStore;
}  // namespace sys
namespace ui {
class Beeper;
class BusyPointer;
class EventPump;
class FileDialogService;
class MessageBoxService;
class UrlOpener;
}  // namespace ui
}  // namespace velna

namespace velna::editor {

class ModalHost;

// The platform services an editor is given. The program passes the Qt backends
// (platform/qt) and the shared per-user store and lock; tests pass the doubles
// (editor_test_services.h). None is owned; all must be set except Fonts (null: one of the
// context's own).
struct EditorServices {
  ui::MessageBoxService* MessageBoxes = nullptr;  // program title "Kestrovane Games Velna"
  ModalHost* Modal = nullptr;
  sys::SettingsStore* Settings = nullptr;  // application "Kestrovane Games Velna"
  ui::FileDialogService* FileDialogs = nullptr;
  sys::ProcessStarter* Processes = nullptr;
  ui::UrlOpener* Urls = nullptr;
  audio::AudioDevice* SoundPreview = nullptr;
  sys::Clock* Clock = nullptr;
  sys::LocalTimeSource* LocalTime = nullptr;
  ui::EventPump* Pump = nullptr;
  ui::BusyPointer* Hourglass = nullptr;
  ui::Beeper* Beep = nullptr;
  sys::InstanceLock* Lock = nullptr;
  gfx::FontSystem* Fonts = nullptr;
};

}  // namespace velna::editor
