# The helpers of the end-to-end scripts, sourced by them: the temporary data folder, the clean-up,
# the checks and the xdotool and screenshot steps. start_xvfb starts the private screen.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${TVK_BUILD_DIR:-$root/build}
shots=${E2E_SHOTS:-$build/e2e-shots}
work=$(mktemp -d)
out=$work/out
mkdir -p "$out" "$shots" "$work/data"
rm -f "$shots"/*.png

export XDG_DATA_HOME=$work/data TVK_BUILD_DIR=$build
export GSK_RENDERER=cairo GDK_DEBUG=gl-disable GTK_A11Y=none NO_AT_BRIDGE=1 TZ=UTC LC_ALL=C.UTF-8
# No session bus under Xvfb: the file chooser keeps its settings in memory.
export GDK_BACKEND=x11 GSETTINGS_BACKEND=memory
data=$XDG_DATA_HOME/SW-TVK-310
log=$data/logs/latest.log
app_out=$work/app.out

# shellcheck source=tests/e2e/harness.sh
source "$root/tests/e2e/harness.sh"

for tool in xdotool import compare Xvfb pdftotext; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done

start_xvfb() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  wait_for 10 "Xvfb did not start" test -s "$work/display"
  export DISPLAY=:$(head -n1 "$work/display")
}
