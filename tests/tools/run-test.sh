#!/usr/bin/env bash
# Runs one test command with a private settings, state and runtime folder.
#   run-test.sh offscreen CMD...   Qt on its offscreen platform, no X server
#   run-test.sh xvfb CMD...        inside a fresh virtual X server of its own (1920x1080x24)
set -euo pipefail
mode=$1
shift
work=$(mktemp -d /tmp/velmor-test.XXXXXX)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 0700 "$work/runtime" "$work/config" "$work/state"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" \
  VELMOR_TEST_TMP="$work"

if [ "$mode" = xvfb ]; then
  # -displayfd lets the server pick a free display number and tell us which.
  Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$work/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$work/display")"
  unset QT_QPA_PLATFORM
else
  export QT_QPA_PLATFORM=offscreen
  unset DISPLAY
fi
"$@"
