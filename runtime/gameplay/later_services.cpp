// Stand-ins for the services of later parts (see later_services.h). A part that lands
// defines its function in its own file and removes the stand-in here.
#include "runtime/gameplay/later_services.h"

#include "runtime/core/runtime_context.h"

namespace velna::runtime {


}  // namespace velna::runtime
