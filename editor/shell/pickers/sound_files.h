#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/game_folder.h"

namespace velna::editor {

// The sound picker's plain part: what its mode word asks for and what the game's `sounds`
// folder holds of one kind.
enum class SoundKind { Midi, Mp3, Wave };

// The first three letters choose the kind ("MID", "MP3", anything else wave); a last
// letter "S" makes the window listen-only.
SoundKind SoundKindOf(std::string_view mode);
bool ListenOnlyMode(std::string_view mode);
// "mid", "mp3" or "wav".
std::string_view SoundExtension(SoundKind kind);

struct SoundFile {
  std::string Name;    // as on disk
  uintmax_t Size = 0;  // bytes
};

// The files of the kind in the game folder's `sounds` (the folder and the extension
// matched without regard to case), sorted by name without regard to case. Only files that
// resolve inside the game folder count; a missing folder holds none.
std::vector<SoundFile> ListSoundFiles(const fs::GameFolder& game, SoundKind kind);

// The size column: whole kilobytes, rounded down, then "KB".
std::string SoundSizeText(uintmax_t bytes);

}  // namespace velna::editor
