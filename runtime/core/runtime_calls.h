#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velna::runtime {

class RuntimeContext;

// Further arguments of RunEvent: up to ten parameter texts (%1 to %10) and the names of
// "me" and "him" (character slots as decimal text, or empty).
struct RunEventArgs {
  std::vector<std::string> Params;
  std::string Me;
  std::string Him;
};

// ---------------------------------------------------------------------------------------
// The runtime's parts that start-up, the main loop and the window's events call. Each is a
// free function defined by the part it belongs to. Code calls them through the context's
// `Calls` table, so tests can trace or replace any of them.

// Start-up.
void LoadGameResources(RuntimeContext& ctx);
void StartNewGame(RuntimeContext& ctx, bool SkipNewGameEvent, bool SessionGame, bool KeepPlayerTable);
void EnterMap(RuntimeContext& ctx, const std::string& MapName, bool SkipEntryEvent, bool SkipStateRestore,
              bool SkipRemember, bool ForceStateRestore);
void StartMaster(RuntimeContext& ctx);
bool JoinMaster(RuntimeContext& ctx, const std::string& Address);
void EnterCurrentCell(RuntimeContext& ctx);
// Runs an event (its name, or its index as decimal text) to its end.
bool RunEvent(RuntimeContext& ctx, const std::string& Event, const RunEventArgs& Args);
// The fatal-error box; returns only when the player chooses to go on.
void ShowFatalErrorBox(RuntimeContext& ctx, const std::string& Message);

// One frame.
void ApplyRemoteCommands(RuntimeContext& ctx);
void ReadListKeys(RuntimeContext& ctx);
// True when every character drawn in the last frame was handled; false when an event it
// ran changed the current map.
bool CheckCharacterContacts(RuntimeContext& ctx);
void CheckPositionEvents(RuntimeContext& ctx);
// Moves and hit-tests the skills in flight; FinishedSkills gets the ended ones (-1 first: none).
void ProcessSkills(RuntimeContext& ctx, std::vector<int16_t>& FinishedSkills);
void ProcessTimers(RuntimeContext& ctx);
void ProcessPlayerInput(RuntimeContext& ctx);
void ProcessSecondTick(RuntimeContext& ctx);
// Composes a frame into the back buffer and presents it unless SkipPresent.
void RenderFrame(RuntimeContext& ctx, bool SkipPresent);

// The game window's events (key codes are VK codes, positions back-buffer pixels).
void Form_KeyDown(RuntimeContext& ctx, int KeyCode, int Shift);
void Form_KeyUp(RuntimeContext& ctx, int KeyCode, int Shift);
void Form_MouseMove(RuntimeContext& ctx, int Button, int Shift, int X, int Y);
void Form_MouseUp(RuntimeContext& ctx, int Button, int Shift, int X, int Y);
// The window is asked to close.
void Form_Unload(RuntimeContext& ctx);
// Text typed with the input method: committed text, and the composition being typed.
void txtInput_Text(RuntimeContext& ctx, const std::string& Committed);
void txtInput_Composition(RuntimeContext& ctx, const std::string& Composing);

// The game systems.
// Draws the mark of the player character in slot 0.
void DrawPlayerMark(RuntimeContext& ctx);

// Built here: removes the skills ProcessSkills reported from the map view.
void RemoveFinishedSkills(RuntimeContext& ctx, const std::vector<int16_t>& FinishedSkills);

// The table the runtime calls through.
struct RuntimeCalls {
  std::function<void(RuntimeContext&)> LoadGameResources;
  std::function<void(RuntimeContext&, bool, bool, bool)> StartNewGame;
  std::function<void(RuntimeContext&, const std::string&, bool, bool, bool, bool)> EnterMap;
  std::function<void(RuntimeContext&)> StartMaster;
  std::function<bool(RuntimeContext&, const std::string&)> JoinMaster;
  std::function<void(RuntimeContext&)> EnterCurrentCell;
  std::function<bool(RuntimeContext&, const std::string&, const RunEventArgs&)> RunEvent;
  std::function<void(RuntimeContext&, const std::string&)> ShowFatalErrorBox;

  std::function<void(RuntimeContext&)> ApplyRemoteCommands;
  std::function<void(RuntimeContext&)> ReadListKeys;
  std::function<bool(RuntimeContext&)> CheckCharacterContacts;
  std::function<void(RuntimeContext&)> CheckPositionEvents;
  std::function<void(RuntimeContext&, std::vector<int16_t>&)> ProcessSkills;
  std::function<void(RuntimeContext&, const std::vector<int16_t>&)> RemoveSkills;
  std::function<void(RuntimeContext&)> ProcessTimers;
  std::function<void(RuntimeContext&)> ProcessPlayerInput;
  std::function<void(RuntimeContext&)> ProcessSecondTick;
  std::function<void(RuntimeContext&, bool)> RenderFrame;

  std::function<void(RuntimeContext&, int, int)> Form_KeyDown;
  std::function<void(RuntimeContext&, int, int)> Form_KeyUp;
  std::function<void(RuntimeContext&, int, int, int, int)> Form_MouseMove;
  std::function<void(RuntimeContext&, int, int, int, int)> Form_MouseUp;
  std::function<void(RuntimeContext&)> Form_Unload;
  std::function<void(RuntimeContext&, const std::string&)> txtInput_Text;
  std::function<void(RuntimeContext&, const std::string&)> txtInput_Composition;

  std::function<void(RuntimeContext&)> DrawPlayerMark;
};

// Every entry set to the free function of the same name.
RuntimeCalls DefaultRuntimeCalls();

}  // namespace velna::runtime
