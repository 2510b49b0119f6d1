#!/usr/bin/env bash
# The simulation's speed against two anchors measured in the same run: the demo script without
# its FIN, one session on one core (velmor_prog --simulate), a plain Python loop of the same
# strategy and the same strategy hand-written in C. Goals: at least 3 times the Python loop, at
# most 15 times behind the C loop. Each is timed three times; the best run counts.
#   compare-demo.sh [build folder] [games]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build}
games=${2:-20000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sed 's/^FIN$/\/\/ FIN/' "$root/examples/demo.cr" > "$work/demo-endless.cr"
gcc -O2 -o "$work/demo_loop" "$here/demo_loop.c"
python=/usr/bin/python3

best() {  # best of three runs of a command that prints games a second
  local top=0 rate
  for _ in 1 2 3; do
    rate=$("$@")
    rate=${rate%.*}
    ((rate > top)) && top=$rate
  done
  echo "$top"
}

simulate() {
  local start end
  start=$(date +%s.%N)
  "$build/bin/velmor_prog" --simulate "$work/demo-endless.cr" --games "$games" --sessions 1 \
    --bank 1000000000 >/dev/null
  end=$(date +%s.%N)
  echo "$games / ($end - $start)" | bc -l
}

py=$(best "$python" "$here/demo_loop.py" $((games / 10)))
c=$(best "$work/demo_loop" $((games * 10)) 2>/dev/null)
sim=$(best simulate)
printf '%-34s %14s games/s\n' "plain Python loop" "$py" "hand-written C loop" "$c" \
  "velmor_prog --simulate (1 core)" "$sim"
ratio_py=$(echo "$sim / $py" | bc -l)
ratio_c=$(echo "$c / $sim" | bc -l)
printf 'simulation / Python: %.1fx (goal: at least 3)\n' "$ratio_py"
printf 'C / simulation:      %.1fx (goal: at most 15)\n' "$ratio_c"
