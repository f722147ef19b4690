#include "tests/install/support/window_press.h"

namespace velna::install::testing {

std::string PressShellFunction(const std::string& xdotool) {
  const std::string x = "'" + xdotool + "'";
  // The first window found (the ids come a line each); a search that fails other than by its
  // bound (status 124) ends the presses rather than going round at once. Each press waits for
  // the program's end (its window taking the press) before it is made again.
  return "press() {\n"
         "  pid=$1 title=$2 action=$3\n"
         "  while kill -0 \"$pid\" 2>/dev/null; do\n"
         "    found=$(/usr/bin/timeout 30 " + x + " search --sync --onlyvisible --name \"$title\" 2>/dev/null)\n"
         "    r=$?\n"
         "    w=${found%%[!0-9]*}\n"
         "    if [ -z \"$w\" ]; then\n"
         "      kill -0 \"$pid\" 2>/dev/null || break\n"
         "      [ \"$r\" = 124 ] || { echo \"press: the search for a window named $title failed ($r)\" >&2; break; }\n"
         "      echo \"press: no window named $title shown in 30 s\" >&2\n"
         "      continue\n"
         "    fi\n"
         "    /usr/bin/timeout 30 " + x + " windowfocus --sync \"$w\" 2>/dev/null\n"
         "    r=$?\n"
         "    if [ \"$r\" = 124 ]; then\n"
         "      kill -0 \"$pid\" 2>/dev/null && echo \"press: window $w ($title) took no input focus in 30 s\" >&2\n"
         "      continue\n"
         "    fi\n"
         // Refused at once (the window going, say): pressed all the same, and looked at again
         // after the wait below, never round at once.
         "    [ \"$r\" = 0 ] || echo \"press: window $w ($title) refused the input focus ($r)\" >&2\n"
         "    eval \"" + x + " $action\" 2>/dev/null\n"
         // The program ends once its window takes the press (it is reaped at once: the script
         // waits for it).
         "    /usr/bin/timeout 20 /usr/bin/tail --pid=\"$pid\" -s 0.1 -f /dev/null && break\n"
         "    echo \"press: window $w ($title) still there 20 s after $action: pressed again\" >&2\n"
         "  done\n"
         "}\n";
}

}  // namespace velna::install::testing
