#pragma once
#include <optional>
#include <string_view>

#include "platform/ui/message_box.h"

namespace velna::runtime {

class RuntimeContext;

// Shows the kit's own box (drawn with the game's window font) in the game window over the
// last frame and waits on the window's event pump for its answer; nullopt when the game
// window does not exist yet.
std::optional<ui::MsgAnswer> ShowBoxInWindow(RuntimeContext& ctx, std::string_view title, std::string_view text,
                                             ui::MsgButtons buttons);

}  // namespace velna::runtime
