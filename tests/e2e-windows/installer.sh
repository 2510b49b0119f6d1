#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix where the suite was never installed: a silent
# install puts the zip's files, the Start menu entries, the .cr file type and the uninstall entry
# where they belong; the installed suite refuses a second install while it runs and plays the
# three-game run from its folder; a silent uninstall removes all of that and keeps the user's
# settings and game logs. Then, each from a clean prefix state: the resources and licence files
# of what ships, the installer in English and German, an install into a second folder, a stray
# copy's uninstaller, and an upgrade from an older version.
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

echo "resources of the programs and the licence files in the zip"
# program:description, as the version information names them
for entry in "velmor_prog:Velmor Script Runner" "tamrix:Velmor Number Reader" \
  "config:Velmor Table Setup" "velmor_table:Velmor Practice Table"; do
  exe=$T/zip/velmor/${entry%%:*}.exe
  rc=$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null) || fail "windres cannot read $exe"
  for value in "\"FileVersion\", \"$version\"" "\"ProductVersion\", \"$version\"" \
    "\"ProductName\", \"Velmor\"" "\"FileDescription\", \"${entry#*:}\"" \
    "\"LegalCopyright\", \"Copyright (c) 2026 The Velmor developers (MIT licence)\""; do
    grep -qF "VALUE $value" <<<"$rc" || fail "${entry%%:*}.exe: no version value $value"
  done
  grep -q '^/\* Type: group icon' <<<"$rc" || fail "${entry%%:*}.exe has no icon"
  # The manifest is stored as its UTF-8 text.
  grep -qaF '<assemblyIdentity type="win32" name="Velmor.' "$exe" || fail "${entry%%:*}.exe has no manifest"
  for word in PerMonitorV2 '>UTF-8<' Microsoft.Windows.Common-Controls 8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
    grep -qaF "$word" "$exe" || fail "${entry%%:*}.exe: its manifest lacks $word"
  done
done
grep -q '^MIT License' "$T/zip/velmor/LICENSE" || fail "the zip has no MIT LICENSE"
"$root/scripts/windows/check-notices.sh" "$T/zip/velmor" || fail "the zip ships a DLL the notices do not name"

echo "silent install"
wine "$setup" /S >"$T/setup.log" 2>&1 || fail "setup /S exited with $?: $(cat "$T/setup.log")"
(cd "$T/zip/velmor" && find . -type f | sort) | while read -r file; do
  cmp -s "$T/zip/velmor/$file" "$INST/$file" || fail "installed $file differs from the zip's"
done
for file in Uninstall.exe LICENSE THIRD-PARTY-NOTICES; do
  [ -s "$INST/$file" ] || fail "$INST lacks $file"
done

# Start menu names (program:name), English first, then German; uninstall entry names.
EN_LINKS=("velmor_prog:Velmor Script Runner" "tamrix:Velmor Number Reader" "config:Velmor Table Setup"
  "velmor_table:Velmor Practice Table" "Uninstall:Uninstall Velmor")
DE_LINKS=("velmor_prog:Velmor Skriptausführung" "tamrix:Velmor Zahlenleser" "config:Velmor Tischeinrichtung"
  "velmor_table:Velmor Übungstisch" "Uninstall:Velmor entfernen")
EN_NAME="Velmor Roulette Suite"
DE_NAME="Velmor Roulette-Suite"
expect_links() { # WINDOWS_FOLDER ENTRY...: exactly these links, each starting its program there
  local folder=$1 entry link
  shift
  [ "$(find "$MENU" -name '*.lnk' | wc -l)" = $# ] || fail "Start menu: expected $# links, got: $(ls "$MENU")"
  for entry in "$@"; do
    link="$MENU/${entry#*:}.lnk"
    [ -f "$link" ] || fail "no Start menu entry $link, only: $(ls "$MENU")"
    grep -aqF "$folder\\${entry%%:*}.exe" "$link" || fail "$link does not start $folder\\${entry%%:*}.exe"
  done
}
expect_links "$INST_W" "${EN_LINKS[@]}"

expect_eq ".cr file type" "Velmor.Script" "$(reg_get 'HKCU\Software\Classes\.cr' '')"
expect_eq ".cr opens in the runner" "\"$INST_W\\velmor_prog.exe\" \"%1\"" \
  "$(reg_get 'HKCU\Software\Classes\Velmor.Script\shell\open\command' '')"
expect_eq ".cr icon" "\"$INST_W\\velmor_prog.exe\",0" \
  "$(reg_get 'HKCU\Software\Classes\Velmor.Script\DefaultIcon' '')"
expect_eq "uninstall entry: name" "$EN_NAME" "$(reg_get "$UNINST_KEY" DisplayName)"
expect_eq "uninstall entry: icon" "\"$INST_W\\velmor_prog.exe\",0" "$(reg_get "$UNINST_KEY" DisplayIcon)"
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
# The uninstaller's copy goes once the uninstaller has ended: only then is all of it done (the
# Start menu may go after the folder).
temp_copies() { find "$(winepath -u "$(win_var TEMP)")" -maxdepth 1 -name '~nsu*.tmp' 2>/dev/null | wc -l; }
no_temp_copy() { [ "$(temp_copies)" = 0 ]; }
wait_until 90 no_temp_copy || fail "the uninstaller's copy is left in TEMP: $(temp_copies) folder(s)"
[ ! -e "$MENU" ] || fail "the Start menu folder is left: $(ls "$MENU")"
! has_key 'HKCU\Software\Classes\Velmor.Script' || fail "the Velmor.Script type is left"
expect_eq ".cr after uninstall" "" "$(reg_get 'HKCU\Software\Classes\.cr' '')"
[ "$settings_before" = "$(wine reg query 'HKCU\Software\velmor2' 2>/dev/null | tr -d '\r')" ] ||
  fail "uninstall changed the settings under HKCU\\Software\\velmor2"
[ "$logs_before" = "$(folder_sums "$LOGS")" ] || fail "uninstall changed the game logs in $LOGS"

# --- From here on each case starts and ends with nothing installed. ---
# uninstall_from UNIX_FOLDER: its uninstaller, silent, as Settings > Apps would run it.
uninstall_from() {
  wine "$1/Uninstall.exe" /S >>"$T/uninstall-cases.log" 2>&1 || fail "$1/Uninstall.exe /S exited with $?"
  gone() { [ ! -e "$1" ]; }
  wait_until 120 gone "$1" || fail "after uninstall, still there: $(find "$1" | head -n 5 | xargs)"
  wait_until 90 no_temp_copy || fail "the uninstaller's copy is left in TEMP: $(temp_copies) folder(s)"
}
expect_nothing_installed() { # what
  [ ! -e "$MENU" ] || fail "$1: the Start menu folder is left: $(ls "$MENU")"
  ! has_key "$UNINST_KEY" || fail "$1: the uninstall entry is left"
  ! has_key 'HKCU\Software\Classes\Velmor.Script' || fail "$1: the Velmor.Script type is left"
}
expect_copy_of_zip() { # UNIX_FOLDER: the zip's files and the uninstaller, nothing else
  local listed
  listed=$(cd "$1" && find . -type f | sort)
  expect_eq "files in $1" "$( (cd "$T/zip/velmor" && find . -type f; echo ./Uninstall.exe) | sort)" "$listed"
  (cd "$T/zip/velmor" && find . -type f) | while read -r file; do
    cmp -s "$T/zip/velmor/$file" "$1/$file" || fail "installed $file in $1 differs from the zip's"
  done
}

# Windows' language (Wine takes it from the locale): locale:links:entry name. A system that is
# neither German nor English gets English throughout.
echo "the installer's language follows the system's"
for case in "C.UTF-8:EN" "de_DE.UTF-8:DE" "fr_FR.UTF-8:EN"; do
  locale=${case%%:*}
  links=${case#*:}_LINKS[@]
  name=${case#*:}_NAME
  LC_ALL=$locale LANG=$locale wine "$setup" /S >"$T/setup-lang.log" 2>&1 ||
    fail "$locale: setup /S exited with $?: $(cat "$T/setup-lang.log")"
  expect_links "$INST_W" "${!links}"
  expect_eq "$locale: uninstall entry name" "${!name}" "$(reg_get "$UNINST_KEY" DisplayName)"
  LC_ALL=$locale LANG=$locale uninstall_from "$INST"
  expect_nothing_installed "$locale"
done

echo "installing into folder A, then into folder B"
# /D= takes the folder without quotes, as the last switch. (Wine would quote an argument with a
# space in it, which NSIS then takes for no /D= at all: these two have none.)
A_W="$(win_var LOCALAPPDATA)\\VelmorA"
B_W="$(win_var LOCALAPPDATA)\\VelmorB"
A=$(winepath -u "$A_W")
B=$(winepath -u "$B_W")
A=${A%/} B=${B%/}
wine "$setup" /S "/D=$A_W" >"$T/setup-a.log" 2>&1 || fail "setup /S /D=A exited with $?: $(cat "$T/setup-a.log")"
expect_copy_of_zip "$A"
wine reg add 'HKCU\Software\velmor2' /v ss2 /t REG_SZ /d kept-across-folders /f >/dev/null
touch "$A/my-own-notes.txt"  # a user's file: the move leaves it, and with it folder A
wine "$setup" /S "/D=$B_W" >"$T/setup-b.log" 2>&1 || fail "setup /S /D=B exited with $?: $(cat "$T/setup-b.log")"
expect_copy_of_zip "$B"
expect_eq "folder A after the move" "./my-own-notes.txt" "$(cd "$A" && find . -type f)"
rm -rf "$A"
expect_links "$B_W" "${EN_LINKS[@]}"
expect_eq "uninstall entry after the move" "$B_W" "$(reg_get "$UNINST_KEY" InstallLocation)"
expect_eq ".cr after the move" "\"$B_W\\velmor_prog.exe\" \"%1\"" \
  "$(reg_get 'HKCU\Software\Classes\Velmor.Script\shell\open\command' '')"
expect_eq "settings after the move" kept-across-folders "$(reg_get 'HKCU\Software\velmor2' ss2)"

echo "a stray copy's uninstaller leaves the installation's entries alone"
cp -r "$B" "$A"  # as if someone had copied the installed folder
uninstall_from "$A"
expect_links "$B_W" "${EN_LINKS[@]}"
expect_eq "uninstall entry after the stray uninstall" "$B_W" "$(reg_get "$UNINST_KEY" InstallLocation)"
has_key 'HKCU\Software\Classes\Velmor.Script' || fail "the stray copy's uninstaller removed the .cr type"
uninstall_from "$B"
expect_nothing_installed "folder B's uninstall"

echo "an older version, upgraded"
# The same installer script, one version lower, with a file that this version no longer ships.
mkdir "$T/older"
cp -r "$T/zip/velmor" "$T/older/velmor"
echo "only in the older version" >"$T/older/velmor/dropped-later.txt"
mkdir "$T/older/velmor/icons"
cp "$T/zip/velmor/LICENSE" "$T/older/velmor/icons/dropped-folder.txt"
VELMOR_VERSION=0.9.0 "$root/scripts/windows/installer.sh" "$T/older/velmor" "$T/older/setup-0.9.0.exe" >/dev/null
wine "$T/older/setup-0.9.0.exe" /S >"$T/setup-older.log" 2>&1 || fail "the older setup /S exited with $?"
expect_eq "older version installed" 0.9.0 "$(reg_get "$UNINST_KEY" DisplayVersion)"
[ -f "$INST/dropped-later.txt" ] || fail "the older version did not install its extra file"
wine "$setup" /S >"$T/setup-upgrade.log" 2>&1 || fail "the upgrade exited with $?: $(cat "$T/setup-upgrade.log")"
expect_copy_of_zip "$INST"
expect_eq "version after the upgrade" "$version" "$(reg_get "$UNINST_KEY" DisplayVersion)"
expect_links "$INST_W" "${EN_LINKS[@]}"
uninstall_from "$INST"
expect_nothing_installed "the upgraded version's uninstall"
echo "PASS: install, three games from the installed folder, uninstall, languages, folders, upgrade under Wine"
