#!/usr/bin/env bash
# Photographs the setup tool beside the practice table that writes its number in a result box
# (--show box): the box outlined among the markers and read live in the calibration strip, in a
# virtual X server of its own, into docs/setup-box.png.
#   setup-box-screenshot.sh [build folder, default: build]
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

# The table writes its points, "readmode" text and its box into the settings.
"$build/bin/velmor_table" --seed 3 --show box --pos 20,20 --calibrate --spin-steps 0 \
  --log "$work/table.log" >/dev/null &
pids+=($!)
for _ in $(seq 1 100); do grep -q '^calibrated' "$work/table.log" 2>/dev/null && break; sleep 0.1; done
spin=$(grep '^calibrated' "$work/table.log" | sed 's/.*spin=//; s/ .*//')
xdotool mousemove "${spin%,*}" "${spin#*,}" click 1  # a number written, as after a real spin
for _ in $(seq 1 50); do grep -q '^result' "$work/table.log" && break; sleep 0.1; done

(cd "$work" && exec "$build/bin/config") &
pids+=($!)
window=$(timeout 10 xdotool search --sync --onlyvisible --name "Configuration")
xdotool windowmove --sync "$window" 640 20
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key F4
xdotool mousemove 1000 900
sleep 1.5  # the overlay shows, and the strip has read the box
/usr/bin/import -window root -crop 1100x800+0+0 -depth 8 "png:$root/docs/setup-box.png"
echo "wrote $root/docs/setup-box.png"
