#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan) and runs one campaign per entry, one after the
# other, then prints what each did.
#   fuzz-campaign.sh [runs] [entry...]
# runs: executions per entry (default 10000000); entries: default all five.
# VELMOR_FUZZ_MAX_SECONDS bounds each campaign (default 7200). Corpora grow in
# build-fuzz/campaign/<entry> (seeded from tests/fuzz/corpus/<entry>, never written back);
# findings are saved in build-fuzz/campaign/findings/<entry>/ and end that entry's campaign.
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
  result="no findings"
  if [ "$status" != 0 ] || [ -n "$(ls -A "$findings")" ]; then
    result="FINDING (exit $status): $(ls "$findings" | tr '\n' ' ')"
  fi
  printf '%-15s %12s %8.0f %8s %12s %6s %8s %7s %s\n' "$entry" "${executions:-?}" "$wall" "$cpu" \
    "$rate" "${edges:-?}" "${features:-?}" "${corpus_size:-?}" "$result" >>"$summary"
done
cat "$summary"
! grep -q FINDING "$summary"
