#!/usr/bin/env bash
# Photographs the setup tool's window in a virtual X server of its own, into docs/setup.png.
#   setup-screenshot.sh [build folder, default: build]
set -euo pipefail
# The README's screenshots show the German program.
export VELMOR_LANG=de
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
config="$build/bin/config"
[ -x "$config" ] || { echo "no $config: build first (scripts/build.sh)" >&2; exit 1; }

# Inside a virtual X server of its own, with a private settings folder.
if [ -z "${VELMOR_TEST_TMP:-}" ]; then
  exec "$root/tests/tools/run-test.sh" xvfb "$0" "$build"
fi
work=$VELMOR_TEST_TMP
config_pid=
trap '[ -n "$config_pid" ] && kill "$config_pid" 2>/dev/null || true' EXIT

(cd "$work" && exec "$config") &
config_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name "Configuration")
sleep 0.5  # let the first paint finish
/usr/bin/import -window "$window" "png:$root/docs/setup.png"
echo "wrote $root/docs/setup.png"
