#!/usr/bin/env bash
# End-to-end tests of the suite on a real X server: the practice table with a fixed seed, the
# runner playing a script on it and the reader reading it.
#   e2e.sh BIN_DIR CASE
#     CASE: bets | games | early-finish | reader-kill | stop-key | stop-command | log-kill |
#           hover-reader | hover-games | stop-binding (Wayland only) |
#           text-box | text-strip | text-repeat | text-reader | text-zero
set -euo pipefail
BIN=$(cd "$1" && pwd)
case_name=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

for program in velmor_table velmor_prog tamrix; do
  [ -x "$BIN/$program" ] || fail "missing $BIN/$program"
done

# The runner clicks every bet target at the table's calibrated points: RANDOM gives its first
# draws, every field 0 .. 42 is hit, halves round to even, only the low 16 bits count, and a
# value past the targets clicks the chip a second time instead of a field.
case_bets() {
  start_table 1
  start_runner "$here/scripts/bets.cr"
  wait_until 30 log_has_at_least '^bet ' 52 || fail "expected 52 bets"
  sleep 1
  local expected="c 0 c 1 c 31 c 7 c 10 c 24"
  for field in $(seq 0 42); do expected+=" c $field"; done
  expected+=" c 2 c 4 c 7 c c"
  expect_eq "chips and bets" "$expected" "$(bet_story)"
}

# Three games of chain.cr on the table started with seed 14 (draws 7, 4, 17) and the given
# options: every number is read, bet on next, and scanned with 36 banner clicks.
play_three_games() {
  start_table 14 "$@"
  start_runner "$here/scripts/chain.cr"
  final_bet() { [ "$(log_count '^result ')" -ge 3 ] && [ "$(bet_story | wc -w)" -ge 8 ]; }
  wait_until 180 final_bet || fail "three games did not finish"
  sleep 0.5
  expect_eq "numbers drawn" "7 4 17" "$(results)"
  expect_eq "bets: chip 1, then 0 and each number read" "c 0 c 7 c 4 c 17" "$(bet_story)"
  expect_eq "banner clicks per scan" "36 36 36" "$(banner_runs)"
  expect_eq "erg" 17 "$(store_get erg)"
}

# Three games in a row: each spin lights a number, the reader scans all 37 fields (36 banner
# clicks) and publishes it, the runner's variable gets it (the next bet goes on it), and with
# ss1 set the first reading leaves one screenshot showing the lit field.
case_games() {
  store_set ss1 1
  play_three_games
  expect_eq "run" 1 "$(store_get run)"

  expect_eq "ss1 after the screenshot" 0 "$(store_get ss1)"
  expect_eq "screenshot counter" 2 "$(cat "$WORK/screenshot/log.txt")"
  local pictures
  pictures=$(cd "$WORK/screenshot" && ls -- *.jpg 2>/dev/null | xargs)
  expect_eq "screenshots" "0001.jpg" "$pictures"
  local x y
  x=$(store_get x7)
  y=$(store_get y7)
  # shellcheck disable=SC2046
  [ "$(lit_channels $(pixel_at "$x" "$y" "$WORK/screenshot/0001.jpg"))" -ge 2 ] ||
    fail "field 7 is not lit in the screenshot: $(pixel_at "$x" "$y" "$WORK/screenshot/0001.jpg")"

  # One log line per game: the bets since the spin before, the number read, run, exit code.
  expect_eq "game log" "chain.cr,0,7,1,0 chain.cr,7,4,1,0 chain.cr,4,17,1,0" "$(game_story)"
  expect_eq "log header" "time,script,bets,number,run,reader_exit" "$(game_log | head -n1)"
}

# With "Durchlauf beenden" set (ss2), the reader stops at the first lit field from 4 on: the
# table lights 5 and sees only 5 banner clicks instead of 36.
case_early_finish() {
  store_set ss2 1
  start_table 13 # draws 5
  start_runner "$here/scripts/one-game.cr"
  wait_until 60 log_has_at_least '^bet ' 1 || fail "no bet after the reading"
  expect_eq "numbers drawn" "5" "$(results)"
  expect_eq "banner clicks of the scan" "5" "$(banner_runs)"
  expect_eq "bet on the number read" "c 5" "$(bet_story)"
  expect_eq "ss2" 1 "$(store_get ss2)"
}

# The reader started by hand, shown: without kill it stays open after publishing; with kill
# "1" it ends itself (exit code 0) once it has published.
case_reader_kill() {
  start_table 22 # draws 9
  xdotool mousemove "$(store_get x43)" "$(store_get y43)" click 1
  wait_until 10 log_has_at_least '^result ' 1 || fail "the spin click did not spin"
  mkdir -p "$WORK"

  store_set kill 0
  (cd "$WORK" && exec "$BIN/tamrix") >"$T/reader1.log" 2>&1 &
  local stays=$!
  started+=($stays)
  erg_is_9() { [ "$(store_get erg)" = 9 ]; }
  wait_until 40 erg_is_9 || fail "the reader did not publish 9 (erg=$(store_get erg))"
  sleep 1
  kill -0 "$stays" 2>/dev/null || fail "without kill the reader ended after publishing"
  kill "$stays"
  wait "$stays" 2>/dev/null || true

  store_set erg ""
  store_set kill 1
  (cd "$WORK" && exec "$BIN/tamrix") >"$T/reader2.log" 2>&1 &
  local ends=$!
  started+=($ends)
  reader_ended() { ! kill -0 "$ends" 2>/dev/null; }
  wait_until 40 reader_ended || fail "with kill 1 the reader did not end"
  local status=0
  wait "$ends" || status=$?
  expect_eq "reader exit code" 0 "$status"
  expect_eq "erg" 9 "$(store_get erg)"
  expect_eq "run" 1 "$(store_get run)"
  expect_eq "banner clicks of the two scans" "72" "$(log_count '^banner$')"
}

# expect_scan_cut WHAT: stopped by WHAT during the scan of the first game of chain.cr, the
# reader ends without publishing, nothing happens on the table after it, and the game is logged
# with the stop key's exit code. Sets the caller's banners to the banner clicks made.
expect_scan_cut() {
  no_reader() { [ -z "$(runner_child)" ]; }
  wait_until 10 no_reader || fail "the reader did not end on $1"
  local played
  played=$(grep -c -v '^banner$' "$TABLE_LOG")
  banners=$(log_count '^banner$')
  [ "$banners" -lt 36 ] || fail "the scan was not cut short ($banners banner clicks)"
  sleep 2
  expect_eq "erg after $1" "" "$(store_get erg)"
  expect_eq "table events after $1" "$played" "$(grep -c -v '^banner$' "$TABLE_LOG")"
  expect_eq "banner clicks after $1" "$banners" "$(log_count '^banner$')"
  expect_eq "game log" "chain.cr,0,,,3" "$(game_story)"
}

# expect_no_reading WHAT: stopped by WHAT in the spin pause of the run after that, the reading
# never starts.
expect_no_reading() {
  sleep 9.5 # past the 8 s spin pause, after which the reading would start
  expect_eq "banner clicks after $1" "$banners" "$(log_count '^banner$')"
  expect_eq "reader after $1" "" "$(runner_child)"
  expect_eq "game log" "chain.cr,0,,,3 chain.cr,0,,," "$(game_story)"
}

# The stop key (Pause, from the keyboard through XTest). During a scan the reader ends without
# publishing and the runner's script stops with it: nothing more is played, and erg stays as the
# runner emptied it before the start (the old value is never taken). During the spin pause it
# stops the script before the reading.
case_stop_key() {
  store_set erg old
  start_table 14 # draws 7, 4, 17
  start_runner "$here/scripts/chain.cr"
  wait_until 60 log_has_at_least '^banner$' 3 || fail "the scan did not start"
  xdotool key Pause
  local banners
  expect_scan_cut "the key"

  # Run again; the key during the spin pause: the reader is never started.
  xdotool windowfocus "$(runner_window)" key alt+r
  wait_until 20 log_has_at_least '^spin$' 2 || fail "Run did not start the script again"
  xdotool key Pause
  expect_no_reading "the second key"
}

# The stop command, run as a desktop's key binding runs it (no display needed), does what the
# stop key does: during a scan the reader ends without publishing and the script stops with it;
# during the spin pause the script stops before the reading. With nothing to stop it says so
# and succeeds.
case_stop_command() {
  local nothing="nichts zu stoppen: es läuft weder ein Skript noch eine Abtastung."
  local said status=0
  said=$(env -u DISPLAY "$BIN/velmor_prog" --stop) || status=$?
  expect_eq "exit code before any program runs" 0 "$status"
  expect_eq "said before any program runs" "velmor_prog: $nothing" "$said"

  store_set erg old
  start_table 14 # draws 7, 4, 17
  start_runner "$here/scripts/chain.cr"
  wait_until 60 log_has_at_least '^banner$' 3 || fail "the scan did not start"
  said=$(env -u DISPLAY "$BIN/tamrix" --stop) || fail "tamrix --stop failed: $said"
  expect_eq "said during the scan" "tamrix: gestoppt: 1 Skript, 1 Abtastung." "$said"
  local banners
  expect_scan_cut "the command"
  said=$("$BIN/velmor_prog" --stop) || fail "velmor_prog --stop failed: $said"
  expect_eq "said with the runner idle" "velmor_prog: $nothing" "$said"

  # Run again; the command during the spin pause: the reader is never started.
  xdotool windowfocus "$(runner_window)" key alt+r
  wait_until 20 log_has_at_least '^spin$' 2 || fail "Run did not start the script again"
  # From an environment without the runtime folder (a desktop's key binding may lack it): the
  # runner is found through the folder its own environment names.
  said=$(env -u XDG_RUNTIME_DIR "$BIN/velmor_prog" --stop) || fail "velmor_prog --stop failed: $said"
  expect_eq "said during the spin pause" "velmor_prog: gestoppt: 1 Skript, 0 Abtastungen." "$said"
  expect_no_reading "the second command"

  # A runner whose inbox cannot open (its folder open to others) says why, once, and the
  # command names it instead of claiming that nothing runs.
  kill "$runner_pid"
  wait "$runner_pid" 2>/dev/null || true
  local open_runtime=$T/open-runtime
  mkdir -m 0700 "$open_runtime"
  mkdir -m 0755 "$open_runtime/velmor2"
  (cd "$WORK" && XDG_RUNTIME_DIR=$open_runtime exec "$BIN/velmor_prog") >"$RUNNER_LOG" 2>&1 &
  runner_pid=$!
  started+=($runner_pid)
  local why="velmor_prog: Stopp-Aufrufe (--stop) erreichen dieses Programm nicht: $open_runtime/velmor2 is not a folder of this user alone"
  wait_until 20 grep -qxF "$why" "$RUNNER_LOG" || fail "the runner did not say why it takes no calls"
  status=0
  said=$("$BIN/velmor_prog" --stop 2>&1) || status=$?
  expect_eq "exit code with a runner out of reach" 1 "$status"
  # Its folder is refused for calls too, as the runner refused it.
  expect_eq "said with a runner out of reach" \
    "velmor_prog: $open_runtime/velmor2 is not a folder of this user alone
velmor_prog: nicht erreichbar: velmor_prog (PID $runner_pid); ob dort ein Skript oder eine Abtastung läuft, ist unbekannt." \
    "$said"
  expect_eq "said once" 1 "$(grep -cF "Stopp-Aufrufe" "$RUNNER_LOG")"
}

# The stop command from a Wayland desktop's key binding, as the README sets it up for sway
# (`bindsym Pause exec velmor_prog --stop`), its key pressed through the compositor's virtual
# keyboard (wtype): the same outcome as the stop command. sway runs the bound command as its own
# user, with its own runtime folder, and the stop reaches only programs of that user (by
# design): the table, the runner and its reader run as sway's user here too, with that runtime
# folder (play_as_compositor_user). The binding appends the command's answer to a file, where
# sway itself would throw it away, and "failed" when the command fails.
case_stop_binding() {
  if ! on_wayland || [ -z "${SWAYSOCK:-}" ]; then
    skip "needs the sway of scripts/test-wayland.sh (WAYLAND_DISPLAY and SWAYSOCK)"
  fi
  play_as_compositor_user
  local said=$PLAYER_HOME/stop.said
  local nothing="nichts zu stoppen: es läuft weder ein Skript noch eine Abtastung."
  swaymsg -- "bindsym --no-warn Pause exec $BIN/velmor_prog --stop >>$said 2>&1" \
    "|| echo failed >>$said" >/dev/null || fail "sway refused the key binding"
  trap 'swaymsg -- unbindsym Pause >/dev/null 2>&1 || true; cleanup' EXIT
  # press_stop N: Pause on the virtual keyboard, then the command's Nth answer.
  press_stop() {
    wtype -k Pause || fail "wtype could not press Pause"
    answers() { [ -f "$said" ] && [ "$(wc -l <"$said")" -ge "$1" ]; }
    wait_until 10 answers "$1" || fail "no answer $1 from the bound command (said: $(cat "$said" 2>/dev/null))"
  }
  press_stop 1
  expect_eq "said before any program runs" "velmor_prog: $nothing" "$(sed -n 1p "$said")"

  store_set erg old
  start_table 14 # draws 7, 4, 17
  start_runner "$PLAYER_HOME/scripts/chain.cr"
  wait_until 60 log_has_at_least '^banner$' 3 || fail "the scan did not start"
  press_stop 2
  expect_eq "said during the scan" "velmor_prog: gestoppt: 1 Skript, 1 Abtastung." "$(sed -n 2p "$said")"
  local banners
  expect_scan_cut "the key binding"
  press_stop 3
  expect_eq "said with the runner idle" "velmor_prog: $nothing" "$(sed -n 3p "$said")"

  # Run again; the key binding during the spin pause: the reader is never started.
  press_run
  wait_until 20 log_has_at_least '^spin$' 2 || fail "Run did not start the script again"
  press_stop 4
  expect_eq "said during the spin pause" "velmor_prog: gestoppt: 1 Skript, 0 Abtastungen." "$(sed -n 4p "$said")"
  expect_no_reading "the second key binding"
  expect_eq "answers of the bound command" 4 "$(wc -l <"$said")"
}

# A runner killed with SIGKILL in the middle of a run leaves a log of whole lines.
case_log_kill() {
  start_table 14
  start_runner "$here/scripts/chain.cr"
  one_game() { [ "$(game_count)" -ge 1 ]; }
  wait_until 60 one_game || fail "no game logged"
  wait_until 30 log_has_at_least '^banner$' 40 || fail "the second scan did not start"
  local reader
  reader=$(runner_child)
  kill -9 "$runner_pid"
  [ -z "$reader" ] || kill "$reader" 2>/dev/null || true
  wait "$runner_pid" 2>/dev/null || true
  expect_eq "log header" "time,script,bets,number,run,reader_exit" "$(game_log | head -n1)"
  local bad
  bad=$(game_log | tail -n +2 | grep -c -v -E "$game_line_re" || true)
  expect_eq "lines that do not parse" 0 "$bad"
  # On a loaded machine the second scan may have ended before the kill landed: the first game
  # is what must be there, whole.
  expect_eq "first game" "chain.cr,0,7,1,0" "$(game_story | head -n1)"
}

# A table that lights the number under the pointer, read by a hidden reader started by hand:
# with probeaway "1" it publishes the drawn number; with the setting off every field reads lit
# under the pointer and it publishes 36, the last field it scans.
case_hover_reader() {
  start_table 22 --hover # draws 9
  xdotool mousemove "$(store_get x43)" "$(store_get y43)" click 1
  wait_until 10 log_has_at_least '^result ' 1 || fail "the spin click did not spin"
  mkdir -p "$WORK"
  local setting expected reader
  reader_ended() { ! kill -0 "$reader" 2>/dev/null; }
  for setting in 1 0; do
    store_set probeaway "$setting"
    store_set erg ""
    (cd "$WORK" && exec "$BIN/tamrix" hidden) >"$T/reader-$setting.log" 2>&1 &
    reader=$!
    started+=($reader)
    wait_until 60 reader_ended || fail "the hidden reader did not end"
    expected=9
    [ "$setting" = 1 ] || expected=36
    expect_eq "erg with probeaway $setting" "$expected" "$(store_get erg)"
  done
  expect_eq "banner clicks of the two scans" 72 "$(log_count '^banner$')"
}

# Three games on a table that lights the number under the pointer, with probeaway on: every
# number is read right, with the same 36 banner clicks per scan.
case_hover_games() {
  store_set probeaway 1
  play_three_games --hover
}

# The text way: the table writes each number (--show box: white digits on the number's colour
# in a result box, "???" while the wheel turns; --show strip: the last numbers in their colours
# on a light strip) and lights nothing, and --calibrate sets readmode "text" and the box beside
# the points. The reader reads the box and clicks nothing.
expect_text_way_settings() {
  expect_eq "readmode written by --calibrate" text "$(store_get readmode)"
  [ -n "$(store_get rw)" ] && [ -n "$(store_get rh)" ] || fail "--calibrate wrote no box"
}

# play_text_games SEED EXPECTED_NUMBERS OPTION...: three games of chain.cr, every number read
# from what the table writes and bet on next; no banner click, since the reader clicks nothing.
play_text_games() {
  local seed=$1 numbers=$2
  start_table "$seed" "${@:3}"
  expect_text_way_settings
  start_runner "$here/scripts/chain.cr"
  final_bet() { [ "$(log_count '^result ')" -ge 3 ] && [ "$(bet_story | wc -w)" -ge 8 ]; }
  wait_until 180 final_bet || fail "three games did not finish"
  sleep 0.5
  local a b c
  read -r a b c <<<"$numbers"
  expect_eq "numbers drawn" "$numbers" "$(results)"
  expect_eq "bets: chip 1, then 0 and each number read" "c 0 c $a c $b c $c" "$(bet_story)"
  expect_eq "banner clicks per reading" "0 0 0" "$(banner_runs)"
  expect_eq "game log" "chain.cr,0,$a,1,0 chain.cr,$a,$b,1,0 chain.cr,$b,$c,1,0" "$(game_story)"
  expect_eq "erg" "$c" "$(store_get erg)"
  expect_eq "run" 1 "$(store_get run)"
}

# The magenta frame the reader draws around the box on its screenshot, three pixels wide: its
# colour left of the box's middle row, at the pixel pair of the frame that the JPEG keeps whole.
expect_box_outlined() { # picture
  local x y r g b
  x=$(($(store_get rx) - 3))
  [ $((x % 2)) = 0 ] || x=$((x + 1))
  y=$(($(store_get ry) + $(store_get rh) / 2))
  read -r r g b <<<"$(pixel_at "$x" "$y" "$1")"
  [ "$r" -gt 180 ] && [ "$g" -lt 90 ] && [ "$b" -gt 180 ] ||
    fail "no frame left of the box at $x,$y in $1: $r $g $b"
}

# Three games with the result box; the first reading leaves a screenshot with the box outlined.
case_text_box() {
  store_set ss1 1
  play_text_games 14 "7 4 17" --show box
  expect_eq "ss1 after the screenshot" 0 "$(store_get ss1)"
  expect_eq "screenshots" "0001.jpg" "$(cd "$WORK/screenshot" && ls -- *.jpg 2>/dev/null | xargs)"
  expect_box_outlined "$WORK/screenshot/0001.jpg"
}

# Three games with the strip of the last numbers: the newest at its right end.
case_text_strip() {
  play_text_games 14 "7 4 17" --show strip
}

# The same number three times in a row (seed 331 draws 8, 8, 8): each is read as this game's,
# since the table showed its placeholder in between and the runner saw the box change.
case_text_repeat() {
  play_text_games 331 "8 8 8" --show box
}

# A 0 (seed 116 draws it first), green, read from the box and bet on.
case_text_zero() {
  start_table 116 --show box
  expect_text_way_settings
  start_runner "$here/scripts/one-game.cr"
  wait_until 60 log_has_at_least '^bet ' 1 || fail "no bet after the reading"
  expect_eq "numbers drawn" "0" "$(results)"
  expect_eq "bet on the number read" "c 0" "$(bet_story)"
}

# A hidden reader started by hand reads the box after a spin (no hand-off: any steady reading);
# a broken hand-off is said on standard error and ignored; started as the runner would, with the
# box as it shows now as the box at the spin, it takes nothing (the page has not written this
# game's number), unless the runner saw the box change meanwhile; with the box on a spot that
# shows no number it publishes 255 after the lit scan's time and says why. Prints how long the
# readings took from the reader's start to its end.
case_text_reader() {
  start_table 22 --show box # draws 9
  expect_text_way_settings
  xdotool mousemove "$(store_get x43)" "$(store_get y43)" click 1
  wait_until 10 log_has_at_least '^result ' 1 || fail "the spin click did not spin"
  mkdir -p "$WORK"
  local reader started_at took
  reader_ended() { ! kill -0 "$reader" 2>/dev/null; }
  run_hidden_reader() { # log ARGS...
    store_set erg ""
    started_at=$(date +%s%N)
    (cd "$WORK" && exec "$BIN/tamrix" hidden "${@:2}") >"$T/$1" 2>&1 &
    reader=$!
    started+=($reader)
    wait_until 60 reader_ended || fail "the hidden reader did not end"
    took=$((($(date +%s%N) - started_at) / 1000000))
    wait "$reader" || fail "the hidden reader failed: $(cat "$T/$1")"
  }
  run_hidden_reader reader-plain.log
  expect_eq "erg read by hand" 9 "$(store_get erg)"
  echo "reading from start to end: $took ms"
  [ "$took" -lt 5000 ] || fail "the reading took $took ms"

  run_hidden_reader reader-bad-hand-off.log --box-at-spin 'zz;x' --box-changed
  expect_eq "erg with a broken hand-off" 9 "$(store_get erg)"
  grep -q 'no fingerprint of the box, ignored' "$T/reader-bad-hand-off.log" ||
    fail "no line on the broken hand-off: $(cat "$T/reader-bad-hand-off.log")"

  [ -x "$BIN/velmor_test_box_fingerprint" ] || fail "missing $BIN/velmor_test_box_fingerprint"
  local at_spin
  at_spin=$("$BIN/velmor_test_box_fingerprint" "$(store_get rx)" "$(store_get ry)" \
    "$(store_get rw)" "$(store_get rh)") || fail "no fingerprint of the box"
  run_hidden_reader reader-unchanged.log --box-at-spin "$at_spin"
  expect_eq "erg with the box unchanged since the spin" 255 "$(store_get erg)"
  grep -q 'the box shows what it showed at the spin' "$T/reader-unchanged.log" ||
    fail "the reader did not say the box was unchanged: $(cat "$T/reader-unchanged.log")"
  run_hidden_reader reader-changed.log --box-at-spin "$at_spin" --box-changed
  expect_eq "erg with the box changed in the spin pause" 9 "$(store_get erg)"

  # The box moved to the screen's bottom right corner, far off the table: nothing to read there.
  store_set rx 1700
  store_set ry 1000
  run_hidden_reader reader-nothing.log
  expect_eq "erg with nothing in the box" 255 "$(store_get erg)"
  expect_eq "run with nothing in the box" 0 "$(store_get run)"
  grep -q 'no number read in the result box' "$T/reader-nothing.log" ||
    fail "the reader did not say why it read nothing: $(cat "$T/reader-nothing.log")"
  echo "no reading: 255 after $took ms"
  expect_eq "banner clicks of the readings" 0 "$(log_count '^banner$')"
}

case "$case_name" in
  bets) case_bets ;;
  games) case_games ;;
  early-finish) case_early_finish ;;
  reader-kill) case_reader_kill ;;
  stop-key) case_stop_key ;;
  stop-command) case_stop_command ;;
  stop-binding) case_stop_binding ;;
  log-kill) case_log_kill ;;
  hover-reader) case_hover_reader ;;
  hover-games) case_hover_games ;;
  text-box) case_text_box ;;
  text-strip) case_text_strip ;;
  text-repeat) case_text_repeat ;;
  text-reader) case_text_reader ;;
  text-zero) case_text_zero ;;
  *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
