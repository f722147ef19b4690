// velnarun: the game runtime. It runs the game in its own folder.
#include <SDL2/SDL_hints.h>

#include <clocale>
#include <iostream>
#include <memory>

#include "platform/gfx/font.h"
#include "platform/sdl/sdl_game_window.h"
#include "platform/sdl/sdl_message_boxes.h"
#include "platform/sdl/sdl_mixer_audio.h"
#include "platform/sys/child_guard.h"
#include "platform/sys/clock.h"
#include "platform/sys/instance_lock.h"
#include "platform/sys/program_end.h"
#include "platform/sys/program_folder.h"
#include "platform/sys/settings_store.h"
#include "platform/sys/termination_signals.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"
#include "runtime/screen/window_box.h"
#include "runtime/startup/command_line.h"
#include "runtime/startup/runtime_main.h"

VELNA_TERMINATION_SIGNALS_FROM_LOAD();

int main(int argc, char** argv) {
  using namespace velna;
  // A logout or `kill` ends the game as its quit command does, from any wait or box; SDL
  // would turn these signals into a close of the window, which asks first. The handlers have
  // been in since the program was loaded; this takes them over.
  sys::TerminationSignals termination;
  // Dates and times as the user's locale names them (the chat log's morning or afternoon).
  std::setlocale(LC_TIME, "");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Children forked for dialogs (zenity) must not outlive the game holding its lock.
  if (!sys::GuardForkedChildren()) std::cerr << "velnarun: forked children cannot be guarded\n";
  sys::SteadyClock clock;
  sdl::SdlGameWindow window;
  sdl::SdlMixerAudio audio;
  // One font system for the game and for the boxes raised before its window exists.
  gfx::FontSystem fonts;
  sdl::SdlMessageBoxes boxes(std::string(runtime::kRuntimeTitle), fonts, &window, &termination);
  auto lock = sys::MakeFileInstanceLock();
  auto settings = sys::MakeIniSettingsStore(std::string(runtime::kKitTitle));

  runtime::RuntimeServices services;
  services.Clock = &clock;
  services.Window = &window;
  services.Audio = &audio;
  services.MessageBoxes = &boxes;
  services.Fonts = &fonts;
  services.InstanceLock = lock.get();
  services.Settings = settings.get();
  services.Termination = &termination;

  try {
    auto ctx = std::make_unique<runtime::RuntimeContext>(services);
    // Where the display is found gone, what only the game can put right is done there, and the
    // process ends; nothing then waits on the display or on the mixer.
    window.OnDisplayEnd([game = ctx.get()] { runtime::EndAsDisplayWent(*game); });
    // The master knows its own file in the game folder by the name it was started as.
    ctx->Resources.ProgramFile = sys::ProgramFile(argc > 0 ? argv[0] : "");
    // Without a dialog program, a box raised once the game window exists appears in it.
    boxes.SetFallback([game = ctx.get()](std::string_view title, std::string_view text, ui::MsgIcon,
                                         ui::MsgButtons buttons) {
      return runtime::ShowBoxInWindow(*game, title, text, buttons);
    });
    // The steps reach the game, which goes before the window.
    struct StepsEnd {
      sdl::SdlGameWindow& window;
      ~StepsEnd() { window.OnDisplayEnd(nullptr); }
    } steps_end{window};
    runtime::RuntimeMain(*ctx, runtime::ParseArguments(argc, argv),
                         sys::ProgramFolder(argc > 0 ? argv[0] : ""));
  } catch (const sys::ProgramEnd& end) {
    return end.ExitCode();
  } catch (const std::exception& e) {
    std::cerr << "velnarun: " << e.what() << '\n';
    return 1;
  }
}
