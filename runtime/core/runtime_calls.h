#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velna::runtime {

class RuntimeContext;
struct JoiningPeer;

// Further arguments of RunEvent: up to ten parameter texts (%1 to %10) and the names of
// "me" and "him" (character slots as decimal text, or empty).
struct RunEventArgs {
  std::vector<std::string> Params;
  std::string Me;
  std::string Him;
};

// Defined beside the table's defaults: removes the skills ProcessSkills reported from the
// map view.
void RemoveFinishedSkills(RuntimeContext& ctx, const std::vector<int16_t>& FinishedSkills);

// The table the runtime calls through: start-up, the main loop and the window's events
// reach the runtime's parts by the context's `Calls`, so tests can trace or replace any of
// them. Each entry's default is the free function of the same name, declared by the part
// that defines it.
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

  // The master reads the bytes of a game file it sends to a joiner.
  std::function<std::string(RuntimeContext&, JoiningPeer&, std::vector<uint8_t>&, uint64_t)> ReadFileToSend;
};

// Every entry set to the free function of the same name.
RuntimeCalls DefaultRuntimeCalls();

}  // namespace velna::runtime
