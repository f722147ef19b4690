#include "runtime/core/runtime_calls.h"

#include "runtime/core/runtime_context.h"

namespace velna::runtime {

RuntimeCalls DefaultRuntimeCalls() {
  RuntimeCalls c;
  c.LoadGameResources = &LoadGameResources;
  c.StartNewGame = &StartNewGame;
  c.EnterMap = &EnterMap;
  c.StartMaster = &StartMaster;
  c.JoinMaster = &JoinMaster;
  c.EnterCurrentCell = &EnterCurrentCell;
  c.RunEvent = &RunEvent;
  c.ShowFatalErrorBox = &ShowFatalErrorBox;
  c.ApplyRemoteCommands = &ApplyRemoteCommands;
  c.ReadListKeys = &ReadListKeys;
  c.CheckCharacterContacts = &CheckCharacterContacts;
  c.CheckPositionEvents = &CheckPositionEvents;
  c.ProcessSkills = &ProcessSkills;
  c.RemoveSkills = &RemoveFinishedSkills;
  c.ProcessTimers = &ProcessTimers;
  c.ProcessPlayerInput = &ProcessPlayerInput;
  c.ProcessSecondTick = &ProcessSecondTick;
  c.RenderFrame = &RenderFrame;
  c.Form_KeyDown = &Form_KeyDown;
  c.Form_KeyUp = &Form_KeyUp;
  c.Form_MouseMove = &Form_MouseMove;
  c.Form_MouseUp = &Form_MouseUp;
  c.Form_Unload = &Form_Unload;
  c.txtInput_Text = &txtInput_Text;
  c.txtInput_Composition = &txtInput_Composition;
  c.DrawPlayerMark = &DrawPlayerMark;
  return c;
}

void RemoveFinishedSkills(RuntimeContext& ctx, const std::vector<int16_t>& FinishedSkills) {
  if (ctx.Map.MapLayer && !FinishedSkills.empty() && FinishedSkills.front() != -1)
    ctx.Map.MapLayer->RemoveSkills(FinishedSkills);
}

}  // namespace velna::runtime
