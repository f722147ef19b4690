#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// The text of a pair (Korean, English) in the state's language: Korean for 0, English
// otherwise; of the wizard's pairs or the engine's. The stub holds the texts deflated: they are
// inflated into the state at the first use.
const char* InstallerText(const InstallerState* state, bool wizard, int pair);

}  // namespace velna::install
