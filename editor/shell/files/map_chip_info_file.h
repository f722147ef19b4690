#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/files/file_hold.h"
#include "platform/fs/game_folder.h"

namespace velna::editor {

// The palette tiles' editor information in the editor's folder: N (signed 32-bit), then N
// primary layers (bytes), N names, N mirror-X tiles and N mirror-Y tiles (signed 16-bit).
inline constexpr std::string_view kMapChipInfoFileName = "mapchips.inf";

// The four tables indexed 1 .. Count (element 0 unused).
struct MapChipInfo {
  int32_t Count = 0;
  std::vector<uint8_t> PrimaryLayer{0};
  std::vector<std::string> Names{std::string()};
  std::vector<int16_t> EachX{0};
  std::vector<int16_t> EachY{0};
  bool operator==(const MapChipInfo&) const = default;
};

enum class MapChipInfoRead { Ok, Refused };

// Tables that end early read as zeros and empty names. Refused (out as it was): a negative
// count, a count larger than the file's bytes (each entry's layer byte must be there), or a damaged
// name; `error` says which.
MapChipInfoRead DecodeMapChipInfo(std::span<const uint8_t> bytes, MapChipInfo& out, std::string* error = nullptr);
bool EncodeMapChipInfo(const MapChipInfo& info, std::vector<uint8_t>& out);
// Sizes the tables to 1 .. tiles: new entries are empty, entries past the palette go.
void FitMapChipInfo(MapChipInfo& info, int32_t tiles);

// Missing gives no information; a file that is there but cannot be read, or is refused as
// above, is Unread (out as it was, `error` says why).
FileHold ReadMapChipInfoFile(const fs::Path& path, MapChipInfo& out, std::string* error = nullptr);
// Replaces the file `name` of the game folder whole (fs::WriteGameFile); false, `why` saying
// why, when it was refused or could not be written (the old one stays).
bool WriteMapChipInfoFile(const fs::GameFolder& game, std::string_view name, const MapChipInfo& info, std::string* why = nullptr);

}  // namespace velna::editor
