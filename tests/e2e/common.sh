# The helpers of the end-to-end scripts, sourced by them: the temporary data folder, the clean-up,
# the checks and the xdotool and screenshot steps. start_xvfb starts the private screen.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${TVK_BUILD_DIR:-$root/build}
shots=${E2E_SHOTS:-$build/e2e-shots}
work=$(mktemp -d)
out=$work/out
mkdir -p "$out" "$shots" "$work/data"
rm -f "$shots"/*.png

export XDG_DATA_HOME=$work/data TVK_BUILD_DIR=$build
export GSK_RENDERER=cairo GDK_DEBUG=gl-disable GTK_A11Y=none NO_AT_BRIDGE=1 TZ=UTC LC_ALL=C.UTF-8
# No session bus under Xvfb: the file chooser keeps its settings in memory.
export GDK_BACKEND=x11 GSETTINGS_BACKEND=memory
data=$XDG_DATA_HOME/SW-TVK-310
log=$data/logs/latest.log
app_out=$work/app.out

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

for tool in xdotool import compare Xvfb pdftotext; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  wait_for 10 "Xvfb did not start" test -s "$work/display"
  export DISPLAY=:$(head -n1 "$work/display")
}
