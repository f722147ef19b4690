#include "runtime/sound/music.h"

#include <filesystem>
#include <system_error>

#include "platform/audio/audio_device.h"
#include "platform/fs/checked_open.h"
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

// Only a regular file goes to the device: a folder, FIFO or device node named as music is
// skipped without being waited on or read.
bool Playable(const fs::Path& path) { return fs::OpenForReading(path).Ok(); }

}  // namespace

void PlayBgm(RuntimeContext& ctx, const std::string& FileName) {
  SoundState& s = ctx.Sound;
  audio::AudioDevice& audio = ctx.Audio();
  audio.StopMusic();
  // The end of the music just stopped must not restart the new one.
  audio.TakeMusicEnded();
  s.CurrentBgmPath.clear();
  if (FileName.empty()) {
    s.CurrentBgm.clear();
    return;
  }
  s.CurrentBgm = FileName;
  const fs::Path path = FindSound(ctx, FileName);
  if (path.empty()) {
    ctx.Log("music not found: " + FileName);
    return;
  }
  if (!Playable(path) || !audio.PlayMusic(path)) {
    ctx.Log("music cannot be played: " + path.string());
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
  s.CurrentMp3 = FileName;
  s.CurrentMp3Path.clear();
  if (!Playable(path) || !ctx.Audio().PlayMp3(path)) {
    ctx.Log("MP3 cannot be played: " + path.string());
    return;
  }
  s.CurrentMp3Path = path;
}

void StopMp3(RuntimeContext& ctx) {
  ctx.Audio().StopMp3();
  ctx.Audio().TakeMp3Ended();
  ctx.Sound.CurrentMp3.clear();
  ctx.Sound.CurrentMp3Path.clear();
}

void ServiceAudioEvents(RuntimeContext& ctx) {
  SoundState& s = ctx.Sound;
  audio::AudioDevice& audio = ctx.Audio();
  if (audio.TakeMusicEnded() && s.BgmHooked && !s.BgmStopped && !s.CurrentBgmPath.empty())
    audio.RewindMusic();
  if (audio.TakeMp3Ended() && !s.CurrentMp3Path.empty()) audio.PlayMp3(s.CurrentMp3Path);
}

}  // namespace velna::runtime
