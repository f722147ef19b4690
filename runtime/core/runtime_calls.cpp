/*
 * Fills the table through which start-up, the main loop and the window handlers reach the rest of
 * the runtime. A context takes its own copy when it is constructed, so replacing an entry there
 * leaves other contexts untouched. The one call implemented here passes finished skills on to the
 * map view.
 */
#include "runtime/core/runtime_calls.h"

#include "runtime/core/runtime_context.h"
#include "runtime/gameplay/character_marks.h"
#include "runtime/interpreter/event_runner.h"
#include "runtime/interpreter/fatal_error_box.h"
#include "runtime/screen/render_frame.h"
#include "runtime/screen/text_prompt.h"
#include "runtime/screen/window_close.h"
#include "runtime/screen/window_keys.h"
#include "runtime/screen/window_mouse.h"
#include "runtime/session/file_send.h"
#include "runtime/session/join_flow.h"
#include "runtime/session/master_start.h"
#include "runtime/startup/game_resources.h"
#include "runtime/startup/new_game.h"
#include "runtime/world/character_contacts.h"
#include "runtime/world/list_keys.h"
#include "runtime/world/map_change.h"
#include "runtime/world/map_entry.h"
#include "runtime/world/player_actions.h"
#include "runtime/world/player_input.h"
#include "runtime/world/second_tick.h"
#include "runtime/world/skill_shots.h"
#include "runtime/world/timer_processing.h"

namespace velna::runtime {

// An entry left out here would stay an empty std::function, and calling it would throw
// std::bad_function_call, so a new member of the table needs its line below.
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
  // The one entry whose function has a different name: the free function guards the map layer's
  // own RemoveSkills.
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
  c.ReadFileToSend = &ReadFileToSend;
  return c;
}

void RemoveFinishedSkills(RuntimeContext& ctx, const std::vector<int16_t>& FinishedSkills) {
  // A first element of -1 means nothing finished. The empty test must come before front(), which
  // is undefined on an empty vector.
  if (ctx.Map.MapLayer && !FinishedSkills.empty() && FinishedSkills.front() != -1)
    ctx.Map.MapLayer->RemoveSkills(FinishedSkills);
}

}  // namespace velna::runtime
