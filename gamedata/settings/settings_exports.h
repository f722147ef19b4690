#pragma once
#include <string_view>

#include "gamedata/database/data_file_result.h"
#include "gamedata/settings/system_captions.h"
#include "platform/fs/game_folder.h"
#include "records/key_binding_record.h"

namespace velna {

// Caption sets (.cap: the 256 captions alone) and key sets (.key: the 126 bytes of one
// KeyBindingRecord) that the settings editor exchanges through the datas folder. `name` is
// resolved in `game` like every data name. Saves replace the file whole; loads ignore bytes
// behind the last value and leave the caller's table as it was on any failure.

// Replaces all 256 captions, then gives the empty ones their defaults.
DataFileResult LoadCaptionSet(const fs::GameFolder& game, std::string_view name,
                              SystemCaptionTable& SystemCaptions);
DataFileResult SaveCaptionSet(const fs::GameFolder& game, std::string_view name,
                              const SystemCaptionTable& SystemCaptions);

// Replaces all 63 entries, then gives the unset entries 0 to 44 their defaults. A file
// shorter than 126 bytes fills the entries it reaches; the others read as unset.
DataFileResult LoadKeySet(const fs::GameFolder& game, std::string_view name,
                          KeyBindingRecord& Keys);
DataFileResult SaveKeySet(const fs::GameFolder& game, std::string_view name,
                          const KeyBindingRecord& Keys);

}  // namespace velna
