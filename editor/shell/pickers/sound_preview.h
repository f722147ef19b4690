#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/audio/audio_device.h"

namespace velna::editor {

// The editor's sound previews and interface sounds on the injected sound device. Every call
// takes a path already resolved inside the game folder; nothing builds a command from a
// name. MIDI plays on the device's one music stream, so a second MIDI preview replaces the
// first; MP3 on its own stream; a wave file is loaded once (again when it was rewritten) and
// played without waiting, stopping the wave that played before, as a simple wave player does.
// A device that cannot be opened leaves every preview silent (said once in `Error`).
class SoundPreview {
 public:
  explicit SoundPreview(audio::AudioDevice* device) : device_(device) {}

  bool PlayWave(const std::filesystem::path& file);
  bool PlayMidi(const std::filesystem::path& file);
  void StopMidi();
  bool PlayMp3(const std::filesystem::path& file);
  void StopMp3();
  // Stops every wave preview still playing (a new listen cuts the last one off).
  void StopWaves();

  // What the last failing call met; empty when none failed.
  const std::string& Error() const { return error_; }

 private:
  bool Ready();
  bool Read(const std::filesystem::path& file, audio::SoundFile& sound);

  audio::AudioDevice* device_;
  bool opened_ = false;
  bool open_failed_ = false;
  struct Wave {
    audio::EffectId id;
    std::filesystem::file_time_type written;
  };
  std::map<std::filesystem::path, Wave> waves_;
  audio::EffectId last_wave_ = -1;
  std::string error_;
};

}  // namespace velna::editor
