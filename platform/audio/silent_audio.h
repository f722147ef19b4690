#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_device.h"

namespace velna::audio {

// Test double: plays nothing, keeps what a real device would be doing, and writes every
// call that changes something into a log ("PlayEffect boom.wav loop", "SetVolume 100").
// A test ends the music, the MP3 or a one-shot effect when it likes, and can make opening,
// a file or the volume fail.
class SilentAudio final : public AudioDevice {
 public:
  struct Effect {
    std::filesystem::path file;
    bool playing = false;
    bool looping = false;
    int plays = 0;
    std::vector<uint8_t> bytes;  // what it was loaded from
    bool freed = false;
  };

  // What the test controls.
  void FailOpen(bool fail) { fail_open_ = fail; }
  // Loading a file of this exact path (as an effect, music or MP3) fails; music or an MP3
  // with LastError() "cannot play PATH: " + kRefusedFile.
  void FailFile(const std::filesystem::path& file) { failing_.insert(file); }
  static constexpr std::string_view kRefusedFile = "the test refuses it";
  void RefuseVolume(bool refuse) { refuse_volume_ = refuse; }
  // The music or MP3 reached its end: it stops, and the next Take…Ended reports it.
  void EndMusic();
  // The music stopped before any of it sounded: the next TakeMusicRefused reports it.
  void RefuseMusic();
  void EndMp3();
  // A one-shot effect finished; a looping one never does.
  void EndEffect(EffectId id);

  // What the device is doing and was asked.
  bool IsOpen() const { return open_; }
  const std::vector<Effect>& Effects() const { return effects_; }
  // The file playing on the music stream / the MP3 stream; empty when none.
  const std::filesystem::path& Music() const { return music_playing_ ? music_ : kNone; }
  const std::filesystem::path& Mp3() const { return mp3_playing_ ? mp3_ : kNone; }
  // The bytes the music playing was handed.
  const std::vector<uint8_t>& MusicBytes() const { return music_bytes_; }
  // The bytes the MP3 playing was handed.
  const std::vector<uint8_t>& Mp3Bytes() const { return mp3_bytes_; }
  int MusicStarts() const { return music_starts_; }
  int Mp3Starts() const { return mp3_starts_; }
  // The values that SetVolume accepted, in order.
  const std::vector<int32_t>& VolumeSets() const { return volume_sets_; }
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

  bool Open() override;
  OutputFormat Output() const override { return {}; }
  void Close() override;
  EffectId LoadEffect(const SoundFile& wav, std::string& error) override;
  void PlayEffect(EffectId id, bool loop) override;
  void StopEffect(EffectId id) override;
  bool EffectPlaying(EffectId id) override;
  void FreeEffect(EffectId id) override;
  bool PlayMusic(SoundFile file) override;
  void StopMusic() override;
  bool TakeMusicEnded() override;
  bool TakeMusicRefused() override;
  void RewindMusic() override;
  bool PlayMp3(const SoundFile& file) override;
  std::string LastError() const override { return error_; }
  void RewindMp3() override;
  void StopMp3() override;
  bool TakeMp3Ended() override;
  int32_t VolumeMax() const override { return kVolumeMax; }
  int32_t GetVolume() override { return volume_; }
  bool SetVolume(int32_t value) override;

 private:
  static inline const std::filesystem::path kNone{};

  // Fails a play of `file`, saying why.
  bool Refuse(const std::filesystem::path& file);
  Effect* Find(EffectId id);
  std::string Name(EffectId id) const;
  bool Fails(const std::filesystem::path& file) const { return failing_.count(file) != 0; }

  bool fail_open_ = false;
  bool refuse_volume_ = false;
  std::set<std::filesystem::path> failing_;

  bool open_ = false;
  std::vector<Effect> effects_;
  std::filesystem::path music_;
  std::vector<uint8_t> music_bytes_;
  bool music_playing_ = false;
  bool music_ended_ = false;
  bool music_refused_ = false;
  int music_starts_ = 0;
  std::filesystem::path mp3_;
  std::vector<uint8_t> mp3_bytes_;
  bool mp3_playing_ = false;
  bool mp3_ended_ = false;
  int mp3_starts_ = 0;
  int32_t volume_ = kVolumeMax;
  std::vector<int32_t> volume_sets_;
  std::vector<std::string> log_;
  std::string error_;
};

}  // namespace velna::audio
