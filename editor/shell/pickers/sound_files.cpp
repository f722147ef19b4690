/*
 * Turns the sound picker's mode word into a kind, the kind into a file extension, and the
 * extension into a list of files with their sizes.
 */
#include "editor/shell/pickers/sound_files.h"

#include <system_error>

#include "editor/shell/pickers/folder_listing.h"

namespace velna::editor {

SoundKind SoundKindOf(std::string_view mode) {
  // A word shorter than three letters is taken whole. Case counts: "mid" gives Wave.
  const std::string_view head = mode.substr(0, 3);
  if (head == "MID") return SoundKind::Midi;
  if (head == "MP3") return SoundKind::Mp3;
  return SoundKind::Wave;
}

bool ListenOnlyMode(std::string_view mode) { return !mode.empty() && mode.back() == 'S'; }

std::string_view SoundExtension(SoundKind kind) {
  switch (kind) {
    case SoundKind::Midi: return "mid";
    case SoundKind::Mp3: return "mp3";
    case SoundKind::Wave: break;
  }
  return "wav";
}

std::vector<SoundFile> ListSoundFiles(const fs::GameFolder& game, SoundKind kind) {
  std::vector<SoundFile> out;
  for (const ListedFile& f : ListFolderFiles(game, "sounds", SoundExtension(kind))) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(f.Path, ec);
    // A file whose size cannot be read is left out; the others are still listed.
    if (!ec) out.push_back({f.Name, size});
  }
  return out;
}

std::string SoundSizeText(uintmax_t bytes) { return std::to_string(bytes / 1024) + "KB"; }

}  // namespace velna::editor
