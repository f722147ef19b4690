#pragma once
#include <cstddef>
#include <string_view>

#include "gamedata/database/data_file_result.h"
#include "records/record_reader.h"

namespace velna::settings {

// The verdict on a settings file once every value is read. The files carry no count or
// size, so a file that ends before its last value can only be a cut or foreign file: it is
// refused rather than read as zeros that a later save would write back over the original.
// `what` names what the file holds ("the system captions").
DataFileResult SettingsReaderResult(const records::RecordReader& r, size_t file_size,
                                    std::string_view name, std::string_view what);

}  // namespace velna::settings
