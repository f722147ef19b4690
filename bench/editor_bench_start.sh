# The editor as the CPU scripts run it, sourced by them after they set `build` (a build with
# the demo_editor target built), `work` (a scratch folder) and `pids` (what their end kills):
# a copy of the demo folder with the editor linked in, a settings file of its own (the user's
# is never read or written) holding SETTINGS, and a wait for each window by its name.

# editor_copy SETTINGS: the copy in "$copy", the settings file in place.
editor_copy() {
  export XDG_CONFIG_HOME="$work/config"
  mkdir -p "$XDG_CONFIG_HOME"
  printf '[Settings]\n%b' "$1" >"$XDG_CONFIG_HOME/kestrovane-games-velna.ini"
  copy="$work/demo"
  cp -a "$build/demo" "$copy"
  ln -sf "$build/editor/velnamk" "$copy/velnamk"
}

# editor_start: the editor started in the copy, its process id in "$editor".
editor_start() {
  (cd "$copy" && exec ./velnamk >/dev/null 2>&1) &
  editor=$!
  pids+=("$editor")
}

# window NAME: the editor's visible window of that name, waited for up to a minute (a loaded
# machine starts the editor slowly); empty when none came.
window() {
  local found="" i
  for i in $(seq 120); do
    found="$(xdotool search --all --pid "$editor" --onlyvisible --name "$1" 2>/dev/null | head -1)"
    [ -n "$found" ] && break
    sleep 0.5
  done
  echo "$found"
}
