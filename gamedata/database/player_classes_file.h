#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "gamedata/database/data_file_result.h"
#include "gamedata/database/player_record.h"
#include "platform/fs/game_folder.h"
#include "records/record_limits.h"

namespace velna {

inline constexpr size_t kPlayerClassCount = 8;
// Large (each record holds 1,280 strings): keep it in a context object, not on the stack.
using PlayerClassTable = std::array<PlayerRecord, kPlayerClassCount>;
// initchar.dat: the eight records, no count.
inline constexpr uint64_t kPlayerClassesMaxBytes =
    kPlayerClassCount * records::MaxRecordBytes(PlayerRecord::kPlainBytes, PlayerRecord::kStrings);

// The name a class without one gets: 전사, 창병, 궁수, 무술가, 레인져, 드워프, 엘프, 마법사.
std::string_view DefaultClassName(size_t class_index);

// Gives an unnamed class its defaults; first_char_image is the first character sheet's
// file name.
void SetDefaultPlayerClass(PlayerRecord& cls, size_t class_index, std::string_view first_char_image);

// Reads initchar.dat (8 records, no count) as stored, as the runtime takes it: a missing file
// gives eight empty classes (Status::Missing), a damaged one leaves PlayerClasses as it was,
// and one cut before its last value is read as far as it goes, the rest empty, and said
// (cut_short). `held`, when given, gets the file's size.
DataFileResult ReadPlayerClasses(const fs::GameFolder& game, PlayerClassTable& PlayerClasses, size_t* held = nullptr);

// The same for the editor, which gives every class without a name its defaults (a missing
// file gives eight default classes).
DataFileResult LoadPlayerClasses(const fs::GameFolder& game, std::string_view first_char_image,
                                 PlayerClassTable& PlayerClasses);

DataFileResult SavePlayerClasses(const fs::GameFolder& game, const PlayerClassTable& PlayerClasses);

}  // namespace velna
