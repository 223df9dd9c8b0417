# shellcheck shell=bash disable=SC2034  # what is set here for the files sourced after it
# The helpers of the end-to-end scripts, sourced by them: the temporary data folder, the clean-up,
# the checks, the xdotool and screenshot steps (harness.sh), and the steps the scripts share:
# the private screen, the simulators, the program, the header's menus.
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
# The program says where its named widgets are (tap_widget).
export TVK_LOG_WIDGETS=1
data=$XDG_DATA_HOME/SW-TVK-310
log=$data/logs/latest.log
app_out=$work/app.out

# shellcheck source=harness.sh
source "$root/tests/e2e/harness.sh"

for tool in xdotool import compare convert Xvfb pdftotext pdfinfo pdfimages; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

# The windows by their titles (the main window is at the top left of a screen without a window
# manager).
main="TVK-310 Exporter - 1.0.6"

start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  wait_for 10 "Xvfb did not start" test -s "$work/display"
  DISPLAY=:$(head -n1 "$work/display")
  export DISPLAY
}
# start_simulator NAME ARGS...: a simulated tester, its output in $work/sim-NAME.log.
start_simulator() {
  local name=$1; shift
  "$root/tools/tester_sim/run" "$@" >"$work/sim-$name.log" 2>&1 &
  pids+=($!)
}
# A restart appends to the same log: its lines are told apart by their count.
log_count() { if [ -f "$log" ]; then grep -cF -- "$1" "$log" || true; else echo 0; fi; }
log_more() { [ "$(log_count "$1")" -gt "$2" ]; }
# How the program is started, and the folder that holds its data folder (the Wine part, wine.sh,
# sets both); the simulators' port links are in sim_ports.
program_cmd=("$root/scripts/run")
data_root=
sim_ports=$data/ports
# start_program: the program on its data folder (the current XDG_DATA_HOME unless data_root is
# set), up to its main window drawn; first_frame_after is how many seconds that took.
app_pid='' first_frame_after=''
start_program() {
  data=${data_root:-$XDG_DATA_HOME}/SW-TVK-310
  log=$data/logs/latest.log
  local frames start=$SECONDS
  frames=$(log_count "First frame drawn")
  "${program_cmd[@]}" >"$app_out" 2>>"$work/app.err" &
  app_pid=$!
  pids+=("$app_pid")
  wait_for 120 "no first frame" log_more "First frame drawn" "$frames"
  first_frame_after=$((SECONDS - start))
  wait_for 10 "no main window" has_window "$main"
  settle
}
# quit_program: the window closed by its title bar, the program ended cleanly, no crash file.
quit_program() {
  local ends
  ends=$(log_count "Main loop ended with status 0")
  tap_widget main-close
  wait_for 20 "the program did not end" log_more "Main loop ended with status 0" "$ends"
  wait "$app_pid" 2>/dev/null || fail "the program ended with an error"
  ls "$data/logs"/crash_*.log >/dev/null 2>&1 && fail "a crash file was written"
  return 0
}
# A scan has ended when the header has its result (its line comes after the link's "Added ...
# ports to the dropdown"), not when the link has logged it.
searches() { log_count "Received new serial ports."; }
search_ends() { log_more "Received new serial ports." "$1"; }
last_search() { grep -F "ports to the dropdown" "$log" | tail -n1; }
# scan: SEARCH_INSTRUMENT pressed, until the header has the scan's result.
scan() {
  local n
  n=$(searches)
  tap_widget search-instrument
  wait_for 60 "the scan did not end" search_ends "$n"
}
# search_instrument: SEARCH_INSTRUMENT pressed, until the scan has chosen COM3.
search_instrument() {
  tap_widget search-instrument
  wait_for 30 "the scan found no tester" in_log "Setting the serial port to: COM3"
}
# choose_tester SHOT: the tester drop-down opened (and pictured as SHOT unless "-"), its first
# entry chosen.
choose_tester() {
  settle
  tap_widget tester
  wait_for 20 "the tester drop-down did not open" widget_shown tester/1
  [ "$1" = - ] || shot "$1"
  tap_widget tester/1
  wait_for 20 "the tester drop-down did not close" widget_hidden tester/1
}
# download [COUNT]: DOWNLOAD pressed, until COUNT (default 3) clients came.
download() {
  local n
  n=$(log_count "Received ${1:-3} clients.")
  tap_widget download
  wait_for 120 "the download brought no ${1:-3} clients" log_more "Received ${1:-3} clients." "$n"
}
# printed_more LINE COUNT: the program printed LINE more than COUNT times.
printed_more() { [ "$(count_out "$1")" -gt "$2" ]; }
# open_client ROW LINE: the client of that row of the client list (clients/N) opened by a double
# click, until the program printed LINE once more and the main page shows.
open_client() {
  local seen
  seen=$(count_out "$2")
  before
  tap_widget "$1" 2
  wait_for 20 "the double click opened no client" printed_more "$2" "$seen"
  shows 1280x60+0+0 "the main page did not show"
}
# pdf_answered FILE SHOT: until the opener's answer for FILE (the path the program was given) is
# logged; when no application opened it (as under Xvfb), the warning that names it is pictured
# as SHOT (unless "-") and answered (answer_box, box_shot: the system's part).
pdf_answered() {
  wait_for 20 "the opener did not log $1" in_log "$1 with its default application"
  in_log "Could not open $1 with its default application" || return 0
  wait_for 20 "no warning that $1 was not opened" has_window "Warning"
  [ "$2" = - ] || box_shot "Warning" "$2"
  answer_box "Warning"
}
# open_settings_menu, open_report_menu: the header's menu open on the client or main page.
open_settings_menu() {
  settle
  tap_widget settings
  wait_for 20 "the settings menu did not open" widget_shown client-settings
}
open_report_menu() {
  settle
  tap_widget create-report
  wait_for 20 "the report menu did not open" widget_shown save-to-csv
}
# to_buttons: the report settings window made tall and scrolled to its end, where its buttons are.
to_buttons() {
  wait_for 20 "the report settings window did not grow" grown
  geometry "Report settings"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
  for _ in $(seq 40); do xdotool click 5; done
  wait_for 20 "the report settings window did not stop scrolling" still
}
# The size is asked for again until it holds: Wine may undo a size set before it placed the window.
grown() {
  xdotool windowsize "$(xdotool search --name "^Report settings\$" | head -n1)" 1000 1180
  sleep 0.2
  geometry "Report settings"; [ "$WIDTH" -ge 1000 ] && [ "$HEIGHT" -ge 1100 ]
}
