#!/usr/bin/env bash
# Figures of the packaged Windows program under Wine, each beside what it is compared to, in one
# run on one private Xvfb screen:
#   1. start-up to the first frame: the program (its "First frame drawn" log line) and a bare
#      GTK 4 + libadwaita window (bench/app/bare_window.c, built against the same stack and run
#      from a copy of the same folder, its first "after-paint"), RUNS interleaved runs each (5 by
#      default), a fresh data folder for every start of the program; medians and their ratio;
#   2. the download of the simulator's large set (300 clients, 1,000 auto tests) through the
#      Windows serial layer: wall time from DOWNLOAD to "Received 301 clients." (the default
#      client counts) and the CPU time of the program's process over it, beside the line time
#      of the same bytes at 115200 baud (8N1: ten bits a byte);
#   3. the verbose PDF of the 500-step auto test of that set: "Exporting PDF into" to "Exported
#      PDF into" on the program's output, the Windows program under Wine beside the Linux program
#      of build/ on the same screen.
# From the repository root, after scripts/package-windows and with build/ built:
#   bench/app/wine_figures.sh [RUNS]
set -euo pipefail
runs=${1:-5}
export E2E_SHOTS=${E2E_SHOTS:-${TVK_BUILD_DIR:-$(cd "$(dirname "$0")/../.." && pwd)/build}/wine-figures-shots}
# shellcheck source=tests/e2e/common.sh
source "$(dirname "$0")/../../tests/e2e/common.sh"
# shellcheck source=tests/e2e/linux.sh
source "$(dirname "$0")/../../tests/e2e/linux.sh"
start_xvfb
# Polls the program's output: a line's time is when it was first seen (20 ms steps).
now() { date +%s.%N; }
until_out() {  # until_out SECONDS TEXT: the time TEXT was first seen in the program's output
  local end=$((SECONDS + $1))
  until grep -qF -- "$2" "$app_out" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || fail "no \"$2\" in the program's output (waited $1s)"
    sleep 0.02
  done
  now
}
ms() { echo "($2 - $1) * 1000" | bc -l | xargs printf '%.0f'; }
large=(--test-results "$build/tools/tester_sim/large_test_results.json"
       --clients "$build/tools/tester_sim/large_clients.json")
[ -s "${large[1]}" ] || fail "no large data set in $build/tools/tester_sim (cmake --build build)"

# large_download: the large set downloaded from the simulator on COM3 and the client holding the
# 500-step auto test opened with that auto test selected.
large_download() {
  tap_widget search-instrument
  wait_for 120 "the scan found no tester" in_log "Setting the serial port to: COM3"
  choose_tester -
  local cpu_before t0 t1
  cpu_before=$(process_cpu)
  t0=$(now)
  tap_widget download
  wait_for 1200 "the download brought no 300 clients" in_log "Received 301 clients."
  t1=$(now)
  download_ms=$(ms "$t0" "$t1")
  download_cpu_ms=$(( $(process_cpu) - cpu_before ))
  settle
  tap_widget clients/2 2
  wait_for 60 "the double click opened no client" in_out 'Selected client #1: Some((1, "1 - Client 1"))'
  settle
  tap_widget autos/1 2
  wait_for 60 "the 500-step auto test was not converted" in_out "Auto code: 1,"
  settle
}
# process_cpu: the CPU time of the program's process (user and system) in ms.
process_cpu() {
  local ticks
  ticks=$(awk '{ print $14 + $15 }' "/proc/$app_pid/stat")
  echo $((ticks * 1000 / $(getconf CLK_TCK)))
}
# verbose_pdf PATH NATIVE: VERBOSE and SAVE_TO_PDF, the report settings window's save, the file
# dialog given PATH (the program's path, without ".pdf"; NATIVE is that file here); prints the
# export's time in ms once the opener's answer is in.
verbose_pdf() {
  open_report_menu
  tap_widget verbose
  tap_widget save-to-pdf
  wait_for 60 "no report settings window" has_window "Report settings"
  to_origin "Report settings"
  to_buttons
  tap_widget report-save-to-pdf
  wait_for 20 "SAVE_TO_PDF left the window open" no_window "Report settings"
  dialog_up "$save_dialog" SAVE_TO_PDF
  save_path "$save_dialog" "$1"
  local t0 t1
  t0=$(until_out 60 "Exporting PDF into")
  t1=$(until_out 600 "Exported PDF into")
  wait_for 60 "the PDF does not read" pdfinfo "$2"
  pdf_answered "$1.pdf" - >&2
  ms "$t0" "$t1"
}

# The Linux program's windows stay where they are put (wine.sh has its own).
to_origin() { xdotool windowmove "$(xdotool search --onlyvisible --name "^$1\$" | head -n1)" 0 0; }

step "The Linux program: the large download and the verbose PDF of the 500-step auto test"
start_simulator large --port COM3 "${large[@]}"
linux_sim=${pids[-1]}
start_program
large_download
linux_download_ms=$download_ms linux_download_cpu_ms=$download_cpu_ms
linux_pdf_ms=$(verbose_pdf "$out/verbose" "$out/verbose.pdf")
pages_linux=$(pdfinfo "$out/verbose.pdf" | awk '/^Pages:/ { print $2 }')
quit_program
kill "$linux_sim"; wait "$linux_sim" 2>/dev/null || true
wait_for 10 "the simulator left its port link" test ! -e "$sim_ports/COM3"

step "The Windows program under Wine: start-up beside a bare window"
# shellcheck source=tests/e2e/wine.sh
source "$(dirname "$0")/../../tests/e2e/wine.sh"
out=$WINEPREFIX/drive_c/e2e win_out='C:\e2e'
mkdir -p "$out"
prefix=$(scripts/build-windows-stack --prefix) || fail "the Windows stack is not in the cache"
copy=$work/dist-copy
cp -r "$dist" "$copy"
read -ra adwaita_flags <<<"$(PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_SYSROOT_DIR='' \
  pkg-config --cflags --libs libadwaita-1)" || fail "no libadwaita in the Windows stack"
x86_64-w64-mingw32-gcc -O2 -mwindows -o "$copy/bare_window.exe" "$root/bench/app/bare_window.c" \
  "${adwaita_flags[@]}" || fail "the bare window did not build"
program_cmd=(env -u GDK_BACKEND -C "$copy" "$wine" "$exe")
# One start first: Wine's own services are then running for every measured start alike.
start_program; quit_program
app_ms=() bare_ms=()
for i in $(seq "$runs"); do
  rm -rf "$data"
  t0=$(now)
  start_program
  stamp=$(grep -F "First frame drawn" "$log" | tail -n1 | cut -d' ' -f1)
  app_ms+=("$(ms "$t0" "$(date -d "$stamp" +%s.%N)")")
  quit_program
  t0=$(now)
  painted=$(env -u GDK_BACKEND -C "$copy" "$wine" bare_window.exe 2>/dev/null | tr -d '\r' | head -n1)
  [ -n "$painted" ] || fail "the bare window printed no frame time"
  bare_ms+=("$(ms "$t0" "$(echo "$painted / 1000000" | bc -l)")")
  echo "   run $i: program ${app_ms[-1]} ms, bare window ${bare_ms[-1]} ms"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
app_median=$(median "${app_ms[@]}") bare_median=$(median "${bare_ms[@]}")

step "The Windows program under Wine: the large download and the verbose PDF"
rm -rf "$data"
sim large-wine COM3 "${large[@]}"
start_program
large_download
wine_pdf_ms=$(verbose_pdf "$win_out\\verbose" "$out/verbose.pdf")
pages_wine=$(pdfinfo "$out/verbose.pdf" | awk '/^Pages:/ { print $2 }')

read -r _ results _ clients < <("$build/bench/communication/download_memory" --sizes)
line_ms=$(( (results + clients) * 10 * 1000 / 115200 ))
echo
printf 'start-up to the first frame (median of %d):  program %d ms, bare window %d ms: %.2fx\n' \
  "$runs" "$app_median" "$bare_median" "$(echo "$app_median / $bare_median" | bc -l)"
printf 'large download, %d bytes:  line time at 115200 baud %d ms; Wine %d ms wall, %d ms CPU; Linux %d ms wall, %d ms CPU\n' \
  "$((results + clients))" "$line_ms" "$download_ms" "$download_cpu_ms" "$linux_download_ms" "$linux_download_cpu_ms"
printf 'verbose PDF of the 500-step auto test:  Wine %d ms (%d pages), Linux %d ms (%d pages): %.2fx\n' \
  "$wine_pdf_ms" "$pages_wine" "$linux_pdf_ms" "$pages_linux" "$(echo "$wine_pdf_ms / $linux_pdf_ms" | bc -l)"
