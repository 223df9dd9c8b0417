# shellcheck shell=bash disable=SC2034,SC2154  # out: common.sh; the dialogs' names: journey.sh
# The Linux part of the end-to-end scripts, sourced after common.sh: what the Linux program has
# of its own where the journey meets the system. Its file dialogs are GTK's own chooser (no portal
# under Xvfb): a whole path typed into its name field (save) or its location field (open, Ctrl+L)
# chooses the file. Its boxes are GTK windows answered with their OK button. wine.sh has the same
# functions for the Windows program.

# The file chooser has no title of its own: GTK names it after the program.
save_dialog="tvk310_exporter"
open_dialog="tvk310_exporter"

# place_window NAME: where a new window is wanted; GTK opens it at the top left already.
place_window() { :; }
# path_of NAME: the path the program is given for NAME in the output folder.
path_of() { echo "$out/$1"; }
# dialog_up DIALOG WHAT: the file dialog of that name is open and has the focus.
dialog_up() {
  wait_for 10 "$2 opened no file dialog" has_window "$1"
  wait_for 10 "the file dialog has no focus" focused "$1"
}
# save_path DIALOG PATH, open_path DIALOG PATH: the open file dialog of that name gets the path
# typed and confirmed; it closes.
save_path() {
  type_path "$2"
  wait_for 10 "the file dialog stayed" no_window "$1"
}
open_path() {
  xdotool key ctrl+l
  save_path "$@"
}
# window_gone TITLE WINDOW: no window of that title is that window (an id) any more.
window_gone() { ! xdotool search --name "^$1\$" | grep -qx "$2"; }
# answer_box TITLE: the message box of that title answered with its OK button.
answer_box() {
  local win
  win=$(xdotool search --name "^$1\$" | head -n1)
  tap_widget box-ok
  wait_for 5 "the box \"$1\" stayed after OK" window_gone "$1" "$win"
}
# box_shot TITLE NAME: the screen, with the box of that title on it, as NAME.
box_shot() { shot "$2" screen; }
