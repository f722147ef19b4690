// Stand-ins for the parts of the runtime that later work builds. Each says plainly that it
// is not built yet: the start-up steps show a message and end the program, the per-frame
// steps log once and return. A part that lands defines its function in its own file and
// removes the stand-in here.
#include <string>

#include "engine/layer5/cls_layer5.h"
#include "platform/sys/program_end.h"
#include "runtime/core/pending_game_systems.h"
#include "runtime/core/present_frame.h"
#include "runtime/core/runtime_calls.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/core/volume.h"

namespace velna::runtime {

namespace {

[[noreturn]] void EndNotBuilt(RuntimeContext& ctx, const std::string& what) {
  ctx.Log(what + ": not built yet; the runtime ends");
  ShowRuntimeMessage(ctx, what + ": not built yet.\r\n\r\nThe runtime cannot go on without it and ends now.");
  throw sys::ProgramEnd(1, what + ": not built yet");
}

}  // namespace

// ---------------------------------------------------------------- start-up: message, end
void StartMaster(RuntimeContext& ctx) { EndNotBuilt(ctx, "StartMaster"); }
bool JoinMaster(RuntimeContext& ctx, const std::string&) { EndNotBuilt(ctx, "JoinMaster"); }

// ------------------------------------------------------------- one frame: log once, return
void ApplyRemoteCommands(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("ApplyRemoteCommands"); }
void ReadListKeys(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("ReadListKeys"); }
bool CheckCharacterContacts(RuntimeContext& ctx) {
  ctx.LogNotBuiltOnce("CheckCharacterContacts");
  return true;
}
void CheckPositionEvents(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("CheckPositionEvents"); }
void ProcessSkills(RuntimeContext& ctx, std::vector<int16_t>& FinishedSkills) {
  ctx.LogNotBuiltOnce("ProcessSkills");
  FinishedSkills.assign(1, -1);
}
void ProcessTimers(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("ProcessTimers"); }
void ProcessPlayerInput(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("ProcessPlayerInput"); }
void ProcessSecondTick(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("ProcessSecondTick"); }

// Draws only the map view's own composition (the map with its characters, no windows or
// frame picture), keeps the count, moves a volume fade on and shows the back buffer.
void RenderFrame(RuntimeContext& ctx, bool SkipPresent) {
  ctx.LogNotBuiltOnce("RenderFrame");
  if (ctx.Map.MapLayer) ctx.Map.MapLayer->Refresh();
  VolumeFadeTick(ctx);
  if (!SkipPresent) PresentFrame(ctx);
  ++ctx.Frame.FrameCounter;
}

// ------------------------------------------------------------------ the window's events
void Form_KeyDown(RuntimeContext& ctx, int, int) { ctx.LogNotBuiltOnce("Form_KeyDown"); }
void Form_KeyUp(RuntimeContext& ctx, int, int) { ctx.LogNotBuiltOnce("Form_KeyUp"); }
void Form_MouseMove(RuntimeContext& ctx, int, int, int, int) { ctx.LogNotBuiltOnce("Form_MouseMove"); }
void Form_MouseUp(RuntimeContext& ctx, int, int, int, int) { ctx.LogNotBuiltOnce("Form_MouseUp"); }
void txtInput_Text(RuntimeContext& ctx, const std::string&) { ctx.LogNotBuiltOnce("txtInput_Text"); }
void txtInput_Composition(RuntimeContext& ctx, const std::string&) {
  ctx.LogNotBuiltOnce("txtInput_Composition");
}

// Without the closing question, closing the window ends the game at once.
void Form_Unload(RuntimeContext& ctx) {
  ctx.LogNotBuiltOnce("Form_Unload (closing question)");
  ctx.Run.QuitRequested = true;
  throw sys::ProgramEnd(0, "game window closed");
}

// -------------------------------------------------------------------- the game systems
void DrawPlayerMark(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("DrawPlayerMark"); }

// Called by loading resources, a new game and map entry (pending_game_systems.h).
void ClearChatLines(RuntimeContext& ctx, int16_t, int16_t) { ctx.LogNotBuiltOnce("ClearChatLines"); }
void InitializeInventoryLabels(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("InitializeInventoryLabels"); }
void FillSkillList(RuntimeContext& ctx, bool) { ctx.LogNotBuiltOnce("FillSkillList"); }
void FillInventoryList(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("FillInventoryList"); }
void DrawCharacterInfoPanel(RuntimeContext& ctx, bool) { ctx.LogNotBuiltOnce("DrawCharacterInfoPanel"); }
void DrawStatusPanel(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("DrawStatusPanel"); }
void ReopenStartWindows(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("ReopenStartWindows"); }
void CharacterInfoKeyDown(RuntimeContext& ctx, int16_t) { ctx.LogNotBuiltOnce("CharacterInfoKeyDown"); }
void StopWeather(RuntimeContext& ctx) { ctx.LogNotBuiltOnce("StopWeather"); }
int16_t FindSkill(RuntimeContext& ctx, std::string_view) {
  ctx.LogNotBuiltOnce("FindSkill");
  return 0;
}
int32_t LayOutLocationLabel(RuntimeContext& ctx) {
  ctx.LogNotBuiltOnce("LayOutLocationLabel");
  return 0;
}
void SendNetCommand(RuntimeContext& ctx, std::string_view, const std::string&) {
  ctx.LogNotBuiltOnce("SendNetCommand");
}

}  // namespace velna::runtime
