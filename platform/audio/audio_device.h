#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace velna::audio {

// Handle of a loaded sound effect; -1 is none.
using EffectId = int32_t;

// The master volume's range, 0..kVolumeMax: a 16-bit control, as the runtime's volume
// arithmetic expects.
inline constexpr int32_t kVolumeMax = 65535;

// The sound paths a runtime needs: effects loaded once and played by handle, one music
// stream (MIDI) and one MP3 stream that can sound beside it, and the application's master
// volume. Paths are already resolved; nothing here builds a command from a file name.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // False when the device cannot be opened (no sound system).
  virtual bool Open() = 0;

  // Loads a WAV file; -1 with `error` set when it cannot be read.
  virtual EffectId LoadEffect(const std::filesystem::path& wav, std::string& error) = 0;
  // Stops, rewinds and plays the effect; with `loop` it repeats until stopped.
  virtual void PlayEffect(EffectId id, bool loop) = 0;
  virtual void StopEffect(EffectId id) = 0;
  virtual bool EffectPlaying(EffectId id) = 0;

  // Music stream (MIDI). Starting replaces what plays. False when it cannot be played.
  virtual bool PlayMusic(const std::filesystem::path& file) = 0;
  virtual void StopMusic() = 0;
  // True once after the music reached its end since the last call (the runtime restarts it);
  // stopping or replacing it is no end.
  virtual bool TakeMusicEnded() = 0;
  // Plays the current music again from its start (after it ended); nothing when none.
  virtual void RewindMusic() = 0;

  // MP3 stream, on a channel of its own so it sounds beside the music.
  virtual bool PlayMp3(const std::filesystem::path& file) = 0;
  virtual void StopMp3() = 0;
  // True once after the MP3 reached its end since the last call; stopping it is no end.
  virtual bool TakeMp3Ended() = 0;

  // Master volume of this application only, 0..VolumeMax(); never the system's. It starts
  // at VolumeMax(); GetVolume gives the value last set, exactly. A value outside the range
  // is refused (false) and changes nothing.
  virtual int32_t VolumeMax() const = 0;
  virtual int32_t GetVolume() = 0;
  virtual bool SetVolume(int32_t value) = 0;
};

}  // namespace velna::audio
