/*
 * Pairs a path with its file's bytes, left empty when the bounded read fails.
 */
#include "platform/audio/sound_file.h"

#include "platform/fs/game_file_limit.h"

namespace velna::audio {

SoundFile ReadSoundFile(const std::filesystem::path& path, fs::FileBytes& read) {
  read = fs::ReadFileAtMost(path, fs::kMaxGameFileBytes);
  SoundFile file{path, {}};
  // Afterwards use `read` only for its status and sizes, not its bytes.
  if (read.Ok()) file.Bytes = std::move(read.Bytes);
  return file;
}

}  // namespace velna::audio
