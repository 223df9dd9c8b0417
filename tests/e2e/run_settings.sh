#!/usr/bin/env bash
# The settings windows end to end as a new user would meet them: both preference windows filled
# and a logo chosen, kept across a restart; client preferences exported to a ".cprefs" file and
# imported into a fresh data folder; an auto test's report settings edited, cancelled, reopened
# with the edit, and saved to a PDF. Same harness as run_as_user.sh (private Xvfb, the simulated
# tester, clicks on widgets by name, a wait for what each click does); the first check
# that fails ends the run with "FAIL:" and status 1. Screenshots go to $E2E_SHOTS (default build/e2e-settings-shots).
set -euo pipefail
export E2E_SHOTS=${E2E_SHOTS:-${TVK_BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}/e2e-settings-shots}
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=linux.sh
source "$(dirname "$0")/linux.sh"
mkdir -p "$work/fresh"

open_report_preferences() {
  open_settings_menu
  tap_widget report-settings
  wait_for 10 "REPORT_SETTINGS opened no window" has_window "Report settings"
  wait_for 10 "the report preferences window has no focus" focused "Report settings"
}
open_client_preferences() {
  open_settings_menu
  tap_widget client-settings
  wait_for 10 "CLIENT_SETTINGS opened no window" has_window "Client settings"
  wait_for 10 "the client preferences window has no focus" focused "Client settings"
}
# next_field: Ctrl+Tab leaves a text field for the next widget.
next_field() { xdotool key ctrl+Tab; wait_for 10 "the focus did not move" still; }

convert -size 64x32 xc:red "$work/logo_src.jpg"

step "Xvfb, the simulated tester on COM3, the program"
start_xvfb
start_simulator sim --port COM3
wait_for 60 "the simulator did not link COM3" test -L "$data/ports/COM3"
start_program
shot 01-client-page-start

step "REPORT_SETTINGS filled, a logo chosen, OK"
open_report_preferences
shot 02-report-preferences-empty screen
# The first field has the focus.
type_text "Contractor Ltd"
next_field
type_text "Jana Novak"
next_field
xdotool key Return  # CHOOSE_FILE
wait_for 10 "CHOOSE_FILE opened no file dialog" has_window "Change logo"
wait_for 10 "the file dialog has no focus" focused "Change logo"
shot 03-logo-dialog screen
xdotool key ctrl+l
type_path "$work/logo_src.jpg"
wait_for 10 "the file dialog stayed" no_window "Change logo"
shot 04-report-preferences-filled screen
tap_widget ok
wait_for 5 "the report preferences window stayed" no_window "Report settings"
wait_for 5 "the report preferences were not stored" grep -qF 'contractor_address = "Contractor Ltd"' "$data/config.toml"
grep -qF 'contractor_contact_details = "Jana Novak"' "$data/config.toml" || fail "config.toml lacks the inspector"
grep -qF 'logo_display_filename = "logo_src.jpg"' "$data/config.toml" || fail "config.toml lacks the logo name"
cmp -s "$work/logo_src.jpg" "$data/logo.jpg" || fail "logo.jpg is not the chosen file"

step "CLIENT_SETTINGS filled, EXPORT to a .cprefs file, OK"
open_client_preferences
shot 05-client-preferences-empty screen
tap_widget client
type_text "Acme Street 1"
next_field
type_text "Petr Dvorak"
shot 06-client-preferences-filled screen
tap_widget export
dialog_up "$save_dialog" EXPORT
shot 07-cprefs-dialog screen
type_path "$out/acme"
wait_for 10 "no .cprefs file" test -s "$out/acme.cprefs"
wait_for 5 "the .cprefs file holds something else" grep -qF \
  '{"client":"Acme Street 1","client_representative":"Petr Dvorak","imported_from":null}' "$out/acme.cprefs"
wait_for 10 "the file dialog stayed" no_window "$save_dialog"
has_window "Client settings" >/dev/null || fail "EXPORT closed the client preferences window"
tap_widget ok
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
tap_widget cancel
wait_for 5 "CANCEL left the report preferences window open" no_window "Report settings"
open_client_preferences
shot 09-client-preferences-restarted screen
tap_widget cancel
wait_for 5 "CANCEL left the client preferences window open" no_window "Client settings"
same 04-report-preferences-filled 08-report-preferences-restarted 800x520+0+0 ||
  fail "the report preferences window shows other values or another logo after the restart"
differs 02-report-preferences-empty 08-report-preferences-restarted 800x520+0+0 ||
  fail "the report preferences window is empty after the restart"
same 06-client-preferences-filled 09-client-preferences-restarted 800x290+0+0 ||
  fail "the client preferences window shows other values after the restart"

step "An auto test's report settings: an edit, T_CANCEL, reopened with the edit, SAVE_TO_PDF"
search_instrument
choose_tester -
download 3
tap_widget clients/2 2
wait_for 10 "the double click opened no client" in_out 'Selected client #1: Some((1, "1 - Elektro Nord"))'
wait_for 20 "the main page did not show" unlike_shot 01-client-page-start 1280x60+0+0
before
tap_widget autos/1 2
shows 620x360+640+70 "the auto row opened no panels"
open_report_settings() {
  open_report_menu
  tap_widget save-to-pdf
  wait_for 10 "no report settings window" has_window "Report settings"
  wait_for 10 "the report settings window has no focus" focused "Report settings"
}
open_report_settings
shot 10-report-settings-first screen
xdotool key Tab Tab
wait_for 10 "the focus did not move" still
type_text "R-2026-17"
shot 11-report-settings-edited screen
to_buttons
shot 12-report-settings-end screen
tap_widget report-cancel
wait_for 5 "T_CANCEL left the window open" no_window "Report settings"
open_report_settings
shot 13-report-settings-reopened screen
# The report number field, inside its focus border.
same 11-report-settings-edited 13-report-settings-reopened 150x20+220+115 ||
  fail "the reopened report settings do not show the edit"
differs 10-report-settings-first 13-report-settings-reopened 150x20+220+115 ||
  fail "the edit did not show in the field"
to_buttons
tap_widget report-save-to-pdf
wait_for 5 "SAVE_TO_PDF left the window open" no_window "Report settings"
dialog_up "$save_dialog" SAVE_TO_PDF
shot 14-pdf-dialog screen
type_path "$out/report.pdf"
wait_for 20 "no PDF written" pdfinfo "$out/report.pdf"
pdf_answered "$out/report.pdf" 14b-pdf-not-opened-box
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
tap_widget import
wait_for 10 "IMPORT opened no file dialog" has_window "Import"
wait_for 10 "the file dialog has no focus" focused "Import"
xdotool key ctrl+l
type_path "$out/acme.cprefs"
wait_for 10 "the file dialog stayed" no_window "Import"
# The two fields, then the line that names the imported file.
wait_for 20 "the import filled other values" like_shot 06-client-preferences-filled 800x110+0+85
shot 16-fresh-imported screen
differs 15-fresh-client-preferences 16-fresh-imported 800x110+0+85 || fail "the import left the fields empty"
differs 15-fresh-client-preferences 16-fresh-imported 800x40+0+45 || fail "the window does not name the imported file"
tap_widget ok
wait_for 5 "the client preferences window stayed" no_window "Client settings"
wait_for 5 "the imported preferences were not stored" grep -qF \
  '(client:"Acme Street 1",client_representative:"Petr Dvorak",imported_from:Some("acme.cprefs"))' \
  "$data/current_client_selection.ron"

step "Enter at the end of the third line of the client field adds no line: what follows goes on the third"
open_client_preferences
tap_widget client
type_text "Acme Street 1"
xdotool key Return; xdotool type --delay 15 "Street 2"
xdotool key Return; xdotool type --delay 15 "12345 Brno"
wait_for 20 "the typed text was never drawn" still
shot 17-third-line screen
xdotool key Return
wait_for 20 "the Enter was never drawn" still
like_shot 17-third-line 800x110+0+85 || fail "Enter at the end of the third line changed the field"
xdotool type --delay 15 " 602 00"
wait_for 20 "the typed text was never drawn" still
shot 17b-third-line-goes-on screen
tap_widget ok
wait_for 5 "the client preferences window stayed" no_window "Client settings"
wait_for 5 "Enter at the end of the third line was stored, or the text after it lost" grep -qF \
  'client:"Acme Street 1\nStreet 2\n12345 Brno 602 00"' "$data/current_client_selection.ron"
quit_program

cp "$work/app.err" "$shots/program.err"
if complaints "$work/app.err" | grep .; then fail "GTK or GLib complained (program.err)"; fi
echo "PASS: screenshots in $shots"
