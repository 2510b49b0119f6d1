#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix where the suite was never installed: a silent
# install puts the zip's files, the Start menu entries, the .cr file type and the uninstall entry
# where they belong; the installed suite refuses a second install while it runs and plays the
# three-game run from its folder; a silent uninstall removes all of that and keeps the user's
# settings and game logs.
#   installer.sh velmor-setup-x64.exe velmor-windows-x64.zip
# Runs in the Wine session of scripts/test-windows.sh (WINEPREFIX, DISPLAY).
set -euo pipefail
setup=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
zip=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
: "${WINEPREFIX:?run through scripts/test-windows.sh}" "${DISPLAY:?run through scripts/test-windows.sh}"

T=$(mktemp -d /tmp/velmor-installer-test.XXXXXX)
cleanup() {
  local program
  for program in velmor_prog tamrix config velmor_table; do
    wine taskkill /f /im "$program.exe" >/dev/null 2>&1 || true
  done
  rm -rf "$T"
}
trap cleanup EXIT
fail() { echo "FAIL: installer: $*"; exit 1; }
source "$here/../tools/checks.sh"
WAIT_POLL_SECONDS=0.5

win_var() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
INST_W="$(win_var LOCALAPPDATA)\\Programs\\Velmor"
INST=$(winepath -u "$INST_W")
INST=${INST%/}
MENU="$(winepath -u "$(win_var APPDATA)")/Microsoft/Windows/Start Menu/Programs/Velmor"
LOGS="$(winepath -u "$(win_var LOCALAPPDATA)")/velmor2"  # the runner's game logs
UNINST_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmor'
version=$(sed -n 's/^project(velmor VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

reg_get() { # KEY VALUE ("" for the default value)
  local args=(/v "$2")
  [ -n "$2" ] || args=(/ve)
  wine reg query "$1" "${args[@]}" 2>/dev/null | tr -d '\r' |
    sed -n -E "s/^ *(${2:-\\(Default\\)}) +REG_[A-Z_]+ +//p"
}
has_key() { wine reg query "$1" >/dev/null 2>&1; }
# Processes of this Wine session (an installed folder has the same Windows path in every prefix).
suite_processes() {
  local pid n=0
  for pid in $(pgrep -f 'velmor_prog\.exe|tamrix\.exe|config\.exe|velmor_table\.exe' || true); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && n=$((n + 1))
  done
  echo "$n"
}
no_suite_running() { [ "$(suite_processes)" = 0 ]; }
folder_sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r md5sum); }

[ ! -e "$INST" ] || fail "the prefix is not fresh: $INST exists"
mkdir "$T/zip"
(cd "$T/zip" && cmake -E tar xf "$zip")

echo "silent install"
wine "$setup" /S >"$T/setup.log" 2>&1 || fail "setup /S exited with $?: $(cat "$T/setup.log")"
(cd "$T/zip/velmor" && find . -type f | sort) | while read -r file; do
  cmp -s "$T/zip/velmor/$file" "$INST/$file" || fail "installed $file differs from the zip's"
done
for file in Uninstall.exe icons/velmor-runner.ico icons/velmor-reader.ico icons/velmor-setup.ico \
  icons/velmor-table.ico; do
  [ -s "$INST/$file" ] || fail "$INST lacks $file"
done

for entry in "Velmor Script Runner:velmor_prog" "Velmor Number Reader:tamrix" \
  "Velmor Table Setup:config" "Velmor Practice Table:velmor_table" "Velmor entfernen:Uninstall"; do
  link="$MENU/${entry%%:*}.lnk"
  [ -f "$link" ] || fail "no Start menu entry $link"
  grep -aqF "$INST_W\\${entry##*:}.exe" "$link" || fail "$link does not start ${entry##*:}.exe"
done

expect_eq ".cr file type" "Velmor.Script" "$(reg_get 'HKCU\Software\Classes\.cr' '')"
expect_eq ".cr opens in the runner" "\"$INST_W\\velmor_prog.exe\" \"%1\"" \
  "$(reg_get 'HKCU\Software\Classes\Velmor.Script\shell\open\command' '')"
icon=$(reg_get 'HKCU\Software\Classes\Velmor.Script\DefaultIcon' '')
[ -s "$(winepath -u "$icon")" ] || fail ".cr icon $icon is not there"
expect_eq "uninstall entry: name" "Velmor" "$(reg_get "$UNINST_KEY" DisplayName)"
expect_eq "uninstall entry: version" "$version" "$(reg_get "$UNINST_KEY" DisplayVersion)"
expect_eq "uninstall entry: location" "$INST_W" "$(reg_get "$UNINST_KEY" InstallLocation)"
expect_eq "uninstall entry: command" "\"$INST_W\\Uninstall.exe\"" "$(reg_get "$UNINST_KEY" UninstallString)"
expect_eq "uninstall entry: silent command" "\"$INST_W\\Uninstall.exe\" /S" \
  "$(reg_get "$UNINST_KEY" QuietUninstallString)"

# The registered command, as Explorer would run it for a .cr file. (Wine's own file-type lookup
# ignores HKCU\Software\Classes, so it cannot stand in for Explorer here.)
echo "the installed runner opens a .cr file"
mkdir "$T/open"
cp "$root/examples/demo.cr" "$T/open/opened-by-type.cr"
(wine "$INST/velmor_prog.exe" "$(winepath -w "$T/open/opened-by-type.cr")" >"$T/opened.log" 2>&1 &)
opened() { pgrep -f 'velmor_prog\.exe.*opened-by-type\.cr' >/dev/null; }
runner_window() { [ -n "$(xdotool search --name '^Velmor Roulette' 2>/dev/null)" ]; }
wait_until 90 opened || fail "the installed runner did not start"
wait_until 90 runner_window || fail "the installed runner showed no window: $(cat "$T/opened.log")"

echo "installing again while the suite runs"
sums=$(folder_sums "$INST")
code=0
wine "$setup" /S >"$T/setup-again.log" 2>&1 || code=$?
[ "$code" != 0 ] || fail "setup /S over the running suite reported success"
grep -q 'velmor_prog.exe is running' "$T/setup-again.log" ||
  fail "setup /S over the running suite did not say why: $(cat "$T/setup-again.log")"
[ "$sums" = "$(folder_sums "$INST")" ] || fail "setup /S over the running suite changed the installed files"
code=0
wine "$INST/Uninstall.exe" /S "_?=$INST_W" >"$T/uninstall-early.log" 2>&1 || code=$?
[ "$code" != 0 ] || fail "uninstall /S of the running suite reported success"
[ "$sums" = "$(folder_sums "$INST")" ] || fail "uninstall /S of the running suite removed files"
has_key "$UNINST_KEY" || fail "uninstall /S of the running suite removed its entry"
wine taskkill /f /im velmor_prog.exe >/dev/null 2>&1 || true
wait_until 60 no_suite_running || fail "the runner did not end"
wine "$setup" /S >"$T/setup-closed.log" 2>&1 || fail "setup /S once the suite was closed exited with $?"
[ "$sums" = "$(folder_sums "$INST")" ] || fail "setup /S over the same version changed the installed files"

echo "three games from the installed folder"
"$here/e2e.sh" --installed "$INST"
wait_until 60 no_suite_running || fail "the end-to-end run left programs running"

compgen -G "$LOGS/games-*.csv" >/dev/null || fail "the run wrote no game log into $LOGS"
printf 'kept\n' >"$LOGS/games-2000-01-01.csv"
logs_before=$(folder_sums "$LOGS")
settings_before=$(wine reg query 'HKCU\Software\velmor2' 2>/dev/null | tr -d '\r')
expect_eq "settings written by the run" 17 "$(reg_get 'HKCU\Software\velmor2' erg)"

echo "silent uninstall"
# Without _?= the uninstaller runs from a copy in TEMP and returns at once.
wine "$INST/Uninstall.exe" /S >"$T/uninstall.log" 2>&1 || fail "Uninstall.exe /S exited with $?"
uninstalled() { [ ! -e "$INST" ] && ! has_key "$UNINST_KEY"; }
wait_until 120 uninstalled || fail "after uninstall, still there: $(find "$INST" 2>/dev/null | head -n 5 | xargs)"
[ ! -e "$MENU" ] || fail "the Start menu folder is left: $(ls "$MENU")"
! has_key 'HKCU\Software\Classes\Velmor.Script' || fail "the Velmor.Script type is left"
expect_eq ".cr after uninstall" "" "$(reg_get 'HKCU\Software\Classes\.cr' '')"
[ "$settings_before" = "$(wine reg query 'HKCU\Software\velmor2' 2>/dev/null | tr -d '\r')" ] ||
  fail "uninstall changed the settings under HKCU\\Software\\velmor2"
[ "$logs_before" = "$(folder_sums "$LOGS")" ] || fail "uninstall changed the game logs in $LOGS"
echo "PASS: install, three games from the installed folder, uninstall under Wine"
