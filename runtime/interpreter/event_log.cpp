/*
 * Turns a script error into one line of text, appends it to a log and shows it in a message box.
 * LogCommandError and LogFunctionError take the event's name from the interpreter's state, pick
 * the log and meet in LogEventError, which stamps the line with the local time.
 */
#include "runtime/interpreter/event_log.h"

#include <cstdio>
#include <string>

#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/core/game_files.h"
#include "runtime/core/text_files.h"

namespace velna::runtime {
namespace {

// A run of line breaks gives a single blank: "a\r\n\r\nb" becomes "a b".
void AppendOneLine(std::string& out, std::string_view text) {
  bool in_break = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!in_break) out.push_back(' ');
      in_break = true;
    } else {
      out.push_back(c);
      in_break = false;
    }
  }
}

}  // namespace

std::string FormatEventLogLine(std::string_view EventName, std::string_view LineText,
                               std::string_view Message, const sys::LocalDateTime& at,
                               const sys::TimeNames& names) {
  std::string line = "[";
  AppendOneLine(line, EventName);
  line += ",";
  AppendOneLine(line, LineText);
  line += "] ";
  AppendOneLine(line, Message);
  // Hours 0 and 12 both show as 12, and 15 shows as 3; the day period is still picked from the
  // 24-hour value.
  const int hour12 = at.Hour % 12 == 0 ? 12 : at.Hour % 12;
  char month[8], day[8], time[8];
  // The remainders keep each number to two digits, so the small buffers hold them.
  std::snprintf(month, sizeof month, "%02d", at.Month % 100);
  std::snprintf(day, sizeof day, "%02d", at.Day % 100);
  std::snprintf(time, sizeof time, "%02d:%02d", hour12, at.Minute % 60);
  line += " (" + std::string(month) + names.DateSeparator + day + "," + names.DayPeriod(at.Hour) + " " + time + ")";
  return line;
}

void LogEventError(RuntimeContext& ctx, std::string_view EventName, std::string_view LineText,
                   std::string_view Message, bool IsFunction) {
  std::string line = FormatEventLogLine(EventName, LineText, Message, ctx.LocalTime().Now(), ctx.LocalTime().Names());
  std::string_view file = IsFunction ? kFunctionLogFile : kCommandLogFile;
  // Written before the box is shown, because the box's text depends on whether the write
  // succeeded.
  const bool kept = AppendTextLines(ctx, file, {line});
  std::string shown = "이벤트 오류입니다 : \r\n\r\n";
  shown += line;
  if (kept) {
    shown += "\r\n\r\n이오류는 \\";
    shown += file;
    shown += " 파일에 기록되었습니다.";
  } else {
    // A folder the game may not write to (read-only media): the box says the line is lost.
    shown += "\r\n\r\n이오류를 " + ShownPath(ctx.Run.GamePath, file) + " 파일에 기록하지 못했습니다.";
  }
  ShowRuntimeMessage(ctx, shown);
}

void LogCommandError(RuntimeContext& ctx, std::string_view Message) {
  LogEventError(ctx, ctx.Interpreter.CurrentEventName,
                std::to_string(ctx.Interpreter.CurrentEventLine), Message, false);
}

// The caller passes the line because a function is evaluated before the executor takes note of its
// PUTCNT line, and an IF line never reaches the executor.
void LogFunctionError(RuntimeContext& ctx, int32_t LineNo, std::string_view Message) {
  LogEventError(ctx, ctx.Interpreter.CurrentEventName, std::to_string(LineNo), Message, true);
}

}  // namespace velna::runtime
