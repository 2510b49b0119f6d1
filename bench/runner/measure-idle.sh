#!/usr/bin/env bash
# Idle cost of the runner: starts velmor_prog in a virtual X server with a script loaded, lets
# it settle, then samples its CPU time and memory (and the X server's CPU time) over 10 s.
#   bench/runner/measure-idle.sh [build folder] [seconds]   (default: build, 10)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build}
seconds=${2:-10}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
prog="$build/bin/velmor_prog"
[ -x "$prog" ] || { echo "no $prog: build velmor_prog first" >&2; exit 1; }

exec "$root/tests/tools/run-test.sh" xvfb bash -s "$prog" "$seconds" <<'MEASURE'
set -euo pipefail
prog=$1
seconds=$2
xvfb=$(pgrep -P "$PPID" -x Xvfb | head -n1 || true)
script="$VELMOR_TEST_TMP/idle.cr"
for i in $(seq 1 40); do printf 'VAR v%d\r\n' "$i"; done >"$script"
"$prog" "$script" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
sleep 2  # start-up: first paint and the settings load

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # utime + stime, in clock ticks
hz=$(getconf CLK_TCK)
cpu0=$(ticks "$pid")
x0=${xvfb:+$(ticks "$xvfb")}
t0=$(date +%s.%N)
sleep "$seconds"
cpu1=$(ticks "$pid")
x1=${xvfb:+$(ticks "$xvfb")}
t1=$(date +%s.%N)

awk -v c0="$cpu0" -v c1="$cpu1" -v t0="$t0" -v t1="$t1" -v hz="$hz" \
  'BEGIN { printf "velmor_prog CPU: %.2f %% of a core over %.1f s\n", 100 * (c1 - c0) / hz / (t1 - t0), t1 - t0 }'
if [ -n "$xvfb" ]; then
  awk -v c0="$x0" -v c1="$x1" -v t0="$t0" -v t1="$t1" -v hz="$hz" \
    'BEGIN { printf "Xvfb CPU:        %.2f %% of a core\n", 100 * (c1 - c0) / hz / (t1 - t0) }'
fi
grep -E '^(VmRSS|VmHWM)' "/proc/$pid/status" | sed 's/^/velmor_prog /'
MEASURE
