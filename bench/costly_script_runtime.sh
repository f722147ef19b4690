#!/usr/bin/env bash
# The script stores at their worst on the real runtime, from outside: copies of the demo whose
# new-game event fills one store for half a minute (bench_costly_script_game: counters, timers,
# labels, nesting, sounds; "idle" doubles the same text and then only loops), each played by
# `velnarun /W` under SDL's dummy drivers, held to an address-space limit (ulimit -v) and timed
# by /usr/bin/time -v; and the same events run by a joiner (`velnarun /J:127.0.0.1 /W` from a
# copy of the second player's folder) of a master on that game (`velnarun /T /W`, which runs the
# event first), which downloads the game and runs the event. Once the log says the script texts
# are full (or after WAIT seconds), the runtime gets SIGTERM, still inside the event; printed
# for each: its peak of resident memory, its peak beyond the idle row's, and how long it took to
# end after the signal.
# Usage: bench/costly_script_runtime.sh [BUILD_DIR] [ROW...]
#   BUILD_DIR  an optimised build with velnarun, demo_game and bench_costly_script_game built
#              (default build/rel: cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release)
# The joiner rows need the session port (9286) free on this machine; JOINERS=0 leaves them out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/rel}" && pwd)"
shift || true
rows=("$@")
[ ${#rows[@]} -eq 0 ] && rows=(idle counters timers labels nesting sounds)
wait_for="${WAIT:-20}"
# The address space a runtime may take: the stated bound (2 GiB of pictures, 32 MiB of glyphs,
# 64 MiB of script texts) beside what the plain runtime maps (measured below).
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
tool="$build/bench/bench_costly_script_game"
demo="$build/demo"
work="$(mktemp -d)"
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

now() { date +%s.%N; }
# The runtime under /usr/bin/time: the child of `time` (its pid in $game, the time's in $timer).
start_game() {
  local dir="$1" out="$2"
  shift 2
  (cd "$dir" && ulimit -v "$limit_kb" && exec /usr/bin/time -v ./velnarun "$@") >"$out.out" 2>"$out.err" &
  timer=$!
  pids+=("$timer")
  game=""
  for _ in $(seq 100); do
    game="$(pgrep -P "$timer" || true)"
    [ -n "$game" ] && break
    sleep 0.05
  done
  pids+=("$game")
}
# Waits until the log holds `line` (by default: a script text was refused), or `seconds`.
wait_for_line() {
  local err="$1" line="${2:-is not kept}" seconds="${3:-$wait_for}"
  for _ in $(seq $((seconds * 10))); do
    grep -q "$line" "$err" 2>/dev/null && return 0
    kill -0 "$game" 2>/dev/null || return 0
    sleep 0.1
  done
}
# SIGTERM to the runtime, then: seconds until it ended, and its peak from time -v.
stop_game() {
  local out="$1" t0 t1
  t0="$(now)"
  kill -TERM "$game" 2>/dev/null || true
  while kill -0 "$game" 2>/dev/null; do sleep 0.01; done
  t1="$(now)"
  wait "$timer" || true
  ended="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", b - a }')"
  peak_kb="$(awk -F': ' '/Maximum resident set size/ {print $2}' "$out.err")"
}
# A copy of folder $2 (the demo) at $1, playing the build's runtime.
copy_game() {
  local to="$1" from="${2:-$demo}"
  mkdir -p "$to"
  cp -a "$from/." "$to/"
  ln -sf "$build/runtime/velnarun" "$to/velnarun"
}
report() {
  local what="$1"
  awk -v w="$what" -v p="$peak_kb" -v b="${base_kb:-$peak_kb}" -v e="$ended" -v l="$(cut -d' ' -f1-3 /proc/loadavg)" \
    'BEGIN { printf "%-22s peak %7.1f MiB  beyond idle %6.1f MiB  ended %s s after SIGTERM  load %s\n",
             w, p / 1024, (p - b) / 1024, e, l }'
}

# What the plain runtime maps: its peak address space once started.
copy_game "$work/probe"
limit_kb=unlimited
start_game "$work/probe" "$work/probe"
sleep 5
vm_kb="$(awk '/VmPeak/ {print $2}' /proc/"$game"/status)"
stop_game "$work/probe"
limit_kb=$((vm_kb + (2048 + 32 + 64) * 1024))
echo "plain runtime: address space ${vm_kb} kB at start; ulimit -v ${limit_kb} kB"

for row in "${rows[@]}"; do
  copy_game "$work/$row"
  "$tool" "$work/$row" "$row"
  start_game "$work/$row" "$work/$row" /W
  wait_for_line "$work/$row.err"
  sleep 2
  stop_game "$work/$row"
  [ "$row" = idle ] && base_kb="$peak_kb"
  report "runtime $row"
done

[ "${JOINERS:-1}" = 0 ] && exit 0
if ss -ltn | grep -q ':9286 '; then
  echo "the session port 9286 is in use: no joiner rows" >&2
  exit 0
fi
for row in "${rows[@]}"; do
  copy_game "$work/master-$row"
  "$tool" "$work/master-$row" "$row"
  copy_game "$work/joiner-$row" "$build/demo_joiner"
  start_game "$work/master-$row" "$work/master-$row" /T /W
  master="$game" master_timer="$timer"
  # The master runs the event first; a joiner is let in once it has ended.
  wait_for_line "$work/master-$row.err" "music not found: 끝" 300
  start_game "$work/joiner-$row" "$work/joiner-$row" /J:127.0.0.1 /W
  wait_for_line "$work/joiner-$row.err"
  sleep 2
  stop_game "$work/joiner-$row"
  [ "$row" = idle ] && joiner_base_kb="$peak_kb"
  base_kb="${joiner_base_kb:-$peak_kb}" report "joiner $row"
  game="$master" timer="$master_timer"
  stop_game "$work/master-$row"
  [ "$row" = idle ] && master_base_kb="$peak_kb"
  base_kb="${master_base_kb:-$peak_kb}" report "its master"
done
