// Stand-ins for the in-game interface (see pending_interface.h). A part that lands defines
// its function in its own file and removes the stand-in here.
#include "runtime/core/pending_interface.h"

#include "runtime/core/runtime_context.h"

namespace velna::runtime {


}  // namespace velna::runtime
