#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sys/local_time.h"

namespace velna::runtime {

class RuntimeContext;

// The two script error logs in the game folder.
inline constexpr std::string_view kCommandLogFile = "trgg_err.log";
inline constexpr std::string_view kFunctionLogFile = "func_err.log";

// "[" name "," line "] " message " (" MM sep DD "," designator " " hh ":" mm ")", the
// separator and the designator the locale's, as chat.log takes them. Line breaks inside the
// name, the line text and the message become blanks, so that a script cannot write a line
// of its own into the log.
std::string FormatEventLogLine(std::string_view EventName, std::string_view LineText,
                               std::string_view Message, const sys::LocalDateTime& at,
                               const sys::TimeNames& names);

// Appends one line to trgg_err.log (IsFunction false) or func_err.log in the game folder,
// in code page 949, and shows it in the runtime's message box, which says whether the line
// was written. Every call writes and shows.
void LogEventError(RuntimeContext& ctx, std::string_view EventName, std::string_view LineText,
                   std::string_view Message, bool IsFunction);

// The command log with the current event and the line last given to the executor.
void LogCommandError(RuntimeContext& ctx, std::string_view Message);
// The function log with the current event and the given line.
void LogFunctionError(RuntimeContext& ctx, int32_t LineNo, std::string_view Message);

}  // namespace velna::runtime
