#pragma once
#include <cstdint>

namespace velna::runtime {

class RuntimeContext;

// The game action whose key ends the waits of the script's modal commands while held
// ("메세지 스킵/3배속 이동").
inline constexpr uint8_t kMessageSkipAction = 14;

// The key with that DirectInput scan code is down now.
bool ScanKeyDown(RuntimeContext& ctx, int16_t code);
// The key bound to a scan-code game action is down now.
bool ActionKeyDown(RuntimeContext& ctx, uint8_t action);
// The message-skip key, as the runtime binds it, is down now.
bool SkipKeyHeld(RuntimeContext& ctx);

}  // namespace velna::runtime
