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
data=$XDG_DATA_HOME/SW-TVK-310
log=$data/logs/latest.log
app_out=$work/app.out

# shellcheck source=tests/e2e/harness.sh
source "$root/tests/e2e/harness.sh"

for tool in xdotool import compare convert Xvfb pdftotext pdfinfo pdfimages; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

# The windows by their titles, and the screen regions where the header's pop-ups open (the main
# window is at the top left of a screen without a window manager).
main="TVK-310 Exporter - 1.0.6"
# The file chooser has no title of its own: GTK names it after the program.
chooser="tvk310_exporter"
dropdown_list=300x120+180+45
# Where the header's tester drop-down (with a tester chosen), its first entry and DOWNLOAD are.
tester_dropdown=(305 27) tester_entry=(274 79) download_button=(458 27)
settings_list=260x140+1000+45
report_list=260x180+800+45
# The main page's report menu and, in its list, SHORT, VERBOSE, SAVE_TO_PDF and SAVE_TO_CSV.
report_menu=(924 27) report_short=(874 82) report_verbose=(959 82) report_pdf=(923 121) report_csv=(923 160)

start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  wait_for 10 "Xvfb did not start" test -s "$work/display"
  export DISPLAY=:$(head -n1 "$work/display")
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
# set), up to its main window drawn.
app_pid=
start_program() {
  data=${data_root:-$XDG_DATA_HOME}/SW-TVK-310
  log=$data/logs/latest.log
  local frames
  frames=$(log_count "First frame drawn")
  "${program_cmd[@]}" >"$app_out" 2>>"$work/app.err" &
  app_pid=$!
  pids+=("$app_pid")
  wait_for 120 "no first frame" log_more "First frame drawn" "$frames"
  wait_for 10 "no main window" has_window "$main"
  settle
}
# quit_program: the window closed by its title bar, the program ended cleanly, no crash file.
quit_program() {
  local ends
  ends=$(log_count "Main loop ended with status 0")
  tap "$main" -29 27
  wait_for 20 "the program did not end" log_more "Main loop ended with status 0" "$ends"
  wait "$app_pid" 2>/dev/null || fail "the program ended with an error"
  ls "$data/logs"/crash_*.log >/dev/null 2>&1 && fail "a crash file was written"
  return 0
}
# search_instrument: SEARCH_INSTRUMENT pressed, until the scan has chosen COM3.
search_instrument() {
  tap "$main" 111 27
  wait_for 30 "the scan found no tester" in_log "Setting the serial port to: COM3"
}
# choose_tester [SHOT]: the tester drop-down opened (and pictured as SHOT), its first entry chosen.
choose_tester() {
  before
  tap "$main" "${tester_dropdown[@]}"
  shows "$dropdown_list" "the tester drop-down did not open"
  [ -z "${1:-}" ] || shot "$1"
  tap "$main" "${tester_entry[@]}"
  back "$dropdown_list" "the tester drop-down did not close"
}
# download: DOWNLOAD pressed, until the clients are listed.
download() {
  tap "$main" "${download_button[@]}"
  wait_for 30 "the download brought no clients" in_log "Received 3 clients."
}
# pdf_answered FILE SHOT: until the opener's answer for FILE (a path) is logged; when no
# application opened it (as under Xvfb), the warning that names it is pictured as SHOT and
# answered with its OK button.
pdf_answered() {
  wait_for 20 "the opener did not log $1" in_log "$1 with its default application"
  in_log "Could not open $1 with its default application" || return 0
  wait_for 20 "no warning that $1 was not opened" has_window "Warning"
  shot "$2" screen
  tap "Warning" -40 -25
  wait_for 10 "the warning stayed after OK" no_window "Warning"
}
# open_settings_menu, open_report_menu: the header's menu open on the client or main page.
open_settings_menu() {
  before
  tap "$main" -147 27
  shows "$settings_list" "the settings menu did not open"
}
open_report_menu() {
  before
  tap "$main" "${report_menu[@]}"
  shows "$report_list" "the report menu did not open"
}
# to_buttons: the report settings window made tall and scrolled to its end, where its buttons are.
to_buttons() {
  wait_for 20 "the report settings window did not grow" grown
  geometry "Report settings"
  xdotool mousemove $((X + 700)) $((Y + 600))
  for _ in $(seq 40); do xdotool click 5; done
  wait_for 20 "the report settings window did not stop scrolling" still
}
# The size is asked for again until it holds: Wine may undo a size set before it placed the window.
grown() {
  xdotool windowsize "$(xdotool search --name "^Report settings\$" | head -n1)" 1000 1180
  sleep 0.2
  geometry "Report settings"; [ "$WIDTH" -ge 1000 ] && [ "$HEIGHT" -ge 1100 ]
}
