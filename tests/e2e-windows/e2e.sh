#!/usr/bin/env bash
# The Windows package end to end under Wine: unpacks the zip as a user would (or takes the folder
# the installer filled), then the practice table, the runner and the reader (all .exe) play three
# games; every number read must be the number drawn, the reader must have started hidden and
# ended by itself each time, and the settings must be in the registry. Then the simulation from
# the command line, with file names in Greek and Cyrillic.
#   e2e.sh velmor-windows-x64.zip
#   e2e.sh --installed FOLDER
# Runs in the Wine session of scripts/test-windows.sh (WINEPREFIX, DISPLAY).
set -euo pipefail
zip= installed=
if [ "${1:-}" = --installed ]; then
  installed=$(cd "$2" && pwd)
else
  zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
fi
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?run through scripts/test-windows.sh}" "${DISPLAY:?run through scripts/test-windows.sh}"

T=$(mktemp -d /tmp/velmor-e2e-windows.XXXXXX)
TABLE_LOG=$T/table.log
# The script and the screenshots live in a folder named in letters outside the 8-bit code
# page of a Western Windows (Greek and Cyrillic), and so does the unpacked package below.
WORK="$T/Σενάριο Сценарий"
started=()
cleanup() {
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[$i]}" 2>/dev/null || true; done
  # The reader is a child of Wine's own processes: end what is left of this test by name.
  wine taskkill /f /im tamrix.exe >/dev/null 2>&1 || true
  wine taskkill /f /im velmor_prog.exe >/dev/null 2>&1 || true
  wine taskkill /f /im velmor_table.exe >/dev/null 2>&1 || true
  rm -rf "$T"
}
trap cleanup EXIT

# The table writes its log as Windows text: CR LF.
table_log() { tr -d '\r' <"$TABLE_LOG" 2>/dev/null || true; }

fail() {
  echo "FAIL: $*"
  echo "--- the table logged:"
  table_log | awk '/^banner$/ { n++; next } { if (n) { print "banner x" n; n = 0 } print }
       END { if (n) print "banner x" n }' | sed 's/^/    /'
  echo "--- the runner wrote:"
  sed 's/^/    /' "$T/runner.log" 2>/dev/null || true
  exit 1
}
# expect_eq and wait_until; each try under Wine costs more, so they come less often.
source "$here/../tools/checks.sh"
WAIT_POLL_SECONDS=0.5
log_count() { table_log | grep -c -- "$1" || true; }
# Readers of this run: from its unpacked zip, or (an installed folder has the same Windows path in
# every prefix) of this Wine session.
readers_running() {
  if [ -z "$installed" ]; then
    pgrep -c -f "$(basename "$T").*tamrix\.exe" || true
    return
  fi
  local pid n=0
  for pid in $(pgrep -f 'tamrix\.exe' || true); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && n=$((n + 1))
  done
  echo "$n"
}

KEY='HKCU\Software\velmor2'
store_get() {
  wine reg query "$KEY" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 *REG_SZ *//p"
}
store_set() { wine reg add "$KEY" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }

mkdir -p "$WORK/screenshot"
if [ -n "$installed" ]; then
  echo "playing from $installed"
  PKG=$installed
else
  echo "unpacking $(basename "$zip")"
  mkdir -p "$T/pkg"
  (cd "$T/pkg" && cmake -E tar xf "$zip")
  PKG="$T/pkg/Πρόγραμμα Программа"
  mv "$T/pkg/velmor" "$PKG"
fi
for program in velmor_table velmor_prog tamrix config; do
  [ -f "$PKG/$program.exe" ] || fail "${zip:+the zip}${installed:+$installed} lacks $program.exe"
done
echo 1 >"$WORK/screenshot/log.txt"
cp "$here/../e2e/scripts/chain.cr" "$WORK/"

wine reg delete "$KEY" /f >/dev/null 2>&1 || true
store_set ss1 1
store_set kill 0

runner_window() { xdotool search --name '^Velmor Roulette' 2>/dev/null | head -n1; }
has_runner_window() { [ -n "$(runner_window)" ]; }
table_played() { table_log | grep -q -E '^(chip|bet|spin)'; }
bet_story() {
  table_log | sed -n -e 's/^chip 1$/c/p' -e 's/^bet field=\([0-9]*\) chip=1 .*/\1/p' | xargs
}
banner_runs() {
  table_log | awk '/^spin$/ { if (s) print n; s = 1; n = 0; next } /^banner$/ { if (s) n++ }
    END { if (s) print n }' | xargs
}
final_bet() { [ "$(log_count '^result ')" -ge 3 ] && [ "$(bet_story | wc -w)" -ge 8 ]; }

# play_three_games TABLE_OPTION...: the table (seed 14: draws 7, 4, 17) and the runner playing
# chain.cr on it, until the bet after the third reading. The table lights (or writes) the number
# at once: under Wine each repaint of its spin animation is slow enough on a busy machine that
# the 8 s spin pause would not cover it.
play_three_games() {
  : >"$TABLE_LOG"
  wine "$PKG/velmor_table.exe" --seed 14 --pos 20,40 --calibrate --log-banner --spin-steps 0 \
    "$@" --log "$(winepath -w "$TABLE_LOG")" >"$T/table.err" 2>&1 &
  started+=($!)
  calibrated() { table_log | grep -q '^calibrated'; }
  wait_until 90 calibrated || fail "the table did not calibrate"

  (cd "$WORK" && exec wine "$PKG/velmor_prog.exe" chain.cr) >"$T/runner.log" 2>&1 &
  started+=($!)
  wait_until 90 has_runner_window || fail "the runner window did not appear"
  window=$(runner_window)
  xdotool windowmove "$window" 640 40
  sleep 1
  xdotool windowfocus "$window" key alt+r
  if ! wait_until 10 table_played; then
    xdotool mousemove --window "$window" 45 20 click 1
    wait_until 20 table_played || fail "Run did not start the script"
  fi
  wait_until 400 final_bet || fail "three games did not finish"
  sleep 1
}

play_three_games
expect_eq "numbers drawn" "7 4 17" "$(table_log | sed -n 's/^result \([0-9]*\) .*/\1/p' | xargs)"
expect_eq "bets: chip 1, then 0 and each number read" "c 0 c 7 c 4 c 17" "$(bet_story)"
expect_eq "banner clicks per scan" "36 36 36" "$(banner_runs)"
expect_eq "erg in the registry" 17 "$(store_get erg)"
expect_eq "run in the registry" 1 "$(store_get run)"
expect_eq "ss1 after the screenshot" 0 "$(store_get ss1)"
expect_eq "screenshot counter" 2 "$(cat "$WORK/screenshot/log.txt")"
expect_eq "screenshots" "0001.jpg" "$(cd "$WORK/screenshot" && ls -- *.jpg 2>/dev/null | xargs)"
# The reader ends itself once it has published (it was started hidden): none is left running.
expect_eq "readers left running" 0 "$(readers_running)"

x=$(store_get x7)
y=$(store_get y7)
rgb=$(/usr/bin/convert "$WORK/screenshot/0001.jpg" -crop "1x1+$x+$y" -depth 8 txt:- | tail -n1 |
  sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/')
lit=0
for c in $rgb; do [ "$c" -gt 100 ] && lit=$((lit + 1)); done
[ "$lit" -ge 2 ] || fail "field 7 is not lit in the screenshot: $rgb"

# The text way with the package's own Tesseract and language data: the table writes each number
# in a result box and lights nothing; --calibrate sets readmode "text" and the box. Every number
# is read from the box, and the reader clicks nothing.
if [ -f "$PKG/tessdata/eng.traineddata" ]; then
  wine taskkill /f /im velmor_prog.exe >/dev/null 2>&1 || true
  wine taskkill /f /im velmor_table.exe >/dev/null 2>&1 || true
  gone() { [ -z "$(runner_window)" ]; }
  wait_until 30 gone || fail "the runner of the lit games did not end"
  play_three_games --show box
  expect_eq "readmode from --calibrate" text "$(store_get readmode)"
  expect_eq "text way: numbers drawn" "7 4 17" "$(table_log | sed -n 's/^result \([0-9]*\) .*/\1/p' | xargs)"
  expect_eq "text way: bets on each number read" "c 0 c 7 c 4 c 17" "$(bet_story)"
  expect_eq "text way: banner clicks per reading" "0 0 0" "$(banner_runs)"
  expect_eq "text way: erg in the registry" 17 "$(store_get erg)"
  expect_eq "text way: readers left running" 0 "$(readers_running)"
  text_way="and three read from the result box"
else
  # The language data comes with the package's text recognition; a package without it cannot
  # play the text way, and says so here rather than failing the lit games.
  echo "SKIP text way: the package has no tessdata/eng.traineddata"
  text_way="(text way skipped: no language data in the package)"
fi

# The simulation from the command line, its script, numbers and rows in that folder: the names
# must reach the runner through the UTF-16 command line, not through the code page's argv.
printf '7 4 17\n' >"$WORK/Ζαριές Числа.txt"
rows="$WORK/Παιχνίδια Игры.csv"
simulated=0
wine "$PKG/velmor_prog.exe" --simulate "$(winepath -w "$WORK/chain.cr")" --games 3 --sessions 1 \
  --numbers "$(winepath -w "$WORK/Ζαριές Числа.txt")" --csv "$(winepath -w "$rows")" \
  >"$T/simulate.out" 2>&1 || simulated=$?
[ "$simulated" = 0 ] || fail "the simulation failed ($simulated): $(tr -d '\r' <"$T/simulate.out")"
expect_eq "simulated numbers" "7 4 17" "$(tr -d '\r' <"$rows" | sed 1d | cut -d, -f3 | xargs)"

echo "PASS: three games $text_way and a simulation on Windows under Wine"
