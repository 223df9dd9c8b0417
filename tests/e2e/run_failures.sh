#!/usr/bin/env bash
# The program end to end when the tester fails: a port that floods and a port that stays silent
# are not listed by SEARCH_INSTRUMENT, DOWNLOAD without a tester raises its box, a tester that
# vanishes in the middle of a download raises the box that it is gone, and afterwards, with a
# working tester on the same port, SEARCH_INSTRUMENT and DOWNLOAD work again. Checked and driven
# as in run_as_user.sh; screenshots go to $E2E_SHOTS (default build/e2e-failure-shots).
set -euo pipefail
export E2E_SHOTS=${E2E_SHOTS:-${TVK_BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}/e2e-failure-shots}
source "$(dirname "$0")/common.sh"

# simulator NAME ARGS...: a simulated tester, its output in $work/sim-NAME.log.
simulator() {
  local name=$1; shift
  "$root/tools/tester_sim/run" "$@" >"$work/sim-$name.log" 2>&1 &
  pids+=($!)
}
# close_box TITLE: answers the message box of that title with its OK button (bottom right).
close_box() {
  local win X Y WIDTH HEIGHT
  win=$(xdotool search --name "^$1\$" | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  xdotool mousemove $((X + WIDTH - 40)) $((Y + HEIGHT - 25)) click 1
  gone() { ! xdotool search --name "^$1\$" | grep -qx "$2"; }
  wait_for 5 "the box \"$1\" stayed after OK" gone "$1" "$win"
}
search_ends() { [ "$(grep -cF "ports to the dropdown" "$log")" -gt "$1" ]; }
searches() { grep -cF "ports to the dropdown" "$log" || true; }
last_search() { grep -F "ports to the dropdown" "$log" | tail -n1; }

step "Xvfb, a flooding tester on COM4, a silent one on COM5, the program"
start_xvfb
simulator flood --port COM4 --flood
simulator silent --port COM5 --silent
wait_for 60 "the simulators did not link COM4 and COM5" test -L "$data/ports/COM4" -a -L "$data/ports/COM5"
"$root/scripts/run" >"$app_out" 2>"$work/app.err" &
pids+=($!)
wait_for 120 "no first frame" in_log "First frame drawn"
wait_for 10 "no main window" has_window "TVK-310 Exporter - 1.0.6"
sleep 0.5
shot 01-start

step "SEARCH_INSTRUMENT: neither the flooding nor the silent port is listed"
n=$(searches)
click 111 27
wait_for 30 "the scan did not end" search_ends "$n"
last_search | grep -qF "Added 0 ports to the dropdown: []" || fail "a port was listed: $(last_search)"
in_log "Port COM4 keeps sending without an end byte, skipped" || fail "the flood on COM4 was not seen"
in_log "Port COM5 did not send any data" || fail "the silence on COM5 was not seen"
sleep 0.5
shot 02-searched-nothing

step "DOWNLOAD without a tester: the box asking for a search"
click 369 27 1  # left of where it is with a tester listed: the drop-down is empty and narrow
wait_for 10 "DOWNLOAD raised no box" has_window "Warning"
shot 03-scan-required-box screen
close_box "Warning"

step "A tester on COM3 that vanishes in its first export; SEARCH_INSTRUMENT lists it alone"
simulator vanish --port COM3 --vanish-after 300 --vanish-in-reply 1
wait_for 60 "the simulator did not link COM3" test -L "$data/ports/COM3"
n=$(searches)
click 111 27
wait_for 30 "the scan did not end" search_ends "$n"
last_search | grep -qF '[("TVK-310 - 31000042", "COM3")]' || fail "not COM3 alone: $(last_search)"
click 305 27 1
shot 04-drop-down-com3-only
click 274 79
wait_for 10 "the tester was not chosen" in_log "Setting the serial port to: COM3"
shot 05-before-download

step "DOWNLOAD: the tester vanishes, the box says it was not found"
click 458 27 1
wait_for 30 "the vanishing tester raised no box" has_window "Instrument not found"
grep -qF "vanished" "$work/sim-vanish.log" || fail "the simulator did not vanish"
shot 06-not-found-box screen
boxes=0
# Each export that fails says so; every box is answered.
while has_window "Instrument not found" >/dev/null 2>&1; do
  close_box "Instrument not found"
  boxes=$((boxes + 1))
  [ "$boxes" -lt 5 ] || fail "more than 4 boxes for one download"
  sleep 1.5
done
echo "   $boxes box(es) answered"

step "A working tester on COM3 again: SEARCH_INSTRUMENT and DOWNLOAD come back"
simulator good --port COM3
wait_for 60 "the simulator did not link COM3 again" grep -q "" "$work/sim-good.log"
sleep 1
shot 07-after-boxes
same 05-before-download 07-after-boxes 1280x60+0+0 ||
  fail "the header is not as before the download (buttons missing)"
n=$(searches)
click 111 27
wait_for 30 "SEARCH_INSTRUMENT did not come back" search_ends "$n"
last_search | grep -qF '[("TVK-310 - 31000042", "COM3")]' || fail "not COM3 alone: $(last_search)"
click 305 27 1
click 274 79
click 458 27
wait_for 30 "DOWNLOAD did not come back" in_log "Received 3 clients."
shot 08-clients-after-failures
differs 07-after-boxes 08-clients-after-failures 1280x600+0+100 || fail "no clients listed"

# --- A failed download keeps the good one (self-contained: its own tester, port and checks) ---
step "A tester on COM2 that hangs up in its reply: DOWNLOAD fails at once and keeps the clients"
cp "$data/intermediate.json" "$work/kept-intermediate.json"
cp "$data/intermediate_clients.json" "$work/kept-intermediate_clients.json"
simulator hangs-up --port COM2 --vanish-after 300 --vanish-in-reply 1
wait_for 60 "the simulator did not link COM2" test -L "$data/ports/COM2"
n=$(searches)
click 111 27
wait_for 30 "the scan did not end" search_ends "$n"
last_search | grep -qF '("TVK-310 - 31000042", "COM2"), ("TVK-310 - 31000042", "COM3")' ||
  fail "not COM2 and COM3: $(last_search)"
click 305 27 1
click 274 79  # the first entry: COM2
wait_for 10 "COM2 was not chosen" in_log "Setting the serial port to: COM2"
n=$(searches)
click 458 27
# The hang-up ends the exchange: the box comes at once, not after the 15 s silence limit.
wait_for 5 "the hang-up raised no box within 5 s" has_window "Instrument not found"
grep -qF "vanished" "$work/sim-hangs-up.log" || fail "the simulator on COM2 did not vanish"
in_log "Failed to read from the serial. The device hung up after" || fail "no reason in the log"
shot 09-hang-up-box screen
close_box "Instrument not found"
# The new scan after the failure finds COM2's device gone: its own box, and a line naming it.
wait_for 30 "the scan after the failure raised no box for the gone COM2" has_window "Instrument not found"
in_log "The device of port COM2 is gone" || fail "the stale COM2 was not logged by name"
close_box "Instrument not found"
wait_for 30 "the scan after the failure did not end" search_ends "$n"
sleep 2
no_window "Warning" || fail "a SCAN_REQUIRED box came after the link's own"
[ "$(grep -cF "Failed to read from the serial." "$log")" -ge 1 ] || fail "no export failure logged"
grep -qF "The clients: " "$log" && fail "the clients were asked for after the hang-up"
cmp -s "$data/intermediate.json" "$work/kept-intermediate.json" || fail "intermediate.json changed"
cmp -s "$data/intermediate_clients.json" "$work/kept-intermediate_clients.json" ||
  fail "intermediate_clients.json changed"
shot 10-clients-kept
same 08-clients-after-failures 10-clients-kept 1280x600+0+100 || fail "the client list changed"

step "Closing the window ends the program"
click 1251 27 1
wait_for 10 "the program did not end" in_log "Main loop ended with status 0"
cp "$app_out" "$shots/program.out"; cp "$work/app.err" "$shots/program.err"; cp "$log" "$shots/latest.log"
ls "$data/logs"/crash_*.log >/dev/null 2>&1 && fail "a crash file was written"
grep -E "CRITICAL|WARNING \*\*" "$work/app.err" && fail "GTK or GLib complained (program.err)"
echo "PASS: screenshots in $shots"
