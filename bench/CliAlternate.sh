#!/usr/bin/env bash
# Runs two builds' cli_bench in turn, ROUNDS times each, on the pinyincode
# rows (each run the median of three repetitions), so that a change to the
# command is measured against the build before it on the same machine at
# the same time. Usage: bench/CliAlternate.sh OLD_CLI_BENCH NEW_CLI_BENCH [ROUNDS]
set -euo pipefail
old=$1 new=$2 rounds=${3:-3}
filter='BM_PinyinCode(Gbk|GbkChosen|Utf8)/[0-2]'
for round in $(seq "$rounds"); do
  for side in old new; do
    bench=$old
    [ "$side" = new ] && bench=$new
    "$bench" --benchmark_filter="$filter" --benchmark_repetitions=3 \
      --benchmark_report_aggregates_only=true 2>/dev/null |
      awk -v side="$side" -v round="$round" '/_median/ { print side, round, $1, $2, $3 }'
  done
done
