#pragma once

namespace velna::runtime {

class RuntimeContext;

// Puts the runtime into a game that has just begun: sounds stopped, counters, player
// records, inventory, money, timers and screen state reset, the player character of class 0
// in slot 0, the palette of mapchips.bmp, and (unless SkipNewGameEvent) the game's new-game
// event run. No map is entered: the event or the caller does that. Without a new-game
// event to run the program ends with its message.
void StartNewGame(RuntimeContext& ctx, bool SkipNewGameEvent, bool SessionGame, bool KeepPlayerTable);

// KeyCodes from the game's key bindings; unset entries 0 to 40 take their action's default.
void ApplyDefaultKeys(RuntimeContext& ctx);

// The loot tables: the items of each player level, and of each level and item category
// (0-10 weapons by type, 11 potions, 12-15 armour, ring, necklace, amulet). Unique items
// are in none; an item whose category does not exist is left out with a log line. A game
// without items leaves the tables as they were.
void BuildItemTables(RuntimeContext& ctx);

// Stops every effect that plays in a loop and empties the list of them.
void ResetSoundSlots(RuntimeContext& ctx);

}  // namespace velna::runtime
