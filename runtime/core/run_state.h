#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs/game_folder.h"

namespace velna::runtime {

// What start-up decides from the command line and game.inf, and the run flags that the
// main loop, the window's handlers, the interpreter and the game systems read and set.
struct RunState {
  // Start-up.
  fs::Path GamePath;          // the game's data folder; the program's folder at start
  bool FullScreen = true;     // false with "/W" or a windowed-only game
  std::string PaletteFile;    // "mapchips.bmp" in full screen, empty in a window
  bool KeepCursor = false;    // "/M": the cursor stays visible
  bool DebugMode = false;     // "/D": the debug key works
  bool SingleRun = false;     // "/S": one map runs alone
  bool NoBgmRepeat = false;   // "/K": the music is not repeated

  // Run flags.
  bool QuitRequested = false;  // every loop ends the program when it sees it
  bool ModalSuspend = false;   // a runtime message box is open: the world step idles
  bool Paused = false;
  bool WaitKeyRelease = false;  // ignore keys until all are released
  int32_t LastKeyDown = -1;     // last key past the repeat filter; -1 after a key-up
  bool KeysBlocked = false;     // ALLOWKEY
  bool KeyInputSuspended = false;  // one redraw of WALKSTEP
  bool InTriggerLoop = false;   // a scripted movement loop runs
  bool TriggerRunning = false;  // a script command or function runs
  bool Sleeping = false;        // SLEEP waits
  bool Invincible = false;      // debug switch

  // Links out of the game folder the player has been told of (each once a run).
  std::vector<fs::Path> OutsideLinksReported;

  // What start-up changed on the machine, for shutdown to put back.
  bool InstanceLockHeld = false;
  bool CursorHidden = false;
};

}  // namespace velna::runtime
