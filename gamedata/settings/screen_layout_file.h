#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "gamedata/database/data_file_result.h"
#include "gamedata/settings/game_info_record.h"
#include "platform/fs/game_folder.h"
#include "records/record_limits.h"

namespace velna {

// A screen-layout file (.scr in the game's datas folder): the 256 screen components, entry 0
// first, with no header and no count. With every string empty it takes this many bytes.
inline constexpr uint64_t kScreenLayoutMaxBytes =
    kScreenComponentCount * records::MaxRecordBytes(ScreenComponentRecord::kMinBytes - 4, 2);
inline constexpr size_t kScreenLayoutEmptyBytes = kScreenComponentCount * ScreenComponentRecord::kMinBytes;

std::vector<uint8_t> EncodeScreenLayout(const ScreenComponentTable& table);

// Reads 256 records from the start of `bytes`; fields past the end of a short file read as 0
// or empty and bytes after the last record are ignored. A file the reader refuses (a string
// running past the end) leaves `table` unchanged and the result names `name`.
DataFileResult DecodeScreenLayout(std::span<const uint8_t> bytes, std::string_view name,
                                  ScreenComponentTable& table);

// `name` is a file of `datas`. A missing or unreadable file, or one the reader refuses,
// leaves the table unchanged.
DataFileResult LoadScreenLayout(const fs::GameFolder& datas, std::string_view name, ScreenComponentTable& table);

// Replaces the file whole (temporary file + rename): a longer old file keeps no tail, and a
// failed save keeps the old file.
DataFileResult SaveScreenLayout(const fs::GameFolder& datas, std::string_view name,
                                const ScreenComponentTable& table);

}  // namespace velna
