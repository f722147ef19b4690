/*
 * Turns a WizardText into its number, counted from 0 (Welcome), for InstallerText to look up.
 */
#include "install/installer/wizard_texts.h"

#include "install/installer/installer_texts.h"

namespace velna::install {

const char* WizardTextOf(const InstallerState* state, WizardText which) {
  return InstallerText(state, true, static_cast<int>(which));
}

}  // namespace velna::install
