#!/usr/bin/env bash
# The packaged Windows program end to end under Wine, as a user would meet it: the portable
# folder (TVK_WIN_DIST, default build-winapp/dist/TVK-310-exporter-<version>-win64) in a fresh
# Wine prefix on a private Xvfb screen, simulated testers on the prefix's COM ports (wine.sh),
# driven with xdotool like run_as_user.sh, run_failures.sh and run_settings.sh and checked the
# same way: each step waits for what its clicks do and the first check that fails ends the run
# with "FAIL:". The file dialogs are Wine's common file dialogs and the boxes MessageBoxW: native
# windows found by name, answered from the keyboard. Screenshots go to $E2E_SHOTS (default
# build/e2e-wine-shots). Light and dark, the four languages, the dialogs and boxes are kept.
set -euo pipefail
export E2E_SHOTS=${E2E_SHOTS:-${TVK_BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}/e2e-wine-shots}
source "$(dirname "$0")/common.sh"
rm -f "$shots"/crash_*.log
# Wine's desktop process, which wineboot starts for the prefix, keeps the display it was started
# on: the screen comes first.
start_xvfb
source "$(dirname "$0")/wine.sh"
command -v pdffonts >/dev/null && command -v qpdf >/dev/null || fail "pdffonts or qpdf is missing"
started_at=$SECONDS

# What the program writes goes to a folder of drive C:, named to it the Windows way.
out=$WINEPREFIX/drive_c/e2e
mkdir -p "$out"
win_out='C:\e2e'
language_list=200x170+965+30

# answer_box TITLE: the message box of that title (MessageBoxW's) answered with Return, its OK
# button being the default; without a window manager it is given the focus first.
answer_box() {
  local win
  win=$(xdotool search --onlyvisible --name "^$1\$" | head -n1)
  xdotool windowfocus --sync "$win"
  xdotool key Return
  gone() { ! xdotool search --onlyvisible --name "^$1\$" | grep -qx "$2"; }
  wait_for 10 "the box \"$1\" stayed after Return" gone "$1" "$win"
}
# box_shot TITLE NAME: the screen as NAME once the box of that title is drawn and still.
box_shot() {
  geometry "$1"
  local region=${WIDTH}x${HEIGHT}+$X+$Y
  box_still() { snap box1; sleep 0.2; snap box2; [ "$(pixels_of "$work/box1.png" "$work/box2.png" "$1")" -le 50 ]; }
  wait_for 20 "the box \"$1\" was never still" box_still "$region"
  cp "$work/box2.png" "$shots/$2.png"
}
# A scan has ended when the header has its result (its line comes after the link's "Added ...
# ports to the dropdown"), not when the link has logged it.
searches() { log_count "Received new serial ports."; }
last_search() { grep -F "ports to the dropdown" "$log" | tail -n1; }
# scan: SEARCH_INSTRUMENT pressed, until the header has the scan's result.
scan() {
  local n
  n=$(searches)
  tap "$main" 111 27
  wait_for 60 "the scan did not end" log_more "Received new serial ports." "$n"
}
# open_client: the first client opened by a double click, up to its auto tests drawn.
open_client() {
  local seen
  seen=$(count_out 'Selected client #1: Some((1, "1 - Elektro Nord"))')
  before
  tap "$main" 72 209 2
  selected_more() { [ "$(count_out 'Selected client #1: Some((1, "1 - Elektro Nord"))')" -gt "$1" ]; }
  wait_for 20 "the double click opened no client" selected_more "$seen"
  shows 1280x60+0+0 "the main page did not show"
}
# search_field X Y TEXT BEFORE REGION SHOT: TEXT typed into the search field at X, Y changes the
# rows in REGION from the screenshot BEFORE (the result pictured as SHOT); emptied, the field
# brings rows back.
search_field() {
  tap "$main" "$1" "$2"
  type_text "$3"
  wait_for 20 "the search for \"$3\" changed no row" unlike_shot "$4" "$5"
  shot "$6"
  # Under Wine a key with a modifier from xdotool (ctrl+a, shift+Home) comes without it: the
  # text is taken back one letter at a time.
  xdotool key End; xdotool key --repeat "${#3}" --delay 30 BackSpace
  wait_for 20 "the emptied search brought no rows back" unlike_shot "$6" "$5"
}
# open_preferences ROW TITLE: the settings menu's entry at ROW, its window moved to the top left.
open_preferences() {
  open_settings_menu
  tap "$main" -147 "$1"
  wait_for 20 "the settings menu opened no \"$2\"" has_window "$2"
  to_origin "$2"
}
download_clients() {  # download_clients COUNT: DOWNLOAD pressed, until COUNT clients came
  local n
  n=$(log_count "Received $1 clients.")
  tap "$main" "${download_button[@]}"
  wait_for 120 "the download brought no $1 clients" log_more "Received $1 clients." "$n"
}

step "Xvfb, the Wine prefix, the simulated tester on COM3, the packaged program"
sim good COM3
t0=$SECONDS
start_program
to_origin "$main"
echo "   first frame $((SECONDS - t0)) s after the start"
shot 01-client-page-start

step "DOWNLOAD without a scan: the system's own box asking for a search"
tap "$main" 307 27  # left of where it is with a tester listed: the drop-down is empty and narrow
wait_for 20 "DOWNLOAD raised no box" has_window "Warning"
box_shot "Warning" 01-download-without-scan-box
answer_box "Warning"

step "SEARCH_INSTRUMENT through the Windows serial layer: COM3 in the drop-down"
scan
last_search | grep -qF '[("TVK-310 - 31000042", "COM3")]' || fail "not COM3 alone: $(last_search)"
[ -s "$work/received-good.bin" ] || fail "the simulator received nothing from the program"
choose_tester 02-tester-drop-down
wait_for 10 "the tester was not chosen" in_log "Setting the serial port to: COM3"

step "DOWNLOAD: \"Received 3 clients.\""
download_clients 3
shot 03-client-page-light

step "The client search"
search_field 640 112 "Nord" 03-client-page-light 1280x500+0+180 04-client-search

step "A double click on a client, an auto test and a step"
open_client
shot 05-main-page-autos
tap "$main" 200 119 2
wait_for 20 "the auto row opened no panels" unlike_shot 05-main-page-autos 620x360+640+70
shot 06-main-page-auto
tap "$main" 250 -30
settle
tap "$main" 250 -42 2
wait_for 20 "the step row opened no panels" unlike_shot 06-main-page-auto 620x250+640+450
shot 07-main-page-step

step "The machine search"
search_field 330 27 "zzz-no-such-machine" 07-main-page-step 620x400+0+70 08-machine-search

step "SAVE_CLIENT through the Windows file dialog"
tap "$main" 1060 27
wait_for 60 "SAVE_CLIENT opened no file dialog" has_window "$save_dialog"
shot 09-save-client-dialog screen
native_path "$save_dialog" "$win_out\\site"
wait_for 10 "no .client file" test -s "$out/site.client"
wait_for 5 "the save was not logged" in_log "site.client"

step "BACK, LOAD of that file: the same auto tests"
tap "$main" 45 27
wait_for 20 "BACK did not show the client page" like_shot 03-client-page-light 1280x60+0+0
selects=$(count_out "Setting client devices #2: 1 - Elektro Nord")
tap "$main" 49 78
wait_for 20 "LOAD opened no file dialog" has_window "$open_dialog"
shot 10-load-dialog screen
native_path "$open_dialog" "$win_out\\site.client"
selected_again() { [ "$(count_out "Setting client devices #2: 1 - Elektro Nord")" -gt "$selects" ]; }
wait_for 20 "the opened file selected no client" selected_again
wait_for 20 "the loaded file shows other auto tests" like_shot 05-main-page-autos 1230x100+25+70
shot 11-main-page-loaded

step "The four languages and the theme on the client page"
tap "$main" 45 27
wait_for 20 "BACK did not show the client page" like_shot 03-client-page-light 1280x60+0+0
# The client opened before stays marked in the list: this page is what the languages come back to.
settle
shot 12-client-page-back
language_shot=12-client-page-back
for lang in german italian czech english; do
  before
  tap "$main" -215 27
  shows "$language_list" "the language drop-down did not open"
  case $lang in german) row=1 ;; italian) row=2 ;; czech) row=3 ;; english) row=0 ;; esac
  [ $lang = german ] && shot 12-language-drop-down
  tap "$main" -245 $((79 + 32 * row))
  wait_for 20 "choosing $lang changed no title" unlike_shot "$language_shot" 1280x60+0+0
  shot "13-client-page-$lang"
  language_shot=13-client-page-$lang
done
like_shot 12-client-page-back 1280x720+0+0 || fail "English again is not as at the start"
tap "$main" -283 27
wait_for 10 "the dark theme was not stored" grep -qF "dark_theme:true" "$data/config.ron"
wait_for 20 "the theme button changed nothing" unlike_shot 12-client-page-back 1280x720+0+0
shot 14-client-page-dark
before
tap "$main" -215 27
shows "$language_list" "the language drop-down did not open"
tap "$main" -245 175
wait_for 20 "Czech changed no title in the dark" unlike_shot 14-client-page-dark 1280x60+0+0
shot 15-client-page-dark-czech
before
tap "$main" -215 27
shows "$language_list" "the language drop-down did not open"
tap "$main" -245 79
wait_for 20 "English again is not as before" like_shot 14-client-page-dark 1280x60+0+0
tap "$main" -283 27
wait_for 10 "the light theme was not stored" grep -qF "dark_theme:false" "$data/config.ron"
wait_for 20 "the light theme did not come back" like_shot 12-client-page-back 1280x720+0+0

step "REPORT_SETTINGS with a JPEG logo, CLIENT_SETTINGS, EXPORT to a .cprefs file"
convert -size 64x32 xc:red "$out/logo.jpg"
open_preferences 82 "Report settings"
# Without a window manager the new window gets no focus, and Ctrl+Tab would come as Tab: each
# field is clicked.
tap "Report settings" 500 28
type_text "Contractor Ltd"
tap "Report settings" 500 69
type_text "Jana Novak"
tap "Report settings" 500 109  # CHOOSE_FILE
native_path "Change logo" "$win_out\\logo.jpg"
shot 16-report-preferences screen
tap "Report settings" -205 -23
wait_for 10 "the report preferences window stayed" no_window "Report settings"
wait_for 10 "the report preferences were not stored" grep -qF 'contractor_address = "Contractor Ltd"' "$data/config.toml"
grep -qF 'logo_display_filename = "logo.jpg"' "$data/config.toml" || fail "config.toml lacks the logo name"
cmp -s "$out/logo.jpg" "$data/logo.jpg" || fail "logo.jpg is not the chosen file"
open_preferences 121 "Client settings"
tap "Client settings" 503 113
type_text "Acme Street 1"
tap "Client settings" 503 145
type_text "Petr Dvorak"
shot 17-client-preferences screen
tap "Client settings" -205 27  # EXPORT
native_path "$save_dialog" "$win_out\\acme"
wait_for 10 "the .cprefs file holds something else" grep -qF \
  '{"client":"Acme Street 1","client_representative":"Petr Dvorak","imported_from":null}' "$out/acme.cprefs"
tap "Client settings" -205 -28
wait_for 10 "the client preferences window stayed" no_window "Client settings"

step "Restart: the values and the logo kept; IMPORT of the .cprefs file"
quit_program
start_program
to_origin "$main"
grep -qF 'contractor_contact_details = "Jana Novak"' "$data/config.toml" || fail "config.toml lost the inspector"
cmp -s "$out/logo.jpg" "$data/logo.jpg" || fail "logo.jpg changed over the restart"
open_preferences 82 "Report settings"
shot 18-report-preferences-restarted screen
same 16-report-preferences 18-report-preferences-restarted 800x520+0+0 ||
  fail "the report preferences window shows other values or another logo after the restart"
tap "Report settings" 205 -23  # CANCEL
wait_for 10 "CANCEL left the report preferences window open" no_window "Report settings"
open_preferences 121 "Client settings"
tap "Client settings" 503 113
type_text "Someone else"
tap "Client settings" 205 27  # IMPORT
native_path "Import" "$win_out\\acme.cprefs"
wait_for 20 "the import filled other values" like_shot 17-client-preferences 800x110+0+85
shot 19-client-preferences-imported screen
tap "Client settings" -205 -28
wait_for 10 "the client preferences window stayed" no_window "Client settings"
wait_for 10 "the imported preferences were not stored" grep -qF \
  '(client:"Acme Street 1",client_representative:"Petr Dvorak",imported_from:Some("acme.cprefs"))' \
  "$data/current_client_selection.ron"

step "CREATE_REPORT: the report settings window, SAVE_TO_PDF short and verbose, SAVE_TO_CSV"
scan
choose_tester
download_clients 3
open_client
tap "$main" 200 119 2
wait_for 20 "the auto row opened no panels" unlike_shot 05-main-page-autos 620x360+640+70
processes_before=$(wine_processes)
# pdf_export short|verbose: the report menu's toggle and SAVE_TO_PDF, the report settings window,
# the file dialog.
pdf_export() {
  open_report_menu
  if [ "$1" = short ]; then tap "$main" "${report_short[@]}"; else tap "$main" "${report_verbose[@]}"; fi
  tap "$main" "${report_pdf[@]}"
  wait_for 20 "no report settings window" has_window "Report settings"
  to_origin "Report settings"
  [ "$1" = short ] && shot 20-report-settings screen
  to_buttons
  tap "Report settings" -255 -28
  wait_for 10 "SAVE_TO_PDF left the window open" no_window "Report settings"
  native_path "$save_dialog" "$win_out\\$1"
  wait_for 60 "no PDF \"$1\" written" pdfinfo "$out/$1.pdf"
  wait_for 20 "the opener did not log $1.pdf" in_log "$1.pdf with its default application"
  # Where no application opens a PDF, the warning that names the saved file is answered.
  if in_log "Could not open $win_out\\$1.pdf with its default application"; then
    wait_for 20 "no warning that $1.pdf was not opened" has_window "Warning"
    [ "$1" = short ] && box_shot "Warning" 20a-pdf-not-opened-box
    answer_box "Warning"
  fi
}
pdf_export short
pdf_export verbose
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
open_report_menu
tap "$main" "${report_csv[@]}"
native_path "$save_dialog" "$win_out\\sheet"
wait_for 10 "the CSV export was not announced" in_out "Exporting the csv"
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
tap "$main" 45 27  # BACK
wait_for 20 "BACK did not show the client page" like_shot 12-client-page-back 1280x60+0+0
settle
shot 21-before-faults
stop_sim good COM3
sim vanish COM3 --vanish-after 300 --vanish-in-reply 1
sim silent COM5 --silent
scan
last_search | grep -qF '[("TVK-310 - 31000042", "COM3")]' || fail "not COM3 alone: $(last_search)"
in_log "Port COM5 did not send any data" || fail "the silence on COM5 was not seen"
choose_tester
rescans=$(searches)
tap "$main" "${download_button[@]}"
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
choose_tester
download_clients 3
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
