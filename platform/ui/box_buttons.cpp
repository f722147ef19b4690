/*
 * Turns a button set into its row of labelled buttons, and reads the answer of a closed box from
 * that same row, so the Escape flag decides both.
 */
#include "platform/ui/box_buttons.h"

namespace velna::ui {

namespace {

// The buttons' words, as a Korean system names them.
constexpr const char* kOk = "확인";
constexpr const char* kCancel = "취소";
constexpr const char* kYes = "예";
constexpr const char* kNo = "아니오";
constexpr const char* kRetry = "재시도";
constexpr const char* kAbort = "중단";
constexpr const char* kIgnore = "무시";

}  // namespace

std::vector<BoxButton> ButtonsOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
      // The lone button carries both flags, so closing the box answers Ok.
      return {{MsgAnswer::Ok, kOk, true, true}};
    case MsgButtons::OkCancel:
      return {{MsgAnswer::Ok, kOk, true, false}, {MsgAnswer::Cancel, kCancel, false, true}};
    // No button here takes Escape, nor in YesNo, so ClosedAnswer gives nullopt for both.
    case MsgButtons::AbortRetryIgnore:
      return {{MsgAnswer::Abort, kAbort, true, false},
              {MsgAnswer::Retry, kRetry, false, false},
              {MsgAnswer::Ignore, kIgnore, false, false}};
    case MsgButtons::YesNoCancel:
      return {{MsgAnswer::Yes, kYes, true, false},
              {MsgAnswer::No, kNo, false, false},
              {MsgAnswer::Cancel, kCancel, false, true}};
    case MsgButtons::YesNo:
      return {{MsgAnswer::Yes, kYes, true, false}, {MsgAnswer::No, kNo, false, false}};
    case MsgButtons::RetryCancel:
      return {{MsgAnswer::Retry, kRetry, true, false}, {MsgAnswer::Cancel, kCancel, false, true}};
  }
  // Reached only by a value outside the cases above. The row is never empty, which DrawnBox needs
  // when it computes size() - 1.
  return {{MsgAnswer::Ok, kOk, true, true}};
}

std::optional<MsgAnswer> ClosedAnswer(MsgButtons buttons) {
  for (const BoxButton& b : ButtonsOf(buttons))
    if (b.on_escape) return b.answer;
  return std::nullopt;
}

}  // namespace velna::ui
