#pragma once
#include <string>

namespace velna::runtime {

class RuntimeContext;

// The fatal-error box; returns only when the player chooses to go on.
void ShowFatalErrorBox(RuntimeContext& ctx, const std::string& Message);

}  // namespace velna::runtime
