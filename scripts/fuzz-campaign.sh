#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan) and runs one campaign per entry, one after the
# other, then prints what each did.
#   fuzz-campaign.sh [runs] [entry...]
# runs: executions per entry (default 10000000); entries: default all five.
# VELMOR_FUZZ_MAX_SECONDS bounds each campaign (default 7200). Corpora grow in
# build-fuzz/campaign/<entry> (seeded from tests/fuzz/corpus/<entry>, never written back);
# findings are saved in build-fuzz/campaign/findings/<entry>/ (earlier ones stay) and end that
# entry's campaign.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10000000}
shift || true
entries=("$@")
if [ ${#entries[@]} -eq 0 ]; then
  entries=(script setting_value setup_file script_file text_to_number)
fi
max_seconds=${VELMOR_FUZZ_MAX_SECONDS:-7200}

"$root/scripts/install-deps.sh"
CC=clang CXX=clang++ "$root/scripts/build.sh" build-fuzz -DVELMOR_BUILD_FUZZ=ON \
  -DVELMOR_BUILD_BENCH=OFF
work="$root/build-fuzz/campaign"
mkdir -p "$work"
# The store entry writes a value file per input: a folder in memory keeps that off the disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

summary="$work/summary.txt"
printf '%-15s %12s %8s %8s %12s %6s %8s %7s %s\n' entry executions wall_s cpu_s exec_per_cpu_s \
  edges features corpus result >"$summary"
for entry in "${entries[@]}"; do
  corpus="$work/$entry"
  findings="$work/findings/$entry"
  mkdir -p "$corpus" "$findings"
  cp -n "$root/tests/fuzz/corpus/$entry"/* "$corpus"/
  dict=()
  if [ -f "$root/tests/fuzz/$entry.dict" ]; then dict=(-dict="$root/tests/fuzz/$entry.dict"); fi
  log="$work/$entry.log"
  started="$work/$entry.started"
  touch "$started"
  echo "fuzz_$entry: $runs executions at most, $max_seconds s at most; log in $log"
  status=0
  TIMEFORMAT='%R %U %S'
  { time "$root/build-fuzz/bin/fuzz_$entry" "${dict[@]}" -runs="$runs" \
      -max_total_time="$max_seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
      "$corpus" >"$log" 2>&1 || status=$?; } 2>"$work/$entry.time"
  read -r wall user sys <"$work/$entry.time"
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -n1)
  edges=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  features=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corpus_size=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$last")
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf("%.1f", u + s) }')
  rate=$(awk -v n="${executions:-0}" -v c="$cpu" 'BEGIN { printf("%.0f", (c > 0) ? n / c : 0) }')
  # Only what this campaign saved counts. libFuzzer also saves inputs that took over 10 s; on a
  # busy machine that is often the machine, so they are counted apart (run one again by hand).
  found=$(find "$findings" -type f -newer "$started" \( -name 'crash-*' -o -name 'leak-*' \
    -o -name 'timeout-*' -o -name 'oom-*' \) -printf '%f ')
  slow=$(find "$findings" -type f -newer "$started" -name 'slow-unit-*' | wc -l)
  result="no findings"
  if [ "$status" != 0 ] || [ -n "$found" ]; then
    result="FINDING (exit $status): $found"
  fi
  if [ "$slow" != 0 ]; then result="$result; $slow slow input(s) saved"; fi
  printf '%-15s %12s %8.0f %8s %12s %6s %8s %7s %s\n' "$entry" "${executions:-?}" "$wall" "$cpu" \
    "$rate" "${edges:-?}" "${features:-?}" "${corpus_size:-?}" "$result" >>"$summary"
done
cat "$summary"
! grep -q FINDING "$summary"
