/*
 * Limits a peer's chat by rate and by length. The allowance counts thousandths of a line, so
 * refilling needs no fractions.
 */
#include "runtime/session/peer_chat_bounds.h"

#include <algorithm>

#include "platform/text/cp949.h"
#include "runtime/session/session_link.h"

namespace velna::runtime {

bool TakeChatLine(ChatAllowance& Allowance, int64_t Now, int64_t Scale) {
  const int64_t full = kChatBurstLines * Scale * 1000;
  ChatAllowance& a = Allowance;
  // A negative Milli marks an unused allowance, which starts full.
  if (a.Milli < 0) {
    a.Milli = full;
    a.Since = Now;
  }
  if (Now > a.Since) {
    // A long quiet fills it up; the product cannot overflow before it is capped.
    const int64_t gone = std::min<int64_t>(Now - a.Since, kChatBurstLines * 1000);
    // At Scale 1, 250 ms add 250 * 4 = 1000, one line.
    a.Milli = std::min(full, a.Milli + gone * kChatLinesPerSecond * Scale);
    a.Since = Now;
  }
  if (a.Milli < 1000) return false;
  a.Milli -= 1000;
  a.Noted = false;
  return true;
}

std::string CutPeerLine(std::string_view Text) { return std::string(text::CutToCp949Bytes(Text, kMaxPeerLineBytes)); }

}  // namespace velna::runtime
