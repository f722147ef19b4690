#pragma once
#include <string>

namespace velna::runtime {

class RuntimeContext;

// Opens the audio device; without one the program ends with "사운드 시스템 오류입니다".
void InitDirectSound(RuntimeContext& ctx);

// Loads every WAV file of the game's sounds folder as an effect, in name order. A file the
// device cannot read shows its box and ends the program.
void LoadSoundList(RuntimeContext& ctx);

// Plays, loops or stops the loaded effect whose file FileName names (the name rule of the
// game folder: the exact spelling first). With NoRestart or NoRestartToo an effect that is
// sounding is left alone. A looping effect's file name joins PlayingSounds unless it is
// there; a stop takes it out unless KeepList.
void PlaySound(RuntimeContext& ctx, const std::string& FileName, bool Looping = false, bool StopIt = false,
               bool NoRestart = false, bool NoRestartToo = false, bool KeepList = false);

}  // namespace velna::runtime
