#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velna::audio {

// Handle of a loaded sound effect; -1 is none.
using EffectId = int32_t;

// A sound file's bytes as they were read (platform/audio/sound_file.h), and the file they came
// from, for messages and logs: the device decodes what it is handed and never opens a file.
struct SoundFile {
  std::filesystem::path Path;
  std::vector<uint8_t> Bytes;
};

// What the device plays: frames a second and bytes a frame. A sound decoded whole (an effect,
// the MP3) is kept converted to it, which is what it costs in memory.
struct OutputFormat {
  uint32_t Rate = 44100;
  uint32_t FrameBytes = 4;  // 16-bit stereo
};

// The master volume's range, 0..kVolumeMax: a 16-bit control, as the runtime's volume
// arithmetic expects.
inline constexpr int32_t kVolumeMax = 65535;

// The sound paths a runtime needs: effects loaded once and played by handle, one music
// stream (MIDI) and one MP3 stream that can sound beside it, and the application's master
// volume. Files are read by the caller; nothing here opens one or builds a command from a name.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // False when the device cannot be opened (no sound system).
  virtual bool Open() = 0;
  // The format it plays in once open.
  virtual OutputFormat Output() const = 0;
  // Closes the device, stopping what plays: its effects and streams go, its thread ends
  // (nothing wakes for sound any more). Open opens it again; the volume stays.
  virtual void Close() {}

  // Loads a WAV file; -1 with `error` set when it cannot be decoded.
  virtual EffectId LoadEffect(const SoundFile& wav, std::string& error) = 0;
  // Stops, rewinds and plays the effect; with `loop` it repeats until stopped.
  virtual void PlayEffect(EffectId id, bool loop) = 0;
  virtual void StopEffect(EffectId id) = 0;
  virtual bool EffectPlaying(EffectId id) = 0;
  // Stops the effect and lets its samples go: the handle plays nothing after, and an effect
  // loaded later may be given it again.
  virtual void FreeEffect(EffectId id) = 0;

  // Music stream (MIDI), kept while it plays. Starting replaces what plays. False when it
  // cannot be played.
  virtual bool PlayMusic(SoundFile file) = 0;
  virtual void StopMusic() = 0;
  // True once after the music reached its end since the last call (the runtime restarts it);
  // stopping or replacing it is no end. Never waits on the device: it is asked every frame.
  virtual bool TakeMusicEnded() = 0;
  // True once after the music stopped before any of it sounded (the synthesizer refused the
  // file, or it holds nothing to play): that stop is no end, and playing it again would only
  // stop again.
  virtual bool TakeMusicRefused() = 0;
  // Plays the current music again from its start (after it ended); nothing when none.
  virtual void RewindMusic() = 0;

  // MP3 stream, on a channel of its own so it sounds beside the music.
  virtual bool PlayMp3(const SoundFile& file) = 0;
  // Plays the current MP3 again from its start (after it ended); nothing when none.
  virtual void RewindMp3() = 0;
  virtual void StopMp3() = 0;
  // True once after the MP3 reached its end since the last call; stopping it is no end.
  // Never waits on the device.
  virtual bool TakeMp3Ended() = 0;
  // Why the last Open, PlayMusic or PlayMp3 that failed did, in the device's words naming the
  // file (its decoder's reason); "" when it gives none.
  virtual std::string LastError() const { return {}; }

  // Master volume of this application only, 0..VolumeMax(); never the system's. It starts
  // at VolumeMax(); GetVolume gives the value last set, exactly. A value outside the range
  // is refused (false) and changes nothing.
  virtual int32_t VolumeMax() const = 0;
  virtual int32_t GetVolume() = 0;
  virtual bool SetVolume(int32_t value) = 0;
};

}  // namespace velna::audio
