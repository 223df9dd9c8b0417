# shellcheck shell=bash disable=SC2154  # root, work, data and the helpers come from common.sh
# The Wine part of the end-to-end scripts, sourced after common.sh: the packaged Windows program
# (the portable folder TVK_WIN_DIST, not the build tree) in a fresh Wine prefix with fonts, its
# data folder under the prefix's %LOCALAPPDATA%, and the simulators' pseudo-terminals as COM ports
# of the prefix (a dosdevices link and a SERIALCOMM value each), so the program reaches them
# through the Windows serial layer. The helpers of common.sh work unchanged on top of it.
# shellcheck source=scripts/wine-prefix.sh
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

# Windows draws the widgets in its smaller UI font: the header's buttons sit further left.
dropdown_list=300x120+130+40
tester_dropdown=(282 27) tester_entry=(220 79) download_button=(350 27)
report_list=220x170+860+45
report_menu=(965 27) report_short=(928 82) report_verbose=(997 82) report_pdf=(967 121) report_csv=(967 160)

# The paths the program is given, as Windows names them ("Z:\tmp\...").
winpath() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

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
file_name_field=(370 410)  # in Wine's file dialogs, from their top left
open_dialog="Open"

# to_origin NAME: the window of that name moved to the top left, where the regions below look.
# Wine places a new window itself once it is shown, which can undo a move made before: the move
# is made again until it holds.
to_origin() {
  moved_to_origin() {
    xdotool windowmove "$(xdotool search --onlyvisible --name "^$1\$" | head -n1)" 0 0
    sleep 0.2
    geometry "$1"; [ "$X" = 0 ] && [ "$Y" = 0 ]
  }
  wait_for 20 "the window \"$1\" did not move" moved_to_origin "$1"
}
# native_path DIALOG PATH: the Windows file dialog of that name, open with the focus in its
# file-name field, gets the path typed there and confirmed; it closes.
native_path() {
  wait_for 20 "no file dialog \"$1\"" has_window "$1"
  # Without a window manager the dialog does not get the focus: a click into its file-name field
  # gives it (X names another window as focused then, so what the keys do is what is checked).
  # Keys with modifiers arrive without them: the name is taken back key by key.
  xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "^$1\$" | head -n1)"
  tap "$1" "${file_name_field[@]}"
  settle
  xdotool key End; xdotool key --repeat 80 --delay 10 BackSpace
  xdotool type --delay 15 "$2"
  xdotool key Return
  wait_for 20 "the file dialog \"$1\" stayed" no_window "$1"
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
