# shellcheck shell=bash
# A fresh Wine prefix for running the Windows program, sourced by the scripts that start it under
# Wine. make_wine_prefix DIR makes the prefix in DIR (exported as WINEPREFIX), keeps one
# wineserver for it until stop_wine_prefix, and sets wine_localappdata to the Unix path of its
# %LOCALAPPDATA%.
#
# Set-up of the test machine, not of the program: a fresh prefix lacks Wine's own default UI font
# (Tahoma; every glyph is then an empty box), so Liberation and DejaVu are copied into its Fonts
# folder and Tahoma is mapped to Liberation Sans by Wine's font replacement key. GTK's GL renderer
# cannot make its context current under Wine: GSK_RENDERER=cairo.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

make_wine_prefix() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export GSK_RENDERER=cairo
  mkdir -p "$WINEPREFIX"
  "$wineserver" -p >/dev/null 2>&1  # its stderr gets an object dump when it is stopped
  "$wine" wineboot -i >"$WINEPREFIX.wineboot.log" 2>&1
  # Wine links the user's Documents, Desktop, ... to the Unix home, whose listing fails in GIO
  # under Wine here (GTK's chooser then raises "Could not read the contents of ..."): each is
  # made a folder of its own, as on Windows, where the file dialogs open in Documents.
  local link
  for link in "$WINEPREFIX"/drive_c/users/*/*; do
    [ -L "$link" ] || continue
    rm -f "$link" && mkdir -p "$link"
  done
  local fonts=$WINEPREFIX/drive_c/windows/Fonts
  mkdir -p "$fonts"
  cp /usr/share/fonts/truetype/liberation2/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf "$fonts/"
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Tahoma /d 'Liberation Sans' /f >/dev/null 2>&1
  local appdata
  appdata=$("$wine" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
  wine_localappdata=$("$wine" winepath -u "$appdata" 2>/dev/null | tr -d '\r')
  wine_localappdata=${wine_localappdata%/}
}

# Only a prefix made here: without WINEPREFIX, wineserver -k would stop the user's own.
stop_wine_prefix() {
  if [ -n "${WINEPREFIX:-}" ]; then "$wineserver" -k 2>/dev/null || true; fi
}
