/*
 * Sets the application's master volume through the audio device and fades it in steps, with its
 * state kept in SoundState. InitMixer has to run first, because targets and fade steps are
 * fractions of the VolumeMax it stores. SetVolumeTarget then leaves a target and a step, and
 * repeated VolumeFadeTick calls carry the volume there.
 */
#include "runtime/sound/volume.h"

#include <algorithm>

#include "platform/audio/audio_device.h"
#include "platform/sys/program_end.h"
#include "platform/ui/message_box.h"
#include "runtime/core/runtime_context.h"
#include "runtime/core/runtime_titles.h"

namespace velna::runtime {

namespace {

// Thousandths of the maximum, computed whole so that a small maximum (a mixer's 128) does
// not turn every fraction into 0.
int32_t PermilleOfMax(int32_t max, int32_t permille) {
  return static_cast<int32_t>(int64_t{max} * permille / 1000);
}

}  // namespace

void InitMixer(RuntimeContext& ctx) {
  SoundState& s = ctx.Sound;
  s.VolumeMax = ctx.Audio().VolumeMax();
  s.VolumeMin = 0;
  if (s.VolumeMax <= 0) {
    ctx.MessageBoxes().ShowBeforeEnd(1, "사운드 시스템 오류입니다", ui::MsgIcon::Critical, ui::MsgButtons::Ok,
                                     kRuntimeTitle);
    throw sys::ProgramEnd(1, "no volume control");
  }
  s.MixerVolume = GetMixerVolume(ctx);
}

int32_t GetMixerVolume(RuntimeContext& ctx) { return ctx.Audio().GetVolume(); }

bool SetMixerVolume(RuntimeContext& ctx, int32_t Value) {
  ctx.Sound.MixerResult = ctx.Audio().SetVolume(Value);
  if (ctx.Sound.MixerResult) ctx.Sound.MixerVolume = Value;
  return ctx.Sound.MixerResult;
}

void SetVolumeTarget(RuntimeContext& ctx, int32_t Permille, uint8_t Step) {
  SoundState& s = ctx.Sound;
  const int32_t p = std::clamp(Permille, 0, 1000);
  s.VolumeTarget = p >= 1000 ? s.VolumeMax : PermilleOfMax(s.VolumeMax, p);
  s.FadeStep = Step;
  // Step 0 jumps to the target at once; any other step leaves the volume to VolumeFadeTick.
  if (Step == 0) SetMixerVolume(ctx, s.VolumeTarget);
}

bool VolumeFadeTick(RuntimeContext& ctx) {
  SoundState& s = ctx.Sound;
  if (s.FadeStep == 0) return false;
  s.MixerVolume = GetMixerVolume(ctx);
  // At least 1, or a small maximum would never move: 128 * 5 / 1000 is 0.
  const int64_t d = std::max<int64_t>(1, PermilleOfMax(s.VolumeMax, s.FadeStep));
  const int64_t current = s.MixerVolume;
  const bool rising = current <= s.VolumeTarget;
  const int64_t next = rising ? current + d : current - d;
  const bool reached = rising ? next >= s.VolumeTarget : next <= s.VolumeTarget;
  // The step that would pass the target sets the target itself.
  if (!reached && SetMixerVolume(ctx, static_cast<int32_t>(next))) return false;
  // Also reached when setting a step between failed, so the fade ends here rather than trying
  // again each tick.
  ctx.Audio().SetVolume(s.VolumeTarget);
  s.MixerVolume = s.VolumeTarget;
  s.FadeStep = 0;
  return true;
}

void RaiseVolumeForRun(RuntimeContext& ctx) {
  // Read before the raise below, which would overwrite the volume to put back.
  ctx.Sound.SavedVolume = GetMixerVolume(ctx);
  ctx.Sound.VolumeSaved = true;
  SetMixerVolume(ctx, ctx.Sound.VolumeMax);
}

void RestoreSavedVolume(RuntimeContext& ctx) {
  // Without a saved volume, SavedVolume's initial 0 would mute the sound.
  if (!ctx.Sound.VolumeSaved) return;
  SetMixerVolume(ctx, ctx.Sound.SavedVolume);
  ctx.Sound.VolumeSaved = false;
}

}  // namespace velna::runtime
