#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// The panels composed on surfaces of their own (DrawCharacterInfoPanel, DrawStatusPanel and
// InitializeInventoryLabels are declared with the game systems, DrawPlayerMark in
// character_marks.h, DrawMoneyLabel with the interface).

// Redraws the mark of the character of NPC record NPCIndex from its HP.
void DrawNPCMark(RuntimeContext& ctx, int16_t NPCIndex);
// Composes the item information box for the item of that name (an unknown name: the skin
// and the name only).
void DrawItemInfoBox(RuntimeContext& ctx, const std::string& ItemName);
// The base values line of an item ("Vital +5  Mana -3"); "" for an index outside the table.
std::string ItemBaseValuesText(RuntimeContext& ctx, int32_t ItemIndex);
// Writes Text into the inventory window's message line.
void ShowItemWindowMessage(RuntimeContext& ctx, std::string_view Text);

// Creates (when missing) and lays out the labels of the inventory window: the money line
// (caption 4, a blank and Money; component 8), the item notice (InventoryPromptA;
// component 9) and the five equipped-item names ("_"; components 16 to 20).
void InitializeInventoryLabels(RuntimeContext& ctx);

// The character information panel and the status panel, drawn.
void DrawCharacterInfoPanel(RuntimeContext& ctx, bool Flag);
void DrawStatusPanel(RuntimeContext& ctx);

// Redraws the inventory window's money line.
void DrawMoneyLabel(RuntimeContext& ctx, int16_t Flag);
// After a change of the money: redraws the line while the inventory window shows it (under
// another page the window's opening draws it).
void RedrawShownMoney(RuntimeContext& ctx);

}  // namespace velna::runtime
