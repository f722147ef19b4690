#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fs/game_folder.h"

namespace velna::runtime {

// A file's last-write time as local time, "yyyymmddhhmmss"; nullopt when it has none or
// it lies outside the stamps IsValidStamp takes.
std::optional<std::string> FileStampText(const fs::Path& Path);
// The same for an open file: the stamp a listing of its path gave, to the same second.
std::optional<std::string> FileStampText(int Fd);
// The same for a last-write time in seconds since 1970.
std::optional<std::string> WrittenStampText(std::time_t Written);
// Fourteen digits that name a real local date and time, years 1900 to 2261 (the span the
// clocks can convert).
bool IsValidStamp(std::string_view Stamp);
// Sets the open file's last-write time to the stamp (local time). False when the stamp is
// not valid or the file cannot be changed.
bool SetFileStamp(int Fd, std::string_view Stamp);

}  // namespace velna::runtime
