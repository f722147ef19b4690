#!/usr/bin/env bash
# The editor while it waits for the install builder: the demo game's first registered map
# opened (Ctrl+O, Enter), then File > 게임 디스크 작성 and Enter, with a stand-in builder that
# only waits; % of a core over SECONDS from /proc/PID/stat, then the stand-in ends and the
# game-disk window must close (the wait is over).
# Usage: DISPLAY=:61 bench/editor_disk_wait_cpu.sh [BUILD_DIR] [SECONDS]
#   BUILD_DIR  a build with the demo_editor target built (default build/rel)
# Needs an X server (Xvfb :61 -screen 0 1024x768x24 & will do) and xdotool. The editor works
# in a copy of the demo folder, with a settings file of its own (no tip, no notices).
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
  [ -s "$work/builder.pid" ] && kill "$(cat "$work/builder.pid")" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

. "$root/bench/editor_bench_start.sh"
editor_copy 'Notice_Unicode=Viewed\nTip_Dialogue=X\n'
# The stand-in builder notes its process id, then waits until it is ended.
rm -f "$copy/packager/packager"
printf '#!/bin/sh\necho $$ > "%s"\nexec sleep 100000\n' "$work/builder.pid" >"$copy/packager/packager"
chmod 755 "$copy/packager/packager"
editor_start
main="$(window 'Kestrovane Games Velna')"
sleep 1
xdotool windowfocus "$main" 2>/dev/null || true
xdotool key ctrl+o
picker="$(window '맵 열기')"
sleep 1
xdotool windowfocus "$picker" 2>/dev/null || true
xdotool key Return
sleep 2
xdotool windowfocus "$main" 2>/dev/null || true
xdotool key alt+f d
disk="$(window '게임 디스크 작성')"
[ -n "$disk" ] || { echo "the game-disk window did not open: no figure" >&2; exit 1; }
sleep 1
xdotool windowfocus "$disk" 2>/dev/null || true
xdotool key Return
for i in $(seq 120); do [ -s "$work/builder.pid" ] && break; sleep 0.5; done
[ -s "$work/builder.pid" ] || { echo "the builder was not started: no figure" >&2; exit 1; }
sleep 4  # the staging copy done; from now on the editor only waits

ticks() { awk '{print $14 + $15}' "$1"; }
l0="$(cut -d' ' -f1-3 /proc/loadavg)"
e0="$(ticks /proc/$editor/stat)"
sleep "$seconds"
e1="$(ticks /proc/$editor/stat)"
l1="$(cut -d' ' -f1-3 /proc/loadavg)"
awk -v s="$seconds" -v hz="$hz" -v e=$((e1 - e0)) -v l0="$l0" -v l1="$l1" -v cores="$(nproc)" 'BEGIN {
  printf "editor waiting for the builder: %5.2f %% of a core over %d s on %d cores   load %s -> %s\n",
         e / hz / s * 100, s, cores, l0, l1 }'
kill "$(cat "$work/builder.pid")"
# The builder gone, the wait ends: the game-disk window closes.
for i in $(seq 60); do
  if [ -z "$(xdotool search --all --pid "$editor" --onlyvisible --name '게임 디스크 작성' 2>/dev/null)" ]; then
    echo "the builder ended: the editor closed the game-disk window"
    exit 0
  fi
  sleep 0.5
done
echo "the builder ended, but the editor still waits" >&2
exit 1
