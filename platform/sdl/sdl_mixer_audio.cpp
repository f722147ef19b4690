#include "platform/sdl/sdl_mixer_audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/sdl/sdl_event_wait.h"

namespace velna::sdl {
namespace {

constexpr int kMp3Channel = 0;

// Where Debian's General MIDI sound fonts lie: the alternatives link that every such
// package sets, then the fonts themselves. The mixer looks only for some of them itself.
constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

void ChooseSoundFont() {
  if (Mix_GetSoundFonts() != nullptr) return;  // SDL_SOUNDFONTS, or one the mixer found
  for (const char* font : kSoundFonts) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(font, ec)) {
      Mix_SetSoundFonts(font);
      return;
    }
  }
}

// The bytes as a stream for the mixer. They were read, within their bound, before the mixer
// sees them: a folder, FIFO, device or huge file never reaches a decoder.
SDL_RWops* SoundStream(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) error = "cannot read " + path.string() + ": " + SDL_GetError();
  return rw;
}

}  // namespace

SdlMixerAudio::~SdlMixerAudio() { Close(); }

void SdlMixerAudio::Close() {
  if (open_) {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    effects_.clear();
    mp3_ = {};
    music_.reset();
    music_bytes_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    open_ = false;
    music_running_ = false;
    mp3_running_ = false;
  }
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_started_ = false;
}

bool SdlMixerAudio::Open() {
  if (open_) return true;
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
    error_ = "the sound mixer is in use already";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = std::string("no sound system: ") + SDL_GetError();
    return false;
  }
  audio_started_ = true;
  ChooseSoundFont();
  // A decoder that is missing only leaves its files silent.
  Mix_Init(MIX_INIT_MID | MIX_INIT_MP3);
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    error_ = std::string("cannot open the sound device: ") + Mix_GetError();
    Mix_Quit();
    Close();
    return false;
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  output_ = {static_cast<uint32_t>(rate), SDL_AUDIO_BITSIZE(format) / 8u * static_cast<uint32_t>(channels)};
  Mix_AllocateChannels(1);
  Mix_ReserveChannels(1);
  Mix_SetPostMix(AfterMix, this);
  open_ = true;
  ApplyVolume();
  return true;
}

// Inside the mixer's lock, which a query of its own takes again without waiting.
void SdlMixerAudio::AfterMix(void* self, Uint8*, int) {
  auto& audio = *static_cast<SdlMixerAudio*>(self);
  const bool music_stopped = audio.music_watch_.Saw(Mix_PlayingMusic() != 0);
  const bool mp3_stopped = audio.mp3_watch_.Saw(Mix_Playing(kMp3Channel) != 0);
  // The end of the music or the MP3 is an event of its own: a game that sleeps until an event
  // comes wakes and starts it again.
  if (music_stopped || mp3_stopped) QueueWakeEvent();
}

int SdlMixerAudio::ChannelOf(audio::EffectId id) const {
  if (id < 0 || static_cast<size_t>(id) >= effects_.size() || !effects_[static_cast<size_t>(id)].Chunk) return -1;
  return kMp3Channel + 1 + id;
}

audio::EffectId SdlMixerAudio::LoadEffect(const audio::SoundFile& wav, std::string& error) {
  if (!open_) {
    error = "the sound device is not open";
    return -1;
  }
  std::optional<DecodedChunk> effect = DecodeChunk(wav, true, stop_, error);
  if (!effect) return -1;
  // The place of an effect freed first: the channels stay as many as the effects held at once.
  const auto free = std::find_if(effects_.begin(), effects_.end(), [](const DecodedChunk& e) { return !e.Chunk; });
  const auto id = static_cast<audio::EffectId>(free - effects_.begin());
  if (free == effects_.end()) effects_.emplace_back();
  effects_[static_cast<size_t>(id)] = std::move(*effect);
  Mix_AllocateChannels(static_cast<int>(effects_.size()) + 1);
  return id;
}

void SdlMixerAudio::FreeEffect(audio::EffectId id) {
  const int ch = ChannelOf(id);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  // The chunk goes before the samples it plays from.
  DecodedChunk& effect = effects_[static_cast<size_t>(id)];
  effect.Chunk.reset();
  effect.Samples = std::vector<uint8_t>();
}

uint64_t SdlMixerAudio::EffectBytes() const {
  uint64_t bytes = 0;
  for (const DecodedChunk& effect : effects_) bytes += effect.Samples.size();
  return bytes;
}

void SdlMixerAudio::PlayEffect(audio::EffectId id, bool loop) {
  const int ch = ChannelOf(id);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  Mix_PlayChannel(ch, effects_[static_cast<size_t>(id)].Chunk.get(), loop ? -1 : 0);
}

void SdlMixerAudio::StopEffect(audio::EffectId id) {
  const int ch = ChannelOf(id);
  if (ch >= 0) Mix_HaltChannel(ch);
}

bool SdlMixerAudio::EffectPlaying(audio::EffectId id) {
  const int ch = ChannelOf(id);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

bool SdlMixerAudio::PlayMusic(audio::SoundFile file) {
  StopMusic();
  if (!open_) {
    error_ = "the sound device is not open";
    return false;
  }
  music_bytes_ = std::move(file.Bytes);
  SDL_RWops* rw = SoundStream(file.Path, music_bytes_, error_);
  if (!rw) {
    music_bytes_.clear();
    return false;
  }
  music_.reset(Mix_LoadMUS_RW(rw, 1));
  if (!music_ || !StartMusic()) {
    error_ = "cannot play " + file.Path.string() + ": " + Mix_GetError();
    music_.reset();
    music_bytes_.clear();
    return false;
  }
  return true;
}

bool SdlMixerAudio::StartMusic() {
  // Only the synthesizer reads its file as it plays, and may stop it having played none of it.
  music_watch_.Starting(Mix_GetMusicType(music_.get()) == MUS_MID);
  if (Mix_PlayMusic(music_.get(), 0) != 0) return false;
  music_watch_.Started();
  music_running_ = true;
  return true;
}

void SdlMixerAudio::StopMusic() {
  music_running_ = false;
  music_ended_ = false;
  music_refused_ = false;
  if (!open_) return;
  Mix_HaltMusic();
  music_.reset();
  music_bytes_.clear();
}

void SdlMixerAudio::LookAtMusic() {
  if (!music_running_) return;
  const std::optional<StreamWatch::Seen> seen = music_watch_.Look();
  if (!seen || seen->Playing) return;
  music_running_ = false;
  (seen->Sounded ? music_ended_ : music_refused_) = true;
}

bool SdlMixerAudio::TakeMusicEnded() {
  LookAtMusic();
  return std::exchange(music_ended_, false);
}

bool SdlMixerAudio::TakeMusicRefused() {
  LookAtMusic();
  return std::exchange(music_refused_, false);
}

void SdlMixerAudio::RewindMusic() {
  if (music_) StartMusic();
}

bool SdlMixerAudio::PlayMp3(const audio::SoundFile& file) {
  mp3_running_ = false;
  if (!open_) {
    error_ = "the sound device is not open";
    return false;
  }
  Mix_HaltChannel(kMp3Channel);
  mp3_ = {};
  // Decoded whole: the bytes are not needed once it is a chunk.
  std::optional<DecodedChunk> mp3 = DecodeChunk(file, false, stop_, error_);
  if (!mp3) return false;
  mp3_ = std::move(*mp3);
  if (!StartMp3()) {
    error_ = "cannot play " + file.Path.string() + ": " + Mix_GetError();
    mp3_ = {};
    return false;
  }
  return true;
}

// Decoded whole before, the MP3 cannot be refused as it plays.
bool SdlMixerAudio::StartMp3() {
  mp3_watch_.Starting(false);
  if (Mix_PlayChannel(kMp3Channel, mp3_.Chunk.get(), 0) < 0) return false;
  mp3_watch_.Started();
  mp3_running_ = true;
  return true;
}

// Played again after its end, the MP3 is not decoded again.
void SdlMixerAudio::RewindMp3() {
  if (mp3_.Chunk) StartMp3();
}

void SdlMixerAudio::StopMp3() {
  mp3_running_ = false;
  if (!open_) return;
  Mix_HaltChannel(kMp3Channel);
  mp3_ = {};
}

bool SdlMixerAudio::TakeMp3Ended() {
  if (!mp3_running_) return false;
  const std::optional<StreamWatch::Seen> seen = mp3_watch_.Look();
  if (!seen || seen->Playing) return false;
  mp3_running_ = false;
  return true;
}

bool SdlMixerAudio::SetVolume(int32_t value) {
  if (value < 0 || value > audio::kVolumeMax) return false;
  volume_ = value;
  ApplyVolume();
  return true;
}

void SdlMixerAudio::ApplyVolume() const {
  if (!open_) return;
  // The mixer has 128 steps; the value itself is kept whole, so slow fades never stall.
  const int mix = static_cast<int>((static_cast<int64_t>(volume_) * MIX_MAX_VOLUME + audio::kVolumeMax / 2) /
                                   audio::kVolumeMax);
  Mix_MasterVolume(mix);
  Mix_VolumeMusic(mix);
}

}  // namespace velna::sdl
