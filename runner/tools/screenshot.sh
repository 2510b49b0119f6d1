#!/usr/bin/env bash
# Makes docs/runner.png: the runner window in a virtual X server, while a short script waits out
# the pause after a spin (the editor marks the line that runs next). With "en" the English
# program instead, into docs/runner-en.png.
#   runner/tools/screenshot.sh [build folder] [de|en]   (default: build de)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
prog="$build/bin/velmor_prog"
[ -x "$prog" ] || { echo "no $prog: build velmor_prog first" >&2; exit 1; }
language=${2:-de}
case "$language" in
  de) out=$root/docs/runner.png ;;
  en) out=$root/docs/runner-en.png ;;
  *) echo "language de or en, not $language" >&2; exit 2 ;;
esac

exec "$root/tests/tools/run-test.sh" xvfb bash -s "$prog" "$out" "$language" <<'SHOT'
set -euo pipefail
prog=$1
out=$2
export VELMOR_LANG=$3
script="$VELMOR_TEST_TMP/zahlen.cr"
# The script in the user's language: its comment and its names (the keywords are the same).
if [ "$VELMOR_LANG" = en ]; then
  words=('// Counts the rounds and draws random numbers' round number)
else
  words=('// Zählt die Runden und zieht Zufallszahlen' runde zahl)
fi
r=${words[1]} z=${words[2]}
printf '%s\r\n' \
  "${words[0]}" \
  "VAR $r" "VAR $z" "INIT $r" "INIT $z" \
  'BEGIN' "INC $r" "RANDOM $z" "PRINT $r" "PRINT $z" \
  "IF $r = 20 THEN" 'DREHEN' 'END' >"$script"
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
