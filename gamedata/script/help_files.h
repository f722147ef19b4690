#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/fs/game_folder.h"

namespace velna::script {

// The help page of a command word or control word ("'" included), or "" when it has none.
// The word is compared in upper case and not trimmed. The script validator treats a command
// word as known exactly when it has a page.
std::string CommandHelpFile(std::string_view word);

// The help page of a condition function, or "".
std::string FunctionHelpFile(std::string_view word);

// The page's file in the editor's "helps" folder, found without regard to case (the pages
// are named in mixed case, "ALLOWKEY.txt" among lower-case ones); nothing when it is not
// installed.
std::optional<fs::Path> HelpPagePath(const fs::GameFolder& editor_folder, std::string_view page);

}  // namespace velna::script
