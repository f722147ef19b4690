#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/sys/local_time.h"

namespace velna::runtime {

class RuntimeContext;

// Chat line kinds.
inline constexpr uint8_t kChatText = 0;
inline constexpr uint8_t kChatNameChange = 1;
inline constexpr uint8_t kChatPlayerLeft = 2;
inline constexpr uint8_t kChatNotice = 3;

inline constexpr std::string_view kChatLogFile = "chat.log";
// chat.log takes no more lines once it has grown to this size, so no peer can fill the disk
// with it (it is never cut either).
inline constexpr uint64_t kMaxChatLogBytes = 16ull << 20;

// The text as a chat line keeps it: control characters (line breaks among them) are left
// out, so no line can break the screen's rows or forge a line of chat.log. Its other bytes in
// code page 949 stay as they were, bytes that are no CP949 among them.
std::string CleanChatText(std::string_view Text);

// Adds a line of Kind (0..3; another kind counts as 0): stored (the newest 21 are kept),
// drawn onto ChatSurface, the scroll timer set to 7 seconds, and appended to chat.log.
void AddChatLine(RuntimeContext& ctx, const std::string& Text, uint8_t Kind);
// Draws the newest stored line onto ChatSurface and widens the used area to hold it.
void DrawChat(RuntimeContext& ctx);
// Drops the oldest line and moves the drawn ones up; the surface is cleared when none is
// left.
void ScrollChat(RuntimeContext& ctx);
// Moves what is drawn on ChatSurface from y 51 on up by 20 pixels.
void ScrollChatSurface(RuntimeContext& ctx);
// Empties lines First to Last; when none is left the used area is empty too (the caller
// clears the surface).
void ClearChatLines(RuntimeContext& ctx, int16_t First, int16_t Last);

// Lines added while a batch is open are written to chat.log when the outermost batch ends.
class ChatLogBatch {
 public:
  explicit ChatLogBatch(RuntimeContext& ctx);
  ~ChatLogBatch();
  ChatLogBatch(const ChatLogBatch&) = delete;
  ChatLogBatch& operator=(const ChatLogBatch&) = delete;

 private:
  RuntimeContext& ctx_;
};

// Appends the lines to chat.log while it is below kMaxChatLogBytes; past that they are shown
// but not kept, and the runtime's log says so once.
void AppendChatLog(RuntimeContext& ctx, std::span<const std::string> Lines);
// chat.log: the line for a text of a kind ("(*)", "(!)" or "(i)" before kinds 1 to 3).
std::string ChatLogLine(std::string_view Text, uint8_t Kind);
// The seven lines written before the lines of a session joined: the game's title and
// version, the time of joining, the author with Suffix, the session role.
void WriteChatLogHeader(RuntimeContext& ctx, const std::string& Suffix);
// The header's version text: first digit, two digits, last digit of the number written
// with at least four digits (1000 gives "1.00.0").
std::string ChatLogVersion(int16_t Version);
// "hh:mm:ss" on the 12-hour clock, a blank, the locale's morning or afternoon name (the
// error logs take the same), ",", "yyyy-mm-dd".
std::string ChatLogStamp(const sys::LocalDateTime& At, const sys::TimeNames& Names);

}  // namespace velna::runtime
