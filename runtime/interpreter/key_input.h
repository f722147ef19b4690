#pragma once
#include <cstdint>

#include "runtime/startup/binding_indexes.h"

namespace velna::runtime {

class RuntimeContext;

// The game action whose key ends the waits of the script's modal commands while held
// ("메세지 스킵/3배속 이동"): the fast-move binding.
inline constexpr uint8_t kMessageSkipAction = binding::kFastMove;

// The key with that DirectInput scan code is down now.
bool ScanKeyDown(RuntimeContext& ctx, int16_t code);
// The key bound to a scan-code game action is down now.
bool ActionKeyDown(RuntimeContext& ctx, uint8_t action);
// The message-skip key, as the runtime binds it, is down now.
bool SkipKeyHeld(RuntimeContext& ctx);

}  // namespace velna::runtime
