#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gamedata/database/data_file_result.h"
#include "gamedata/settings/game_info_record.h"
#include "gamedata/settings/system_captions.h"
#include "platform/fs/game_folder.h"
#include "records/record_limits.h"

namespace velna {

// game.inf in the game folder: the 256 system captions, then one GameInfoRecord. Found
// without regard to case ("game.Inf" is the same file).
inline constexpr std::string_view kGameSettingsFileName = "game.inf";
// The size of a game.inf whose every string is empty; no complete file is shorter.
inline constexpr uint64_t kGameSettingsMaxBytes =
    kSystemCaptionCount * records::kMaxStringBytes +
    records::MaxRecordBytes(GameInfoRecord::kFixedBytes, GameInfoRecord::kStringCount);
inline constexpr size_t kGameSettingsMinBytes = kSystemCaptionCount * 2 + GameInfoRecord::kMinBytes;

// Reads game.inf as stored, without filling defaults. A missing file (Status::Missing) and an
// empty one read as empty captions and an empty record; the file is never created. A file
// that ends before its last value or holds a string running past its end is refused and
// both tables stay as they were. Bytes behind the record are ignored: older saves wrote in
// place and could leave a tail.
DataFileResult LoadGameSettings(const fs::GameFolder& game, SystemCaptionTable& SystemCaptions,
                                GameInfoRecord& GameInfo);

// Reads game.inf for the settings editor, which shows what it can: a file that ends early, or
// holds a string running past its end, is damaged as LoadGameSettings finds it (Status::Damaged,
// its message), and every value before the damage is kept, zeros and empty strings behind it.
// Only a file that cannot be read (Status::Unreadable) leaves both tables as they were.
DataFileResult ReadGameSettingsAsFarAsValid(const fs::GameFolder& game, SystemCaptionTable& SystemCaptions,
                                            GameInfoRecord& GameInfo);

// Replaces game.inf whole (temporary file + rename); a failed save keeps the old file.
DataFileResult SaveGameSettings(const fs::GameFolder& game, const SystemCaptionTable& SystemCaptions,
                                const GameInfoRecord& GameInfo);

// Key entries 0 to 44 that are 0 take their action's default; -1 (no key) and entries 45
// to 62 stay as they are.
void FillDefaultKeys(KeyBindingRecord& Keys);

// What the settings editor does after loading: an empty title, a zero version and an empty
// author take their defaults, as do empty captions, unset keys and components not in use.
// Only memory changes; the file keeps what was written until the next save.
void FillGameSettingsDefaults(SystemCaptionTable& SystemCaptions, GameInfoRecord& GameInfo);

}  // namespace velna
