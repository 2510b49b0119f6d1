#!/usr/bin/env bash
# Plays the practice table with the suite: the table calibrates the settings store, the runner
# runs an example script, and the reader reads every number the table lights (or, with --show
# box or strip, writes: the table then writes its result box into the settings too, and the
# reader reads the number there).
#
#   run-demo.sh BIN_DIR [--out DIR] [--script FILE] [--games N] [--seed N] [--show lit|box|strip]
#
# On a working display it plays there, with the user's settings store (the table writes its
# 48 points into it). Without one it plays in a private virtual X server with a private store.
# Leaves in the output folder (default ./demo-out): table.log, published.txt (each number the
# reader published), screen.png (the screen at the end), the runner's game log in
# state/velmor2/ and history.png (its history window of those games). On a display it then
# waits for Enter before closing the table and the runner. Ctrl+C ends everything it started.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
usage() { sed -n '7p' "$0" | sed 's/^# *//' >&2; exit 2; }
[ $# -ge 1 ] || usage
bin=$(cd "$1" && pwd)
shift
out=./demo-out
script=$root/examples/demo.cr
games=4
seed=3
show=lit
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --script) script=$2; shift 2 ;;
    --games) games=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --show) show=$2; shift 2 ;;
    *) usage ;;
  esac
done
case "$games" in '' | *[!0-9]*) echo "--games wants a number" >&2; exit 2 ;; esac
case "$show" in lit | box | strip) ;; *) echo "--show wants lit, box or strip" >&2; exit 2 ;; esac
for program in velmor_table velmor_prog tamrix; do
  [ -x "$bin/$program" ] || { echo "missing $bin/$program: build the suite first" >&2; exit 1; }
done
[ -r "$script" ] || { echo "cannot read the script $script" >&2; exit 1; }
script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
mkdir -p "$out"
out=$(cd "$out" && pwd)

say() { printf '[demo] %s\n' "$*"; }

work=$(mktemp -d /tmp/velmor-demo.XXXXXX)
pids=()
runner_pid=
cleanup() {
  trap - INT TERM EXIT
  # The reader is the runner's child: end it by its parent before the runner goes.
  if [ -n "$runner_pid" ]; then
    for child in $(pgrep -P "$runner_pid" 2>/dev/null || true); do kill "$child" 2>/dev/null || true; done
  fi
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[$i]}
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap 'cleanup; exit 130' INT
trap 'cleanup; exit 143' TERM
trap cleanup EXIT

on_user_display=0
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  on_user_display=1
  say "playing on your display $DISPLAY with your settings store"
  say "the table writes its 48 points into it; keep the table window uncovered"
else
  say "no working display: starting a virtual X server (1920x1080) with a private store"
  mkdir -m 0700 "$work/config" "$work/runtime"
  export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
  Xvfb -displayfd 1 -screen 0 1920x1080x24 -nolisten tcp -noreset >"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 1 200); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  unset QT_QPA_PLATFORM
  say "virtual display $DISPLAY"
fi

case "${XDG_CONFIG_HOME:-}" in /*) store=$XDG_CONFIG_HOME/velmor2 ;; *) store=$HOME/.config/velmor2 ;; esac
mtime() { if [ -e "$1" ]; then date -r "$1" +%s.%N; else echo 0; fi; }
count() { grep -c "$1" "$out/table.log" 2>/dev/null || true; }

# Waits until a command succeeds, at most $1 seconds.
wait_for() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}

say "starting the practice table (seed $seed, results shown: $show), log in $out/table.log"
: >"$out/table.log"
"$bin/velmor_table" --seed "$seed" --show "$show" --pos 20,40 --calibrate --log "$out/table.log" >/dev/null &
pids+=($!)
if ! wait_for 20 grep -q '^calibrated' "$out/table.log"; then
  echo "the table did not calibrate; its log:" >&2
  cat "$out/table.log" >&2 || true
  exit 1
fi
say "table calibrated: $(grep '^calibrated' "$out/table.log")"

# The games of the demo go to a log of its own, not among the user's real games.
export XDG_STATE_HOME=$out/state
say "starting the runner with $(basename "$script")"
mkdir -p "$work/runner/screenshot"
echo 1 >"$work/runner/screenshot/log.txt"
(cd "$work/runner" && exec "$bin/velmor_prog" "$script") >"$work/runner.log" 2>&1 &
runner_pid=$!
pids+=($runner_pid)
runner_window() { xdotool search --all --pid "$runner_pid" --name '^Velmor Roulette' 2>/dev/null | head -n1; }
has_runner_window() { [ -n "$(runner_window)" ]; }
wait_for 20 has_runner_window || { echo "the runner window did not appear" >&2; exit 1; }
window=$(runner_window)
xdotool windowmove "$window" 640 40 2>/dev/null || true
sleep 1

# Run, as a user would: Alt+R in the runner's window; a click on the Run button if keys fail.
published_before=$(mtime "$store/erg")
xdotool windowraise "$window" windowfocus "$window" 2>/dev/null || true
xdotool key alt+r
if ! wait_for 5 grep -q '^bet ' "$out/table.log"; then
  say "Alt+R did not start the script; clicking Run"
  xdotool mousemove --window "$window" 45 20 click 1
  wait_for 10 grep -q '^bet ' "$out/table.log" ||
    { echo "the script did not start; table log:" >&2; cat "$out/table.log" >&2; exit 1; }
fi
say "script running: $games games of about 20 s each"

: >"$out/published.txt"
seen_results=0
last_published=$published_before
deadline=$((SECONDS + games * 60 + 60))
games_read=0
while [ "$games_read" -lt "$games" ]; do
  if [ $SECONDS -ge $deadline ]; then
    echo "timed out after $games_read of $games games; table log:" >&2
    cat "$out/table.log" >&2
    exit 1
  fi
  kill -0 "$runner_pid" 2>/dev/null || { echo "the runner ended early" >&2; exit 1; }
  results=$(count '^result ')
  if [ "$results" -gt "$seen_results" ]; then
    seen_results=$results
    say "table: $(grep '^result ' "$out/table.log" | tail -n1)"
  fi
  now=$(mtime "$store/erg")
  # The runner empties erg before it starts the reader: only a number is a publication.
  if [ "$now" != "$last_published" ] && [ "$seen_results" -gt "$games_read" ] &&
    [ -n "$(cat "$store/erg" 2>/dev/null)" ]; then
    sleep 0.2 # run follows erg
    last_published=$now
    games_read=$((games_read + 1))
    erg=$(cat "$store/erg")
    drawn=$(grep '^result ' "$out/table.log" | sed -n "${games_read}p" | cut -d' ' -f2)
    echo "game $games_read: drawn $drawn, published erg=$erg run=$(cat "$store/run" 2>/dev/null)" >>"$out/published.txt"
    say "reader published $erg (the table drew $drawn)"
  fi
  sleep 0.5
done
sleep 2 # the runner's last lines: PRINT and FIN

if [ -x /usr/bin/import ]; then
  /usr/bin/import -window root "$out/screen.png" && say "screenshot: $out/screen.png"
fi
# The runner's history of these games: menu "Protokoll" (Alt+O), entry "Verlauf ..." (V).
history_window() { xdotool search --all --pid "$runner_pid" --name '^Verlauf$' 2>/dev/null | head -n1; }
has_history_window() { [ -n "$(history_window)" ]; }
xdotool windowraise "$window" windowfocus "$window" key alt+o 2>/dev/null || true
sleep 0.5
xdotool key v 2>/dev/null || true
if wait_for 10 has_history_window && [ -x /usr/bin/import ]; then
  sleep 1
  /usr/bin/import -window "$(history_window)" -depth 8 "$out/history.png" &&
    say "history window: $out/history.png"
fi
say "bets placed: $(count '^bet '), spins: $(count '^spin'), game $games: $(grep '^result ' "$out/table.log" | sed -n "${games}p")"
say "published numbers: $out/published.txt"
cat "$out/published.txt"
if [ "$on_user_display" = 1 ] && [ -t 0 ]; then
  read -r -p "[demo] press Enter to close the table and the runner " _
fi
say "done"
