#!/usr/bin/env bash
# Runs one test program of the Windows build under Wine, in the session that
# scripts/test-windows.sh prepared: WINEPREFIX with a running wineserver, DISPLAY of its
# virtual X server, WINEPATH to the run-time DLLs.
#   run-wine-test.sh offscreen PROGRAM.exe [ARGS...]   Qt on its offscreen platform
#   run-wine-test.sh xvfb PROGRAM.exe [ARGS...]        real windows on that X server
set -euo pipefail
mode=$1
shift
: "${WINEPREFIX:?run the Windows tests through scripts/test-windows.sh}"
: "${DISPLAY:?run the Windows tests through scripts/test-windows.sh}"
work=$(mktemp -d /tmp/velmor-wine-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
export VELMOR_TEST_TMP=$work
# German, the source language, whatever the machine's locale (see run-test.sh).
export VELMOR_LANG=de
# Wine hands WINEQT_X over as QT_X and drops QT_X itself.
export WINEQT_FORCE_STDERR_LOGGING=1
if [ "$mode" = offscreen ]; then
  export WINEQT_QPA_PLATFORM=offscreen
  WINEQT_QPA_FONTDIR=$(winepath -w /usr/share/fonts/truetype/dejavu)
  export WINEQT_QPA_FONTDIR
fi
exec wine "$@"
