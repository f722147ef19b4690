#!/usr/bin/env bash
# The editor's peak of resident memory once its item and skill windows were opened, on the
# demo game with an itemicon.bmp of as many icons as one sheet can hold (16384 x 4096 pixels
# at 32 bits, 262,144 icons of 16 x 16, from a run-length file of about 540 KB), beside the
# same on the demo's own sheet: the real program on a real X server, /usr/bin/time -v's
# "Maximum resident set size". Each window is opened from the menu (Alt+A, P, then I or S)
# and closed by its 취소; the editor is then ended by SIGTERM, as its quit command ends it.
# Usage: DISPLAY=:61 bench/editor_icons_peak.sh [BUILD_DIR]
#   BUILD_DIR  a build with the demo_editor target built (default build/rel,
#              made with cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release)
# Needs an X server (Xvfb :61 -screen 0 1024x768x24 & will do), xdotool, /usr/bin/time and a
# C++ compiler.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/rel}" && pwd)"
: "${DISPLAY:?an X server is needed: DISPLAY=:61 after Xvfb :61 -screen 0 1024x768x24 &}"
work="$(mktemp -d)"
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# The sheet: every row runs of 255 pixels (then one of 64) whose colours change along the row
# and down the rows, so the icons differ.
cat >"$work/sheet.cpp" <<'EOF'
#include <cstdint>
#include <cstdio>
#include <vector>
int main(int, char** argv) {
  const int32_t w = 16384, h = 4096;
  std::vector<uint8_t> data;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0, run = 0; x < w; ++run) {
      const int32_t n = w - x < 255 ? w - x : 255;
      data.push_back(static_cast<uint8_t>(n));
      data.push_back(static_cast<uint8_t>(1 + (run * 7 + y / 16) % 250));
      x += n;
    }
    data.push_back(0);
    data.push_back(y + 1 == h ? 1 : 0);
  }
  std::vector<uint8_t> f;
  auto u16 = [&](uint32_t v) { f.push_back(v & 0xFF); f.push_back(v >> 8 & 0xFF); };
  auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
  const uint32_t head = 14 + 40 + 256 * 4;
  f.push_back('B'); f.push_back('M'); u32(head + data.size()); u32(0); u32(head);
  u32(40); u32(w); u32(h); u16(1); u16(8); u32(1); u32(data.size()); u32(2835); u32(2835); u32(256); u32(0);
  for (uint32_t i = 0; i < 256; ++i) u32(i == 0 ? 0x00FF00 : (i * 0x010203u) & 0xFFFFFF);
  f.insert(f.end(), data.begin(), data.end());
  FILE* out = std::fopen(argv[1], "wb");
  std::fwrite(f.data(), 1, f.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
EOF
c++ -O2 "$work/sheet.cpp" -o "$work/sheet"
"$work/sheet" "$work/itemicon.bmp"

export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME"
printf '[Settings]\nNotice_Unicode=Viewed\n' >"$XDG_CONFIG_HOME/kestrovane-games-velna.ini"

# window PID NAME: the visible window of that name the process shows, waited for up to two
# minutes; empty when none came.
window() {
  local found="" i
  for i in $(seq 240); do
    found="$(xdotool search --all --pid "$1" --onlyvisible --name "$2" 2>/dev/null | head -1)"
    [ -n "$found" ] && break
    sleep 0.5
  done
  echo "$found"
}

# peak SHEET: the editor on a copy of the demo with SHEET as its itemicon.bmp; its peak in KiB.
peak() {
  local copy="$work/demo-$RANDOM" timer editor main tip list key name cancel
  cp -a "$build/demo" "$copy"
  [ -n "$1" ] && cp "$1" "$copy/itemicon.bmp"
  ln -sf "$build/editor/velnamk" "$copy/velnamk"
  (cd "$copy" && exec /usr/bin/time -v -o "$copy.time" ./velnamk >/dev/null 2>&1) &
  timer=$!
  pids+=("$timer")
  for _ in $(seq 100); do
    editor="$(pgrep -n -P "$timer" 2>/dev/null || true)"
    [ -n "$editor" ] && break
    sleep 0.1
  done
  [ -n "$editor" ] || { echo "the editor did not start" >&2; return 1; }
  pids+=("$editor")
  main="$(window "$editor" 'Kestrovane Games Velna')"
  tip="$(window "$editor" 'ESC키를')"
  sleep 1
  xdotool windowfocus "$tip" 2>/dev/null || true
  xdotool key Escape
  # Each window by its menu entry; closed by its 취소 (the middle of the button as the window
  # lays it out, in pixels: twips / 15).
  for key in i s; do
    if [ "$key" = i ]; then name='아이템 등록정보' cancel='668 394'; else name='스킬 등록정보' cancel='548 374'; fi
    sleep 1
    xdotool windowfocus --sync "$main" 2>/dev/null || true
    xdotool key alt+a p "$key"
    list="$(window "$editor" "$name")"
    [ -n "$list" ] || { echo "the $name window did not open" >&2; return 1; }
    sleep 2
    # shellcheck disable=SC2086
    xdotool mousemove --window "$list" $cancel click 1
    for _ in $(seq 120); do
      [ -z "$(xdotool search --all --pid "$editor" --onlyvisible --name "$name" 2>/dev/null)" ] && break
      sleep 0.5
    done
  done
  sleep 1
  kill -TERM "$editor"
  wait "$timer" || true
  [ -s "$copy.time" ] || { echo "no figure for the editor" >&2; return 1; }
  awk -F': ' '/Maximum resident set size/ {print $2}' "$copy.time"
}

echo "load $(cut -d' ' -f1-3 /proc/loadavg); editor from $build"
plain="$(peak "")"
echo "the demo's own itemicon.bmp: peak $((plain / 1024)) MiB"
big="$(peak "$work/itemicon.bmp")"
echo "itemicon.bmp of 16384 x 4096 ($(stat -c %s "$work/itemicon.bmp") bytes): peak $((big / 1024)) MiB"
