#!/usr/bin/env bash
# The program end to end as a new user would meet it: the simulated tester on COM3 and the program
# started as scripts/run starts it, sharing a temporary data folder, on a private Xvfb screen,
# driven with xdotool. Every step is checked by what it leaves behind (a log line, a line on the
# standard output, a file, a window, a changed picture); the first check that fails ends the run
# with "FAIL:" and status 1. Screenshots go to $E2E_SHOTS (default build/e2e-shots).
#
# Every click goes to a widget by its name, where the program says it drew it (tap_widget). After
# each click the script waits for what the click does (a window by name, a log line, a file, a
# widget shown or gone, a region of the screen that changes or comes back), never for a fixed
# time, so it passes on a loaded machine. The steps shared with run_wine.sh are in journey.sh;
# what the Linux program does its own way (GTK's file chooser and boxes) in linux.sh.
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=linux.sh
source "$(dirname "$0")/linux.sh"
# shellcheck source=journey.sh
source "$(dirname "$0")/journey.sh"

step "Xvfb, the simulated tester on COM3, the program"
start_xvfb
start_simulator sim --port COM3
wait_for 60 "the simulator did not link COM3" test -L "$data/ports/COM3"
journey_start 01-client-page-start

step "SEARCH_INSTRUMENT, the tester in the drop-down"
journey_tester 02-tester-drop-down

step "DOWNLOAD: the clients listed"
journey_download 03-client-page-light

step "Theme: the client page dark"
tap_widget client-theme
wait_for 10 "the dark theme was not stored" grep -qF "dark_theme:true" "$data/config.ron"
wait_for 20 "the theme button changed nothing" unlike_shot 03-client-page-light 1280x720+0+0
shot 04-client-page-dark

step "The settings menu: REPORT_SETTINGS and CLIENT_SETTINGS open their windows"
open_settings_menu
shot 05-settings-menu-dark
tap_widget report-settings
wait_for 10 "REPORT_SETTINGS opened no window" has_window "Report settings"
wait_for 10 "the report preferences window has no focus" focused "Report settings"
type_text "Contractor Ltd"
shot 06-report-preferences screen
tap_widget ok
wait_for 5 "the report preferences were not stored" grep -qF "Contractor Ltd" "$data/config.toml"
wait_for 5 "the report preferences window stayed" no_window "Report settings"
open_settings_menu
tap_widget client-settings
wait_for 10 "CLIENT_SETTINGS opened no window" has_window "Client settings"
tap_widget client
wait_for 10 "the client preferences window has no focus" focused "Client settings"
type_text "Acme Street 1"
shot 07-client-preferences screen
tap_widget ok
wait_for 5 "the client preferences were not stored" \
  grep -qF 'client:"Acme Street 1"' "$data/current_client_selection.ron"
wait_for 5 "the client preferences window stayed" no_window "Client settings"

step "A double click on a client: the main page"
tap_widget client-theme  # back to light
wait_for 10 "the light theme was not stored" grep -qF "dark_theme:false" "$data/config.ron"
wait_for 20 "the client page did not turn light" like_shot 03-client-page-light 1280x60+0+0
journey_open_client 08-main-page-autos

step "An auto row and a step row activated"
journey_auto_and_step 08-main-page-autos 09-main-page-auto 10-main-page-light
tap_widget main-theme
wait_for 10 "the dark theme was not stored" grep -qF "dark_theme:true" "$data/config.ron"
wait_for 20 "the main page did not turn dark" unlike_shot 10-main-page-light 1280x720+0+0
shot 11-main-page-dark
open_report_menu
shot 12-report-menu-dark
xdotool key Escape
wait_for 20 "Escape left the report menu open" widget_hidden save-to-csv
tap_widget main-theme  # light again
wait_for 10 "the light theme was not stored" grep -qF "dark_theme:false" "$data/config.ron"
wait_for 20 "the main page did not turn light" like_shot 10-main-page-light 1280x60+0+0

step "SAVE_CLIENT to a file"
journey_save_client 13-save-client-dialog

step "BACK, LOAD of that file: the same auto tests"
journey_load 03-client-page-light 14-client-page-back - 15-main-page-loaded 08-main-page-autos

step "BACK after the LOAD: the file's client and the default client; the file's client opens"
tap_widget back
wait_for 20 "BACK did not show the client page" like_shot 03-client-page-light 1280x60+0+0
# Two rows now, the file's client first: the third row of the download is gone.
wait_for 10 "the client list is still the downloaded one" unlike_shot 14-client-page-back 1250x30+15+226
shot 15a-client-page-after-load
open_client clients/1 'Selected client #1: Some((-1, "1 - Elektro Nord"))'
wait_for 20 "the loaded client shows other auto tests" like_shot 08-main-page-autos 1230x100+25+70

step "CREATE_REPORT, SAVE_TO_PDF: the report settings window, then the PDF"
tap_widget autos/1 2
wait_for 20 "the auto row opened no panels" unlike_shot 15-main-page-loaded 620x360+640+70
journey_pdf report 16-report-settings 17-report-settings-end 18-pdf-dialog 18b-pdf-not-opened-box
text=$(pdftotext "$out/report.pdf" -)
for want in "Elektro Nord" "Contractor Ltd" "Acme Street 1"; do
  grep -qF "$want" <<<"$text" || fail "the PDF lacks \"$want\""
done

step "CREATE_REPORT, SAVE_TO_CSV"
journey_csv sheet.csv 19-csv-dialog
csv_reads() {
  /usr/bin/python3 -c 'import csv,sys; rows=list(csv.reader(open(sys.argv[1], encoding="utf-8"))); sys.exit(0 if len(rows) > 3 else 1)' "$1"
}
wait_for 10 "no CSV written, or it does not read back" csv_reads "$out/sheet.csv"

step "Closing the window ends the program"
quit_program
cp "$app_out" "$shots/program.out"; cp "$work/app.err" "$shots/program.err"
cp "$out/report.pdf" "$out/sheet.csv" "$shots/"
if complaints "$work/app.err" | grep .; then fail "GTK or GLib complained (program.err)"; fi
echo "PASS: screenshots in $shots"
