#!/usr/bin/env bash
# Runs the Windows build's tests under Wine on a virtual X server: the unit and window tests of
# build-windows/build, the end-to-end run of the packed programs (practice table, runner and
# reader, all .exe) from build-windows/velmor-windows-x64.zip, then the installer
# build-windows/velmor-setup-x64.exe: install, the same run from the installed folder, uninstall.
# Builds first when the zip or the installer is missing. Pass ctest options to run a slice, for
# example: scripts/test-windows.sh -L unit
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-windows
"$root/scripts/install-deps.sh" windows
[ -f "$out/velmor-windows-x64.zip" ] && [ -f "$out/velmor-setup-x64.exe" ] || "$root/scripts/build-windows.sh"

# One private Wine session for the whole run: its own prefix (registry included), one X server
# (kept alive with -noreset between clients) and one wineserver that stays up between programs.
session=$(mktemp -d /tmp/velmor-wine.XXXXXX)
xvfb_pid=
cleanup() {
  WINEPREFIX=$session/prefix wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$session"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$session/display" 2>"$session/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$session/display" ] && break
  sleep 0.05
done
[ -s "$session/display" ] || { echo "Xvfb did not start:" >&2; cat "$session/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$session/display")"
mkdir -m 0700 "$session/runtime"
export XDG_RUNTIME_DIR=$session/runtime
export WINEPREFIX=$session/prefix WINEDEBUG=-all WINEARCH=win64
# The programs speak German, the tests' language, whatever the machine's locale.
export VELMOR_LANG=de
# No Mono or Gecko installer dialogs (the suite needs neither), and no menu entries or icons
# written into the real ~/.local/share of whoever runs the tests (winemenubuilder off).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
echo "== Wine prefix (first start takes a while) =="
mkdir "$WINEPREFIX"
wineserver -p # first, so that the prefix's one server stays up between programs
wineboot -i >"$session/wineboot.log" 2>&1 || { cat "$session/wineboot.log" >&2; exit 1; }
WINEPATH="$(winepath -w /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(winepath -w /usr/x86_64-w64-mingw32/lib)"
WINEPATH+=";$(winepath -w "$out/toolchain/qt/bin");$(winepath -w "$out/toolchain/tesseract/bin")"
export WINEPATH
# The tests in the build folder read text with Debian's language data; the zip and the
# installed suite below bring their own.
tessdata=$(winepath -w /usr/share/tesseract-ocr/5/tessdata)

echo "== Windows tests under Wine =="
(cd "$out/build" && TESSDATA_PREFIX=$tessdata ctest --output-on-failure -j2 "$@")

# At 150 % display scaling the programs still work in the screen's own pixels: the desktop,
# overlay and calibration tests again with Wine's DPI at 144.
echo "== Windows desktop tests at 150 % scaling =="
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
(cd "$out/build" && TESSDATA_PREFIX=$tessdata VELMOR_EXPECTED_DPI=144 ctest --output-on-failure -R 'test_win32_(desktop|overlay)|test_calibrate_win32' "$@")
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null

echo "== Windows end-to-end run =="
"$root/tests/e2e-windows/e2e.sh" "$out/velmor-windows-x64.zip"

echo "== Windows installer: install, the run from the installed folder, uninstall =="
# Without the build folders on WINEPATH: the installed suite must find all it loads in its folder.
env -u WINEPATH "$root/tests/e2e-windows/installer.sh" "$out/velmor-setup-x64.exe" "$out/velmor-windows-x64.zip"
