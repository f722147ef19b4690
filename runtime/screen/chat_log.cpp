/*
 * Builds the text that goes into the chat log. ChatLogLine turns one chat message into a log line,
 * while WriteChatLogHeader composes a session's opening block from the game's record, the local
 * clock and the network role, using ChatLogVersion and ChatLogStamp for its formatted parts. Text
 * from the game's record, the suffix and the role pass through CleanChatText before they are
 * joined.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/core/runtime_context.h"
#include "runtime/core/text_files.h"
#include "runtime/screen/chat.h"

namespace velna::runtime {

std::string ChatLogLine(std::string_view Text, uint8_t Kind) {
  static constexpr const char* kPrefixes[] = {"", "(*)", "(!)", "(i)"};
  // The bound keeps the index inside the table; a higher kind gets no prefix, but its text is
  // still cleaned and logged.
  std::string line = Kind <= kChatNotice ? kPrefixes[Kind] : "";
  line += CleanChatText(Text);
  return line;
}

// Pads to four digits and splits them as first, middle two and last: 1234 gives 1.23.4 and 105
// gives 0.10.5. Negative versions count as 0, so 0.00.0.
std::string ChatLogVersion(int16_t Version) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", Version < 0 ? 0 : static_cast<int>(Version));
  const std::string d = digits;
  return d.substr(0, 1) + "." + d.substr(1, 2) + "." + d.substr(d.size() - 1);
}

std::string ChatLogStamp(const sys::LocalDateTime& At, const sys::TimeNames& Names) {
  // Hours 0 and 12 both show as 12, and 13 shows as 01; DayPeriod gets the 24-hour value because
  // the shortened one no longer tells them apart.
  const int hour12 = At.Hour % 12 == 0 ? 12 : At.Hour % 12;
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", hour12, At.Minute, At.Second);
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", static_cast<int>(At.Year), static_cast<int>(At.Month),
                static_cast<int>(At.Day));
  return std::string(time) + " " + Names.DayPeriod(At.Hour) + "," + date;
}

void WriteChatLogHeader(RuntimeContext& ctx, const std::string& Suffix) {
  const GameInfoRecord& info = ctx.Game.GameInfo;
  const std::string& role = ctx.Session.NetRole;
  const std::string game = ":::Game - \"" + CleanChatText(info.Title) + "\" Version " + ChatLogVersion(info.Version);
  const std::string connected = ":::Connected at " + ChatLogStamp(ctx.LocalTime().Now(), ctx.LocalTime().Names());
  const std::string author = ":::Produced By " + CleanChatText(info.Author) + CleanChatText(Suffix);
  const std::string played = role.empty()   ? ":::(Single Solitire)"
                             : role == "1" ? ":::(Master Play)"
                                           : ":::IP Adress is " + CleanChatText(role);
  const std::vector<std::string> lines = {"", "", game, connected, author, played, ""};
  AppendChatLog(ctx, lines);
}

}  // namespace velna::runtime
