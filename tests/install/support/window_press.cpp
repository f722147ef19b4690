#include "tests/install/support/window_press.h"

namespace velna::install::testing {

std::string PressShellFunction(const std::string& xdotool) {
  const std::string x = "'" + xdotool + "'";
  return "press() {\n"
         "  pid=$1 title=$2 action=$3\n"
         "  while kill -0 \"$pid\" 2>/dev/null; do\n"
         "    w=$(/usr/bin/timeout 30 " + x + " search --sync --onlyvisible --name \"$title\" 2>/dev/null | "
         "/usr/bin/head -n 1)\n"
         "    if [ -z \"$w\" ]; then\n"
         "      kill -0 \"$pid\" 2>/dev/null && echo \"press: no window named $title shown in 30 s\" >&2\n"
         "      continue\n"
         "    fi\n"
         "    if ! /usr/bin/timeout 30 " + x + " windowfocus --sync \"$w\" 2>/dev/null; then\n"
         "      echo \"press: window $w ($title) took no input focus in 30 s\" >&2\n"
         "      continue\n"
         "    fi\n"
         "    eval \"" + x + " $action\" 2>/dev/null\n"
         // The program ends once its window takes the press (it is reaped at once: the script
         // waits for it).
         "    /usr/bin/timeout 20 /usr/bin/tail --pid=\"$pid\" -s 0.1 -f /dev/null && break\n"
         "    echo \"press: window $w ($title) still there 20 s after $action: pressed again\" >&2\n"
         "  done\n"
         "}\n";
}

}  // namespace velna::install::testing
