# shellcheck shell=bash disable=SC2154  # main, out and the dialogs' names: common.sh, the system's part
# The journey run_as_user.sh and run_wine.sh share, as steps: each is the same on both systems,
# and what the system does its own way (the file dialogs, the boxes, where a window opens, the
# paths) comes from the system's part, linux.sh or wine.sh, sourced before. Each step takes the
# names of the screenshots it keeps ("-" for none), so that each script keeps its own.

# shot_if NAME [window|screen]: the screenshot, unless NAME is "-".
shot_if() { [ "$1" = - ] || shot "$@"; }

# journey_start SHOT: the program up, its main window placed, pictured.
journey_start() {
  start_program
  place_window "$main"
  shot "$1"
}
# journey_tester SHOT: SEARCH_INSTRUMENT lists the tester on COM3 alone; it is chosen from the
# drop-down, pictured open.
journey_tester() {
  scan
  last_search | grep -qF '[("TVK-310 - 31000042", "COM3")]' || fail "not COM3 alone: $(last_search)"
  choose_tester "$1"
  wait_for 10 "the tester was not chosen" in_log "Setting the serial port to: COM3"
}
# journey_download SHOT: DOWNLOAD brings the three clients.
journey_download() {
  download 3
  shot "$1"
}
# journey_open_client SHOT: the client downloaded first opened by a double click (its row is the
# second: the default client comes first), up to its auto tests drawn.
journey_open_client() {
  open_client clients/2 'Selected client #1: Some((1, "1 - Elektro Nord"))'
  shot "$1"
}
# journey_auto_and_step AUTOS AUTO STEP: the first auto row, then the first step row, activated;
# AUTOS is the screenshot of the auto list before.
journey_auto_and_step() {
  tap_widget autos/1 2
  wait_for 20 "the auto row opened no panels" unlike_shot "$1" 620x360+640+70
  shot "$2"
  tap_widget steps/1  # brings the first step row into view
  settle
  tap_widget steps/1 2
  wait_for 20 "the step row opened no panels" unlike_shot "$2" 620x250+640+450
  shot "$3"
}
# journey_save_client DIALOG: SAVE_CLIENT writes "site.client" through the file dialog pictured
# as DIALOG.
journey_save_client() {
  tap_widget save-client
  dialog_up "$save_dialog" SAVE_CLIENT
  shot "$1" screen
  save_path "$save_dialog" "$(path_of site)"
  wait_for 10 "no .client file" test -s "$out/site.client"
  wait_for 5 "the save was not logged" in_log "saved to $(path_of site.client)"
}
# journey_load CLIENTS BACK DIALOG LOADED AUTOS: BACK shows the client page (as in the screenshot
# CLIENTS; pictured as BACK), LOAD opens "site.client" through the file dialog (pictured as
# DIALOG), and the main page shows the auto tests of AUTOS again (pictured as LOADED).
journey_load() {
  tap_widget back
  wait_for 20 "BACK did not show the client page" like_shot "$1" 1280x60+0+0
  shot_if "$2"
  local selects
  selects=$(count_out "Setting client devices #2: 1 - Elektro Nord")
  tap_widget load
  dialog_up "$open_dialog" LOAD
  shot_if "$3" screen
  open_path "$open_dialog" "$(path_of site.client)"
  wait_for 20 "the opened file selected no client" \
    printed_more "Setting client devices #2: 1 - Elektro Nord" "$selects"
  wait_for 20 "the loaded file shows other auto tests" like_shot "$5" 1230x100+25+70
  shot "$4"
}
# journey_pdf TYPED SETTINGS END DIALOG BOX [DETAIL]: CREATE_REPORT's SAVE_TO_PDF (after its
# toggle DETAIL, scarce or verbose, when given), the report settings window (pictured as
# SETTINGS, and scrolled to its buttons as END), its SAVE_TO_PDF, the file dialog (DIALOG) given
# TYPED; the PDF "TYPED.pdf" is written and the opener's answer logged (pdf_answered, BOX).
journey_pdf() {
  local file=$out/$1.pdf
  open_report_menu
  [ -z "${6:-}" ] || tap_widget "$6"
  tap_widget save-to-pdf
  wait_for 20 "no report settings window" has_window "Report settings"
  place_window "Report settings"
  shot_if "$2" screen
  to_buttons
  shot_if "$3" screen
  tap_widget report-save-to-pdf
  wait_for 10 "SAVE_TO_PDF left the window open" no_window "Report settings"
  dialog_up "$save_dialog" SAVE_TO_PDF
  shot_if "$4" screen
  save_path "$save_dialog" "$(path_of "$1")"
  wait_for 60 "no PDF \"$1\" written" pdfinfo "$file"
  pdf_answered "$(path_of "$1.pdf")" "$5"
}
# journey_csv TYPED DIALOG: CREATE_REPORT's SAVE_TO_CSV given TYPED in the file dialog (pictured
# as DIALOG), announced.
journey_csv() {
  open_report_menu
  tap_widget save-to-csv
  dialog_up "$save_dialog" SAVE_TO_CSV
  shot_if "$2" screen
  save_path "$save_dialog" "$(path_of "$1")"
  wait_for 10 "the CSV export was not announced" in_out "Exporting the csv"
}
