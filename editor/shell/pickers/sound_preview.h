#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_cost.h"

namespace velna::editor {

// The editor's sound previews and interface sounds on the injected sound device. Every call
// takes a path already resolved inside the game folder; nothing builds a command from a
// name. Each file is read and measured as the runtime's would be (platform/audio/
// measured_sound.h): what the runtime refuses is refused, and the device is handed what the
// runtime would hand it. MIDI plays on the device's one music stream, so a second MIDI preview replaces the
// first; MP3 on its own stream; a wave file is loaded once (again when it was rewritten) and
// played without waiting, stopping the wave that played before, as a simple wave player does:
// only the wave heard last is held, so what the previews hold stays within one sound's bound.
// A device that cannot be opened leaves every preview silent (said once in `Error`).
// The device is open only while something plays: once all is silent it is closed, so its
// thread wakes no more, and the next sound opens it again.
class SoundPreview {
 public:
  explicit SoundPreview(audio::AudioDevice* device);
  ~SoundPreview();
  SoundPreview(const SoundPreview&) = delete;
  SoundPreview& operator=(const SoundPreview&) = delete;

  bool PlayWave(const std::filesystem::path& file);
  bool PlayMidi(const std::filesystem::path& file);
  void StopMidi();
  bool PlayMp3(const std::filesystem::path& file);
  void StopMp3();
  // Stops every wave preview still playing (a new listen cuts the last one off).
  void StopWaves();

  // What the last failing call met; empty when none failed.
  const std::string& Error() const { return error_; }
  // Why the file of the last call was refused, in a sentence for the author; empty when it
  // was not (it played, or the device failed).
  const std::string& Refusal() const { return refusal_; }

  // Closes the device when nothing plays any more. A timer calls it twice a second while the
  // device is open.
  void CloseWhenSilent();
  // Whether that timer runs (the device is open).
  bool Watching() const;

 private:
  static constexpr int kSilenceCheckMs = 500;

  bool Ready();
  bool Measure(const std::filesystem::path& file, audio::SoundUse use, audio::SoundFile& sound);
  void DeviceRefused(const std::filesystem::path& file);
  // Frees the wave held (stopping it).
  void FreeWave();

  audio::AudioDevice* device_;
  bool opened_ = false;
  bool open_failed_ = false;
  // The one wave held: the one heard last.
  struct Wave {
    std::filesystem::path file;
    std::filesystem::file_time_type written;
    audio::EffectId id;
  };
  std::optional<Wave> wave_;
  bool music_on_ = false;
  bool mp3_on_ = false;
  std::string error_;
  std::string refusal_;
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

}  // namespace velna::editor
