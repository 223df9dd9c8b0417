# shellcheck shell=bash disable=SC2154  # root, work, shots, log and app_out come from the script
# The pieces the end-to-end scripts share: stopping what they started, the checks, the pointer
# and keyboard, the screenshots. Sourced after root, work, shots, log and app_out are set.
pids=()
cleanup() {
  local status=$?
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  if [ "$status" -ne 0 ]; then
    echo "--- program stdout (last lines)"; tail -n 20 "$app_out" 2>/dev/null || true
    echo "--- log (last lines)"; tail -n 20 "$log" 2>/dev/null || true
    echo "work folder kept: $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }
# wait_for SECONDS DESCRIPTION COMMAND...: until the command succeeds.
wait_for() {
  local limit=$1 what=$2; shift 2
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || fail "$what (waited ${limit}s)"
    sleep 0.2
  done
}
in_log() { grep -qF -- "$1" "$log"; }
in_out() { grep -qF -- "$1" "$app_out"; }
count_out() { grep -cF -- "$1" "$app_out" || true; }
has_window() { xdotool search --name "^$1\$"; }
no_window() { ! xdotool search --name "^$1\$"; }
# Moves the pointer out of the way, so no hover shows in the pictures.
park() { xdotool mousemove 1279 719; }
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.6}"; }
double_click() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; sleep "${3:-1}"; }
# shot NAME [window|screen]: the 1280x720 main window, or the whole screen (dialogs).
shot() {
  park; sleep 0.4
  if [ "${2:-window}" = screen ]; then import -window root "$shots/$1.png"
  else import -window root -crop 1280x720+0+0 +repage "$shots/$1.png"; fi
}
# pixels A B GEOMETRY: how many pixels of that region differ between two screenshots.
pixels() {
  compare -metric AE -fuzz 2% "$shots/$1.png[$3]" "$shots/$2.png[$3]" null: 2>&1 |
    awk '{ printf "%d\n", $1 }' || true
}
differs() { [ "$(pixels "$@")" -gt 50 ]; }
same() { [ "$(pixels "$@")" -le 50 ]; }
# type_path PATH: replaces the focused field's text with the path and confirms it.
type_path() { xdotool key ctrl+a; xdotool type --delay 15 "$1"; sleep 0.3; xdotool key Return; }
