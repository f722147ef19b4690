#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/fs/game_folder.h"
#include "runtime/core/script_texts.h"

namespace velna::runtime {

// Sound effects, music and the application's master volume.
struct SoundState {
  bool DeviceOpen = false;  // the audio device was opened at start

  // Effects: one loaded effect per WAV file of the sounds folder, same index. With no
  // file both lists hold one empty entry.
  std::vector<fs::Path> SoundFiles{fs::Path()};
  std::vector<audio::EffectId> SoundBuffers{-1};
  // The names of the effects' files that play in a loop, each file once whatever spelling
  // played it; one empty entry means none. Written into saved games.
  std::vector<KeptText> PlayingSounds = std::vector<KeptText>(1);

  // Music stream.
  KeptText CurrentBgm;      // last started by PlayBgm; empty after a stop; saved
  fs::Path CurrentBgmPath;  // its resolved file, empty when none could be found
  bool BgmStopped = false;  // while true the end of the music does not restart it
  bool BgmHooked = false;   // the music repeats at its end (not with "/K")

  // MP3 stream: repeats at its end.
  KeptText CurrentMp3;
  fs::Path CurrentMp3Path;

  // Master volume.
  int32_t SavedVolume = 0;   // found at start, put back at shutdown
  bool VolumeSaved = false;
  int32_t VolumeMin = 0;
  int32_t VolumeMax = 0;
  int32_t MixerVolume = 0;   // last read or set
  int32_t VolumeTarget = 0;  // target of a fade
  int16_t FadeStep = 0;      // thousandths of VolumeMax per tick; 0 = no fade
  bool MixerResult = false;  // the last set succeeded
};

}  // namespace velna::runtime
