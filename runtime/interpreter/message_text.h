#pragma once
#include <string_view>

#include "runtime/core/pending_interface.h"

namespace velna::runtime {

class RuntimeContext;
class clsTarvexLabel;

// The typewriter of the DESCRIPT and CONVMSG boxes and the ends of the script's message
// waits. RevealMessageText(ctx, MessageLabel), MessageTextRevealed, the label refreshes and
// the End*Wait members are declared with the interface (pending_interface.h), which the
// frame drawing and the window's keys call; this file defines them.

// One typewriter step into Label: every RevealDelay-th redraw shows one character more of
// RevealText (a "//" or "/@" mark only together with what follows it) and plays the
// typing sound unless it is still sounding.
void RevealMessageText(RuntimeContext& ctx, clsTarvexLabel& Label);

// The first Count characters of Text with an unfinished mark at their end hidden.
std::string_view RevealedPart(std::string_view Text, size_t Count);

}  // namespace velna::runtime
