// velnamk: the editor. It works on the game in its own folder.
#include <QApplication>

#include <iostream>
#include <memory>

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/form_kit.h"
#include "editor/shell/forms/modal_host.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/sdl/sdl_mixer_audio.h"
#include "platform/sys/clock.h"
#include "platform/sys/instance_lock.h"
#include "platform/sys/program_end.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/settings_store.h"
#include "platform/sys/system_local_time.h"

int main(int argc, char** argv) {
  using namespace velna;
  QApplication app(argc, argv);
  // The editor ends only through its main window's close.
  QApplication::setQuitOnLastWindowClosed(false);

  std::unique_ptr<editor::EditorContext> ctx;
  qt::QtMessageBoxes boxes(std::string(editor::kEditorTitle), [&ctx]() -> QWidget* {
    return ctx ? static_cast<QWidget*>(ctx->Kit.ActiveForm()) : nullptr;
  });
  editor::QtModalHost modal;
  auto settings = sys::MakeIniSettingsStore(std::string(editor::kSettingsApplication));
  auto lock = sys::MakeFileInstanceLock();
  qt::QtFileDialogs dialogs;
  qt::QtEventPump pump;
  qt::QtProcessStarter processes(&pump);
  qt::QtUrlOpener urls;
  sdl::SdlMixerAudio sound;
  sys::SteadyClock clock;
  sys::SystemLocalTime local_time;
  qt::QtBusyPointer hourglass;
  qt::QtBeeper beeper;

  editor::EditorServices services;
  services.MessageBoxes = &boxes;
  services.Modal = &modal;
  services.Settings = settings.get();
  services.FileDialogs = &dialogs;
  services.Processes = &processes;
  services.Urls = &urls;
  services.SoundPreview = &sound;
  services.Clock = &clock;
  services.LocalTime = &local_time;
  services.Pump = &pump;
  services.Hourglass = &hourglass;
  services.Beep = &beeper;
  services.Lock = lock.get();

  int code = 0;
  try {
    ctx = std::make_unique<editor::EditorContext>(services, sys::ProgramFolder(argc > 0 ? argv[0] : ""));
    modal.SetKit(ctx->Kit);
    ctx->Kit.InstallKeyRouter();
    editor::EditorMain(*ctx);
    QApplication::exec();
    ctx->Kit.RethrowPending();
  } catch (const sys::ProgramEnd& end) {
    code = end.ExitCode();
  } catch (const std::exception& e) {
    std::cerr << "velnamk: " << e.what() << '\n';
    code = 1;
  }
  ctx.reset();
  return code;
}
