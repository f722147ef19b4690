#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velna::runtime {

inline constexpr size_t kChatLineCount = 21;

// The chat lines in the upper left corner of the screen. A stored line is its kind digit
// ("0" chat, "1" name change, "2" a player left, "3" session notice) followed by the text;
// lines fill from 0 without gaps and an empty one ends them. The lines are drawn once onto
// the resources' ChatSurface; its top-left ChatAreaWidth x ChatAreaHeight is what is used.
// The once-a-second scroll counts InterfaceState::ChatScrollTimer.
struct ChatState {
  std::array<std::string, kChatLineCount> ChatLines{};
  int16_t ChatAreaWidth = 0;   // 0..640
  int16_t ChatAreaHeight = 0;  // 0..480
  // While a batch of received frames is handled, chat.log lines wait here and are written
  // at its end, with one opening of the file.
  int LogBatchDepth = 0;
  std::vector<std::string> PendingLogLines;
  bool LogFullNoted = false;  // the runtime's log told that chat.log is full
};

}  // namespace velna::runtime
