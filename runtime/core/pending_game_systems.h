#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// The game systems and in-game interface that loading resources, a new game and map entry
// call. Each is defined by the part that builds it; until then pending_parts.cpp holds a
// stand-in that logs "not built yet" once and does nothing else.

// Empties chat lines First to Last (chat log).
void ClearChatLines(RuntimeContext& ctx, int16_t First, int16_t Last);
// Creates (when missing) and lays out the labels of the inventory window: the money line
// (caption 4, a blank and Money; component 8), the item notice (InventoryPromptA;
// component 9) and the five equipped-item names ("_"; components 16 to 20).
void InitializeInventoryLabels(RuntimeContext& ctx);
// Rebuild the skill and inventory list windows from player record 0.
void FillSkillList(RuntimeContext& ctx, bool Flag);
void FillInventoryList(RuntimeContext& ctx);
void DrawCharacterInfoPanel(RuntimeContext& ctx, bool Flag);
void DrawStatusPanel(RuntimeContext& ctx);
// Opens the windows whose layout records say so.
void ReopenStartWindows(RuntimeContext& ctx);
// The character information panel's key handler.
void CharacterInfoKeyDown(RuntimeContext& ctx, int16_t KeyCode);
// Switches the weather overlay off.
void StopWeather(RuntimeContext& ctx);
// The index of the first skill of that name; a name that is not found is reported and
// gives 0.
int16_t FindSkill(RuntimeContext& ctx, std::string_view SkillName);
// Lays the location label out for its caption and font and returns its width in pixels.
int32_t LayOutLocationLabel(RuntimeContext& ctx);
// Sends a command to the other players of a session.
void SendNetCommand(RuntimeContext& ctx, std::string_view Command, const std::string& Parameter);

}  // namespace velna::runtime
