#!/usr/bin/env bash
# Makes docs/runner.png: the runner window in a virtual X server, while a short script waits out
# the pause after a spin (the editor marks the line that runs next).
#   runner/tools/screenshot.sh [build folder]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
prog="$build/bin/velmor_prog"
[ -x "$prog" ] || { echo "no $prog: build velmor_prog first" >&2; exit 1; }

exec "$root/tests/tools/run-test.sh" xvfb bash -s "$prog" "$root/docs/runner.png" <<'SHOT'
set -euo pipefail
prog=$1
out=$2
script="$VELMOR_TEST_TMP/zahlen.cr"
printf '%s\r\n' \
  '// Zählt die Runden und zieht Zufallszahlen' \
  'VAR runde' 'VAR zahl' 'INIT runde' 'INIT zahl' \
  'BEGIN' 'INC runde' 'RANDOM zahl' 'PRINT runde' 'PRINT zahl' \
  'IF runde = 20 THEN' 'DREHEN' 'END' >"$script"
"$prog" "$script" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=
for _ in $(seq 1 100); do
  window=$(xdotool search --name '^Velmor Roulette' 2>/dev/null | head -n1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the runner window did not appear" >&2; exit 1; }
sleep 1
# Run (the button lies 8 px into the client area, below the menu bar).
xdotool mousemove --window "$window" 40 40 click 1
sleep 2  # 20 rounds at full speed, then the spin pause of 8 s
import -window "$window" -depth 8 "$out"
echo "wrote $out"
SHOT
