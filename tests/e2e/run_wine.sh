#!/usr/bin/env bash
# The packaged Windows program end to end under Wine, as a user would meet it: the portable
# folder (TVK_WIN_DIST, default build-winapp/dist/TVK-310-exporter-<version>-win64) in a fresh
# Wine prefix on a private Xvfb screen, simulated testers on the prefix's COM ports (wine.sh),
# driven with xdotool like run_as_user.sh, run_failures.sh and run_settings.sh and checked the
# same way: each step waits for what its clicks do and the first check that fails ends the run
# with "FAIL:". The steps shared with run_as_user.sh are in journey.sh; what the Windows program
# does its own way (Wine's file dialogs, MessageBoxW's boxes) in wine.sh. Screenshots go to
# $E2E_SHOTS (default build/e2e-wine-shots). Light and dark, the four languages, the dialogs and
# boxes are kept.
set -euo pipefail
export E2E_SHOTS=${E2E_SHOTS:-${TVK_BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}/e2e-wine-shots}
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
rm -f "$shots"/crash_*.log
# Wine's desktop process, which wineboot starts for the prefix, keeps the display it was started
# on: the screen comes first.
start_xvfb
# shellcheck source=wine.sh
source "$(dirname "$0")/wine.sh"
# shellcheck source=journey.sh
source "$(dirname "$0")/journey.sh"
for tool in pdffonts qpdf; do command -v "$tool" >/dev/null || fail "$tool is missing"; done
started_at=$SECONDS

# search_field NAME TEXT BEFORE REGION SHOT: TEXT typed into the search field of that name
# changes the rows in REGION from the screenshot BEFORE (the result pictured as SHOT); emptied,
# the field brings rows back.
search_field() {
  tap_widget "$1"
  type_text "$2"
  wait_for 20 "the search for \"$2\" changed no row" unlike_shot "$3" "$4"
  shot "$5"
  # Under Wine a key with a modifier from xdotool (ctrl+a, shift+Home) comes without it: the
  # text is taken back one letter at a time.
  xdotool key End; xdotool key --repeat "${#2}" --delay 30 BackSpace
  wait_for 20 "the emptied search brought no rows back" unlike_shot "$5" "$4"
}
# open_preferences ENTRY TITLE: the settings menu's entry of that name, its window moved to the
# top left.
open_preferences() {
  open_settings_menu
  tap_widget "$1"
  wait_for 20 "the settings menu opened no \"$2\"" has_window "$2"
  to_origin "$2"
}
# choose_language N: the language drop-down's entry N (1 English, 2 German, 3 Italian, 4 Czech);
# the drop-down pictured open as SHOT when given.
choose_language() {
  settle
  tap_widget language
  wait_for 20 "the language drop-down did not open" widget_shown language/1
  [ -z "${2:-}" ] || shot "$2"
  tap_widget "language/$1"
  wait_for 20 "the language drop-down did not close" widget_hidden language/1
}

step "Xvfb, the Wine prefix, the simulated tester on COM3, the packaged program"
sim good COM3
journey_start 01-client-page-start
echo "   first frame $first_frame_after s after the start"

step "DOWNLOAD without a scan: the system's own box asking for a search"
tap_widget download
wait_for 20 "DOWNLOAD raised no box" has_window "Warning"
box_shot "Warning" 01-download-without-scan-box
answer_box "Warning"

step "SEARCH_INSTRUMENT through the Windows serial layer: COM3 in the drop-down"
journey_tester 02-tester-drop-down
[ -s "$work/received-good.bin" ] || fail "the simulator received nothing from the program"

step "DOWNLOAD: \"Received 3 clients.\""
journey_download 03-client-page-light

step "The client search"
search_field client-search "Nord" 03-client-page-light 1280x500+0+180 04-client-search

step "A double click on a client, an auto test and a step"
journey_open_client 05-main-page-autos
journey_auto_and_step 05-main-page-autos 06-main-page-auto 07-main-page-step

step "The machine search"
search_field machine-search "zzz-no-such-machine" 07-main-page-step 620x400+0+70 08-machine-search

step "SAVE_CLIENT through the Windows file dialog"
journey_save_client 09-save-client-dialog

step "BACK, LOAD of that file: the same auto tests"
journey_load 03-client-page-light - 10-load-dialog 11-main-page-loaded 05-main-page-autos

step "The four languages and the theme on the client page"
tap_widget back
wait_for 20 "BACK did not show the client page" like_shot 03-client-page-light 1280x60+0+0
# The client opened before stays marked in the list: this page is what the languages come back to.
settle
shot 12-client-page-back
language_shot=12-client-page-back
for lang in german italian czech english; do
  case $lang in german) entry=2 ;; italian) entry=3 ;; czech) entry=4 ;; english) entry=1 ;; esac
  if [ $lang = german ]; then choose_language "$entry" 12-language-drop-down; else choose_language "$entry"; fi
  wait_for 20 "choosing $lang changed no title" unlike_shot "$language_shot" 1280x60+0+0
  shot "13-client-page-$lang"
  language_shot=13-client-page-$lang
done
like_shot 12-client-page-back 1280x720+0+0 || fail "English again is not as at the start"
tap_widget client-theme
wait_for 10 "the dark theme was not stored" grep -qF "dark_theme:true" "$data/config.ron"
wait_for 20 "the theme button changed nothing" unlike_shot 12-client-page-back 1280x720+0+0
shot 14-client-page-dark
choose_language 4
wait_for 20 "Czech changed no title in the dark" unlike_shot 14-client-page-dark 1280x60+0+0
shot 15-client-page-dark-czech
choose_language 1
wait_for 20 "English again is not as before" like_shot 14-client-page-dark 1280x60+0+0
tap_widget client-theme
wait_for 10 "the light theme was not stored" grep -qF "dark_theme:false" "$data/config.ron"
wait_for 20 "the light theme did not come back" like_shot 12-client-page-back 1280x720+0+0

step "REPORT_SETTINGS with a JPEG logo, CLIENT_SETTINGS, EXPORT to a .cprefs file"
convert -size 64x32 xc:red "$out/logo.jpg"
open_preferences report-settings "Report settings"
# Without a window manager the new window gets no focus, and Ctrl+Tab would come as Tab: each
# field is clicked.
tap_widget contractor_address
type_text "Contractor Ltd"
tap_widget contractor_contact_details
type_text "Jana Novak"
tap_widget choose-file
open_path "Change logo" "$(path_of logo.jpg)"
shot 16-report-preferences screen
tap_widget ok
wait_for 10 "the report preferences window stayed" no_window "Report settings"
wait_for 10 "the report preferences were not stored" grep -qF 'contractor_address = "Contractor Ltd"' "$data/config.toml"
grep -qF 'logo_display_filename = "logo.jpg"' "$data/config.toml" || fail "config.toml lacks the logo name"
cmp -s "$out/logo.jpg" "$data/logo.jpg" || fail "logo.jpg is not the chosen file"
open_preferences client-settings "Client settings"
tap_widget client
type_text "Acme Street 1"
tap_widget client_representative
type_text "Petr Dvorak"
shot 17-client-preferences screen
tap_widget export
save_path "$save_dialog" "$(path_of acme)"
wait_for 10 "the .cprefs file holds something else" grep -qF \
  '{"client":"Acme Street 1","client_representative":"Petr Dvorak","imported_from":null}' "$out/acme.cprefs"
tap_widget ok
wait_for 10 "the client preferences window stayed" no_window "Client settings"

step "Restart: the values and the logo kept; IMPORT of the .cprefs file"
quit_program
start_program
place_window "$main"
grep -qF 'contractor_contact_details = "Jana Novak"' "$data/config.toml" || fail "config.toml lost the inspector"
cmp -s "$out/logo.jpg" "$data/logo.jpg" || fail "logo.jpg changed over the restart"
open_preferences report-settings "Report settings"
shot 18-report-preferences-restarted screen
same 16-report-preferences 18-report-preferences-restarted 800x520+0+0 ||
  fail "the report preferences window shows other values or another logo after the restart"
tap_widget cancel
wait_for 10 "CANCEL left the report preferences window open" no_window "Report settings"
open_preferences client-settings "Client settings"
tap_widget client
type_text "Someone else"
tap_widget import
open_path "Import" "$(path_of acme.cprefs)"
wait_for 20 "the import filled other values" like_shot 17-client-preferences 800x110+0+85
shot 19-client-preferences-imported screen
tap_widget ok
wait_for 10 "the client preferences window stayed" no_window "Client settings"
wait_for 10 "the imported preferences were not stored" grep -qF \
  '(client:"Acme Street 1",client_representative:"Petr Dvorak",imported_from:Some("acme.cprefs"))' \
  "$data/current_client_selection.ron"

step "CREATE_REPORT: the report settings window, SAVE_TO_PDF short and verbose, SAVE_TO_CSV"
scan
choose_tester -
download 3
open_client clients/2 'Selected client #1: Some((1, "1 - Elektro Nord"))'
tap_widget autos/1 2
wait_for 20 "the auto row opened no panels" unlike_shot 05-main-page-autos 620x360+640+70
processes_before=$(wine_processes)
journey_pdf short 20-report-settings - - 20a-pdf-not-opened-box scarce
journey_pdf verbose - - - - verbose
for kind in short verbose; do
  pdf=$out/$kind.pdf
  qpdf --check "$pdf" >/dev/null || fail "qpdf finds faults in $kind.pdf"
  fonts=$(pdffonts "$pdf" | tail -n +3)
  [ -n "$fonts" ] || fail "$kind.pdf names no fonts"
  awk '$1 !~ /LiterationSans/ || $(NF-4) != "yes" { bad = 1 } END { exit bad }' <<<"$fonts" ||
    fail "$kind.pdf has a font that is not an embedded report font: $fonts"
  text=$(pdftotext "$pdf" -)
  for want in "Elektro Nord" "Contractor Ltd" "Jana Novak" "Acme Street 1" \
    "Protective conductor R" "Insulation resistance R"; do
    grep -qF "$want" <<<"$text" || fail "$kind.pdf lacks \"$want\""
  done
done
[ "$(pdfinfo "$out/verbose.pdf" | awk '/^Pages:/ { print $2 }')" -ge \
  "$(pdfinfo "$out/short.pdf" | awk '/^Pages:/ { print $2 }')" ] || fail "the verbose PDF is shorter"
opened=$(grep -F "with its default application" "$log" | tail -n1)
echo "   the opener: ${opened#*: }"
journey_csv sheet -
wait_for 10 "no CSV" test -s "$out/sheet.csv"
/usr/bin/python3 - "$out/sheet.csv" <<'EOF' || fail "the CSV does not read back with 110 fields a record"
import csv, sys
rows = list(csv.reader(open(sys.argv[1], encoding="utf-8", newline="")))
bad = [i for i, r in enumerate(rows) if len(r) != 110]
print(f"   CSV: {len(rows)} records, 110 fields each" if rows and not bad else f"   CSV: records {bad[:5]} differ")
sys.exit(0 if len(rows) > 1 and not bad else 1)
EOF
processes_after=$(wine_processes)
started=$(comm -13 <(echo "$processes_before") <(echo "$processes_after"))
[ -z "$started" ] || fail "the exports started processes: $started"
grep -qi "cmd.exe" <<<"$processes_after" && fail "cmd.exe runs"

step "Faults: a tester that vanishes in its reply, a silent port"
tap_widget back
wait_for 20 "BACK did not show the client page" like_shot 12-client-page-back 1280x60+0+0
settle
shot 21-before-faults
stop_sim good COM3
sim vanish COM3 --vanish-after 300 --vanish-in-reply 1
sim silent COM5 --silent
scan
last_search | grep -qF '[("TVK-310 - 31000042", "COM3")]' || fail "not COM3 alone: $(last_search)"
in_log "Port COM5 did not send any data" || fail "the silence on COM5 was not seen"
choose_tester -
rescans=$(searches)
tap_widget download
wait_for 60 "the vanishing tester raised no box" has_window "Instrument not found"
grep -qF "vanished" "$work/sim-vanish.log" || fail "the simulator did not vanish"
# The header's spinner turns while the box is open: the picture waits for the box alone to be
# drawn and still.
box_shot "Instrument not found" 22-not-found-box
answer_box "Instrument not found"
# The failed download is followed by a new scan, which finds nothing (the tester is gone): the
# header is looked at once it has that scan's result, with the drop-down's "nothing found".
wait_for 90 "the rescan after the failed download did not end" log_more "Received new serial ports." "$rescans"
last_search | grep -qF "Added 0 ports to the dropdown: []" || fail "the rescan listed: $(last_search)"
settle
shot 22a-after-rescan
no_window "Instrument not found" >/dev/null || fail "a second box came for one failed download"
like_shot 21-before-faults 1280x600+0+100 || fail "the client list is not the one before the download"
stop_sim vanish COM3
sim good2 COM3
scan
last_search | grep -qF '[("TVK-310 - 31000042", "COM3")]' || fail "not COM3 alone: $(last_search)"
choose_tester -
download 3
shot 23-clients-after-faults

step "The crash handler: a fault from outside writes one crash file"
x86_64-w64-mingw32-gcc -O2 -municode -o "$work/fault.exe" "$root/tests/e2e/wine/fault.c" ||
  fail "the fault helper did not build"
# A process Wine has started may not yet be listed to others: the helper is asked again.
wait_for 30 "the fault helper could not enter the program" "$wine" "$work/fault.exe" "$exe"
wait_for 60 "the program did not end after the fault" bash -c "! kill -0 $app_pid 2>/dev/null"
crashes=$(find "$data/logs" -name 'crash_*.log' | wc -l)
[ "$crashes" = 1 ] || fail "$crashes crash files after one fault"
grep -qF "EXCEPTION_ACCESS_VIOLATION" "$data/logs"/crash_*.log || fail "the crash file names no access violation"
cp "$data/logs"/crash_*.log "$shots/"

cp "$app_out" "$shots/program.out"; cp "$work/app.err" "$shots/program.err"; cp "$log" "$shots/latest.log"
cp "$out/short.pdf" "$out/verbose.pdf" "$out/sheet.csv" "$shots/"
echo "PASS: $((SECONDS - started_at)) s; screenshots in $shots"
