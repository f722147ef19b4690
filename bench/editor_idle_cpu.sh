#!/usr/bin/env bash
# The editor at rest on a real X server, beside a bare Qt window that waits for events:
# % of a core over SECONDS from /proc/PID/stat, with the demo game's first registered map
# open (Ctrl+O, Enter) and nothing happening, twice in a row, after the tip of the day has
# played its sound (Esc); the window's title is printed to show the map, and a map that did
# not open ends the run without a figure.
# Usage: DISPLAY=:61 bench/editor_idle_cpu.sh [BUILD_DIR] [SECONDS]
#   BUILD_DIR  a build with the demo_editor target built (default build/rel,
#              made with cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release)
# Needs an X server (Xvfb :61 -screen 0 1024x768x24 & will do), xdotool, a C++ compiler and
# Qt 6's headers. The editor works in a copy of the demo folder, with a settings file of its
# own (the user's is never read or written), in which the first-start notices were seen.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/rel}" && pwd)"
seconds="${2:-30}"
: "${DISPLAY:?an X server is needed: DISPLAY=:61 after Xvfb :61 -screen 0 1024x768x24 &}"
hz="$(getconf CLK_TCK)"
work="$(mktemp -d)"
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# The bare window: shown once, then only waiting for events.
cat >"$work/bare.cpp" <<'EOF'
#include <QApplication>
#include <QWidget>
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget w;
  w.resize(640, 480);
  w.show();
  return app.exec();
}
EOF
c++ -O2 -fPIC "$work/bare.cpp" -o "$work/bare" $(pkg-config --cflags --libs Qt6Widgets)

ticks() { awk '{print $14 + $15}' "$1"; }

"$work/bare" &
bare=$!
pids+=("$bare")

. "$root/bench/editor_bench_start.sh"
editor_copy 'Notice_Unicode=Viewed\n'
editor_start
main="$(window 'Kestrovane Games Velna')"
tip="$(window 'ESC키를')"
sleep 1
xdotool windowfocus "$tip" 2>/dev/null || true
xdotool key Escape  # the tip window goes, with its sound
sleep 1
xdotool windowfocus "$main" 2>/dev/null || true
xdotool key ctrl+o
# The first registered map: Enter in the picker (the list has the first map chosen).
picker="$(window '맵 열기')"
sleep 1
xdotool windowfocus "$picker" 2>/dev/null || true
xdotool key Return
sleep 4  # the map drawn; nothing happens from now on
title="$(xdotool getwindowname "$main" 2>/dev/null || true)"
# An open map names its file in the title: "... - [town.map (Map)]".
case "$title" in
  *".map ("*) ;;
  *) echo "no map opened (window \"$title\"): no figure" >&2; exit 1 ;;
esac

# Two windows of SECONDS each: the first from 4 s after the map opened (the start's worker
# threads still waiting out their idle time), the second after it.
measure() {
  local what="$1" l0 e0 b0 e1 b1 l1
  l0="$(cut -d' ' -f1-3 /proc/loadavg)"
  e0="$(ticks /proc/$editor/stat)"; b0="$(ticks /proc/$bare/stat)"
  sleep "$seconds"
  e1="$(ticks /proc/$editor/stat)"; b1="$(ticks /proc/$bare/stat)"
  l1="$(cut -d' ' -f1-3 /proc/loadavg)"
  awk -v s="$seconds" -v hz="$hz" -v what="$what" -v e=$((e1 - e0)) -v b=$((b1 - b0)) -v l0="$l0" -v l1="$l1" 'BEGIN {
    printf "%-12s editor %5.2f %%   bare Qt window %5.2f %%   load %s -> %s\n",
           what, e / hz / s * 100, b / hz / s * 100, l0, l1 }'
}
echo "% of a core over ${seconds} s on $(nproc) cores, editor from $build, window \"$title\""
measure "map opened"
measure "at rest"
