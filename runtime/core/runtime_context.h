#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "engine/directdraw/direct_draw_object.h"
#include "engine/host.h"
#include "platform/sys/log_limiter.h"
#include "runtime/world/frame_timing.h"
#include "runtime/core/game_state.h"
#include "runtime/screen/chat_state.h"
#include "runtime/core/game_system_calls.h"
#include "runtime/world/input_state.h"
#include "runtime/core/interface_calls.h"
#include "runtime/core/interface_state.h"
#include "runtime/world/map_entry_state.h"
#include "runtime/world/map_state.h"
#include "runtime/screen/prompt_state.h"
#include "runtime/screen/render_state.h"
#include "runtime/startup/resource_state.h"
#include "runtime/core/run_state.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_services.h"
#include "runtime/core/script_texts.h"
#include "runtime/screen/screen_layers_state.h"
#include "runtime/screen/screen_state.h"
#include "runtime/session/session_state.h"
#include "runtime/sound/sound_state.h"
#include "runtime/screen/weather_state.h"
#include "runtime/screen/window_input_state.h"
#include "runtime/world/world_state.h"
#include "runtime/gameplay/combat/combat_state.h"
#include "runtime/gameplay/gameplay_state.h"
#include "runtime/gameplay/view_scroll_state.h"
#include "runtime/interpreter/interpreter_state.h"
#include "runtime/widgets/widget_state.h"

namespace velna::window {
class WindowEvents;
}
namespace velna::sys {
class LocalTimeSource;
}

namespace velna::runtime {

// Everything one runtime holds while it runs: the injected services, the engine's host, the
// run state by concern and the table of calls into the runtime's parts. Nothing of it is
// global, so two runtimes (a master and a joiner) can live in one process. The tables are
// large: make it on the heap.
//
// Layout (one struct a concern, one header each; a later part adds its own struct and
// member here rather than growing another's):
//   ScriptTexts script_texts.h                  what the texts a game's scripts keep may hold
//   Run         run_state.h                     start-up options, run flags
//   Frame       world/frame_timing.h            frame rhythm shared by every loop
//   Loop        world/frame_timing.h            what the main loop keeps between passes
//   Sound       sound/sound_state.h             effects, music, MP3, master volume
//   Session     session/session_state.h         multiplayer session, player actions
//   Map         world/map_state.h               the map being played and its view
//   Entry       world/map_entry_state.h         locations, location label, map entry's own flags
//   Resources   startup/resource_state.h        character sheets, skins, sheet views, stat sets, keys
//   Game        game_state.h                    settings, captions, tables, saved-game state
//   Ui          interface_state.h               which in-game windows are open
//   Screen      screen/screen_state.h           primary surface, back buffer, palette
//   Calls       runtime_calls.h                 the parts start-up and the loops call
//   Input       world/input_state.h             the polled keyboard
//   World       world/world_state.h             what the per-frame world step keeps
//   Systems     game_system_calls.h             the game systems the world step calls
//   Layers      screen/screen_layers_state.h    screen modes, visual scene, windows laid over the field
//   Weather     screen/weather_state.h          the weather over the map
//   Chat        screen/chat_state.h             the chat lines
//   Prompt      screen/prompt_state.h           the text prompt
//   Render      screen/render_state.h           what the frame renderer keeps
//   WindowInput screen/window_input_state.h     what the game window's handlers keep
//   Interface   interface_calls.h               the in-game interface the screen and the window's keys call
//   Interpreter interpreter/interpreter_state.h what the script interpreter keeps
//   Widgets     widgets/widget_state.h          in-game labels, lists, menu and message windows
//   ViewScroll  gameplay/view_scroll_state.h    the script's view scroll, docked windows' cuts
//   Gameplay    gameplay/gameplay_state.h       inventory window lines, pages' flags
//   Combat      gameplay/combat/combat_state.h  the hit hook's damage override
class RuntimeContext {
 public:
  explicit RuntimeContext(const RuntimeServices& services);
  ~RuntimeContext();
  RuntimeContext(const RuntimeContext&) = delete;
  RuntimeContext& operator=(const RuntimeContext&) = delete;

  sys::Clock& Clock() const { return *Services.Clock; }
  window::GameWindow& Window() const { return *Services.Window; }
  audio::AudioDevice& Audio() const { return *Services.Audio; }
  ui::MessageBoxService& MessageBoxes() const { return *Services.MessageBoxes; }
  // The date and time of day (the machine's unless a service was given).
  sys::LocalTimeSource& LocalTime() const { return *local_time_; }
  sys::InstanceLock& InstanceLock() const { return *Services.InstanceLock; }
  // The sink the window's pump delivers its events to.
  window::WindowEvents& Events() const { return *events_; }

  // Whether the program was asked from outside to end (SIGTERM, SIGINT, SIGHUP).
  bool TerminationRequested() const;

  // One line of the runtime's log (standard error unless a test redirects LogStream). A
  // line is bounded in length and a flood of lines is thinned (see sys::LogLimiter); the
  // window's time is the frame tick last read.
  void Log(std::string_view line);
  // Writes the count of log lines left out so far, if any.
  void FlushLog();
  // A line of a record that must stand whole (which files a start removed): neither cut nor
  // thinned; control characters become blanks as in any line.
  void LogInFull(std::string_view line);

  const RuntimeServices Services;
  std::ostream* LogStream;

 private:
  // The runtime's fonts when no service gives them; made before DirectDraw, which draws with them.
  std::unique_ptr<gfx::FontSystem> own_fonts_;

 public:
  DirectDrawObject DirectDraw;  // every surface of this runtime is created from it
  Host Engine;                  // what the engine reads by name
  ScriptTextAccount ScriptTexts;  // every text a script makes this runtime keep is charged to it

  RunState Run;
  FrameTiming Frame;
  MainLoopState Loop;
  SoundState Sound;
  SessionState Session;
  CurrentMapState Map;
  MapEntryState Entry;
  ResourceState Resources;
  GameState Game;
  InterfaceState Ui;
  ScreenState Screen;
  RuntimeCalls Calls;
  InputState Input;
  WorldState World;
  GameSystemCalls Systems = DefaultGameSystemCalls();
  ScreenLayersState Layers;
  WeatherState Weather;
  ChatState Chat;
  PromptState Prompt;
  RenderState Render;
  WindowInputState WindowInput;
  InterfaceCalls Interface = DefaultInterfaceCalls();
  InterpreterState Interpreter;
  WidgetState Widgets;
  ViewScrollValues ViewScroll;
  GameplayState Gameplay;
  CombatState Combat;

 private:
  std::unique_ptr<RandomSource> own_random_;
  std::unique_ptr<sys::LocalTimeSource> own_local_time_;
  sys::LocalTimeSource* local_time_ = nullptr;
  std::unique_ptr<window::WindowEvents> events_;
  sys::LogLimiter log_limiter_;
};

}  // namespace velna::runtime
