#pragma once
#include <filesystem>

#include "platform/audio/audio_device.h"
#include "platform/fs/bounded_read.h"

namespace velna::audio {

// Reads a sound file for the device once, whole, through the bounded reader: one larger than
// a game file may be (fs::kMaxGameFileBytes), or no regular file, is not read, and `read`
// says why (fs::ReadFailureText). The bytes are in the result only when read.Ok().
SoundFile ReadSoundFile(const std::filesystem::path& path, fs::FileBytes& read);

}  // namespace velna::audio
