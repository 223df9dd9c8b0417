#!/usr/bin/env bash
# The program end to end as a new user would meet it: the simulated tester on COM3 and the program
# started as scripts/run starts it, sharing a temporary data folder, on a private Xvfb screen,
# driven with xdotool. Every step is checked by what it leaves behind (a log line, a line on the
# standard output, a file, a window, a changed picture); the first check that fails ends the run
# with "FAIL:" and status 1. Screenshots go to $E2E_SHOTS (default build/e2e-shots).
#
# Every click is placed from the geometry of the window it goes to (xdotool): the header's buttons
# from the window's left or right edge, a dialog's buttons from the dialog's edges; the offsets
# were read off the screenshots. After each click the script waits for what the click does (a
# window by name, a log line, a file, a region of the screen that changes or comes back), never
# for a fixed time, so it passes on a loaded machine. The file dialogs are GTK's own chooser (no
# portal under Xvfb): a whole path typed into its name field (save) or its location field (open,
# Ctrl+L) chooses the file.
set -euo pipefail
source "$(dirname "$0")/common.sh"

step "Xvfb, the simulated tester on COM3, the program"
start_xvfb
start_simulator sim --port COM3
wait_for 60 "the simulator did not link COM3" test -L "$data/ports/COM3"
start_program
shot 01-client-page-start

step "SEARCH_INSTRUMENT, the tester in the drop-down"
search_instrument
choose_tester 02-tester-drop-down

step "DOWNLOAD: the clients listed"
download
shot 03-client-page-light

step "Theme: the client page dark"
tap "$main" -283 27
wait_for 10 "the dark theme was not stored" grep -qF "dark_theme:true" "$data/config.ron"
wait_for 20 "the theme button changed nothing" unlike_shot 03-client-page-light 1280x720+0+0
shot 04-client-page-dark

step "The settings menu: REPORT_SETTINGS and CLIENT_SETTINGS open their windows"
open_settings_menu
shot 05-settings-menu-dark
tap "$main" -147 82
wait_for 10 "REPORT_SETTINGS opened no window" has_window "Report settings"
wait_for 10 "the report preferences window has no focus" focused "Report settings"
type_text "Contractor Ltd"
shot 06-report-preferences screen
tap "Report settings" -205 -23
wait_for 5 "the report preferences were not stored" grep -qF "Contractor Ltd" "$data/config.toml"
wait_for 5 "the report preferences window stayed" no_window "Report settings"
open_settings_menu
tap "$main" -147 121
wait_for 10 "CLIENT_SETTINGS opened no window" has_window "Client settings"
tap "Client settings" 503 113
wait_for 10 "the client preferences window has no focus" focused "Client settings"
type_text "Acme Street 1"
shot 07-client-preferences screen
tap "Client settings" -205 -28
wait_for 5 "the client preferences were not stored" \
  grep -qF 'client:"Acme Street 1"' "$data/current_client_selection.ron"
wait_for 5 "the client preferences window stayed" no_window "Client settings"

step "A double click on a client: the main page"
tap "$main" -283 27  # back to light
wait_for 10 "the light theme was not stored" grep -qF "dark_theme:false" "$data/config.ron"
wait_for 20 "the client page did not turn light" like_shot 03-client-page-light 1280x60+0+0
tap "$main" 72 209 2
wait_for 10 "the double click opened no client" in_out 'Selected client #1: Some((1, "1 - Elektro Nord"))'
wait_for 20 "the main page did not show" unlike_shot 03-client-page-light 1280x60+0+0
shot 08-main-page-autos

step "An auto row and a step row activated"
tap "$main" 200 119 2
wait_for 20 "the auto row opened no panels" unlike_shot 08-main-page-autos 620x360+640+70
shot 09-main-page-auto
tap "$main" 250 -30  # brings the first step row into view
settle
tap "$main" 250 -42 2
wait_for 20 "the step row opened no panels" unlike_shot 09-main-page-auto 620x250+640+450
shot 10-main-page-light
tap "$main" -143 27
wait_for 10 "the dark theme was not stored" grep -qF "dark_theme:true" "$data/config.ron"
wait_for 20 "the main page did not turn dark" unlike_shot 10-main-page-light 1280x720+0+0
shot 11-main-page-dark
open_report_menu
shot 12-report-menu-dark
xdotool key Escape
back "$report_list" "Escape left the report menu open"
tap "$main" -143 27  # light again
wait_for 10 "the light theme was not stored" grep -qF "dark_theme:false" "$data/config.ron"
wait_for 20 "the main page did not turn light" like_shot 10-main-page-light 1280x60+0+0

step "SAVE_CLIENT to a file"
tap "$main" 1060 27
wait_for 10 "SAVE_CLIENT opened no file dialog" has_window "$chooser"
wait_for 10 "the file dialog has no focus" focused "$chooser"
shot 13-save-client-dialog screen
type_path "$out/site"
wait_for 10 "no .client file" test -s "$out/site.client"
wait_for 5 "the save was not logged" in_log "saved to $out/site.client"
wait_for 10 "the file dialog stayed" no_window "$chooser"

step "BACK, LOAD of that file: the same auto tests"
tap "$main" 45 27
wait_for 20 "BACK did not show the client page" like_shot 03-client-page-light 1280x60+0+0
shot 14-client-page-back
selects=$(count_out "Setting client devices #2: 1 - Elektro Nord")
tap "$main" 49 78
wait_for 10 "LOAD opened no file dialog" has_window "$chooser"
wait_for 10 "the file dialog has no focus" focused "$chooser"
xdotool key ctrl+l
type_path "$out/site.client"
selected_again() { [ "$(count_out "Setting client devices #2: 1 - Elektro Nord")" -gt "$selects" ]; }
wait_for 10 "the opened file selected no client" selected_again
wait_for 20 "the loaded file shows other auto tests" like_shot 08-main-page-autos 1230x100+25+70
shot 15-main-page-loaded

step "BACK after the LOAD: the file's client and the default client; the file's client opens"
tap "$main" 45 27
wait_for 20 "BACK did not show the client page" like_shot 03-client-page-light 1280x60+0+0
# Two rows now, the file's client first: the third row of the download is gone.
wait_for 10 "the client list is still the downloaded one" unlike_shot 14-client-page-back 1250x30+15+226
shot 15a-client-page-after-load
opened=$(count_out 'Selected client #1: Some((-1, "1 - Elektro Nord"))')
tap "$main" 72 177 2
opened_again() { [ "$(count_out 'Selected client #1: Some((-1, "1 - Elektro Nord"))')" -gt "$opened" ]; }
wait_for 10 "the double click opened no client" opened_again
wait_for 20 "the loaded client shows other auto tests" like_shot 08-main-page-autos 1230x100+25+70

step "CREATE_REPORT, SAVE_TO_PDF: the report settings window, then the PDF"
tap "$main" 200 119 2
wait_for 20 "the auto row opened no panels" unlike_shot 15-main-page-loaded 620x360+640+70
open_report_menu
tap "$main" "${report_pdf[@]}"
wait_for 10 "no report settings window" has_window "Report settings"
shot 16-report-settings screen
to_buttons
shot 17-report-settings-end screen
tap "Report settings" -255 -28
wait_for 5 "SAVE_TO_PDF left the window open" no_window "Report settings"
wait_for 10 "SAVE_TO_PDF opened no file dialog" has_window "$chooser"
wait_for 10 "the file dialog has no focus" focused "$chooser"
shot 18-pdf-dialog screen
type_path "$out/report.pdf"
wait_for 20 "no PDF written" pdfinfo "$out/report.pdf"
pdf_answered "$out/report.pdf" 18b-pdf-not-opened-box
text=$(pdftotext "$out/report.pdf" -)
for want in "Elektro Nord" "Contractor Ltd" "Acme Street 1"; do
  grep -qF "$want" <<<"$text" || fail "the PDF lacks \"$want\""
done

step "CREATE_REPORT, SAVE_TO_CSV"
open_report_menu
tap "$main" "${report_csv[@]}"
wait_for 10 "SAVE_TO_CSV opened no file dialog" has_window "$chooser"
wait_for 10 "the file dialog has no focus" focused "$chooser"
shot 19-csv-dialog screen
type_path "$out/sheet.csv"
wait_for 10 "the CSV export was not announced" in_out "Exporting the csv"
csv_reads() {
  /usr/bin/python3 -c 'import csv,sys; rows=list(csv.reader(open(sys.argv[1], encoding="utf-8"))); sys.exit(0 if len(rows) > 3 else 1)' "$1"
}
wait_for 10 "no CSV written, or it does not read back" csv_reads "$out/sheet.csv"

step "Closing the window ends the program"
quit_program
cp "$app_out" "$shots/program.out"; cp "$work/app.err" "$shots/program.err"
cp "$out/report.pdf" "$out/sheet.csv" "$shots/"
grep -E "CRITICAL|WARNING \*\*" "$work/app.err" && fail "GTK or GLib complained (program.err)"
echo "PASS: screenshots in $shots"
