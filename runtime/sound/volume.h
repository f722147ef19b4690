#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// The volume here is the application's master volume, never the system's.

// Takes the volume's bounds and current value from the audio device; without a volume
// control the program ends with "사운드 시스템 오류입니다".
void InitMixer(RuntimeContext& ctx);
int32_t GetMixerVolume(RuntimeContext& ctx);
// True when the device took the value (MixerVolume then holds it).
bool SetMixerVolume(RuntimeContext& ctx, int32_t Value);

// Target in thousandths of the maximum (clamped to 0..1000); Step thousandths per tick, 0
// sets the volume at once.
void SetVolumeTarget(RuntimeContext& ctx, int32_t Permille, uint8_t Step);
// One fade step; true on the tick that reaches the target. Every step moves at least one
// unit, so a fade always ends.
bool VolumeFadeTick(RuntimeContext& ctx);

// Start-up keeps the volume found and raises it to the maximum; shutdown puts it back.
void RaiseVolumeForRun(RuntimeContext& ctx);
void RestoreSavedVolume(RuntimeContext& ctx);

}  // namespace velna::runtime
