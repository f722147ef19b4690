#pragma once

namespace velna::runtime {

class RuntimeContext;

// The window is asked to close.
void Form_Unload(RuntimeContext& ctx);

}  // namespace velna::runtime
