#include "runtime/sound/sound_effects.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio/audio_device.h"
#include "platform/audio/measured_sound.h"
#include "platform/audio/sound_cost.h"
#include "platform/fs/game_names.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"
#include "runtime/core/game_files.h"
#include "runtime/core/read_memory.h"
#include "runtime/startup/data_loading.h"

namespace velna::runtime {

namespace {

constexpr std::string_view kSoundSystemError = "사운드 시스템 오류입니다";
constexpr std::string_view kPlayingSoundName = "the looping sounds' list";

bool IsWavName(const fs::Path& p) { return fs::HasGameExtension(p.filename().string(), ".wav"); }

// What a WAV name of the sounds folder names, sorted by name: regular files and whatever else
// bears the name (a FIFO, a device, a folder), so that each is named; one that a link takes
// out of the game folder is left out.
std::vector<fs::Path> ListWavFiles(RuntimeContext& ctx) {
  std::vector<fs::Path> files;
  auto folder = ResolveGameFile(ctx, "sounds");
  std::error_code ec;
  if (!folder || !std::filesystem::is_directory(*folder, ec)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(*folder, ec)) {
    if (!IsWavName(entry.path())) continue;
    if (ResolveGameFile(ctx, "sounds\\" + entry.path().filename().string())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

uint64_t Megabytes(uint64_t bytes) { return bytes >> 20; }

// An effect that would cost more than a sound may once decoded ends the start as an
// unreadable one does, named with the reason: a rate the device does not play is an
// unreadable format, as it always was.
[[noreturn]] void EndOnCostlySound(RuntimeContext& ctx, const audio::MeasuredSound& sound) {
  const fs::Path& file = sound.File.Path;
  ctx.Log(file.string() + ": " + sound.Why());
  ctx.MessageBoxes().ShowBeforeEnd(1, "이 파일을 읽을 수 없습니다 :\r\n\r\n" + file.string() + "\r\n\r\n" + sound.Reason(),
                                   ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kRuntimeTitle);
  throw sys::ProgramEnd(1, "costly sound " + file.string());
}

// The effects stay loaded for the whole game: the one that would take them past their
// bound together ends the start, named.
[[noreturn]] void EndOnTooManyEffects(RuntimeContext& ctx, const fs::Path& file, uint64_t total) {
  ctx.Log(file.string() + ": with it the effects take " + std::to_string(total) +
          " bytes once converted for the device, more than the " + std::to_string(audio::kMaxEffectsBytes) +
          " all effects together may take");
  ctx.MessageBoxes().ShowBeforeEnd(1, "이 파일을 읽을 수 없습니다 :\r\n\r\n" + file.string() +
                                       "\r\n\r\n효과음이 모두 합쳐 너무 커서 이 사운드를 더 읽을 수 없습니다 (모두 "
                                       "합쳐 최대 " +
                                       std::to_string(Megabytes(audio::kMaxEffectsBytes)) +
                                       "MB). 효과음을 줄이거나 삭제하십시오.",
                                   ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kRuntimeTitle);
  throw sys::ProgramEnd(1, "too many effects at " + file.string());
}

// The effect read within its bound and measured converted for the device, `total` counting all
// so far; one that cannot be read is named as any damaged data file is, one past a bound ends
// the start named.
audio::SoundFile ReadMeasuredEffect(RuntimeContext& ctx, const fs::Path& file, uint64_t& total) {
  audio::MeasuredSound wav = audio::ReadMeasuredSound(file, audio::SoundUse::Effect, ctx.Audio().Output());
  if (wav.Read.Status == fs::ReadStatus::OutOfMemory) EndOutOfMemory(ctx, file.string());
  if (!wav.Read.Ok()) EndOnDamagedFile(ctx, file.string(), wav.Why());
  if (!wav.Ok()) EndOnCostlySound(ctx, wav);
  total += wav.Cost.ConvertedBytes;
  if (total > audio::kMaxEffectsBytes) EndOnTooManyEffects(ctx, file, total);
  return std::move(wav.File);
}

}  // namespace

void InitDirectSound(RuntimeContext& ctx) {
  if (ctx.Audio().Open()) {
    ctx.Sound.DeviceOpen = true;
    return;
  }
  ctx.MessageBoxes().ShowBeforeEnd(1, kSoundSystemError, ui::MsgIcon::Critical, ui::MsgButtons::Ok, kRuntimeTitle);
  throw sys::ProgramEnd(1, std::string(kSoundSystemError));
}

void LoadSoundList(RuntimeContext& ctx) {
  SoundState& s = ctx.Sound;
  s.SoundFiles.assign(1, fs::Path());
  s.SoundBuffers.assign(1, -1);
  const std::vector<fs::Path> files = ListWavFiles(ctx);
  // All are measured before any is converted (a long one takes a second): one past a bound, or
  // past the bound of all together, ends the start at once.
  uint64_t total = 0;
  for (const fs::Path& file : files) {
    std::error_code type_ec;
    if (std::filesystem::is_regular_file(file, type_ec)) ReadMeasuredEffect(ctx, file, total);
  }
  total = 0;
  for (const fs::Path& file : files) {
    if (!s.SoundFiles.back().empty()) {
      s.SoundFiles.emplace_back();
      s.SoundBuffers.push_back(-1);
    }
    s.SoundFiles.back() = file;
    // No regular file (a FIFO, a link to a device, a folder) is never opened: it is named in
    // the log and its name plays nothing, so a later PLAYSOUND does not call it missing.
    std::error_code type_ec;
    if (!std::filesystem::is_regular_file(file, type_ec)) {
      ctx.Log("sound effect cannot be played: " + file.string() + ": it is no regular file");
      continue;
    }
    // Read and measured again: what the device sees is what was measured.
    const audio::SoundFile wav = ReadMeasuredEffect(ctx, file, total);
    std::string error;
    s.SoundBuffers.back() = ctx.Audio().LoadEffect(wav, error);
    if (s.SoundBuffers.back() < 0) {
      if (!error.empty()) ctx.Log(file.string() + ": " + error);
      ctx.MessageBoxes().ShowBeforeEnd(1, "이 파일을 읽을 수 없습니다 :\r\n\r\n" + file.string() + "\r\n\r\n" +
                                           std::string(audio::kUnreadableSoundFormat),
                                       ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kRuntimeTitle);
      throw sys::ProgramEnd(1, "unreadable sound " + file.string());
    }
  }
}

void PlaySound(RuntimeContext& ctx, const std::string& FileName, bool Looping, bool StopIt, bool NoRestart,
               bool NoRestartToo, bool KeepList) {
  if (FileName.empty()) return;
  SoundState& s = ctx.Sound;
  // Only files directly in the sounds folder are loaded, so a name holding a folder never
  // matches; of two spellings of one name, the exact one plays.
  const auto found = fs::FindGameName(s.SoundFiles.begin(), s.SoundFiles.end(), FileName,
                                      [](const fs::Path& p) { return p.filename().string(); });
  const size_t i = static_cast<size_t>(found - s.SoundFiles.begin());
  if (i == s.SoundFiles.size()) {
    ctx.MessageBoxes().Show("지정한 파일을 찾을 수 없습니다 : " + FileName + "\r\n\r\n효과음을 낼 수 없었습니다",
                            ui::MsgIcon::Exclamation, ui::MsgButtons::Ok, kKitTitle);
    return;
  }
  const audio::EffectId id = s.SoundBuffers[i];
  // The list holds each file under its own name, so every spelling that plays it finds its entry.
  const std::string file = s.SoundFiles[i].filename().string();
  std::vector<KeptText>& playing = s.PlayingSounds;
  const auto listed = std::find(playing.begin(), playing.end(), file);
  if (!StopIt) {
    if (ctx.Audio().EffectPlaying(id) && (NoRestart || NoRestartToo)) return;
    ctx.Audio().PlayEffect(id, Looping);
    if (Looping && listed == playing.end()) {
      if (playing.size() == 1 && playing[0].empty()) {
        ctx.ScriptTexts.Keep(playing[0], file, kPlayingSoundName);
      } else {
        KeptText name;
        if (ctx.ScriptTexts.Keep(name, file, kPlayingSoundName)) playing.push_back(std::move(name));
      }
    }
    return;
  }
  ctx.Audio().StopEffect(id);
  if (KeepList || listed == playing.end()) return;
  playing.erase(listed);
  if (playing.empty()) playing.emplace_back();
}

}  // namespace velna::runtime
