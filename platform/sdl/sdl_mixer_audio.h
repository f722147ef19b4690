#pragma once
#include <SDL2/SDL_mixer.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/sdl/sdl_chunk_decoder.h"
#include "platform/sdl/sdl_stream_watch.h"
#include "platform/sys/termination_signals.h"

namespace velna::sdl {

// The sound device on SDL_mixer: each effect a chunk on a channel of its own, so playing it
// again restarts only it; MIDI on the music stream (FluidSynth with the General MIDI sound
// font Debian installs); an MP3 decoded whole into a chunk on channel 0, kept apart for it,
// so it sounds beside the music. Each is decoded from the bytes it is handed, whose cost the
// caller measured (platform/audio/sound_cost.h): the mixer never opens a file. A decode asks
// `stop` between its pieces and ends with sys::EndedDuringRead when it says so. Whether the
// music and the MP3 still play is read from what the mixer's thread saw after its last mix,
// never by waiting on it; a stream seen stopping wakes the event waiters. The mixer is one
// per process: a second device cannot open.
class SdlMixerAudio final : public audio::AudioDevice {
 public:
  explicit SdlMixerAudio(StopAsked stop = &sys::TerminationSignals::Arrived) : stop_(std::move(stop)) {}
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  std::string LastError() const override { return error_; }

  bool Open() override;
  audio::OutputFormat Output() const override { return output_; }
  void Close() override;
  audio::EffectId LoadEffect(const audio::SoundFile& wav, std::string& error) override;
  void PlayEffect(audio::EffectId id, bool loop) override;
  void StopEffect(audio::EffectId id) override;
  bool EffectPlaying(audio::EffectId id) override;
  void FreeEffect(audio::EffectId id) override;
  // What the effects loaded hold, converted to the mixer's format.
  uint64_t EffectBytes() const;
  bool PlayMusic(audio::SoundFile file) override;
  void StopMusic() override;
  bool TakeMusicEnded() override;
  bool TakeMusicRefused() override;
  void RewindMusic() override;
  bool PlayMp3(const audio::SoundFile& file) override;
  void RewindMp3() override;
  void StopMp3() override;
  bool TakeMp3Ended() override;
  int32_t VolumeMax() const override { return audio::kVolumeMax; }
  int32_t GetVolume() override { return volume_; }
  bool SetVolume(int32_t value) override;

 private:
  // The channel an effect plays on (channel 0 is the MP3's); -1 for no effect, or one freed.
  int ChannelOf(audio::EffectId id) const;
  void ApplyVolume() const;
  // On the mixer's thread after each mix.
  static void AfterMix(void* self, Uint8* stream, int length);
  // Play the current music or MP3 from its start, watched from before the play call; false
  // when the mixer does not start it.
  bool StartMusic();
  bool StartMp3();
  // Turns what the mixer saw of the music into an end or a refusal, once: a stream that was
  // started and no longer plays, without having been stopped, has ended.
  void LookAtMusic();

  StopAsked stop_;
  bool open_ = false;
  bool audio_started_ = false;
  std::string error_;
  std::vector<DecodedChunk> effects_;
  // The music's bytes: the stream reads them while it plays, so they go after it.
  std::vector<uint8_t> music_bytes_;
  std::unique_ptr<Mix_Music, MixDeleter> music_;
  bool music_running_ = false;
  bool music_ended_ = false;
  bool music_refused_ = false;
  StreamWatch music_watch_;
  DecodedChunk mp3_;
  bool mp3_running_ = false;
  StreamWatch mp3_watch_;
  audio::OutputFormat output_;
  int32_t volume_ = audio::kVolumeMax;
};

}  // namespace velna::sdl
