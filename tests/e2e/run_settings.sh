#!/usr/bin/env bash
# The settings windows end to end as a new user would meet them: both preference windows filled
# and a logo chosen, kept across a restart; client preferences exported to a ".cprefs" file and
# imported into a fresh data folder; an auto test's report settings edited, cancelled, reopened
# with the edit, and saved to a PDF. Same harness as run_as_user.sh (private Xvfb, the simulated
# tester, xdotool at fixed coordinates read off the screenshots); the first check that fails ends
# the run with "FAIL:" and status 1. Screenshots go to $E2E_SHOTS (default build/e2e-settings-shots).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${TVK_BUILD_DIR:-$root/build}
shots=${E2E_SHOTS:-$build/e2e-settings-shots}
work=$(mktemp -d)
out=$work/out
mkdir -p "$out" "$shots" "$work/data" "$work/fresh"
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
app_pid=
# type_text TEXT: replaces the focused field's text.
type_text() { xdotool key ctrl+a; xdotool type --delay 15 "$1"; sleep 0.3; }

# start_program: the program on the current XDG_DATA_HOME, up to its main window.
start_program() {
  data=$XDG_DATA_HOME/SW-TVK-310
  log=$data/logs/latest.log
  "$root/scripts/run" >"$app_out" 2>>"$work/app.err" &
  app_pid=$!
  pids+=("$app_pid")
  wait_for 120 "no first frame" in_log "First frame drawn"
  wait_for 10 "no main window" has_window "TVK-310 Exporter - 1.0.6"
  sleep 0.5
}
# quit_program: the window closed, the program ended cleanly.
quit_program() {
  click 1251 27 1
  wait_for 10 "the program did not end" in_log "Main loop ended with status 0"
  wait "$app_pid" 2>/dev/null || fail "the program ended with an error"
  ls "$data/logs"/crash_*.log >/dev/null 2>&1 && fail "a crash file was written"
  return 0
}
open_report_preferences() {
  click 1133 27 1
  click 1133 82 1.5
  wait_for 10 "REPORT_SETTINGS opened no window" has_window "Report settings"
}
open_client_preferences() {
  click 1133 27 1
  click 1133 121 1.5
  wait_for 10 "CLIENT_SETTINGS opened no window" has_window "Client settings"
}

for tool in xdotool import compare convert Xvfb pdftotext; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
convert -size 64x32 xc:red "$work/logo_src.jpg"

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
start_program
shot 01-client-page-start

step "REPORT_SETTINGS filled, a logo chosen, OK"
open_report_preferences
shot 02-report-preferences-empty screen
# The first field has the focus; Ctrl+Tab leaves a text field for the next widget.
type_text "Contractor Ltd"
xdotool key ctrl+Tab; sleep 0.3
type_text "Jana Novak"
xdotool key ctrl+Tab; sleep 0.3
xdotool key Return; sleep 2  # CHOOSE_FILE
shot 03-logo-dialog screen
xdotool key ctrl+l; sleep 0.3
type_path "$work/logo_src.jpg"
sleep 1.5
shot 04-report-preferences-filled screen
click 595 497 1
wait_for 5 "the report preferences window stayed" no_window "Report settings"
wait_for 5 "the report preferences were not stored" grep -qF 'contractor_address = "Contractor Ltd"' "$data/config.toml"
grep -qF 'contractor_contact_details = "Jana Novak"' "$data/config.toml" || fail "config.toml lacks the inspector"
grep -qF 'logo_display_filename = "logo_src.jpg"' "$data/config.toml" || fail "config.toml lacks the logo name"
cmp -s "$work/logo_src.jpg" "$data/logo.jpg" || fail "logo.jpg is not the chosen file"

step "CLIENT_SETTINGS filled, EXPORT to a .cprefs file, OK"
open_client_preferences
shot 05-client-preferences-empty screen
click 503 113 0.3
type_text "Acme Street 1"
xdotool key ctrl+Tab; sleep 0.3
type_text "Petr Dvorak"
shot 06-client-preferences-filled screen
click 595 27 2  # EXPORT
shot 07-cprefs-dialog screen
type_path "$out/acme"
wait_for 10 "no .cprefs file" test -s "$out/acme.cprefs"
grep -qF '{"client":"Acme Street 1","client_representative":"Petr Dvorak","imported_from":null}' \
  "$out/acme.cprefs" || fail "the .cprefs file holds something else: $(cat "$out/acme.cprefs")"
wait_for 5 "EXPORT closed the client preferences window" has_window "Client settings"
click 595 262 1
wait_for 5 "the client preferences window stayed" no_window "Client settings"
wait_for 5 "the client preferences were not stored" grep -qF \
  '(client:"Acme Street 1",client_representative:"Petr Dvorak",imported_from:None)' \
  "$data/current_client_selection.ron"

step "Restart with the same data folder: the values and the logo are back"
quit_program
start_program
grep -qF 'contractor_address = "Contractor Ltd"' "$data/config.toml" || fail "config.toml lost the contractor"
grep -qF 'logo_display_filename = "logo_src.jpg"' "$data/config.toml" || fail "config.toml lost the logo name"
cmp -s "$work/logo_src.jpg" "$data/logo.jpg" || fail "logo.jpg changed over the restart"
grep -qF 'client:"Acme Street 1",client_representative:"Petr Dvorak"' "$data/current_client_selection.ron" ||
  fail "current_client_selection.ron lost the client preferences"
open_report_preferences
shot 08-report-preferences-restarted screen
click 205 497 1  # CANCEL
wait_for 5 "CANCEL left the report preferences window open" no_window "Report settings"
open_client_preferences
shot 09-client-preferences-restarted screen
click 205 262 1  # CANCEL
wait_for 5 "CANCEL left the client preferences window open" no_window "Client settings"
same 04-report-preferences-filled 08-report-preferences-restarted 800x520+0+0 ||
  fail "the report preferences window shows other values or another logo after the restart"
differs 02-report-preferences-empty 08-report-preferences-restarted 800x520+0+0 ||
  fail "the report preferences window is empty after the restart"
same 06-client-preferences-filled 09-client-preferences-restarted 800x290+0+0 ||
  fail "the client preferences window shows other values after the restart"

step "An auto test's report settings: an edit, T_CANCEL, reopened with the edit, SAVE_TO_PDF"
click 111 27  # SEARCH_INSTRUMENT
wait_for 20 "the scan found no tester" in_log "Setting the serial port to: COM3"
click 305 27 1
click 274 79
click 458 27  # DOWNLOAD
wait_for 30 "the download brought no clients" in_log "Received 3 clients."
double_click 72 209 1.5
wait_for 10 "the double click opened no client" in_out 'Selected client #1: Some((1, "1 - Elektro Nord"))'
double_click 200 119 1.5
open_report_settings() {
  click 924 27 1   # CREATE_REPORT
  click 923 121 2  # SAVE_TO_PDF
  wait_for 10 "no report settings window" has_window "Report settings"
}
# The report settings window made tall and scrolled to its end, where its buttons are.
to_buttons() {
  local win
  win=$(xdotool search --name "^Report settings\$" | head -n1)
  xdotool windowsize "$win" 1000 1180; sleep 1
  xdotool mousemove 700 600
  for _ in $(seq 40); do xdotool click 5; done
  sleep 0.5
}
open_report_settings
shot 10-report-settings-first screen
xdotool key Tab Tab; sleep 0.3
type_text "R-2026-17"
shot 11-report-settings-edited screen
to_buttons
shot 12-report-settings-end screen
click 255 1152 1.5  # T_CANCEL
wait_for 5 "T_CANCEL left the window open" no_window "Report settings"
open_report_settings
shot 13-report-settings-reopened screen
# The report number field, inside its focus border.
same 11-report-settings-edited 13-report-settings-reopened 150x20+220+115 ||
  fail "the reopened report settings do not show the edit"
differs 10-report-settings-first 13-report-settings-reopened 150x20+220+115 ||
  fail "the edit did not show in the field"
to_buttons
click 745 1152 2  # SAVE_TO_PDF
wait_for 5 "SAVE_TO_PDF left the window open" no_window "Report settings"
shot 14-pdf-dialog screen
type_path "$out/report.pdf"
wait_for 20 "no PDF written" test -s "$out/report.pdf"
sleep 1
pdfinfo "$out/report.pdf" >/dev/null || fail "the PDF does not read back"
text=$(pdftotext "$out/report.pdf" -)
for want in "R-2026-17" "Elektro Nord" "Contractor Ltd" "Jana Novak" "Acme Street 1" "Petr Dvorak"; do
  grep -qF "$want" <<<"$text" || fail "the PDF lacks \"$want\""
done
# The logo goes in scaled into a 256 x 256 square: red in its middle.
pdfimages -png "$out/report.pdf" "$work/pdf-image" || fail "no images could be read from the PDF"
[ -f "$work/pdf-image-000.png" ] || fail "the PDF holds no logo"
middle=$(convert "$work/pdf-image-000.png" -format '%[fx:int(255*p{128,128}.r)] %[fx:int(255*p{128,128}.g)]' info:)
read -r red green <<<"$middle"
if [ "$red" -le 240 ] || [ "$green" -ge 20 ]; then
  fail "the PDF's logo is not the red one (middle: $middle)"
fi
quit_program

step "IMPORT of the .cprefs file in a fresh data folder"
export XDG_DATA_HOME=$work/fresh
start_program
open_client_preferences
shot 15-fresh-client-preferences screen
click 205 27 2  # IMPORT
xdotool key ctrl+l; sleep 0.3
type_path "$out/acme.cprefs"
sleep 1.5
shot 16-fresh-imported screen
# The two fields, then the line that names the imported file.
same 06-client-preferences-filled 16-fresh-imported 800x110+0+85 || fail "the import filled other values"
differs 15-fresh-client-preferences 16-fresh-imported 800x110+0+85 || fail "the import left the fields empty"
differs 15-fresh-client-preferences 16-fresh-imported 800x40+0+45 || fail "the window does not name the imported file"
click 595 262 1
wait_for 5 "the client preferences window stayed" no_window "Client settings"
wait_for 5 "the imported preferences were not stored" grep -qF \
  '(client:"Acme Street 1",client_representative:"Petr Dvorak",imported_from:Some("acme.cprefs"))' \
  "$data/current_client_selection.ron"
quit_program

cp "$work/app.err" "$shots/program.err"
grep -E "CRITICAL|WARNING \*\*" "$work/app.err" && fail "GTK or GLib complained (program.err)"
echo "PASS: screenshots in $shots"
