#!/usr/bin/env bash
# Peak memory of a download of the simulator's large data set (300 clients, 1,000 auto tests)
# through a pseudo-terminal, for each build folder given (each with bench/communication/
# download_memory built from its sources), in one run against the same simulator, beside the
# sizes of the two replies.
#
#   bench/communication/download_memory.sh build [other-build ...]
#
# The simulator and the large data set come from the first build folder.
set -euo pipefail
[ $# -ge 1 ] || { echo "Usage: $0 BUILD [BUILD ...]" >&2; exit 2; }
first=$1
work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

data=$work/data/SW-TVK-310
mkdir -p "$data"
"$first/tools/tester_sim/tester_sim" --port COM3 --data-dir "$data" \
  --test-results "$first/tools/tester_sim/large_test_results.json" \
  --clients "$first/tools/tester_sim/large_clients.json" >"$work/sim.log" 2>&1 &
sim_pid=$!
for _ in $(seq 100); do [ -L "$data/ports/COM3" ] && break; sleep 0.1; done
[ -L "$data/ports/COM3" ] || { echo "the simulator did not link COM3" >&2; exit 1; }

read -r _ results _ clients < <("$first/bench/communication/download_memory" --sizes)
printf 'replies: test results %d bytes (%.1f MB), clients %d bytes (%.1f MB)\n' \
  "$results" "$(echo "$results / 1000000" | bc -l)" "$clients" "$(echo "$clients / 1000000" | bc -l)"
printf '%-40s %10s %10s %14s %8s %8s\n' build peak_MB start_MB "peak/results" autos clients
for build in "$@"; do
  line=$(XDG_DATA_HOME=$work/data "$build/bench/communication/download_memory" COM3 2>"$work/err")
  read -r _ peak _ before _ autos _ clients_n <<<"$line"
  printf '%-40s %10.1f %10.1f %14.2f %8d %8d\n' "$build" "$(echo "$peak * 1024 / 1000000" | bc -l)" \
    "$(echo "$before * 1024 / 1000000" | bc -l)" "$(echo "$peak * 1024 / $results" | bc -l)" \
    "$autos" "$clients_n"
done
