#include "runtime/sound/music.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/audio/audio_device.h"
#include "platform/audio/measured_sound.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/game_files.h"

namespace velna::runtime {

namespace {

// A file of the sounds folder, through the resolver: nothing outside the game folder.
fs::Path FindSound(RuntimeContext& ctx, const std::string& FileName) {
  const auto path = ResolveGameFile(ctx, "sounds\\" + FileName);
  std::error_code ec;
  return path && std::filesystem::exists(*path, ec) ? *path : fs::Path();
}

// The file read once, whole and within its bound, for the device: a folder, FIFO, device or
// huge file named as music, or one that would cost more than a sound may once decoded, is
// named in the log with the reason and never reaches a decoder.
std::optional<audio::SoundFile> ReadForDevice(RuntimeContext& ctx, const fs::Path& path, audio::SoundUse use,
                                              const char* what) {
  audio::MeasuredSound sound = audio::ReadMeasuredSound(path, use, ctx.Audio().Output());
  if (sound.Ok()) return std::move(sound.File);
  ctx.Log(std::string(what) + " cannot be played: " + path.string() + ": " + sound.Why());
  return std::nullopt;
}

// The device refused what the measure let through: the log keeps its reason.
void LogRefused(RuntimeContext& ctx, const char* what, const fs::Path& path) {
  const std::string why = ctx.Audio().LastError();
  ctx.Log(std::string(what) + " cannot be played: " + path.string() + (why.empty() ? "" : ": " + why));
}

}  // namespace

void PlayBgm(RuntimeContext& ctx, const std::string& FileName) {
  SoundState& s = ctx.Sound;
  audio::AudioDevice& audio = ctx.Audio();
  audio.StopMusic();
  // The end of the music just stopped must not restart the new one.
  audio.TakeMusicEnded();
  s.CurrentBgmPath.clear();
  if (FileName.empty()) {
    s.CurrentBgm.Clear();
    return;
  }
  ctx.ScriptTexts.KeepOrEmpty(s.CurrentBgm, FileName, "the music's name");
  const fs::Path path = FindSound(ctx, FileName);
  if (path.empty()) {
    ctx.Log("music not found: " + FileName);
    return;
  }
  std::optional<audio::SoundFile> file = ReadForDevice(ctx, path, audio::SoundUse::Music, "music");
  if (!file) return;
  if (!audio.PlayMusic(std::move(*file))) {
    LogRefused(ctx, "music", path);
    return;
  }
  s.CurrentBgmPath = path;
}

void HookBgmWindow(RuntimeContext& ctx) { ctx.Sound.BgmHooked = true; }
void UnhookBgmWindow(RuntimeContext& ctx) { ctx.Sound.BgmHooked = false; }

void PlayMp3(RuntimeContext& ctx, const std::string& FileName) {
  SoundState& s = ctx.Sound;
  const fs::Path path = FileName.empty() ? fs::Path() : FindSound(ctx, FileName);
  if (path.empty()) {
    StopMp3(ctx);
    return;
  }
  ctx.Audio().StopMp3();
  ctx.Audio().TakeMp3Ended();
  ctx.ScriptTexts.KeepOrEmpty(s.CurrentMp3, FileName, "the MP3's name");
  s.CurrentMp3Path.clear();
  std::optional<audio::SoundFile> file = ReadForDevice(ctx, path, audio::SoundUse::Mp3, "MP3");
  if (!file) return;
  if (!ctx.Audio().PlayMp3(*file)) {
    LogRefused(ctx, "MP3", path);
    return;
  }
  s.CurrentMp3Path = path;
}

void StopMp3(RuntimeContext& ctx) {
  ctx.Audio().StopMp3();
  ctx.Audio().TakeMp3Ended();
  ctx.Sound.CurrentMp3.Clear();
  ctx.Sound.CurrentMp3Path.clear();
}

void ServiceAudioEvents(RuntimeContext& ctx) {
  SoundState& s = ctx.Sound;
  audio::AudioDevice& audio = ctx.Audio();
  // Music that stopped before any of it sounded would stop again at once each time it was
  // started again: it is named once and left silent.
  if (audio.TakeMusicRefused() && !s.CurrentBgmPath.empty()) {
    ctx.Log("music cannot be played: " + s.CurrentBgmPath.string() + ": it stopped before any of it sounded");
    s.CurrentBgmPath.clear();
  }
  if (audio.TakeMusicEnded() && s.BgmHooked && !s.BgmStopped && !s.CurrentBgmPath.empty())
    audio.RewindMusic();
  if (audio.TakeMp3Ended() && !s.CurrentMp3Path.empty()) audio.RewindMp3();
}

}  // namespace velna::runtime
