#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// The game systems and in-game interface that loading resources, a new game and map entry
// call; each is defined in the file of the part it belongs to.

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
// The index of the first skill of that name; a name that is not found is reported and
// gives 0.
int16_t FindSkill(RuntimeContext& ctx, std::string_view SkillName);
// Lays the location label out for its caption and font and returns its width in pixels.
int32_t LayOutLocationLabel(RuntimeContext& ctx);
// Sends a command to the other players of a session.
void SendNetCommand(RuntimeContext& ctx, std::string_view Command, const std::string& Parameter);

// The game systems the world step calls each frame (skills, combat, stats, balloon, the
// menu pages' lists). The world step reaches them through the context's `Systems`
// table (game_system_calls.h), so tests can put doubles in their place.

// One attack decision of NPC n (character n + 8): when the player is within reach of the
// NPC's skill it turns to the player and fires.
void DecideNPCAttack(RuntimeContext& ctx, int32_t NPC);
// Launches a shot of the skill from the character in CasterSlot. MotionLine -1: the
// skill's own casting motion.
void ShootSkill(RuntimeContext& ctx, int16_t SkillIndex, int16_t CasterSlot, uint8_t Level, int16_t CastDelay,
                int16_t MoveInterval, int16_t Range, int16_t ShotKind, uint8_t IgnoreAlly, bool AlreadyDie,
                int16_t MotionLine);
// The balloon message near the player for Seconds; an empty text shows nothing.
void ShowBalloonMessage(RuntimeContext& ctx, const std::string& Text, int16_t Seconds, uint8_t HorizontalMode,
                        uint8_t VerticalMode, bool Silent);
// Makes the skill of that name the player's ready skill (empty: the skills page's row).
void ReadySkill(RuntimeContext& ctx, bool Quiet, const std::string& SkillName);

// The lists of the menu pages: the skills page, the inventory (also the store of the
// player's inventory; a row's tag counts the uses left of a weapon's skill, -1 no limit)
// and the shop's buy window.
enum class MenuList { Skills, Inventory, Shop };
int16_t GetListTag(RuntimeContext& ctx, MenuList List, int16_t Index);
void SetListTag(RuntimeContext& ctx, MenuList List, int16_t Index, int16_t NewTag);
// 0 moves the selection bar up, 1 down, 2 cancels.
void ListKeyStroke(RuntimeContext& ctx, MenuList List, int16_t KeyCode);

}  // namespace velna::runtime
