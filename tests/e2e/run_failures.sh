#!/usr/bin/env bash
# The program end to end when the tester fails: a port that floods and a port that stays silent
# are not listed by SEARCH_INSTRUMENT, DOWNLOAD without a tester says none was found, a tester that
# vanishes in the middle of a download raises the box that it is gone, and afterwards, with a
# working tester on the same port, SEARCH_INSTRUMENT and DOWNLOAD work again. Checked and driven
# as in run_as_user.sh (clicks on widgets by name, waits for what each click does); screenshots
# go to $E2E_SHOTS (default build/e2e-failure-shots).
set -euo pipefail
export E2E_SHOTS=${E2E_SHOTS:-${TVK_BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}/e2e-failure-shots}
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=linux.sh
source "$(dirname "$0")/linux.sh"

step "Xvfb, a flooding tester on COM4, a silent one on COM5, the program"
start_xvfb
start_simulator flood --port COM4 --flood
start_simulator silent --port COM5 --silent
wait_for 60 "the simulators did not link COM4 and COM5" test -L "$data/ports/COM4" -a -L "$data/ports/COM5"
start_program
shot 01-start

step "SEARCH_INSTRUMENT: neither the flooding nor the silent port is listed"
scan
last_search | grep -qF "Added 0 ports to the dropdown: []" || fail "a port was listed: $(last_search)"
in_log "Port COM4 keeps sending without an end byte, skipped" || fail "the flood on COM4 was not seen"
in_log "Port COM5 did not send any data" || fail "the silence on COM5 was not seen"
shot 02-searched-nothing
# The drop-down says that nothing was found; the placeholder is no port (below: DOWNLOAD says that
# nothing was found).
in_log "Setting the serial port to None" || fail "the placeholder was taken for a port"

step "DOWNLOAD without a tester: the box saying that none was found and what to do"
tap_widget download
wait_for 10 "DOWNLOAD raised no box" has_window "Warning"
shot 03-scan-required-box screen
answer_box "Warning"

step "A tester on COM3 that vanishes in its first export; SEARCH_INSTRUMENT lists it alone"
start_simulator vanish --port COM3 --vanish-after 300 --vanish-in-reply 1
wait_for 60 "the simulator did not link COM3" test -L "$data/ports/COM3"
scan
last_search | grep -qF '[("TVK-310 - 31000042", "COM3")]' || fail "not COM3 alone: $(last_search)"
choose_tester 04-drop-down-com3-only
wait_for 10 "the tester was not chosen" in_log "Setting the serial port to: COM3"
shot 05-before-download

step "DOWNLOAD: the tester vanishes, the box says it was not found"
rescans=$(searches)
tap_widget download
wait_for 30 "the vanishing tester raised no box" has_window "Instrument not found"
grep -qF "vanished" "$work/sim-vanish.log" || fail "the simulator did not vanish"
shot 06-not-found-box screen
# Each export that fails says so; every box is answered. The failed download is followed by a
# new scan, which finds nothing (the tester is gone): once the header has its result, it is as
# after the first search that found nothing.
boxes=0
download_over() {
  if has_window "Instrument not found" >/dev/null 2>&1; then
    answer_box "Instrument not found"
    boxes=$((boxes + 1))
    [ "$boxes" -lt 5 ] || fail "more than 4 boxes for one download"
    return 1
  fi
  search_ends "$rescans" && like_shot 02-searched-nothing 1280x60+0+0
}
wait_for 90 "the header is not as after a search that found nothing, once the rescan ended" \
  download_over
echo "   $boxes box(es) answered"
last_search | grep -qF "Added 0 ports to the dropdown: []" || fail "the rescan listed: $(last_search)"
grep -F "Failed to read from the serial. " "$log" | tail -n1 | grep -qF "hung up" ||
  fail "the failed export's reason was not the hang-up"
no_window "Instrument not found" >/dev/null || fail "a box came after the header was back"

step "A working tester on COM3 again: SEARCH_INSTRUMENT and DOWNLOAD come back"
start_simulator good --port COM3
wait_for 60 "the simulator did not link COM3 again" test -e "$data/ports/COM3"
shot 07-after-boxes
scan
last_search | grep -qF '[("TVK-310 - 31000042", "COM3")]' || fail "not COM3 alone: $(last_search)"
choose_tester -
download 3
wait_for 20 "no clients listed" unlike_shot 07-after-boxes 1280x600+0+100
shot 08-clients-after-failures

step "Closing the window ends the program"
quit_program
cp "$app_out" "$shots/program.out"; cp "$work/app.err" "$shots/program.err"; cp "$log" "$shots/latest.log"
if complaints "$work/app.err" | grep .; then fail "GTK or GLib complained (program.err)"; fi
echo "PASS: screenshots in $shots"
