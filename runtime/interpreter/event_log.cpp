#include "runtime/interpreter/event_log.h"

#include <algorithm>
#include <cstdio>

#include "runtime/core/runtime_context.h"
#include "runtime/core/small_services.h"
#include "runtime/core/text_files.h"

namespace velna::runtime {
namespace {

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
                               std::string_view Message, const sys::LocalDateTime& at) {
  std::string line = "[";
  AppendOneLine(line, EventName);
  line += ",";
  AppendOneLine(line, LineText);
  line += "] ";
  AppendOneLine(line, Message);
  int hour12 = at.Hour % 12 == 0 ? 12 : at.Hour % 12;
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, " (%02d%.*s%02d,%.*s %02d:%02d)", at.Month,
                static_cast<int>(kLogDateSeparator.size()), kLogDateSeparator.data(), at.Day,
                static_cast<int>(at.Hour < 12 ? kLogAmDesignator.size() : kLogPmDesignator.size()),
                at.Hour < 12 ? kLogAmDesignator.data() : kLogPmDesignator.data(), hour12,
                at.Minute);
  line += stamp;
  return line;
}

void LogEventError(RuntimeContext& ctx, std::string_view EventName, std::string_view LineText,
                   std::string_view Message, bool IsFunction) {
  std::string line = FormatEventLogLine(EventName, LineText, Message, ctx.LocalTime().Now());
  std::string_view file = IsFunction ? kFunctionLogFile : kCommandLogFile;
  AppendTextLines(ctx, file, {line});
  std::string shown = "이벤트 오류입니다 : \r\n\r\n";
  shown += line;
  shown += "\r\n\r\n이오류는 \\";
  shown += file;
  shown += " 파일에 기록되었습니다.";
  ShowRuntimeMessage(ctx, shown);
}

void LogCommandError(RuntimeContext& ctx, std::string_view Message) {
  LogEventError(ctx, ctx.Interpreter.CurrentEventName,
                std::to_string(ctx.Interpreter.CurrentEventLine), Message, false);
}

void LogFunctionError(RuntimeContext& ctx, int32_t LineNo, std::string_view Message) {
  LogEventError(ctx, ctx.Interpreter.CurrentEventName, std::to_string(LineNo), Message, true);
}

}  // namespace velna::runtime
