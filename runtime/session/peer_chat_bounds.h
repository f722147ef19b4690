#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace velna::runtime {

struct ChatAllowance;

// What one joiner may make a runtime add as chat lines (chat.log lines too): a burst of
// lines, then a steady rate. The master's link carries every player's lines, so a joiner
// allows it as many as all players together.
inline constexpr int64_t kChatBurstLines = 20;
inline constexpr int64_t kChatLinesPerSecond = 4;
// The longest text of a chat line from a peer, in code page 949 bytes; more is cut off.
inline constexpr size_t kMaxPeerLineBytes = 400;

// Takes one line from the allowance at the clock's `now` (Scale: how many players' lines it
// carries). False when none is left: the line is dropped.
bool TakeChatLine(ChatAllowance& Allowance, int64_t Now, int64_t Scale);
// A peer's text cut to kMaxPeerLineBytes at a character's end.
std::string CutPeerLine(std::string_view Text);

}  // namespace velna::runtime
