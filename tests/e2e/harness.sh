# shellcheck shell=bash disable=SC2154  # work, shots, log and app_out: common.sh, which sources this
# The pieces the end-to-end scripts share: stopping what they started, the checks, the pointer
# and keyboard, the screenshots, the widgets by name. Sourced by common.sh once work, shots, log
# and app_out are set.
pids=()
cleanup() {
  local status=$?
  # first, while the screen is still there
  if declare -F on_cleanup >/dev/null; then on_cleanup "$status"; fi
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  if [ "$status" -ne 0 ]; then
    echo "--- program stdout (last lines)"; tail -n 20 "$app_out" 2>/dev/null || true
    echo "--- log (last lines)"; tail -n 20 "$log" 2>/dev/null || true
    echo "work folder kept: $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }
# wait_for SECONDS DESCRIPTION COMMAND...: until the command succeeds.
wait_for() {
  local limit=$1 what=$2; shift 2
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || fail "$what (waited ${limit}s)"
    sleep 0.2
  done
}
in_log() { grep -qF -- "$1" "$log"; }
in_out() { grep -qF -- "$1" "$app_out"; }
count_out() { grep -cF -- "$1" "$app_out" || true; }
# complaints FILE: GTK's and GLib's warnings and criticals in the program's standard error, but
# one of GTK 4.8's own. Its file chooser's path bar can draw a folder button in the first frame
# of the dialog, before it has given the button a place; a bare GTK program opening the chooser
# on a loaded machine says the same. It is let pass only right after the dialog's map message.
complaints() {
  awk '
    /GtkDialog mapped without a transient parent/ { dialog = 1; next }
    /^$/ { next }
    dialog && /Trying to snapshot GtkButton 0x[0-9a-f]+ without a current allocation$/ { next }
    { dialog = 0 }
    /CRITICAL|WARNING \*\*/ { print }' "$1"
}
has_window() { xdotool search --onlyvisible --name "^$1\$"; }
no_window() { ! xdotool search --onlyvisible --name "^$1\$"; }

# geometry NAME: X, Y, WIDTH and HEIGHT of the first window of that name (no window manager, so
# no frame around it).
geometry() {
  local win
  win=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)
  [ -n "$win" ] || fail "no window \"$1\""
  eval "$(xdotool getwindowgeometry --shell "$win" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
}
# tap NAME DX DY [COUNT]: COUNT clicks (default 1; 2 is a double click) at DX, DY inside that
# window. The pointer is parked after it, so no hover shows in what is looked at next.
tap() {
  geometry "$1"
  xdotool mousemove $((X + $2)) $((Y + $3)) click --repeat "${4:-1}" --delay 80 1
  park
}
# Moves the pointer out of the way, so no hover shows in the pictures.
park() { xdotool mousemove 1279 719; }

# Where the program drew its named widgets: started with TVK_LOG_WIDGETS=1, it prints
# "widget NAME X Y WIDTH HEIGHT TITLE" (relative to the window of that title) each time a named
# widget or an entry NAME/N of a named list is drawn somewhere new, "widget NAME hidden" once it
# is gone. The last line for a name says where it is now (the Windows program ends its lines
# with CR LF).
widget_line() { grep -F "widget $1 " "$app_out" 2>/dev/null | tail -n1 | tr -d '\r'; }
widget_shown() {
  local line
  line=$(widget_line "$1")
  [ -n "$line" ] && [ "$line" != "widget $1 hidden" ]
}
widget_hidden() { ! widget_shown "$1"; }
# widget NAME: WX, WY, WW, WH and WTITLE of that widget, once it is shown.
widget() {
  wait_for 20 "the widget $1 was never shown" widget_shown "$1"
  local name
  read -r _ name WX WY WW WH WTITLE <<<"$(widget_line "$1")"
  [ "$name" = "$1" ] || fail "no line for the widget $1"
}
# tap_widget NAME [COUNT]: COUNT clicks (default 1) at the middle of that widget.
tap_widget() {
  widget "$1"
  tap "$WTITLE" $((WX + WW / 2)) $((WY + WH / 2)) "${2:-1}"
}

# The screen as it is now, in $work/NAME.png (pictures to wait on; shot keeps the ones to look at).
snap() { import -window root "$work/$1.png"; }
# pixels A B GEOMETRY: how many pixels of that region differ between two pictures (paths).
pixels_of() {
  compare -metric AE -fuzz 2% "$1[$3]" "$2[$3]" null: 2>&1 | awk '{ printf "%d\n", $1 }' || true
}
# changed PICTURE GEOMETRY: that region of the screen now differs from the picture (a path).
changed() { snap now; [ "$(pixels_of "$1" "$work/now.png" "$2")" -gt 50 ]; }
unchanged() { snap now; [ "$(pixels_of "$1" "$work/now.png" "$2")" -le 50 ]; }
# still: two pictures of the screen in a row are the same: nothing is left to draw ($work/now.png
# is then the screen).
still() { snap still; sleep 0.2; unchanged "$work/still.png" 1600x1200+0+0; }
# settle: until the screen is still, with the pointer parked.
settle() { park; wait_for 20 "the screen never stopped changing" still; }
# before: the screen as it is now, to wait on with shows and back.
before() { settle; cp "$work/now.png" "$work/before.png"; }
# shows REGION WHAT: until that region differs from the picture `before` took.
shows() { wait_for 20 "$2" changed "$work/before.png" "$1"; }
# back REGION WHAT: until that region is again as `before` took it.
back() { wait_for 20 "$2" unchanged "$work/before.png" "$1"; }

# shot NAME [window|screen]: the 1280x720 main window, or the whole screen (dialogs), once the
# screen is still.
shot() {
  settle
  if [ "${2:-window}" = screen ]; then cp "$work/now.png" "$shots/$1.png"
  else convert "$work/now.png" -crop 1280x720+0+0 +repage "$shots/$1.png"; fi
}
# pixels A B GEOMETRY: how many pixels of that region differ between two screenshots.
pixels() { pixels_of "$shots/$1.png" "$shots/$2.png" "$3"; }
differs() { [ "$(pixels "$@")" -gt 50 ]; }
same() { [ "$(pixels "$@")" -le 50 ]; }
# like_shot NAME GEOMETRY: that region of the screen is now as in the screenshot NAME.
like_shot() { unchanged "$shots/$1.png" "$2"; }
unlike_shot() { changed "$shots/$1.png" "$2"; }

# focused NAME: the keyboard focus is in the window of that name.
focused() {
  local focus
  focus=$(xdotool getwindowfocus 2>/dev/null) || return 1
  xdotool search --onlyvisible --name "^$1\$" | grep -qx "$focus"
}
# type_text TEXT: replaces the focused field's text; returns once the field shows it.
type_text() {
  xdotool key ctrl+a; xdotool type --delay 15 "$1"
  wait_for 20 "the typed text was never drawn" still
}
# type_path PATH: replaces the focused field's text with the path and confirms it.
type_path() { type_text "$1"; xdotool key Return; }
