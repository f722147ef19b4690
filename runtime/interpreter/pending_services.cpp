// Stand-ins for the services of later parts (see pending_services.h). A part that lands
// defines its function in its own file and removes the stand-in here.
#include "runtime/interpreter/pending_services.h"

#include "runtime/core/runtime_context.h"

namespace velna::runtime {

}  // namespace velna::runtime
