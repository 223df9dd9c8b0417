#!/usr/bin/env bash
# The program end to end as a new user would meet it: the simulated tester on COM3 and the program
# started as scripts/run starts it, sharing a temporary data folder, on a private Xvfb screen,
# driven with xdotool. Every step is checked by what it leaves behind (a log line, a line on the
# standard output, a file, a window, a changed picture); the first check that fails ends the run
# with "FAIL:" and status 1. Screenshots go to $E2E_SHOTS (default build/e2e-shots).
#
# The window is 1280x720 at the top left of a screen without a window manager, so the widgets sit
# at fixed places; the coordinates below were read off the screenshots. The file dialogs are
# GTK's own chooser (no portal under Xvfb): a whole path typed into its name field (save) or its
# location field (open, Ctrl+L) chooses the file.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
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
count_out() { grep -cF -- "$1" "$app_out" || true; }

for tool in xdotool import compare Xvfb pdftotext; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

step "Xvfb, the simulated tester on COM3, the program"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
wait_for 10 "Xvfb did not start" test -s "$work/display"
export DISPLAY=:$(head -n1 "$work/display")

"$root/tools/tester_sim/run" --port COM3 >"$work/sim.log" 2>&1 &
pids+=($!)
wait_for 60 "the simulator did not link COM3" test -L "$data/ports/COM3"

"$root/scripts/run" >"$app_out" 2>"$work/app.err" &
pids+=($!)
wait_for 120 "no first frame" in_log "First frame drawn"
wait_for 10 "no main window" has_window "TVK-310 Exporter - 1.0.6"
sleep 0.5
shot 01-client-page-start

step "SEARCH_INSTRUMENT, the tester in the drop-down"
click 111 27
wait_for 20 "the scan found no tester" in_log "Setting the serial port to: COM3"
click 305 27 1
shot 02-tester-drop-down
click 274 79

step "DOWNLOAD: the clients listed"
click 458 27
wait_for 30 "the download brought no clients" in_log "Received 3 clients."
shot 03-client-page-light

step "Theme: the client page dark"
click 997 27 1
wait_for 5 "the dark theme was not stored" grep -qF "dark_theme:true" "$data/config.ron"
shot 04-client-page-dark
differs 03-client-page-light 04-client-page-dark 1280x720+0+0 || fail "the theme button changed nothing"

step "The settings menu: REPORT_SETTINGS and CLIENT_SETTINGS open their windows"
click 1133 27 1
shot 05-settings-menu-dark
click 1133 82 1.5
wait_for 10 "REPORT_SETTINGS opened no window" has_window "Report settings"
xdotool type --delay 15 "Contractor Ltd"
shot 06-report-preferences screen
click 595 497 1
wait_for 5 "the report preferences were not stored" grep -qF "Contractor Ltd" "$data/config.toml"
wait_for 5 "the report preferences window stayed" no_window "Report settings"
click 1133 27 1
click 1133 121 1.5
wait_for 10 "CLIENT_SETTINGS opened no window" has_window "Client settings"
click 503 113 0.3
xdotool type --delay 15 "Acme Street 1"
shot 07-client-preferences screen
click 595 262 1
wait_for 5 "the client preferences were not stored" \
  grep -qF 'client:"Acme Street 1"' "$data/current_client_selection.ron"
wait_for 5 "the client preferences window stayed" no_window "Client settings"

step "A double click on a client: the main page"
click 997 27 1  # back to light
double_click 72 209 1.5
wait_for 10 "the double click opened no client" in_out 'Selected client #1: Some((1, "1 - Elektro Nord"))'
shot 08-main-page-autos

step "An auto row and a step row activated"
double_click 200 119 1.5
shot 09-main-page-auto
differs 08-main-page-autos 09-main-page-auto 620x360+640+70 || fail "the auto row opened no panels"
click 250 690 1  # brings the first step row into view
double_click 250 678 1.5
shot 10-main-page-light
differs 09-main-page-auto 10-main-page-light 620x250+640+450 || fail "the step row opened no panels"
click 1137 27 1
shot 11-main-page-dark
click 924 27 1
shot 12-report-menu-dark
xdotool key Escape; sleep 0.5
click 1137 27 1  # light again

step "SAVE_CLIENT to a file"
click 1060 27 2
shot 13-save-client-dialog screen
type_path "$out/site"
wait_for 10 "no .client file" test -s "$out/site.client"
wait_for 5 "the save was not logged" in_log "saved to $out/site.client"

step "BACK, LOAD of that file: the same auto tests"
click 45 27 1
shot 14-client-page-back
wait_for 5 "BACK did not show the client page" same 03-client-page-light 14-client-page-back 1280x60+0+0
selects=$(count_out "Setting client devices #2: 1 - Elektro Nord")
click 49 78 2
xdotool key ctrl+l; sleep 0.3
type_path "$out/site.client"
selected_again() { [ "$(count_out "Setting client devices #2: 1 - Elektro Nord")" -gt "$selects" ]; }
wait_for 10 "the opened file selected no client" selected_again
sleep 1
shot 15-main-page-loaded
same 08-main-page-autos 15-main-page-loaded 1230x100+25+70 || fail "the loaded file shows other auto tests"

step "CREATE_REPORT, SAVE_TO_PDF: the report settings window, then the PDF"
double_click 200 119 1.5
click 924 27 1
click 923 121 2
wait_for 10 "no report settings window" has_window "Report settings"
shot 16-report-settings screen
win=$(xdotool search --name "^Report settings\$" | head -n1)
xdotool windowsize "$win" 1000 1180; sleep 1
xdotool mousemove 700 600
for _ in $(seq 40); do xdotool click 5; done
sleep 0.5
shot 17-report-settings-end screen
click 745 1152 2
wait_for 5 "SAVE_TO_PDF left the window open" no_window "Report settings"
shot 18-pdf-dialog screen
type_path "$out/report.pdf"
wait_for 20 "no PDF written" test -s "$out/report.pdf"
sleep 1
pdfinfo "$out/report.pdf" >/dev/null || fail "the PDF does not read back"
text=$(pdftotext "$out/report.pdf" -)
for want in "Elektro Nord" "Contractor Ltd" "Acme Street 1"; do
  grep -qF "$want" <<<"$text" || fail "the PDF lacks \"$want\""
done

step "CREATE_REPORT, SAVE_TO_CSV"
click 924 27 1
click 923 160 2
shot 19-csv-dialog screen
type_path "$out/sheet.csv"
wait_for 10 "no CSV written" test -s "$out/sheet.csv"
wait_for 5 "the CSV export was not announced" in_out "Exporting the csv"
/usr/bin/python3 -c 'import csv,sys; rows=list(csv.reader(open(sys.argv[1], encoding="utf-8"))); sys.exit(0 if len(rows) > 3 else 1)' \
  "$out/sheet.csv" || fail "the CSV does not read back"

step "Closing the window ends the program"
click 1251 27 1
wait_for 10 "the program did not end" in_log "Main loop ended with status 0"
cp "$app_out" "$shots/program.out"; cp "$work/app.err" "$shots/program.err"
ls "$data/logs"/crash_*.log >/dev/null 2>&1 && fail "a crash file was written"
grep -E "CRITICAL|WARNING \*\*" "$work/app.err" && fail "GTK or GLib complained (program.err)"
echo "PASS: screenshots in $shots"
