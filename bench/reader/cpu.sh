#!/usr/bin/env bash
# CPU time of the reader started by hand on a virtual X server: over a full scan, and while it
# waits for the stop request after publishing. Prints the share of one core for each.
#   cpu.sh [path/to/tamrix] [idle seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(realpath "${1:-$root/build/bin/tamrix}")
idle_seconds=${2:-10}
# Inside a virtual X server of its own, with a private settings folder.
if [ -z "${VELMOR_TEST_TMP:-}" ]; then
  exec "$root/tests/tools/run-test.sh" xvfb "$0" "$bin" "$idle_seconds"
fi
work=$VELMOR_TEST_TMP
reader_pid=
trap '[ -n "$reader_pid" ] && kill "$reader_pid" 2>/dev/null || true' EXIT

store="$XDG_CONFIG_HOME/velmor2"
mkdir -p -m 0700 "$store"
for n in $(seq 0 36); do
  printf '%s' $((100 + 20 * n)) >"$store/x$n"
  printf '%s' 100 >"$store/y$n"
done
printf '%s' 1800 >"$store/x46"
printf '%s' 40 >"$store/y46"

# Time on a CPU of all threads of a process, in clock ticks of 10 ms. The scheduler's own
# count (schedstat, in ns) is used: utime + stime of /proc/PID/stat are sampled at the
# scheduler's tick, which a 2 ms timer meets in step, so they overstate short wake-ups by half.
ticks() { cat /proc/"$1"/task/*/schedstat | awk '{ ns += $1 } END { printf "%.3f", ns / 1e7 }'; }
stat_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
now() { date +%s.%N; }
share() { echo "scale=2; 100 * ($2 - $1) / $5 / ($4 - $3)" | bc; }

cd "$work"
mkdir screenshot
printf '%s' 1 >screenshot/log.txt  # the stop request saves a picture before the end
"$bin" &
reader_pid=$!
sleep 1  # start-up is not part of the scan
t0=$(ticks $reader_pid)
u0=$(stat_ticks $reader_pid)
s0=$(now)
for _ in $(seq 1 400); do [ -e "$store/erg" ] && break; sleep 0.05; done
t1=$(ticks $reader_pid)
u1=$(stat_ticks $reader_pid)
s1=$(now)
sleep "$idle_seconds"
t2=$(ticks $reader_pid)
u2=$(stat_ticks $reader_pid)
s2=$(now)
printf '%s' 1 >"$store/ss3"
status=0
wait "$reader_pid" || status=$?
reader_pid=

hz=$(getconf CLK_TCK)
echo "scan: $(echo "$s1 - $s0" | bc) s, $(share "$t0" "$t1" "$s0" "$s1" 100) % of a core" \
  "(utime+stime: $(share "$u0" "$u1" "$s0" "$s1" "$hz") %)"
echo "published, waiting: ${idle_seconds} s, $(share "$t1" "$t2" "$s1" "$s2" 100) % of a core" \
  "(utime+stime: $(share "$u1" "$u2" "$s1" "$s2" "$hz") %)"
echo "erg = $(cat "$store/erg"), run = $(cat "$store/run"), exit code $status after the stop request"
