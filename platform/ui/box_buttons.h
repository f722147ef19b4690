#pragma once
#include <optional>
#include <vector>

#include "platform/ui/message_box.h"

namespace velna::ui {

// One button of a box: what it answers and the keys that choose it.
struct BoxButton {
  MsgAnswer answer;
  const char* label;
  bool on_return;  // the default button, chosen by Return
  bool on_escape;  // chosen by Escape
};

// The buttons of a box, in the order they are shown.
std::vector<BoxButton> ButtonsOf(MsgButtons buttons);
// The answer of a box closed without a button: its Escape button's. A box without one
// cannot be closed so (it is shown again until a button is chosen).
std::optional<MsgAnswer> ClosedAnswer(MsgButtons buttons);

}  // namespace velna::ui
