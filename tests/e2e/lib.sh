# Helpers of the end-to-end tests: start the practice table, the runner and the reader on the
# test's X server or Wayland compositor, wait for the table's log, report failures with what the
# table logged. Expects BIN (the folder of velmor_table, velmor_prog and tamrix) and the
# variables that tests/tools/run-test.sh sets (DISPLAY or WAYLAND_DISPLAY, XDG_CONFIG_HOME,
# VELMOR_TEST_TMP). On Wayland the compositor is the sway of scripts/test-wayland.sh (SWAYSOCK):
# its rules place the windows, its IPC finds them and plays the user's hand. In the GNOME
# session of scripts/test-gnome.sh mutter places the windows itself and gnome_hand (beside the
# programs) finds the table and presses the keys.

T=${VELMOR_TEST_TMP:?run through tests/tools/run-test.sh}
TABLE_LOG=$T/table.log
RUNNER_LOG=$T/runner.log
STORE=$XDG_CONFIG_HOME/velmor2
GAME_LOGS=${XDG_STATE_HOME:?run through tests/tools/run-test.sh}/velmor2
WORK=$T/work
started=()
runner_pid=
# A prefix for the commands that start the table and the runner: empty, or a switch to another
# user that keeps the process id (setpriv), as the stop-binding case sets it.
RUN_AS=()

cleanup() {
  # A reader that is still scanning is the runner's child: end it by its parent first.
  if [ -n "$runner_pid" ]; then
    for child in $(pgrep -P "$runner_pid" 2>/dev/null || true); do kill "$child" 2>/dev/null || true; done
  fi
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    kill "${started[$i]}" 2>/dev/null || true
    wait "${started[$i]}" 2>/dev/null || true
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The table's log with each run of banner clicks folded into one line.
table_story() {
  awk '/^banner$/ { n++; next }
       { if (n) { print "banner x" n; n = 0 } print }
       END { if (n) print "banner x" n }' "$TABLE_LOG" 2>/dev/null
}

fail() {
  echo "FAIL: $*"
  echo "--- the table logged:"
  table_story | sed 's/^/    /'
  if [ -s "$RUNNER_LOG" ]; then
    echo "--- the runner wrote:"
    sed 's/^/    /' "$RUNNER_LOG"
  fi
  exit 1
}

# A case that cannot run here: the test counts as skipped (SKIP_RETURN_CODE).
skip() {
  echo "SKIP: $*"
  exit 77
}

# expect_eq and wait_until
source "$(dirname "${BASH_SOURCE[0]}")/../tools/checks.sh"

log_count() { grep -c -- "$1" "$TABLE_LOG" 2>/dev/null || true; }
log_has_at_least() { [ "$(log_count "$1")" -ge "$2" ]; }

store_get() { cat "$STORE/$1" 2>/dev/null || true; }
store_set() { mkdir -p -m 0700 "$STORE" && printf '%s' "$2" >"$STORE/$1"; }

on_wayland() { [ -n "${WAYLAND_DISPLAY:-}" ]; }
on_gnome() { on_wayland && [ "${XDG_CURRENT_DESKTOP:-}" = GNOME ]; }

# The table counts its points from its own corner, as it cannot learn where mutter put it:
# they are moved to where its felt (the first pixel of that colour) starts on the screen.
move_points_onto_table() {
  local origin dx dy i
  origin=$("$BIN/gnome_hand" find 00501E) || fail "the table's felt is not on the screen"
  dx=${origin% *}
  dy=${origin#* }
  for i in $(seq 0 47); do
    store_set "x$i" $(($(store_get "x$i") + dx))
    store_set "y$i" $(($(store_get "y$i") + dy))
  done
}

# start_table SEED [OPTION...]: the table at a fixed place, calibrated into the test's store. A
# Wayland window cannot place itself: the compositor puts the table at the top-left corner.
start_table() {
  : >"$TABLE_LOG"
  local place=(--pos 20,40)
  if on_wayland; then place=(); fi
  if on_gnome; then place=(--log-focus); fi
  "${RUN_AS[@]}" "$BIN/velmor_table" --seed "$1" "${place[@]}" --calibrate --log-banner \
    --log "$TABLE_LOG" "${@:2}" >/dev/null 2>"$T/table.err" &
  started+=($!)
  wait_until 20 grep -q '^calibrated' "$TABLE_LOG" || fail "the table did not calibrate"
  if on_gnome; then move_points_onto_table; fi
}

# play_as_compositor_user: from here on the table, the runner and its reader run as the user
# that runs the compositor (the owner of its socket) and with its runtime folder (the socket's),
# as a desktop user's programs do, so that what the compositor starts reaches them. BIN, the
# settings, state and work folders and the table's log move to a folder of that user, the
# programs and the test scripts copied there: the build folder and the clone may be ones that
# user cannot read. Switching to another user takes root; a test that runs as the compositor's
# user only moves.
play_as_compositor_user() {
  local socket=$WAYLAND_DISPLAY
  case "$socket" in /*) ;; *) skip "the compositor's socket is no absolute path: $socket" ;; esac
  local uid gid
  uid=$(stat -c %u "$socket") && gid=$(stat -c %g "$socket") ||
    fail "cannot read the owner of the compositor's socket $socket"
  if [ "$uid" != "$(id -u)" ]; then
    [ "$(id -u)" = 0 ] ||
      skip "the compositor runs as uid $uid: only root can start the programs as that user"
    RUN_AS=(setpriv --reuid="$uid" --regid="$gid" --clear-groups --)
    chmod 0711 "$T" # the user passes through to its folder below; the rest stays closed
  fi
  PLAYER_HOME=$T/player
  mkdir -m 0700 "$PLAYER_HOME" "$PLAYER_HOME/bin" "$PLAYER_HOME/config" "$PLAYER_HOME/state" \
    "$PLAYER_HOME/cache"
  local program
  # The reader's window module too, which a shown reader loads from beside it.
  for program in velmor_table velmor_prog tamrix tamrix_window.so; do
    if [ -e "$BIN/$program" ]; then cp "$BIN/$program" "$PLAYER_HOME/bin/$program"; fi
  done
  BIN=$PLAYER_HOME/bin
  cp -R "$(dirname "${BASH_SOURCE[0]}")/scripts" "$PLAYER_HOME/scripts"
  export HOME=$PLAYER_HOME XDG_CONFIG_HOME=$PLAYER_HOME/config \
    XDG_STATE_HOME=$PLAYER_HOME/state XDG_CACHE_HOME=$PLAYER_HOME/cache \
    XDG_RUNTIME_DIR=${socket%/*}
  STORE=$XDG_CONFIG_HOME/velmor2
  GAME_LOGS=$XDG_STATE_HOME/velmor2
  WORK=$PLAYER_HOME/work
  TABLE_LOG=$PLAYER_HOME/table.log
  mkdir -m 0700 "$STORE"
  mkdir -p "$WORK/screenshot"
  echo 1 >"$WORK/screenshot/log.txt"
  : >"$TABLE_LOG"
  chown -R "$uid:$gid" "$PLAYER_HOME"
}

runner_window() {
  if on_wayland; then
    swaymsg -t get_tree 2>/dev/null |
      jq -r --argjson pid "$runner_pid" '.. | objects | select(.pid? == $pid and
        (.name? // "" | startswith("Velmor Roulette"))) | .id' 2>/dev/null | head -n1
  else
    xdotool search --all --pid "$runner_pid" --name '^Velmor Roulette' 2>/dev/null | head -n1
  fi
}
has_runner_window() { [ -n "$(runner_window)" ]; }

# Presses Alt+R in the runner's window: through the compositor's virtual keyboard on Wayland.
press_run() {
  if on_wayland; then
    swaymsg "[con_id=$(runner_window)] focus" >/dev/null
    # The virtual keyboard must exist a moment before its keys: the window binds it first.
    wtype -s 300 -M alt r -m alt
  else
    xdotool windowfocus "$(runner_window)" key alt+r
  fi
}
# Anything the runner does on the table: a chip, a bet or a spin.
table_played() { grep -q -E '^(chip|bet|spin)' "$TABLE_LOG"; }

# start_runner SCRIPT: the runner in its own working folder (with a screenshot counter), its
# window beside the table, then Run pressed as a user would.
start_runner() {
  mkdir -p "$WORK/screenshot"
  [ -e "$WORK/screenshot/log.txt" ] || echo 1 >"$WORK/screenshot/log.txt"
  (cd "$WORK" && exec "${RUN_AS[@]}" "$BIN/velmor_prog" "$1") >"$RUNNER_LOG" 2>&1 &
  runner_pid=$!
  started+=($runner_pid)
  if on_gnome; then
    # Keys go to the window with the focus, which mutter gives the runner once it is up (the
    # table loses it then), unless the table saw a key after the runner started.
    wait_until 20 grep -q '^inactive$' "$TABLE_LOG" || fail "the runner window did not take the focus"
    # A headless session has no keyboard until the hand's first one: keys that come before
    # the windows have bound it are lost. Run is disabled while the script plays, so pressing
    # again does no harm.
    for _ in 1 2 3 4; do
      "$BIN/gnome_hand" keys ffe9 72 || fail "gnome_hand could not press Alt+R"
      if wait_until 5 table_played; then return; fi
    done
    fail "Run did not start the script"
  fi
  wait_until 20 has_runner_window || fail "the runner window did not appear"
  if on_wayland; then
    sleep 0.5
    press_run
    wait_until 10 table_played || fail "Run did not start the script"
    return
  fi
  local window
  window=$(runner_window)
  xdotool windowmove "$window" 640 40
  sleep 0.5
  press_run
  if ! wait_until 5 table_played; then
    xdotool mousemove --window "$window" 45 20 click 1
    wait_until 10 table_played || fail "Run did not start the script"
  fi
}

# The screen colour at a point, as "R G B"; from a picture file when one is given.
pixel_at() { # x y [picture]
  local source=${3:-}
  local text
  if [ -n "$source" ]; then
    text=$(/usr/bin/convert "$source" -crop "1x1+$1+$2" -depth 8 txt:- | tail -n1)
  else
    text=$(/usr/bin/import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -n1)
  fi
  echo "$text" | sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'
}
lit_channels() { # R G B: how many are above 100
  local n=0 c
  for c in "$@"; do [ "$c" -gt 100 ] && n=$((n + 1)); done
  echo $n
}

# The results the table drew, in order, and the banner clicks after each spin.
results() { sed -n 's/^result \([0-9]*\) .*/\1/p' "$TABLE_LOG" | xargs; }
banner_runs() {
  awk '/^spin$/ { if (s) print n; s = 1; n = 0; next } /^banner$/ { if (s) n++ }
       END { if (s) print n }' "$TABLE_LOG" | xargs
}
# Chip choices and bets as "c" and field numbers, for example "c 17 c 40 c c".
bet_story() {
  sed -n -e 's/^chip 1$/c/p' -e 's/^bet field=\([0-9]*\) chip=1 .*/\1/p' "$TABLE_LOG" | xargs
}

# The runner's game log: every line of every day's file, and the games without their time.
game_log() { cat "$GAME_LOGS"/games-*.csv 2>/dev/null || true; }
game_story() { game_log | grep -v '^time,' | cut -d, -f2- | xargs; }
game_count() { game_log | grep -c -v '^time,' || true; }
# A whole game line: time with offset, script, bets, number, run, reader exit code.
game_line_re='^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[+-][0-9]{2}:[0-9]{2},[^,]*,[0-9 ]*,[0-9]*,[01]?,-?[0-9]*$'

# The reader the runner has started, if any.
runner_child() { pgrep -P "$runner_pid" 2>/dev/null || true; }
