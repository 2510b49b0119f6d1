#!/usr/bin/env bash
# Photographs the setup tool's window in a virtual X server of its own, into docs/setup.png.
#   setup-screenshot.sh [build folder, default: build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
config="$build/bin/config"
[ -x "$config" ] || { echo "no $config: build first (scripts/build.sh)" >&2; exit 1; }

work=$(mktemp -d /tmp/velmor-shot.XXXXXX)
xvfb_pid=
config_pid=
cleanup() {
  [ -n "$config_pid" ] && kill "$config_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 0700 "$work/runtime" "$work/config"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM

Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp >"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"

(cd "$work" && exec "$config") &
config_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name "Configuration")
sleep 0.5  # let the first paint finish
/usr/bin/import -window "$window" "png:$root/docs/setup.png"
echo "wrote $root/docs/setup.png"
