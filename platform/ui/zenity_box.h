#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/message_box.h"

namespace velna::ui {

// A text as zenity's dialog text takes it: it reads Pango markup and "\" escapes, so
// "\", "&", "<" and ">" are escaped; line breaks (CR LF, CR, LF) become LF, and those that
// end the text are left out.
std::string ZenityText(std::string_view text);

// The arguments (after the program's name) of a zenity question window showing a message
// box: its buttons are extra buttons, so the chosen one prints its label and a window closed
// without one prints nothing. `attach_to`: the X window the box belongs to, when there is one.
std::vector<std::string> ZenityBoxArgs(std::string_view title, std::string_view text, MsgIcon icon,
                                       MsgButtons buttons, std::optional<unsigned long> attach_to = std::nullopt);

// What zenity's environment needs over the process's: it reads its arguments in the
// locale's character set, so where that is not UTF-8 (C, POSIX, unset) a UTF-8 one is set.
std::vector<std::string> ZenityEnvironment();

// The button whose label zenity printed; nullopt when it printed none (the window was closed,
// or it could not open one).
std::optional<MsgAnswer> ZenityBoxAnswer(std::string_view printed, MsgButtons buttons);

}  // namespace velna::ui
