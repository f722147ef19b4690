#!/usr/bin/env bash
# The runtime at rest on a real X server, beside a bare SDL window that waits for events at
# the same size: % of a core over SECONDS from /proc/PID/stat, for the whole process, its
# main thread and the bare window, in two scenes:
#   conversation  the demo game's start: the elder's first words standing in their box;
#   town          the demo game without its introduction (the second player's folder):
#                 standing in the town while its people go about.
# Usage: DISPLAY=:58 bench/idle_cpu.sh [BUILD_DIR] [SECONDS]
#   BUILD_DIR  a build with the demo_game target built (default build/rel, made with
#              cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release)
# Needs an X server (Xvfb :58 -screen 0 1024x768x24 & will do), xdotool, a C compiler and
# SDL2's headers. The games play in copies of the demo folders; the sound goes nowhere.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/rel}" && pwd)"
seconds="${2:-30}"
: "${DISPLAY:?an X server is needed: DISPLAY=:58 after Xvfb :58 -screen 0 1024x768x24 &}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
hz="$(getconf CLK_TCK)"
work="$(mktemp -d)"
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

# The bare window: created, cleared once, and then only waiting for events.
cat >"$work/bare.c" <<'EOF'
#include <SDL2/SDL.h>
int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : NULL;
  if (!r) return 1;
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  for (SDL_Event e; SDL_WaitEvent(&e) && e.type != SDL_QUIT;)
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_RenderClear(r);
      SDL_RenderPresent(r);
    }
  SDL_Quit();
  return 0;
}
EOF
cc -O2 "$work/bare.c" -o "$work/bare" $(pkg-config --cflags --libs sdl2)

# utime + stime of a process (or one of its threads), in clock ticks.
ticks() { awk '{print $14 + $15}' "$1"; }

# Starts the runtime in a copy of folder $1; its pid in $game.
start_game() {
  local copy="$work/$(basename "$1")"
  cp -a "$1" "$copy"
  (cd "$copy" && exec ./velnarun /W >/dev/null 2>&1) &
  game=$!
  pids+=("$game")
  sleep 6  # started, and the first words typed out
  local win
  win="$(xdotool search --pid "$game" 2>/dev/null | head -1)"
  # The world steps only while the window has the focus.
  [ -n "$win" ] && xdotool windowfocus "$win" 2>/dev/null || true
  sleep 1
}

measure() {
  local scene="$1" bare="$2"
  local l0 g0 m0 b0 g1 m1 b1 l1
  l0="$(cut -d' ' -f1-3 /proc/loadavg)"
  g0="$(ticks /proc/$game/stat)"; m0="$(ticks /proc/$game/task/$game/stat)"; b0="$(ticks /proc/$bare/stat)"
  sleep "$seconds"
  g1="$(ticks /proc/$game/stat)"; m1="$(ticks /proc/$game/task/$game/stat)"; b1="$(ticks /proc/$bare/stat)"
  l1="$(cut -d' ' -f1-3 /proc/loadavg)"
  awk -v s="$seconds" -v hz="$hz" -v scene="$scene" -v g=$((g1 - g0)) -v m=$((m1 - m0)) -v b=$((b1 - b0)) \
      -v l0="$l0" -v l1="$l1" 'BEGIN {
    printf "%-12s runtime %5.2f %% (main thread %5.2f %%)   bare SDL window %5.2f %%   load %s -> %s\n",
           scene, g / hz / s * 100, m / hz / s * 100, b / hz / s * 100, l0, l1 }'
}

"$work/bare" &
bare=$!
pids+=("$bare")
echo "% of a core over ${seconds} s on $(nproc) cores, runtime from $build"
start_game "$build/demo"
measure conversation "$bare"
kill "$game"
start_game "$build/demo_joiner"
measure town "$bare"
