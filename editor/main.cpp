// velnamk: the editor. It works on the game in its own folder.
#include <QApplication>

#include <iostream>
#include <memory>

#include "editor/shell/editor_context.h"
#include "editor/shell/editor_end.h"
#include "editor/shell/editor_main.h"
#include "editor/shell/editor_titles.h"
#include "editor/shell/forms/form_kit.h"
#include "editor/shell/forms/modal_host.h"
#include "editor/shell/termination_signal.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_message_boxes.h"
#include "platform/qt/qt_translations.h"
#include "platform/sdl/sdl_mixer_audio.h"
#include "platform/sys/clock.h"
#include "platform/sys/instance_lock.h"
#include "platform/sys/program_end.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/settings_store.h"
#include "platform/sys/system_local_time.h"
#include "platform/sys/termination_signals.h"

// The termination handlers are in from the program's load: a signal before the editor's
// loop runs is noted and ends it there.
VELNA_TERMINATION_SIGNALS_FROM_LOAD();

int main(int argc, char** argv) {
  using namespace velna;
  QApplication app(argc, argv);
  // The editor ends only through its main window's close.
  QApplication::setQuitOnLastWindowClosed(false);
  if (!qt::InstallKoreanQtTexts(app))
    std::cerr << "velnamk: Qt's Korean translations are not installed; its file dialogues read in English\n";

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

  std::unique_ptr<editor::TerminationSignal> termination;
  std::unique_ptr<qt::DisplayEnd> display_end;
  int code = 0;
  try {
    ctx = std::make_unique<editor::EditorContext>(services, sys::ProgramFolder(argc > 0 ? argv[0] : ""),
                                                  sys::RunningProgramFolder());
    modal.SetKit(ctx->Kit);
    ctx->Kit.InstallKeyRouter();
    // A logout or `kill` ends the editor as File > 종료 does, asking nothing. This takes over
    // the handlers of the load (a signal they noted included) before the editor's sound
    // starts, so the sound library leaves these signals to it.
    termination = editor::EndOnTerminationSignals(*ctx);
    // The toolkit ends the process when its display goes (a desktop's end, a dropped remote
    // display): the same end steps run where it reports that, before its exit.
    display_end = editor::EndOnDisplayEnd(*ctx);
    editor::EditorMain(*ctx);
    // An end asked for during start-up (a signal in one of its boxes) ends it here.
    if (!ctx->Kit.EndPending()) QApplication::exec();
    ctx->Kit.RethrowPending();
  } catch (const sys::ProgramEnd& end) {
    code = end.ExitCode();
  } catch (const std::exception& e) {
    std::cerr << "velnamk: " << e.what() << '\n';
    code = 1;
  }
  display_end.reset();
  termination.reset();
  ctx.reset();
  return code;
}
