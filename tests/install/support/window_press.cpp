#include "tests/install/support/window_press.h"

namespace velna::install::testing {

std::string PressShellFunction(const std::string& xdotool) {
  const std::string x = "'" + xdotool + "'";
  // The first window found (the ids come a line each). A focus refused at once (the window
  // going, say) is pressed all the same, as it was never waited for.
  return "press() {\n"
         "  found=$(/usr/bin/timeout 120 " + x + " search --sync --onlyvisible --name \"$1\" 2>/dev/null)\n"
         "  w=${found%%[!0-9]*}\n"
         "  if [ -z \"$w\" ]; then echo \"press: no window named $1 shown in 120 s\" >&2; return 1; fi\n"
         "  /usr/bin/timeout 120 " + x + " windowfocus --sync \"$w\" 2>/dev/null\n"
         "  [ $? = 124 ] && echo \"press: window $w ($1) took no input focus in 120 s\" >&2\n"
         "  eval \"" + x + " $2\"\n"
         "}\n";
}

}  // namespace velna::install::testing
