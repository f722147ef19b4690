#pragma once
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// The runtime's critical message box with an OK button. While it is open ModalSuspend is
// set, so the world step idles. It never ends the program; callers that must stop end it
// afterwards.
void ShowRuntimeMessage(RuntimeContext& ctx, std::string_view Text);
// The same box where the program ends after it with `ExitCode`: a signal while it is up ends
// the program with that code too.
void ShowRuntimeMessageBeforeEnd(RuntimeContext& ctx, std::string_view Text, int ExitCode);

// Battle mode on or off; the mark belongs to the character in slot 0 whatever this
// machine's player slot is.
void SetBattleMode(RuntimeContext& ctx, bool Flag);

// The map view follows FocusedCharacter; -1 (or a slot with no character) leaves it.
void FocusCharacter(RuntimeContext& ctx);

// The map view runs in mode 1 when its clip is not the whole 640 x 480 screen, else 0.
void UpdateRunningMode(RuntimeContext& ctx);

}  // namespace velna::runtime
