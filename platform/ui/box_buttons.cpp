#include "platform/ui/box_buttons.h"

namespace velna::ui {

std::vector<BoxButton> ButtonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
      return {{MsgAnswer::Ok, "OK", true, true}};
    case MsgButtons::OkCancel:
      return {{MsgAnswer::Ok, "OK", true, false}, {MsgAnswer::Cancel, "Cancel", false, true}};
    case MsgButtons::AbortRetryIgnore:
      return {{MsgAnswer::Abort, "Abort", true, false},
              {MsgAnswer::Retry, "Retry", false, false},
              {MsgAnswer::Ignore, "Ignore", false, false}};
    case MsgButtons::YesNoCancel:
      return {{MsgAnswer::Yes, "Yes", true, false},
              {MsgAnswer::No, "No", false, false},
              {MsgAnswer::Cancel, "Cancel", false, true}};
    case MsgButtons::YesNo:
      return {{MsgAnswer::Yes, "Yes", true, false}, {MsgAnswer::No, "No", false, false}};
    case MsgButtons::RetryCancel:
      return {{MsgAnswer::Retry, "Retry", true, false}, {MsgAnswer::Cancel, "Cancel", false, true}};
  }
  return {{MsgAnswer::Ok, "OK", true, true}};
}

std::optional<MsgAnswer> ClosedAnswer(MsgButtons buttons) {
  for (const BoxButton& b : ButtonsOf(buttons))
    if (b.on_escape) return b.answer;
  return std::nullopt;
}

}  // namespace velna::ui
