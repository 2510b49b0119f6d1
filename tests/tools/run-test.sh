#!/usr/bin/env bash
# Runs one test command with a private settings, state and runtime folder.
#   run-test.sh offscreen CMD...   Qt on its offscreen platform, no X server
#   run-test.sh xvfb CMD...        inside a fresh virtual X server of its own (1920x1080x24)
#   run-test.sh wayland CMD...     on the compositor whose socket VELMOR_TEST_WAYLAND_DISPLAY
#                                  names (scripts/test-wayland.sh); exit 77 (skipped) without it
#   run-test.sh gnome CMD...       in the headless GNOME session of scripts/test-gnome.sh, which
#                                  sets VELMOR_GNOME_SESSION; exit 77 (skipped) without it
set -euo pipefail
mode=$1
shift
if [ "$mode" = wayland ] && [ -z "${VELMOR_TEST_WAYLAND_DISPLAY:-}" ]; then
  echo "no test compositor: run through scripts/test-wayland.sh" >&2
  exit 77
fi
if [ "$mode" = gnome ] && [ -z "${VELMOR_GNOME_SESSION:-}" ]; then
  echo "no GNOME session: run through scripts/test-gnome.sh" >&2
  exit 77
fi
session_runtime=${XDG_RUNTIME_DIR:-}
work=$(mktemp -d /tmp/velmor-test.XXXXXX)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 0700 "$work/runtime" "$work/config" "$work/state"
# The programs speak German, their source language, whatever the machine's locale; a test of
# the English sets VELMOR_LANG itself.
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state" \
  VELMOR_TEST_TMP="$work" VELMOR_LANG=de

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
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
elif [ "$mode" = wayland ]; then
  # An absolute socket path: the test's runtime folder is not the compositor's.
  export WAYLAND_DISPLAY="$VELMOR_TEST_WAYLAND_DISPLAY" QT_QPA_PLATFORM=wayland
  unset DISPLAY
elif [ "$mode" = gnome ]; then
  # The session's Wayland and PipeWire sockets stay in its own runtime folder.
  export WAYLAND_DISPLAY="$session_runtime/${WAYLAND_DISPLAY:?}" \
    PIPEWIRE_RUNTIME_DIR="$session_runtime" QT_QPA_PLATFORM=wayland
  unset DISPLAY
else
  export QT_QPA_PLATFORM=offscreen
  unset DISPLAY WAYLAND_DISPLAY
fi
"$@"
