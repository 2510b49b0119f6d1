#!/usr/bin/env bash
# Makes docs/runner.png: the runner window with a small script, in a virtual X server.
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
  '// Setzt auf die Zahl der letzten Runde' \
  'VAR zahl' 'VAR runde' 'INIT zahl' 'INIT runde' \
  'BEGIN' 'SETZEN zahl' 'DREHEN' 'ABFRAGEN zahl' 'INC runde' \
  'PRINT zahl' 'PRINT runde' 'IF runde > 9 THEN' 'FIN' 'END' >"$script"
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
import -window "$window" -depth 8 "$out"
echo "wrote $out"
SHOT
