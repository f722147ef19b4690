#pragma once
#include <string>

namespace velna {
class clsDirectDraw;
}

namespace velna::runtime {

class RuntimeContext;

// A picture that is there but cannot be read as one (cut, emptied, of other bytes) leaves its
// surface empty and the game plays without it, as it always did: the log names it and why,
// one line for each load that failed. Nothing when `picture` loaded.
void LogUnloadedPicture(RuntimeContext& ctx, const std::string& path, const clsDirectDraw& picture);

}  // namespace velna::runtime
