#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/shell/forms/list_controls.h"
#include "gamedata/database/player_classes_file.h"

namespace velna::editor {

// The shared progression of the class editor: the level-up table and the bonus per level-up
// live in every class, but the first class holds them; the list lvExpTable shows levels
// 1 to 255 of its table (row L: "레벨 L", the requirement).
inline constexpr int32_t kExpRows = 255;
inline constexpr int16_t kMaxBonusPerLevel = 10;

// The 255 rows, their requirements empty (once, when the window is made).
void FillExpRows(ListView& list);
// Every row deselected and showing the first class's requirement.
void ReloadExpRows(ListView& list, const PlayerRecord& first);
// An answer of the Modify prompt: a whole number, a fraction rounded (a half to the even
// neighbour), a minus accepted; nothing when it is no 32-bit number.
std::optional<int32_t> ReadExpAnswer(std::string_view answer);
// Modify: every selected row, and the first class's working table with it, takes Value.
void SetSelectedExp(ListView& list, PlayerRecord& first, int32_t Value);
// Accept: the rows into the first class (its starting counter is row 1), then the table and
// the bonus into the other seven. Their own counters stay: a new game starts from class 0.
void CommitExpTable(const ListView& list, uint8_t BonusPerLevel, PlayerClassTable& classes);

}  // namespace velna::editor
