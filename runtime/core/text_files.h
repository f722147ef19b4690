#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace velna::runtime {

class RuntimeContext;

// Text in code page 949 for the game's log files: a character without a CP949 form
// becomes "?".
std::string ToLogBytes(std::string_view utf8);

// Appends the lines to the text file `file` of the game folder (found without regard to
// case, created when missing), in code page 949, each ended by CR LF. The file is opened,
// written and closed by each call. Without a game folder, or when the file cannot be
// written, the runtime's log says so and the lines are lost: false then.
bool AppendTextLines(RuntimeContext& ctx, std::string_view file, std::initializer_list<std::string_view> lines);
bool AppendTextLines(RuntimeContext& ctx, std::string_view file, std::span<const std::string> lines);

}  // namespace velna::runtime
