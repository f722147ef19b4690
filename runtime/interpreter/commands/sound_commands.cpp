// PLAYFX, PLAYMIDI, PLAYMP3 and VOLUME: effects, music, the MP3 and the volume fade, handed
// to the runtime's sound services. Music and MP3 names are one file name in the game's
// sounds folder; any other name counts as a missing file.
#include <string>

#include "runtime/core/named_files.h"
#include "runtime/core/runtime_context.h"
#include "runtime/interpreter/blocking_wait.h"
#include "runtime/interpreter/character_targets.h"
#include "runtime/interpreter/command_executor.h"
#include "runtime/interpreter/event_run.h"
#include "runtime/interpreter/script_fault.h"
#include "runtime/interpreter/script_numbers.h"
#include "runtime/sound/music.h"
#include "runtime/sound/sound_effects.h"
#include "runtime/sound/volume.h"

namespace velna::runtime {
namespace {

// Arguments: name, loop, stop, and the flag that keeps a sounding effect from restarting.
void PlayFx(CommandCall& c) {
  const bool loop = ToBoolean(c.Arg(2));
  const bool stop = ToBoolean(c.Arg(3));
  const bool no_restart = ToBoolean(c.Arg(4));
  PlaySound(c.ctx, c.Arg(1), loop, stop, false, no_restart, false);
}

// The end of the music being replaced must not start it again meanwhile.
void PlayMidi(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const std::string& name = c.Arg(1);
  ctx.Sound.BgmStopped = true;
  if (name.empty() || IsPlainFileName(name)) {
    PlayBgm(ctx, name);
  } else {
    // A name that is no plain file name finds no file: the music stops.
    PlayBgm(ctx, std::string());
    ctx.Log("music not found: " + name);
  }
  ctx.Sound.BgmStopped = false;
}

// A name of no file stops the MP3: that is how scripts stop it. One that names something
// else than a file (a FIFO) goes to PlayMp3, which names it in the log.
void PlayMp3Command(CommandCall& c) {
  const std::string& name = c.Arg(1);
  if (IsPlainFileName(name))
    PlayMp3(c.ctx, name);
  else
    StopMp3(c.ctx);
}

// Fades the volume to thousandths of the maximum; unless told not to, the script waits for
// the fade (a step of 0 sets it at once and never waits).
void Volume(CommandCall& c) {
  RuntimeContext& ctx = c.ctx;
  const int32_t permille = ToInt32(c.Arg(1));
  const int32_t step = ToInt32(c.Arg(2));
  if (step < 0 || step > 255) ThrowFault(kFaultOverflow);
  SetVolumeTarget(ctx, permille, static_cast<uint8_t>(step));
  if (WaitArgBlocks(c.Arg(3)) && step != 0) BlockScript(ctx, c.run, kWaitVolume, 0);
}

constexpr CommandEntry kSoundCommands[] = {
    {"PLAYFX", &PlayFx},
    {"PLAYMIDI", &PlayMidi},
    {"PLAYMP3", &PlayMp3Command},
    {"VOLUME", &Volume},
};

}  // namespace

std::span<const CommandEntry> SoundCommands() { return kSoundCommands; }

}  // namespace velna::runtime
