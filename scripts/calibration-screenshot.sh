#!/usr/bin/env bash
# Photographs the setup tool's point overlay over the practice table, in a virtual X server of
# its own, into docs/calibration.png.
#   calibration-screenshot.sh [build folder, default: build]
set -euo pipefail
# The README's screenshots show the German program.
export VELMOR_LANG=de
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
for program in config velmor_table; do
  [ -x "$build/bin/$program" ] || { echo "no $build/bin/$program: build first (scripts/build.sh)" >&2; exit 1; }
done

# Inside a virtual X server of its own, with a private settings folder.
if [ -z "${VELMOR_TEST_TMP:-}" ]; then
  exec "$root/tests/tools/run-test.sh" xvfb "$0" "$build"
fi
work=$VELMOR_TEST_TMP
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT

"$build/bin/velmor_table" --seed 3 --pos 20,20 --calibrate --spin-steps 0 --log "$work/table.log" >/dev/null &
pids+=($!)
for _ in $(seq 1 100); do grep -q '^calibrated' "$work/table.log" 2>/dev/null && break; sleep 0.1; done
spin=$(grep '^calibrated' "$work/table.log" | sed 's/.*spin=//')
xdotool mousemove "${spin%,*}" "${spin#*,}" click 1  # a number lit, as after a real spin
for _ in $(seq 1 50); do grep -q '^result' "$work/table.log" && break; sleep 0.1; done

(cd "$work" && exec "$build/bin/config") &
pids+=($!)
window=$(timeout 10 xdotool search --sync --onlyvisible --name "Configuration")
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key F4
xdotool mousemove 1000 700
sleep 1  # the overlay shows and reads the lit field
/usr/bin/import -window root -crop 620x350+0+0 "png:$root/docs/calibration.png"
echo "wrote $root/docs/calibration.png"
