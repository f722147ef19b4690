/*
 * Acts out a sound device in memory: calls change flags, stored paths and bytes, and a text log,
 * while the End and Refuse calls let a test move playback on by hand. Effects sit in one vector,
 * and an effect's handle is its index there. Music and the MP3 have one slot each: a successful
 * play fills it, an end raises a flag, and the matching Take call reports that flag once. Loads
 * and plays succeed only while the device is open, so Open comes first.
 */
#include "platform/audio/silent_audio.h"

namespace velna::audio {

void SilentAudio::EndMusic() {
  // Music that is not playing raises no flag. The path in music_ stays, so RewindMusic can start
  // the same file again.
  if (!music_playing_) return;
  music_playing_ = false;
  music_ended_ = true;
}

void SilentAudio::RefuseMusic() {
  if (!music_playing_) return;
  music_playing_ = false;
  music_refused_ = true;
}

void SilentAudio::EndMp3() {
  if (!mp3_playing_) return;
  mp3_playing_ = false;
  mp3_ended_ = true;
}

void SilentAudio::EndEffect(EffectId id) {
  Effect* e = Find(id);
  if (e && !e->looping) e->playing = false;
}

SilentAudio::Effect* SilentAudio::Find(EffectId id) {
  // The -1 of a failed LoadEffect ends here as null, and callers then do nothing. A later load may
  // move the vector's elements, so the pointer is used only within the call that asked for it.
  if (id < 0 || static_cast<size_t>(id) >= effects_.size()) return nullptr;
  return &effects_[static_cast<size_t>(id)];
}

std::string SilentAudio::Name(EffectId id) const {
  // An id without an effect is logged by number, as in "StopEffect #-1".
  if (id < 0 || static_cast<size_t>(id) >= effects_.size()) return std::string("#").append(std::to_string(id));
  return effects_[static_cast<size_t>(id)].file.filename().string();
}

bool SilentAudio::Open() {
  log_.push_back("Open");
  open_ = !fail_open_;
  return open_;
}

void SilentAudio::Close() {
  log_.push_back("Close");
  open_ = false;
  // Handles count from 0 again after this, so an id kept from before Close may name a different
  // effect later.
  effects_.clear();
  music_playing_ = mp3_playing_ = false;
  music_ended_ = mp3_ended_ = false;
}

EffectId SilentAudio::LoadEffect(const SoundFile& wav, std::string& error) {
  log_.push_back("LoadEffect " + wav.Path.string());
  if (!open_) {
    error = "the sound device is not open";
    return -1;
  }
  if (Fails(wav.Path)) {
    error = "cannot read " + wav.Path.string();
    return -1;
  }
  effects_.push_back({wav.Path, false, false, 0, wav.Bytes});
  return static_cast<EffectId>(effects_.size() - 1);
}

void SilentAudio::PlayEffect(EffectId id, bool loop) {
  log_.push_back("PlayEffect " + Name(id) + (loop ? " loop" : ""));
  if (Effect* e = Find(id); e && !e->freed) {
    e->playing = true;
    e->looping = loop;
    ++e->plays;
  }
}

// Its handle is not given again: the log keeps naming what it was.
void SilentAudio::FreeEffect(EffectId id) {
  log_.push_back("FreeEffect " + Name(id));
  if (Effect* e = Find(id)) {
    e->playing = e->looping = false;
    // The element itself stays: erasing it would shift every later handle down by one.
    e->bytes.clear();
    e->freed = true;
  }
}

void SilentAudio::StopEffect(EffectId id) {
  log_.push_back("StopEffect " + Name(id));
  if (Effect* e = Find(id)) {
    e->playing = false;
    e->looping = false;
  }
}

bool SilentAudio::EffectPlaying(EffectId id) {
  const Effect* e = Find(id);
  return e && e->playing;
}

bool SilentAudio::Refuse(const std::filesystem::path& file) {
  error_ = open_ ? "cannot play " + file.string() + ": " + std::string(kRefusedFile) : "the sound device is not open";
  return false;
}

bool SilentAudio::PlayMusic(SoundFile file) {
  log_.push_back("PlayMusic " + file.Path.string());
  // The old music goes before the checks, so a failed play leaves the slot empty and RewindMusic
  // then does nothing.
  music_playing_ = false;
  music_ended_ = false;
  music_refused_ = false;
  music_.clear();
  music_bytes_.clear();
  if (!open_ || Fails(file.Path)) return Refuse(file.Path);
  music_ = file.Path;
  music_bytes_ = std::move(file.Bytes);
  music_playing_ = true;
  ++music_starts_;
  return true;
}

void SilentAudio::StopMusic() {
  log_.push_back("StopMusic");
  music_playing_ = false;
  music_ended_ = false;
  music_refused_ = false;
  music_.clear();
  music_bytes_.clear();
}

bool SilentAudio::TakeMusicEnded() {
  const bool ended = music_ended_;
  music_ended_ = false;
  return ended;
}

bool SilentAudio::TakeMusicRefused() {
  const bool refused = music_refused_;
  music_refused_ = false;
  return refused;
}

void SilentAudio::RewindMusic() {
  log_.push_back("RewindMusic");
  if (music_.empty()) return;
  music_playing_ = true;
  music_ended_ = false;
  ++music_starts_;
}

bool SilentAudio::PlayMp3(const SoundFile& file) {
  log_.push_back("PlayMp3 " + file.Path.string());
  mp3_playing_ = false;
  mp3_ended_ = false;
  mp3_.clear();
  mp3_bytes_.clear();
  if (!open_ || Fails(file.Path)) return Refuse(file.Path);
  mp3_ = file.Path;
  mp3_bytes_ = file.Bytes;
  mp3_playing_ = true;
  ++mp3_starts_;
  return true;
}

void SilentAudio::RewindMp3() {
  log_.push_back("RewindMp3");
  if (mp3_.empty()) return;
  mp3_playing_ = true;
  mp3_ended_ = false;
  ++mp3_starts_;
}

void SilentAudio::StopMp3() {
  log_.push_back("StopMp3");
  mp3_playing_ = false;
  mp3_ended_ = false;
  // With the path empty, RewindMp3 starts nothing until another PlayMp3 succeeds.
  mp3_.clear();
}

bool SilentAudio::TakeMp3Ended() {
  const bool ended = mp3_ended_;
  mp3_ended_ = false;
  return ended;
}

bool SilentAudio::SetVolume(int32_t value) {
  log_.push_back("SetVolume " + std::to_string(value));
  // Both 0 and kVolumeMax are accepted. A refused value is logged but leaves volume_ and
  // volume_sets_ as they were.
  if (refuse_volume_ || value < 0 || value > kVolumeMax) return false;
  volume_ = value;
  volume_sets_.push_back(value);
  return true;
}

}  // namespace velna::audio
