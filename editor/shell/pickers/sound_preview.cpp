#include "editor/shell/pickers/sound_preview.h"

#include <QTimer>

#include <system_error>

#include "platform/audio/measured_sound.h"

namespace velna::editor {

struct SoundPreview::Watch {
  QTimer Timer;
};

SoundPreview::SoundPreview(audio::AudioDevice* device) : device_(device), watch_(std::make_unique<Watch>()) {
  watch_->Timer.setInterval(kSilenceCheckMs);
  QObject::connect(&watch_->Timer, &QTimer::timeout, [this] { CloseWhenSilent(); });
}

SoundPreview::~SoundPreview() = default;

bool SoundPreview::Watching() const { return watch_->Timer.isActive(); }

void SoundPreview::CloseWhenSilent() {
  if (!opened_) {
    watch_->Timer.stop();
    return;
  }
  if (music_on_) {
    // A tune the synthesizer refused is as silent as one that ended.
    const bool ended = device_->TakeMusicEnded();
    const bool refused = device_->TakeMusicRefused();
    if (ended || refused) music_on_ = false;
  }
  if (mp3_on_ && device_->TakeMp3Ended()) mp3_on_ = false;
  bool playing = music_on_ || mp3_on_;
  playing = playing || (wave_ && device_->EffectPlaying(wave_->id));
  if (playing) return;
  // Its effects go with it: each is loaded again when next played.
  device_->Close();
  opened_ = false;
  wave_.reset();
  watch_->Timer.stop();
}

// Each preview reads its file once and measures it as the runtime does, before the device
// sees it: what the runtime would refuse is refused here too, and the device gets the bytes
// the runtime would hand it.
bool SoundPreview::Measure(const std::filesystem::path& file, audio::SoundUse use, audio::SoundFile& sound) {
  audio::MeasuredSound measured = audio::ReadMeasuredSound(file, use, device_->Output());
  if (!measured.Ok()) {
    error_ = file.string() + ": " + measured.Why();
    refusal_ = measured.Reason();
    return false;
  }
  sound = std::move(measured.File);
  return true;
}

// In the device's own words when it gives them (they name the file).
void SoundPreview::DeviceRefused(const std::filesystem::path& file) {
  error_ = device_->LastError();
  if (error_.empty()) error_ = "cannot play " + file.string();
}

bool SoundPreview::Ready() {
  if (opened_) return true;
  if (!device_ || open_failed_) return false;
  if (!device_->Open()) {
    open_failed_ = true;
    error_ = "the sound device cannot be opened";
    return false;
  }
  opened_ = true;
  watch_->Timer.start();
  return true;
}

bool SoundPreview::PlayWave(const std::filesystem::path& file) {
  refusal_.clear();
  if (!Ready()) return false;
  // A file written again since it was loaded is loaded again.
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(file, ec);
  if (!wave_ || wave_->file != file || wave_->written != written) {
    audio::SoundFile sound;
    if (!Measure(file, audio::SoundUse::Effect, sound)) return false;
    // The simple wave player sounds one file at a time, so it holds only the one it plays:
    // the waves heard before go before this one is converted (each may take the most a sound
    // may, and an author listens to many).
    FreeWave();
    std::string error;
    const audio::EffectId id = device_->LoadEffect(sound, error);
    if (id < 0) {
      error_ = error;
      return false;
    }
    wave_ = Wave{file, written, id};
  }
  device_->PlayEffect(wave_->id, false);
  return true;
}

bool SoundPreview::PlayMidi(const std::filesystem::path& file) {
  refusal_.clear();
  audio::SoundFile sound;
  if (!Ready() || !Measure(file, audio::SoundUse::Music, sound)) return false;
  music_on_ = device_->PlayMusic(std::move(sound));
  if (music_on_) return true;
  DeviceRefused(file);
  return false;
}

void SoundPreview::StopMidi() {
  music_on_ = false;
  if (opened_) device_->StopMusic();
}

bool SoundPreview::PlayMp3(const std::filesystem::path& file) {
  refusal_.clear();
  audio::SoundFile sound;
  if (!Ready() || !Measure(file, audio::SoundUse::Mp3, sound)) return false;
  mp3_on_ = device_->PlayMp3(sound);
  if (mp3_on_) return true;
  DeviceRefused(file);
  return false;
}

void SoundPreview::StopMp3() {
  mp3_on_ = false;
  if (opened_) device_->StopMp3();
}

void SoundPreview::FreeWave() {
  if (wave_) device_->FreeEffect(wave_->id);
  wave_.reset();
}

void SoundPreview::StopWaves() {
  if (!opened_) return;
  if (wave_) device_->StopEffect(wave_->id);
}

}  // namespace velna::editor
