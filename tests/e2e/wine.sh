# shellcheck shell=bash disable=SC2034,SC2154  # common.sh's variables, set for it and journey.sh
# The Wine part of the end-to-end scripts, sourced after common.sh: the packaged Windows program
# (the portable folder TVK_WIN_DIST, not the build tree) in a fresh Wine prefix with fonts, its
# data folder under the prefix's %LOCALAPPDATA%, and the simulators' pseudo-terminals as COM ports
# of the prefix (a dosdevices link and a SERIALCOMM value each), so the program reaches them
# through the Windows serial layer. The helpers of common.sh work unchanged on top of it, and it
# has the functions of linux.sh for what the Windows program does its own way: Wine's common file
# dialogs and the MessageBoxW boxes are native windows found by name, answered from the keyboard.
# shellcheck source=../../scripts/wine-prefix.sh
source "$root/scripts/wine-prefix.sh"
version=$(sed -n 's/.*APP_VERSION = "\(.*\)";/\1/p' "$root/src/lang/lookup.hpp")
dist=${TVK_WIN_DIST:-$root/build-winapp/dist/TVK-310-exporter-$version-win64}
[ -f "$dist/tvk310_exporter.exe" ] ||
  fail "no packaged program in $dist (scripts/package-windows; TVK_WIN_DIST names another folder)"
exe=tvk310_exporter.exe

# On a failure the names of the windows on the screen tell which dialog or box was there instead.
on_cleanup() {
  if [ "${1:-0}" != 0 ]; then
    echo "--- windows on the screen"
    for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
      echo "$(xdotool getwindowname "$w" 2>/dev/null) [$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: //p')]"
    done
  fi
  stop_wine_prefix
}
make_wine_prefix "$work/prefix"
rm -f "$WINEPREFIX"/dosdevices/com*  # only the simulators' ports count
# Wine's debugger reports a fault on the console alone: no crash dialog of its own waits for an
# answer.
"$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
data_root=$wine_localappdata
data=$data_root/SW-TVK-310
log=$data/logs/latest.log
# GDK_BACKEND=x11 is for the Linux program: the Windows one has only its win32 back end.
program_cmd=(env -u GDK_BACKEND -C "$dist" "$wine" "$exe")

# The paths the program is given, as Windows names them ("Z:\tmp\...").
winpath() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
# What the program writes goes to a folder of drive C:, named to it the Windows way.
out=$WINEPREFIX/drive_c/e2e
mkdir -p "$out"
win_out='C:\e2e'
path_of() { echo "$win_out\\$1"; }

# link_port PORT: the simulator's port link (sim_ports) as the prefix's COM port, listed in the
# registry's SERIALCOMM values as a port driver would list it.
link_port() {
  wait_for 60 "the simulator did not link $1" test -L "$sim_ports/$1"
  ln -sfn "$sim_ports/$1" "$WINEPREFIX/dosdevices/${1,,}"
  "$wine" reg add 'HKLM\HARDWARE\DEVICEMAP\SERIALCOMM' /v "\\Device\\TvkSim$1" /d "$1" /f \
    >/dev/null 2>&1 || fail "the SERIALCOMM value of $1 was not written"
}

# wine_processes: the Windows processes of this prefix, one executable name a line (Wine's own
# services included), told by the prefix in their environment.
wine_processes() {
  local pid
  for pid in $(pgrep -f '\.exe' || true); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/cmdline" | head -n1 | sed 's/.*[\\/]//'
  done | sort
}

# The Windows file dialog and message boxes are native windows with names of their own.
save_dialog="Save"
open_dialog="Open"

# to_origin NAME: the window of that name moved to the top left, where the regions below look.
# Wine places a new window itself once it is shown, which can undo a move made before: the move
# is made again until it holds.
moved_to_origin() {
  xdotool windowmove "$(xdotool search --onlyvisible --name "^$1\$" | head -n1)" 0 0
  sleep 0.2
  geometry "$1"; [ "$X" = 0 ] && [ "$Y" = 0 ]
}
to_origin() {
  wait_for 20 "the window \"$1\" did not move" moved_to_origin "$1"
}
place_window() { to_origin "$1"; }
# native_path DIALOG PATH: the Windows file dialog of that name, open with the focus in its
# file-name field, gets the path typed there and confirmed; it closes.
native_path() {
  wait_for 20 "no file dialog \"$1\"" has_window "$1"
  # Without a window manager the dialog does not get the focus: a click into its file-name field
  # gives it (X names another window as focused then, so what the keys do is what is checked).
  # Keys with modifiers arrive without them: the name is taken back key by key.
  local win
  win=$(xdotool search --onlyvisible --name "^$1\$" | head -n1)
  xdotool windowfocus --sync "$win"
  # The field is Wine's, not the program's: it is where Wine's dialog has it.
  geometry "$1"
  xdotool mousemove $((X + 370)) $((Y + 410)) click 1
  settle
  xdotool key End; xdotool key --repeat 80 --delay 10 BackSpace
  xdotool type --delay 15 "$2"
  xdotool key Return
  wait_for 20 "the file dialog \"$1\" stayed" no_window "$1"
}
dialog_up() { wait_for 60 "$2 opened no file dialog" has_window "$1"; }
save_path() { native_path "$@"; }
open_path() { native_path "$@"; }

# window_gone TITLE WINDOW: no window of that title shown is that window (an id) any more.
window_gone() { ! xdotool search --onlyvisible --name "^$1\$" | grep -qx "$2"; }
# answer_box TITLE: the message box of that title (MessageBoxW's) answered with Return, its OK
# button being the default; without a window manager it is given the focus first.
answer_box() {
  local win
  win=$(xdotool search --onlyvisible --name "^$1\$" | head -n1)
  xdotool windowfocus --sync "$win"
  xdotool key Return
  wait_for 10 "the box \"$1\" stayed after Return" window_gone "$1" "$win"
}
# box_shot TITLE NAME: the screen as NAME once the box of that title is drawn and still (the
# header's spinner may turn behind it).
box_still() { snap box1; sleep 0.2; snap box2; [ "$(pixels_of "$work/box1.png" "$work/box2.png" "$1")" -le 50 ]; }
box_shot() {
  geometry "$1"
  local region=${WIDTH}x${HEIGHT}+$X+$Y
  wait_for 20 "the box \"$1\" was never still" box_still "$region"
  cp "$work/box2.png" "$shots/$2.png"
}
# sim NAME PORT ARGS...: a simulator on PORT, recording what it receives, as the prefix's port.
declare -A sim_pid=()
sim() {
  local name=$1 port=$2; shift 2
  start_simulator "$name" --port "$port" --record "$work/received-$name.bin" "$@"
  sim_pid[$name]=${pids[-1]}
  link_port "$port"
}
# stop_sim NAME PORT: that simulator ended (one that vanished has ended already), its port link
# gone.
stop_sim() {
  kill "${sim_pid[$1]}" 2>/dev/null || true
  wait "${sim_pid[$1]}" 2>/dev/null || true
  wait_for 10 "the simulator $1 left its port link" test ! -e "$sim_ports/$2"
}
