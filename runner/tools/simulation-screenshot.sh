#!/usr/bin/env bash
# Makes docs/simulation.png: the simulation of examples/doubling-dozen-endless.cr, opened from
# the runner's menu in a virtual X server, after a run with the dialog's settings.
#   runner/tools/simulation-screenshot.sh [build folder]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
prog="$build/bin/velmor_prog"
[ -x "$prog" ] || { echo "no $prog: build velmor_prog first" >&2; exit 1; }

exec "$root/tests/tools/run-test.sh" xvfb bash -s "$prog" "$root/examples/doubling-dozen-endless.cr" \
  "$root/docs/simulation.png" <<'SHOT'
set -euo pipefail
prog=$1
script=$2
out=$3
"$prog" "$script" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
find_window() {
  for _ in $(seq 1 100); do
    window=$(xdotool search --name "$1" 2>/dev/null | head -n1) && [ -n "$window" ] && { echo "$window"; return; }
    sleep 0.1
  done
  echo "no window $1" >&2; exit 1
}
runner=$(find_window '^Velmor Roulette')
sleep 1
xdotool windowfocus --sync "$runner" key alt+d
sleep 0.5
xdotool key m
dialog=$(find_window '^Simulation$')
xdotool windowsize --sync "$dialog" 1000 620
sleep 0.5
xdotool windowfocus --sync "$dialog" key alt+s
sleep 4
import -window "$dialog" -depth 8 "$out"
echo "wrote $out"
SHOT
