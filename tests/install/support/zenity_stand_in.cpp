/*
 * Puts a shell script named "zenity" in a folder, where it answers dialogs from a queue and logs
 * how it was called. The script finds its files beside itself, so the queue, the calls and the
 * progress input share that folder. A test writes the script, queues its answers, runs the program
 * and then reads back the logs.
 */
#include "tests/install/support/zenity_stand_in.h"

#include <fstream>

namespace velna::install::testing {
namespace {

// Each dialog takes the first queue line: a button, then perhaps a value. "ok text" prints the
// text for an entry or file dialog, and "extra 2" prints the second extra button's label. A
// progress dialog takes no line and only stores its input.
constexpr char kStandIn[] = R"(#!/bin/sh
dir=$(/usr/bin/dirname "$0")
record='call
'
for a in "$@"; do record="$record$a
"; done
printf '%s' "$record" >> "$dir/calls"
if [ "$1" = "--progress" ]; then exec /bin/cat >> "$dir/progress"; fi
line=$(/usr/bin/head -n 1 "$dir/queue")
/bin/sed -i 1d "$dir/queue"
button=${line%% *}
given=
[ "$line" != "$button" ] && given=${line#* }
# zenity reads ZENITY_CANCEL and ZENITY_ESC as numbers (an empty one is 0); 1 when not set.
esc=${ZENITY_ESC-1}
[ -z "$esc" ] && esc=0
cancel=${ZENITY_CANCEL-1}
[ -z "$cancel" ] && cancel=0
case $button in
ok)
  shown=
  for a in "$@"; do
    case $a in --entry-text=*) shown=${a#--entry-text=} ;; --filename=*) shown=${a#--filename=} ;; esac
  done
  [ -n "$given" ] && shown=$given
  case $1 in --entry|--file-selection) printf '%s\n' "$shown" ;; esac
  exit 0 ;;
cancel) exit "$cancel" ;;
esc) exit "$esc" ;;
lost) exit 1 ;;
extra)
  n=0
  for a in "$@"; do
    case $a in --extra-button=*)
      n=$((n + 1))
      [ "$n" = "$given" ] && printf '%s\n' "${a#--extra-button=}" ;;
    esac
  done
  exit "$esc" ;;
esac
# A run that asks more than the test queued is ended, rather than left going round its pages.
echo "zenity stand-in: no answer queued for $1" >&2
kill -KILL "$PPID"
exit 99
)";

}  // namespace

void WriteZenityStandIn(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // becomes executable.
  std::ofstream(folder / "zenity") << kStandIn;
  std::filesystem::permissions(folder / "zenity", std::filesystem::perms::owner_all);
}

void QueueZenityAnswers(const std::filesystem::path& folder,
                        const std::vector<std::string>& queue) {
  std::ofstream out(folder / "queue");
  for (const auto& line : queue) out << line << "\n";
  out.close();
  // Drops the logs of an earlier run, as the script only appends to them.
  std::filesystem::remove(folder / "calls");
  std::filesystem::remove(folder / "progress");
}

std::string ZenityProgressInput(const std::filesystem::path& folder) {
  std::ifstream in(folder / "progress", std::ios::binary);
  std::string text;
  for (char c; in.get(c);)
    if (c != '\0') text += c;
  return text;
}

// A "call" line opens a new item; the lines after it are that call's arguments, each ending in a
// newline.
std::vector<std::string> ZenityCalls(const std::filesystem::path& folder) {
  std::ifstream in(folder / "calls");
  std::vector<std::string> calls;
  for (std::string line; std::getline(in, line);) {
    if (line == "call") {
      calls.emplace_back();
    } else if (!calls.empty()) {
      calls.back() += line + "\n";
    }
  }
  return calls;
}

}  // namespace velna::install::testing
